// The readout band: set-up of its fields and of the measurement area's fields, and their full redraw.
#include "display/readoutarea.h"

#include <cstring>
#include <initializer_list>

#include "core/state.h"
#include "display/measuredisplay.h"
#include "display/readouts.h"
#include "display/screen.h"
#include "display/sourcenotice.h"
#include "display/text.h"
#include "platform/graphics.h"

int16_t textColor = 0;
int16_t textBackground = 0;

static void colourField(TextField& f) {
    f.color = textColor;
    f.bgColor = textBackground;
    f.highlighted = 0;
}

void setupReadoutArea() {
    selectViewport(ReadoutArea);
    setupTextGrid(ReadoutArea);
    textBackground = backgroundColor;
    textColor = traceColor;

    for (TextField& f : readoutLabels) colourField(f);
    // Centred once, for the title shown now. The unsigned arithmetic sends a title wider than the grid far
    // past its last column, where it is not drawn at all.
    TextField& title = readoutLabels[0];
    title.text = state.title;
    const uint16_t spare = static_cast<uint16_t>(static_cast<uint16_t>(textGrids[ReadoutArea].lastCol[0]) -
                                                 static_cast<uint16_t>(strlen(state.title)));
    title.col = static_cast<int16_t>(static_cast<uint16_t>(spare / 2 + 1));

    for (int i = 0; i < READOUT_VALUE_COUNT; i++) {
        colourField(readoutValues[i]);
        readoutValues[i].text = readoutText[i];
    }
    TextField& footer = readoutValues[11];
    footer.text = state.footer;
    footer.row = static_cast<int16_t>(textGrids[ReadoutArea].lastRow[2] - 1);

    // Drawing the blank removes a marker only when it erases the marker's whole width.
    selectTextStyle(traceColor, 1);
    const int16_t markerWidth = static_cast<int16_t>(textWidth("*>"));
    for (TextField* f : {&selectionBlank, &selectionMarker}) {
        colourField(*f);
        f->prevWidth = markerWidth;
    }

    selectViewport(MeasurementArea);
    setupTextGrid(MeasurementArea);
    for (TextField& f : measurementLabels) colourField(f);
    for (int i = 0; i < MEASUREMENT_FIELD_COUNT; i++) {
        colourField(measurementValues[i]);
        measurementValues[i].text = measurementText[i];
    }
    selectViewport(ReadoutArea);
}

void redrawReadoutArea() {
    selectViewport(ReadoutArea);
    clearViewport();
    for (TextField& f : readoutLabels) drawTextField(ReadoutArea, f);
    for (TextField& f : readoutValues) drawTextField(ReadoutArea, f);
    showSelectionMarker(state.selectedItem);
    redrawSourceNotice();
    if (state.measurementsOff != 0) return;

    selectViewport(MeasurementArea);
    clearViewport();
    for (TextField& f : measurementLabels) drawTextField(MeasurementArea, f);
    redrawMeasurementValues();
    selectViewport(ReadoutArea);
}
