// The setup menu: a full-screen page of settings edited on one line, configuration load and save, and the
// command shell.
//
// Sections: the page's fields; drawing the page; the line editor; the items; the command shell; rebuilding the
// main screen.
#include "ui/setupmenu.h"

#include <cctype>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "display/cursors.h"
#include "display/measuredisplay.h"
#include "display/panel.h"
#include "display/readoutarea.h"
#include "display/screen.h"
#include "display/text.h"
#include "files/config.h"
#include "files/logviewer.h"
#include "files/logwriter.h"
#include "platform/console.h"
#include "platform/filekind.h"
#include "platform/graphics.h"
#include "platform/keyboard.h"
#include "platform/process.h"
#include "platform/shell.h"
#include "platform/textscreen.h"
#include "state/state.h"
#include "ui/configload.h"

SetupMenu setupMenu;

// ---------------------------------------------------------------------------------------------
// The page's fields
// ---------------------------------------------------------------------------------------------

constexpr int LABEL_COUNT = 13;
constexpr int VALUE_COUNT = 10;
constexpr int EDIT_LINE = 8;        // value field of the edit line
constexpr int BLANK_LINE = 9;       // value field that wipes the prompt row
constexpr int BLANK_LENGTH = 102;
constexpr uint8_t MENU_STYLE = 2;

// Longest index of each kind of text the editor takes.
constexpr int16_t TITLE_MAX_INDEX = 16;
constexpr int16_t FOOTER_MAX_INDEX = 131;
constexpr int16_t FILE_NAME_MAX_INDEX = 13;
constexpr int16_t NUMBER_MAX_INDEX = 10;

constexpr int KEY_ENTER = 13;
constexpr int KEY_ESC = 27;
constexpr int KEY_BACKSPACE = 8;
constexpr int KEY_DELETE = 127;

static constexpr TextField field(int16_t col, int16_t row, const char* text) {
    return TextField{col, row, 0, text, 0, 0, 0, MENU_STYLE};
}

// Label 0, the heading, is centred by initSetupMenu and drawn in the title's style.
static TextField setupLabels[LABEL_COUNT] = {
    TextField{0, 0, 0, "Setup Menu", 0, 0, 0, 0},
    field(0, 4, "0. Select Number to change or 0 to Exit"),
    field(0, 6, "1. Title:"),
    field(0, 7, "2. Footer:"),
    field(0, 9, "3. Log File:"),
    field(0, 10, "4. View File:"),
    field(0, 11, "5. # of Divisions:"),
    field(0, 12, "6. View Location:"),
    field(0, 13, "7. Delay Time:"),
    field(0, 14, "8. Volt Offset:"),
    field(0, 15, "9. Access Dos - Type EXIT to return"),
    field(0, 16, "L. Load Configuration"),
    field(0, 17, "S. Save Configuration"),
};

// The texts belong to their owners; initSetupMenu points the fields at them. The last two lie on setupMenu.promptRow.
static TextField setupValues[VALUE_COUNT] = {
    field(12, 6, nullptr), field(0, 8, nullptr),  field(13, 9, nullptr),  field(13, 10, nullptr),
    field(19, 11, nullptr), field(19, 12, nullptr), field(16, 13, nullptr), field(16, 14, nullptr),
    field(0, 0, nullptr),  field(0, 0, nullptr),
};

// The edit position's mark, and the same mark in the background colour that removes it.
static TextField cursorMark = field(0, 0, "_");
static TextField cursorEraser = field(0, 0, "_");

static char blankLine[BLANK_LENGTH + 1];

void initSetupMenu() {
    const TextGrid& readoutGrid = regions.textGrids[ReadoutArea];
    setupLabels[0].col = static_cast<int16_t>((readoutGrid.lastCol[0] - 10) / 2 + 1);
    setupMenu.promptRow = static_cast<int16_t>(readoutGrid.lastRow[2] - 1);
    std::memset(blankLine, ' ', BLANK_LENGTH);
    blankLine[BLANK_LENGTH] = 0;
    const char* texts[VALUE_COUNT] = {
        state.title, state.footer, state.logFileName, state.viewFileName, parameterPanel.text[0],
        parameterPanel.text[1], parameterPanel.delayText, parameterPanel.text[4], setupMenu.editBuffer, blankLine,
    };
    for (int i = 0; i < VALUE_COUNT; i++) setupValues[i].text = texts[i];
    setupValues[EDIT_LINE].row = setupMenu.promptRow;
    setupValues[BLANK_LINE].row = setupMenu.promptRow;
    cursorMark.row = setupMenu.promptRow;
    cursorEraser.row = setupMenu.promptRow;
    selectViewport(FullScreen);
    setupTextGrid(FullScreen);
    const ReadoutColors& colors = readoutColors;
    for (TextField& label : setupLabels) label.color = colors.textColor, label.bgColor = colors.textBackground;
    for (TextField& value : setupValues) value.color = colors.textColor, value.bgColor = colors.textBackground;
    cursorMark.color = colors.textColor, cursorMark.bgColor = colors.textBackground;
    cursorEraser.color = colors.textBackground, cursorEraser.bgColor = colors.textBackground;
}

// ---------------------------------------------------------------------------------------------
// Drawing the page
// ---------------------------------------------------------------------------------------------

void drawSetupMenu() {
    selectViewport(FullScreen);
    clearViewport();
    for (TextField& label : setupLabels) drawTextField(FullScreen, label);
    for (TextField& value : setupValues) drawTextField(FullScreen, value);
}

// A message on the prompt row after the page was drawn again; it stays until the row is drawn over.
static void showPromptMessage(const char* message) {
    drawSetupMenu();
    std::snprintf(setupMenu.editBuffer, sizeof setupMenu.editBuffer, "%s", message);
    drawTextField(FullScreen, setupValues[EDIT_LINE]);
}

// ---------------------------------------------------------------------------------------------
// The line editor
// ---------------------------------------------------------------------------------------------

static void placeMarks(int16_t column) {
    cursorMark.col = column;
    cursorEraser.col = column;
}

static void showEditLine() {
    drawTextField(FullScreen, setupValues[EDIT_LINE]);
    drawTextField(FullScreen, cursorMark);
}

int16_t editLine(char* text, int16_t maxIndex) {
    setupValues[EDIT_LINE].text = text;
    // The edit position is always the end of the text: only typing and Backspace move it.
    int16_t length = static_cast<int16_t>(std::strlen(text));
    placeMarks(length);
    showEditLine();
    int16_t result = -1;
    while (result < 0) {
        int key = readKey();
        if (key == 0) {
            readKey();     // the scan code of an extended key
        } else if (key == KEY_ENTER) {
            result = 1;
        } else if (key == KEY_ESC || key == KEY_NONE) {
            result = 0;
        } else if (key == KEY_BACKSPACE && length > 0) {
            drawTextField(FullScreen, cursorEraser);
            text[--length] = 0;
            placeMarks(length);
            showEditLine();
        } else if (key >= 32 && key < KEY_DELETE && length <= maxIndex) {
            drawTextField(FullScreen, cursorEraser);
            text[length++] = static_cast<char>(key);
            text[length] = 0;
            placeMarks(length);
            showEditLine();
        }
    }
    drawTextField(FullScreen, setupValues[BLANK_LINE]);
    return result;
}

// ---------------------------------------------------------------------------------------------
// The items
// ---------------------------------------------------------------------------------------------

static void copyText(char* target, size_t size, const char* text) {
    std::snprintf(target, size, "%s", text);
}

// Skips the decimal digits at text; their count in *digits.
static const char* skipDigits(const char* text, int* digits) {
    *digits = 0;
    for (; *text >= '0' && *text <= '9'; text++) (*digits)++;
    return text;
}

// True when the whole text is a decimal number as the instrument's users write it: blanks around it, a sign,
// digits and, where fractions are taken, a decimal point and an exponent. Anything else (hexadecimal, "inf",
// letters after the number, no digits at all) is refused, and the field keeps its value.
static bool isDecimalNumber(const char* text, bool fraction) {
    while (*text == ' ') text++;
    if (*text == '+' || *text == '-') text++;
    int whole = 0, part = 0;
    text = skipDigits(text, &whole);
    if (fraction && *text == '.') text = skipDigits(text + 1, &part);
    if (whole + part == 0) return false;
    if (fraction && (*text == 'e' || *text == 'E')) {
        text++;
        if (*text == '+' || *text == '-') text++;
        int exponent = 0;
        text = skipDigits(text, &exponent);
        if (exponent == 0) return false;
    }
    while (*text == ' ') text++;
    return *text == '\0';
}

// A whole number as the instrument reads it: decimal, kept to 16 bits.
static int16_t readInteger(const char* text) {
    long value = std::strtol(text, nullptr, 10);
    return static_cast<int16_t>(static_cast<uint16_t>(static_cast<unsigned long>(value) & 0xFFFFu));
}

static void acceptDivisions(const char* text) {
    if (!isDecimalNumber(text, false)) return;
    int16_t n = readInteger(text);
    if (n < 10 || n > state.maxDivisions) return;
    state.sweepDivisions = n;
    state.sweepSamples = static_cast<int16_t>(n * 50);
    if (state.viewLocation > n - 10) state.viewLocation = static_cast<int16_t>(n - 10);
    copyText(parameterPanel.text[0], sizeof parameterPanel.text[0], text);
}

static void acceptLocation(const char* text) {
    if (!isDecimalNumber(text, false)) return;
    int16_t n = readInteger(text);
    if (n < 0 || n > state.sweepDivisions - 10) return;
    state.viewLocation = n;
    copyText(parameterPanel.text[1], sizeof parameterPanel.text[1], text);
}

// Seconds are turned into samples with the single-precision interval and truncated, as the sample clock
// counts them: 1 s at 0.002 s per sample gives 499.
static void acceptDelay(const char* text) {
    if (!isDecimalNumber(text, true)) return;
    float seconds = std::strtof(text, nullptr);
    float samples = seconds / sampleInterval[state.timeScale];
    // Tested before the conversion, so that no text can give an integer out of range.
    if (!(samples >= 1.0f && samples < 65535.0f)) return;
    state.triggerDelay = static_cast<uint16_t>(static_cast<int32_t>(samples));
    copyText(parameterPanel.delayText, sizeof parameterPanel.delayText, text);
}

static void acceptOffset(const char* text) {
    if (!isDecimalNumber(text, true)) return;
    float volts = std::strtof(text, nullptr);
    if (!(volts >= -1000.0f && volts <= 1000.0f)) return;
    state.offsetVoltage = volts;
    copyText(parameterPanel.text[4], sizeof parameterPanel.text[4], text);
}

static void acceptLogName(const char* text) {
    copyText(state.logFileName, sizeof state.logFileName, text);
    if (setLogFileName(text) != 0) {
        showPromptMessage("bad file");
        return;
    }
    countLogRecords();
    drawSetupMenu();
}

static void acceptViewName(const char* text) {
    if (setViewFileName(text) != 0) {
        showPromptMessage("file not found");
        return;
    }
    countViewRecords();
    drawSetupMenu();
}

static void acceptLoadName(const char* text) {
    if (loadConfiguration(text) != 0) {
        showPromptMessage("file not found");
        return;
    }
    drawSetupMenu();
}

// Where the configuration went, on the prompt row: a program started from the desktop has no terminal.
static void showWhereSaved() {
    char path[FILE_NAME_SIZE], where[EDIT_BUFFER_SIZE - 10];
    findRecordFile(configFiles.saveName, path, sizeof path);
    absoluteName(path, where, sizeof where);
    char message[EDIT_BUFFER_SIZE];
    std::snprintf(message, sizeof message, "saved to %s", where);
    showPromptMessage(message);
}

static void acceptSaveName(const char* text) {
    // Copied before the check, so a refused name stays what the user typed.
    copyText(configFiles.saveName, sizeof configFiles.saveName, text);
    if (saveConfiguration(text) != 0) {
        showPromptMessage("bad file");
        return;
    }
    showWhereSaved();
}

// Edits a copy of text; the item takes it only on Enter.
static bool editCopy(const char* text, int16_t maxIndex) {
    copyText(setupMenu.editBuffer, sizeof setupMenu.editBuffer, text);
    return editLine(setupMenu.editBuffer, maxIndex) == 1;
}

static void runCommandShell();

// One key of the menu page. Keys that name no item do nothing.
static void runItem(int key) {
    switch (key) {
    case '1':
        if (!editCopy(state.title, TITLE_MAX_INDEX)) return;
        copyText(state.title, sizeof state.title, setupMenu.editBuffer);
        drawSetupMenu();
        return;
    case '2':
        if (!editCopy(state.footer, FOOTER_MAX_INDEX)) return;
        copyText(state.footer, sizeof state.footer, setupMenu.editBuffer);
        drawSetupMenu();
        return;
    case '3':
        if (editCopy(state.logFileName, FILE_NAME_MAX_INDEX)) acceptLogName(setupMenu.editBuffer);
        return;
    case '4':
        if (editCopy(state.viewFileName, FILE_NAME_MAX_INDEX)) acceptViewName(setupMenu.editBuffer);
        return;
    case '5':
        if (!editCopy(parameterPanel.text[0], NUMBER_MAX_INDEX)) return;
        acceptDivisions(setupMenu.editBuffer);
        drawSetupMenu();
        return;
    case '6':
        if (!editCopy(parameterPanel.text[1], NUMBER_MAX_INDEX)) return;
        acceptLocation(setupMenu.editBuffer);
        drawSetupMenu();
        return;
    case '7':
        if (!editCopy(parameterPanel.delayText, NUMBER_MAX_INDEX)) return;
        acceptDelay(setupMenu.editBuffer);
        drawSetupMenu();
        return;
    case '8':
        if (!editCopy(parameterPanel.text[4], NUMBER_MAX_INDEX)) return;
        acceptOffset(setupMenu.editBuffer);
        drawSetupMenu();
        return;
    case '9':
        clearForShell();
        runCommandShell();
        rebuildMainScreen();
        drawSetupMenu();
        return;
    case 'L':
        if (editCopy(configFiles.loadName, FILE_NAME_MAX_INDEX)) acceptLoadName(setupMenu.editBuffer);
        return;
    case 'S':
        if (editCopy(configFiles.saveName, FILE_NAME_MAX_INDEX)) acceptSaveName(setupMenu.editBuffer);
        return;
    default:
        return;
    }
}

void runSetupMenu() {
    setupMenu.editBuffer[0] = 0;
    setupValues[EDIT_LINE].text = setupMenu.editBuffer;
    drawSetupMenu();
    for (;;) {
        int key = readKey();
        if (key == 0) {
            readKey();     // the scan code of an extended key
            continue;
        }
        key = std::toupper(key);
        if (key == '0' || key == KEY_NONE) break;
        runItem(key);
    }
    updatePanelValues();
    rebuildMainScreen();
    redrawReadoutArea();
}

// ---------------------------------------------------------------------------------------------
// The command shell
// ---------------------------------------------------------------------------------------------

constexpr int SHELL_LINE_SIZE = 256;

// Reads one line typed on the text console, echoing it; Enter, or the end of the run, ends it. Extended keys and
// control codes are passed over.
static void readShellLine(char* line, int size) {
    int length = 0;
    line[0] = 0;
    for (;;) {
        int key = readKey();
        if (key == 0) {
            readKey();
        } else if (key == KEY_ENTER) {
            consolePrint("\n");
            return;
        } else if (key == KEY_NONE) {
            return;
        } else if (key == KEY_BACKSPACE && length > 0) {
            line[--length] = 0;
            consolePrint("\b \b");
        } else if (key >= 32 && key < KEY_DELETE && length < size - 1) {
            char typed[2] = {static_cast<char>(key), 0};
            line[length++] = typed[0];
            line[length] = 0;
            consolePrint(typed);
        }
    }
}

// EXIT in any case, with blanks around it allowed, leaves the shell.
static bool isExitLine(const char* line) {
    while (*line == ' ') line++;
    static const char word[] = "exit";
    for (int i = 0; i < 4; i++, line++)
        if (std::tolower(static_cast<unsigned char>(*line)) != word[i]) return false;
    while (*line == ' ') line++;
    return *line == 0;
}

// The text console takes the screen while the user types commands; each line is run as typed by the
// system's shell in the current directory, until EXIT. Then the graphics screen is opened again.
static void runCommandShell() {
    closeGraphics();
    clearTextScreen();
    showShellNotice();
    consolePrint("Type EXIT to return to the instrument.\n");
    char line[SHELL_LINE_SIZE];
    for (;;) {
        consolePrint("> ");
        readShellLine(line, SHELL_LINE_SIZE);
        // A line cut short by the end of the run is not run.
        if (runEnding() || isExitLine(line)) break;
        if (line[0] != 0) runShellLine(line);
    }
    int result = openGraphics();
    if (result != GR_OK) {
        // Without the graphics screen the instrument cannot go on, as at start-up.
        consolePrintf("Graphics error: %s\n", graphicsErrorMessage(result));
        exitProgram(255);
    }
}

void clearForShell() {
    setBackgroundColor(0);
    clearDevice();
}

// ---------------------------------------------------------------------------------------------
// Rebuilding the main screen
// ---------------------------------------------------------------------------------------------

void rebuildMainScreen() {
    setBackgroundColor(screen.backgroundColor);
    clearDevice();
    selectViewport(FullScreen);
    setColor(screen.gridColor);
    frameViewport(TraceArea);
    frameViewport(ReadoutArea);
    frameViewport(ParameterPanel);
    frameViewport(CursorPanel);
    setColor(screen.traceColor);
    drawGraticule();
    for (TextField& label : measurementFields.labels) drawTextField(MeasurementArea, label);
    setupParameterPanel();
    setupCursorPanel();
}
