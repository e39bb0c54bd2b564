// The instrument's power-on state in one place: the reset of the record and of every module's state record.
#include "core/poweron.h"

#include "analysis/spectrum.h"
#include "core/mainloop.h"
#include "core/mouse.h"
#include "core/runstats.h"
#include "core/sourcestatus.h"
#include "display/cursors.h"
#include "display/measuredisplay.h"
#include "display/notice.h"
#include "display/panel.h"
#include "display/readoutarea.h"
#include "display/readouts.h"
#include "display/screen.h"
#include "display/sourcenotice.h"
#include "display/spectrumdisplay.h"
#include "display/text.h"
#include "display/timestamp.h"
#include "display/trace.h"
#include "files/config.h"
#include "files/logviewer.h"
#include "files/logwriter.h"
#include "platform/graphics.h"
#include "platform/process.h"
#include "state/state.h"
#include "ui/setupmenu.h"

void resetPowerOnState() {
    resetToPowerOn(state);
    resetToPowerOn(spectrumData);
    resetToPowerOn(screen);
    resetToPowerOn(regions);
    resetToPowerOn(tracePlot);
    resetToPowerOn(readoutBand);
    resetToPowerOn(readoutColors);
    resetToPowerOn(parameterPanel);
    dropPutOffDrawing();   // the panel's status, which the fresh panel no longer waits to draw
    resetToPowerOn(cursors);
    resetToPowerOn(spectrumPlot);
    resetToPowerOn(measurementFields);
    resetToPowerOn(clockReadout);
    resetToPowerOn(footerNotice);
    resetToPowerOn(logViewer);
    resetToPowerOn(logWriter);
    resetToPowerOn(configFiles);
    resetToPowerOn(setupMenu);
    resetToPowerOn(mainLoop);
    resetToPowerOn(runStats);
    resetToPowerOn(mouse);
    resetToPowerOn(sourceNotice);
    resetToPowerOn(sourceStatus);
    cancelRunEnd();
}
