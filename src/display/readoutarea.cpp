// The readout band: set-up of its fields and of the measurement area's fields, and their full redraw.
#include "display/readoutarea.h"

#include <cstring>
#include <initializer_list>

#include "display/measuredisplay.h"
#include "display/readouts.h"
#include "display/screen.h"
#include "display/sourcenotice.h"
#include "display/text.h"
#include "platform/graphics.h"
#include "state/state.h"

ReadoutColors readoutColors;

static void colourField(TextField& f) {
    f.color = readoutColors.textColor;
    f.bgColor = readoutColors.textBackground;
    f.highlighted = 0;
}

void setupReadoutArea() {
    selectViewport(ReadoutArea);
    setupTextGrid(ReadoutArea);
    readoutColors.textBackground = screen.backgroundColor;
    readoutColors.textColor = screen.traceColor;

    for (TextField& f : readoutBand.labels) colourField(f);
    // Centred once, for the title shown now. The unsigned arithmetic sends a title wider than the grid far
    // past its last column, where it is not drawn at all.
    TextField& title = readoutBand.labels[READOUT_TITLE];
    title.text = state.title;
    const uint16_t spare = static_cast<uint16_t>(static_cast<uint16_t>(regions.textGrids[ReadoutArea].lastCol[0]) -
                                                 static_cast<uint16_t>(strlen(state.title)));
    title.col = static_cast<int16_t>(static_cast<uint16_t>(spare / 2 + 1));

    for (int i = 0; i < READOUT_VALUE_COUNT; i++) {
        colourField(readoutBand.values[i]);
        readoutBand.values[i].text = readoutBand.text[i];
    }
    TextField& footer = readoutBand.values[READOUT_FOOTER];
    footer.text = state.footer;
    footer.row = static_cast<int16_t>(regions.textGrids[ReadoutArea].lastRow[2] - 1);

    // Drawing the blank removes a marker only when it erases the marker's whole width.
    selectTextStyle(screen.traceColor, 1);
    const int16_t markerWidth = static_cast<int16_t>(textWidth("*>"));
    for (TextField* f : {&readoutBand.selectionBlank, &readoutBand.selectionMarker}) {
        colourField(*f);
        f->prevWidth = markerWidth;
    }

    selectViewport(MeasurementArea);
    setupTextGrid(MeasurementArea);
    for (TextField& f : measurementFields.labels) colourField(f);
    for (int i = 0; i < MEASUREMENT_FIELD_COUNT; i++) {
        colourField(measurementFields.values[i]);
        measurementFields.values[i].text = measurementFields.text[i];
    }
    selectViewport(ReadoutArea);
}

void redrawReadoutArea() {
    selectViewport(ReadoutArea);
    clearViewport();
    for (TextField& f : readoutBand.labels) drawTextField(ReadoutArea, f);
    for (TextField& f : readoutBand.values) drawTextField(ReadoutArea, f);
    showSelectionMarker(state.selectedItem);
    redrawSourceNotice();
    if (state.measurementsOff != 0) return;

    selectViewport(MeasurementArea);
    clearViewport();
    for (TextField& f : measurementFields.labels) drawTextField(MeasurementArea, f);
    redrawMeasurementValues();
    selectViewport(ReadoutArea);
}
