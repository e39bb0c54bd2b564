// The parameter panel left of the trace area (model variant 1): sweep size, view location, delay time,
// probe factor and offset voltage with their adjustment, and the status indicator at its foot.
#pragma once

#include <cstdint>

#include "display/text.h"

constexpr int PANEL_LABEL_COUNT = 7;
constexpr int PANEL_VALUE_COUNT = 6;
constexpr int PANEL_TEXT_SIZE = 12;
constexpr int STATUS_COUNT = 8;
constexpr int STATUS_TEXT_SIZE = 11;
constexpr int PANEL_STATUS_FIELD = 5;   // the value field of the status text, after the five parameters

// Status indicator indices.
constexpr int16_t STATUS_WAIT_TRIG = 0;
constexpr int16_t STATUS_SWEEP = 1;
constexpr int16_t STATUS_CALC = 2;
constexpr int16_t STATUS_HOLD = 3;
constexpr int16_t STATUS_PAUSE = 4;
constexpr int16_t STATUS_LOG_VIEW = 5;
constexpr int16_t STATUS_ROLL = 6;
constexpr int16_t STATUS_SETUP = 7;

extern TextField panelLabels[PANEL_LABEL_COUNT];    // 0 the heading, 1..5 the parameters, 6 "Status"
extern TextField panelValues[PANEL_VALUE_COUNT];    // the parameters, then PANEL_STATUS_FIELD
extern char panelText[PANEL_VALUE_COUNT - 1][PANEL_TEXT_SIZE];  // texts of value fields 0..4
extern const char statusTexts[][STATUS_TEXT_SIZE];   // STATUS_COUNT rows, index = status
extern char delayText[PANEL_TEXT_SIZE];     // the trigger delay alone in seconds, for the setup menu
extern uint8_t statusIndex;                 // status shown, initially 1
extern int16_t panelHighlighted;            // item (10..14) whose label is inverted, 0 for none

// Sets maxDivisions from bufferSize, lays the panel's grid, prepares all fields and redraws the panel.
void setupParameterPanel();

// Clears the panel, shows no item inverted, draws the labels and then the values.
void redrawParameterPanel();

// Formats and draws the six value fields; also fills delayText.
void updatePanelValues();

// Shows status text index (0..7); nothing is drawn when it is already shown or on model variant 0.
// Returns 0, or -1 for an index above 7 with nothing changed.
int16_t showStatus(int16_t index);

// Removes the inversion of the label inverted now and inverts the label of item when it is 10 or more.
void highlightPanelItem(int16_t item);

// Applies step -keyStep to the panel parameter of item (10..14) within its bounds and redraws the values.
// probeFactor never goes below 1; triggerDelay stays within 0..65535 without wrapping. Returns 0, or -1 for
// another item.
int16_t adjustPanelParameter(int16_t item, int16_t keyStep);
