// The settings readouts of the readout band: volts and time per division, trigger level and mode, hold
// time, vertical position, coupling, sweep mode, the disk-log indicator, the selection marker and the
// trigger-level dash at the edge of the parameter panel. Each readout redraws only its own fields.
#pragma once

#include <cstdint>

#include "display/text.h"

constexpr int READOUT_LABEL_COUNT = 10;
constexpr int READOUT_VALUE_COUNT = 12;
constexpr int READOUT_TEXT_SIZE = 12;   // a value text of at most 11 characters and its NUL

// Label 0 is the title, 1..8 the units and names of the readouts, 9 the disk-log indicator.
extern TextField readoutLabels[READOUT_LABEL_COUNT];
// Values 1..6 are the readout numbers, 7..10 the clock and date, 11 the footer; 0 and 4 stay empty.
extern TextField readoutValues[READOUT_VALUE_COUNT];
extern char readoutText[READOUT_VALUE_COUNT][READOUT_TEXT_SIZE];   // the value fields' own texts

// The selection marker in front of readout item k (0..5), on row k + 1.
extern TextField selectionBlank;    // "  ", drawn over the marker to remove it
extern TextField selectionMarker;   // "*>"
extern int16_t markerItem;          // item marked, -1 when no marker is shown

// Where the trigger-level dash was drawn last.
extern int16_t lastMarkerLevel;     // sample level, initially 128
extern int16_t lastMarkerOffset;    // vertical offset, initially 0

// Points label field index at text (owned by the caller, kept valid) and draws it.
void setReadoutLabel(int16_t index, const char* text);

// Copies at most 11 characters of text into value field index's own buffer and draws it.
void setReadoutValue(int16_t index, const char* text);

// Removes the marker shown (if any) and, for item 0..5, draws it in front of that item's row; item 6 or more
// leaves no marker (markerItem -1).
void showSelectionMarker(int16_t item);

void showVoltsPerDiv(int16_t voltScale);    // "%4d" with "V/Div " or "mV/Div"; the probe is not applied
void showTimePerDiv(int16_t timeScale);     // sets timeDivisor from dspMode; the time text and its unit
void showTriggerLevel(int16_t level);       // sets triggerLevelSample; "%4d"; moves the trigger-level dash
void showTriggerMode(int16_t mode);         // the trigger mode text, 0..4
void showHoldTime(uint16_t ms);             // "%4d"
void showVertPosition(int16_t offset);      // "%4d"
void showCoupling(int16_t mode);            // "AC" or "DC"
void showDspMode(int16_t mode);             // the sweep mode text, 0..6
void showLogSweep(int16_t n);               // "log swp=%5.5d", the record shown in log view mode
void showDiskLog();                         // "Disk Log"
void clearLogIndicator();                   // blanks the disk-log indicator
