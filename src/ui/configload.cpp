// Loading a configuration into the running instrument: what the file layer read back, applied to the device
// layer and shown.
#include "ui/configload.h"

#include "acquisition/device.h"
#include "display/panel.h"
#include "display/readouts.h"
#include "display/trace.h"
#include "files/config.h"
#include "platform/textfile.h"
#include "state/state.h"

int16_t loadConfiguration(const char* name) {
    TextFile* file = openConfiguration(name);
    if (file == nullptr) return -1;
    loadConfigurationFrom(file);
    closeTextFile(file);
    return 0;
}

void loadConfigurationFrom(TextFile* file) {
    if (readConfigurationFrom(file) == 0) {
        storeConfiguration(configFiles.header);
        applyConfiguration();
        updatePanelValues();
    }
    applyConfiguration();
}

void applyConfiguration() {
    showTimePerDiv(state.timeScale);
    showVoltsPerDiv(state.voltScale);
    deviceSetSweepLength(static_cast<uint16_t>(state.sweepSamples));
    deviceSetTrigger(state.triggerMode, state.triggerLevel);
    showTriggerLevel(state.triggerLevel);
    deviceSetTimeBase(state.timeScale);
    showVertPosition(state.vertOffset);
    // The vertical scale or position may have changed: rebuilding the row table also moves a held trace.
    state.redrawFlags |= REDRAW_VERTICAL;
    buildSampleToY(0);
    showTriggerMode(state.triggerMode);
    showHoldTime(state.holdTimeMs);
    showVertPosition(state.vertOffset);
    showDspMode(state.dspMode);
    deviceSetRange(state.inputChannel, state.voltScale);
    if (state.couplingMode != COUPLING_AC)
        deviceSetDC(state.inputChannel);
    else
        deviceSetAC(state.inputChannel);
    showCoupling(state.couplingMode);
}
