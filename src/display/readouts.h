// The settings readouts of the readout band: volts and time per division, trigger level and mode, hold
// time, vertical position, coupling, sweep mode, the disk-log indicator, the selection marker and the
// trigger-level dash at the edge of the parameter panel. Each readout redraws only its own fields.
#pragma once

#include <cstdint>

#include "display/text.h"

constexpr int READOUT_LABEL_COUNT = 10;
constexpr int READOUT_VALUE_COUNT = 12;
constexpr int READOUT_TEXT_SIZE = 12;   // a value text of at most 11 characters and its NUL

// Fields of the band. A readout's name or unit is the label, and its number the value, of the same index.
constexpr int16_t READOUT_TITLE = 0;           // label
constexpr int16_t READOUT_VOLTS = 1;           // label: the unit; value
constexpr int16_t READOUT_TIME = 2;            // label: the unit; value
constexpr int16_t READOUT_TRIGGER_LEVEL = 3;   // label and value
constexpr int16_t READOUT_TRIGGER_MODE = 4;    // label; its value stays empty
constexpr int16_t READOUT_HOLD_TIME = 5;       // label and value
constexpr int16_t READOUT_VERT_POSITION = 6;   // label and value
constexpr int16_t READOUT_COUPLING = 7;        // label
constexpr int16_t READOUT_SWEEP_MODE = 8;      // label
constexpr int16_t READOUT_DISK_LOG = 9;        // label: the disk-log indicator
constexpr int16_t READOUT_HOURS = 7;           // value: the clock
constexpr int16_t READOUT_MINUTES = 8;         // value
constexpr int16_t READOUT_SECONDS = 9;         // value
constexpr int16_t READOUT_DATE = 10;           // value
constexpr int16_t READOUT_FOOTER = 11;         // value

// The band's fields, the selection marker and the trigger-level dash. Fields: {col, row, prevWidth, text,
// color, bgColor, highlighted, style}; colours are filled in by the readout area set-up.
struct ReadoutBand {
    // Label READOUT_TITLE is the title, then the units and names of the readouts, last the disk-log indicator.
    TextField labels[READOUT_LABEL_COUNT] = {
        {0, 0, 0, "", 0, 0, 0, 0},                  // the title; its column is centred at set-up
        {7, 1, 0, "", 0, 0, 0, 1},                  // volts unit
        {7, 2, 0, "", 0, 0, 0, 1},                  // time unit
        {7, 3, 0, "Trig. Lev. % FS", 0, 0, 0, 1},
        {7, 4, 0, "", 0, 0, 0, 1},                  // trigger mode
        {7, 5, 0, "Hold Time (ms)", 0, 0, 0, 1},
        {7, 6, 0, "Vert. Pos.", 0, 0, 0, 1},
        {7, 7, 0, "", 0, 0, 0, 1},                  // coupling
        {10, 7, 0, "", 0, 0, 0, 1},                 // sweep mode
        {0, 0, 0, "", 0, 0, 0, 1},                  // disk-log indicator
    };
    char text[READOUT_VALUE_COUNT][READOUT_TEXT_SIZE] = {};   // the value fields' own texts
    // Values: the readout numbers, the clock and date, the footer; value 0 and READOUT_TRIGGER_MODE stay empty.
    TextField values[READOUT_VALUE_COUNT] = {
        {2, 0, 0, text[0], 0, 0, 0, 1},
        {2, 1, 0, text[READOUT_VOLTS], 0, 0, 0, 1},
        {2, 2, 0, text[READOUT_TIME], 0, 0, 0, 1},
        {2, 3, 0, text[READOUT_TRIGGER_LEVEL], 0, 0, 0, 1},
        {2, 4, 0, text[READOUT_TRIGGER_MODE], 0, 0, 0, 1},
        {2, 5, 0, text[READOUT_HOLD_TIME], 0, 0, 0, 1},
        {2, 6, 0, text[READOUT_VERT_POSITION], 0, 0, 0, 1},
        {85, 0, 0, text[READOUT_HOURS], 0, 0, 0, 2},
        {88, 0, 0, text[READOUT_MINUTES], 0, 0, 0, 2},
        {91, 0, 0, text[READOUT_SECONDS], 0, 0, 0, 2},
        {95, 0, 0, text[READOUT_DATE], 0, 0, 0, 2},
        {0, 0, 0, text[READOUT_FOOTER], 0, 0, 0, 2},      // its row is set at set-up
    };

    // The selection marker in front of readout item k (0..5), on row k + 1.
    TextField selectionBlank = {0, 1, 0, "  ", 0, 0, 0, 1};    // drawn over the marker to remove it
    TextField selectionMarker = {0, 1, 0, "*>", 0, 0, 0, 1};
    int16_t markerItem = 0;         // item marked, -1 when no marker is shown

    // Where the trigger-level dash was drawn last.
    int16_t lastMarkerLevel = 128;  // sample level
    int16_t lastMarkerOffset = 0;   // vertical offset
};

extern ReadoutBand readoutBand;

// Points label field index at text (owned by the caller, kept valid) and draws it.
void setReadoutLabel(int16_t index, const char* text);

// Copies at most 11 characters of text into value field index's own buffer and draws it.
void setReadoutValue(int16_t index, const char* text);

// Removes the marker shown (if any) and, for item 0..5, draws it in front of that item's row; item 6 or more
// leaves no marker (readoutBand.markerItem -1).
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
