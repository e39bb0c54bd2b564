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

extern const char statusTexts[][STATUS_TEXT_SIZE];   // STATUS_COUNT rows, index = status

// The panel's fields and what it shows. Fields: {col, row, prevWidth, text, color, bgColor, highlighted,
// style}; colours and style are filled in by the panel set-up.
struct PanelState {
    // 0 the heading, 1..5 the parameters, 6 "Status".
    TextField labels[PANEL_LABEL_COUNT] = {
        {0, 0, 0, "Sweep Size", 0, 0, 0, 2},
        {0, 3, 0, "#divisions", 0, 0, 0, 2},
        {0, 6, 0, "Location  ", 0, 0, 0, 2},
        {0, 9, 0, "Delay Time", 0, 0, 0, 2},
        {0, 12, 0, "Probe X", 0, 0, 0, 2},
        {0, 15, 0, "V offset", 0, 0, 0, 2},
        {0, 18, 0, "Status", 0, 0, 0, 2},
    };
    char text[PANEL_VALUE_COUNT - 1][PANEL_TEXT_SIZE] = {};  // texts of value fields 0..4
    // The parameters, then PANEL_STATUS_FIELD.
    TextField values[PANEL_VALUE_COUNT] = {
        {0, 4, 0, text[0], 0, 0, 0, 2},        // sweepDivisions
        {0, 7, 0, text[1], 0, 0, 0, 2},        // viewLocation
        {0, 10, 0, text[2], 0, 0, 0, 2},       // delay plus the skipped divisions, seconds
        {0, 13, 0, text[3], 0, 0, 0, 2},       // probeFactor
        {0, 16, 0, text[4], 0, 0, 0, 2},       // offsetVoltage
        {0, 19, 0, statusTexts[STATUS_SWEEP], 0, 0, 0, 2},
    };
    char delayText[PANEL_TEXT_SIZE] = {};    // the trigger delay alone in seconds, for the setup menu
    uint8_t statusIndex = STATUS_SWEEP;      // status shown
    bool statusPutOff = false;               // statusIndex waits to be drawn (showStatus)
    int16_t statusBarWidth = 0;              // the width its erase bar will cover then
    int16_t statusWidths[STATUS_COUNT + 1] = {};   // pixel widths of the status texts in the panel, then the widest
    int16_t highlighted = 0;                 // item (ITEM_DIVISIONS ..) whose label is inverted, 0 for none
};

extern PanelState parameterPanel;

// Sets maxDivisions from bufferSize, lays the panel's grid, prepares all fields and redraws the panel.
void setupParameterPanel();

// Clears the panel, shows no item inverted, draws the labels and then the values.
void redrawParameterPanel();

// Formats and draws the six value fields; also fills parameterPanel.delayText.
void updatePanelValues();

// Shows status text index (0..7); nothing is drawn when it is already shown or on model variant 0. The text is
// drawn only once the screen is looked at or drawn over there (putOffDrawing): a sweep runs through several
// statuses, of which only the one in force then can be seen. Returns 0, or -1 for an index above 7 with nothing
// changed.
int16_t showStatus(int16_t index);

// Removes the inversion of the label inverted now and inverts the label of item when it is 10 or more.
void highlightPanelItem(int16_t item);

// Applies step -keyStep to the panel parameter of item (10..14) within its bounds and redraws the values.
// probeFactor never goes below 1; triggerDelay stays within 0..65535 without wrapping. Returns 0, or -1 for
// another item.
int16_t adjustPanelParameter(int16_t item, int16_t keyStep);
