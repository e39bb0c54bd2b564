// Our graphics layer: a palette framebuffer with viewports, lines, bars, pixels and stroked or bit-mapped text,
// in the manner the instrument's display expects of a PC graphics library. The window (or the headless null
// presenter) shows the framebuffer; nothing here knows which.
#pragma once

#include <cstdint>

// Error codes of openGraphics and graphicsResult.
constexpr int GR_OK = 0;
constexpr int GR_NOT_DETECTED = -2;     // no graphics hardware (adapter none)
constexpr int GR_NO_DISPLAY = -20;      // a window was asked for but there is no display to show it on
constexpr int GR_INVALID_FONT = -13;    // a font number that does not exist

// Write modes for lines and bars.
constexpr int COPY_PUT = 0;
constexpr int XOR_PUT = 1;

// Line styles.
constexpr int SOLID_LINE = 0;
constexpr int DOTTED_LINE = 1;
constexpr int CENTER_LINE = 2;
constexpr int DASHED_LINE = 3;
constexpr int USERBIT_LINE = 4;
constexpr int NORM_WIDTH = 1;

// Fill patterns.
constexpr int EMPTY_FILL = 0;
constexpr int SOLID_FILL = 1;

// Fonts: 0 the 8x8 bit-mapped font; stroked fonts in the roles of triplex, small and complex.
constexpr int DEFAULT_FONT = 0;
constexpr int TRIPLEX_FONT = 1;
constexpr int SMALL_FONT = 2;
constexpr int COMPLEX_FONT = 8;

constexpr int HORIZ_DIR = 0;
constexpr int LEFT_TEXT = 0;
constexpr int CENTER_TEXT = 1;
constexpr int RIGHT_TEXT = 2;
constexpr int BOTTOM_TEXT = 0;
constexpr int TOP_TEXT = 2;

struct LineSettings {
    int style;          // SOLID_LINE ..
    unsigned pattern;   // 16-bit pattern of USERBIT_LINE
    int thickness;      // NORM_WIDTH
};

// --- Opening and closing -------------------------------------------------------------------------------------

// Detects the adapter (the one named by --adapter) and opens its graphics mode: vga 640x480 16 colours,
// ega 640x350 16 colours, herc 720x348 2 colours. Returns GR_OK or a negative error code; the screen shows the
// text console until graphics are open. Also sets the code that graphicsResult reports. Fails with
// GR_NOT_DETECTED for the adapter "none" and GR_NO_DISPLAY when a window was asked for (not headless) but the
// presenter has no display. Opening starts afresh: a black screen (palette entry 0 black), the full screen as
// clipped viewport, colour getMaxColor(), copy mode, solid lines, solid fill in getMaxColor(), the bit-mapped
// font at size 1, justified left and top.
int openGraphics();

// Returns the last error code and clears it to GR_OK.
int graphicsResult();

// The message text for an error code.
const char* graphicsErrorMessage(int code);

// Back to the text console. Harmless when graphics are not open.
void closeGraphics();

// True while graphics are open.
bool graphicsOpen();

// --- Mode ----------------------------------------------------------------------------------------------------

int getMaxX();          // largest x of the mode
int getMaxY();          // largest y of the mode
int getMaxColor();      // largest colour number: 15, or 1 on the monochrome adapter

// Palette entry 0's colour: standard colour number color & 15. The monochrome adapter has no palette and
// ignores it.
void setBackgroundColor(int color);

// --- Viewport ------------------------------------------------------------------------------------------------

// Origin and clipping rectangle (screen coordinates, right and bottom included) for all later drawing. With
// clip 0 the origin moves but drawing reaches the whole screen.
void setViewport(int left, int top, int right, int bottom, int clip);

// Fills the active viewport with colour 0.
void clearViewport();

// Clears the whole screen to colour 0 and selects the full screen as viewport.
void clearDevice();

// --- Drawing state -------------------------------------------------------------------------------------------

// A colour number beyond the mode's largest uses its low bits, as the adapters did: 63 draws 15 on the colour
// adapters and 1 on the monochrome one. This holds for every colour given to drawing, pixels and fills.
void setColor(int color);               // drawing colour for lines and text
int getColor();                         // the colour set last, as it was given
void setWriteMode(int mode);            // COPY_PUT or XOR_PUT for lines and bars
// SOLID_LINE, DOTTED_LINE, CENTER_LINE, DASHED_LINE or USERBIT_LINE with its 16-bit pattern; another style is
// ignored. Lines are always one pixel wide; getLineSettings returns the settings as given.
void setLineStyle(int style, unsigned pattern, int thickness);
LineSettings getLineSettings();
// EMPTY_FILL fills in colour 0; any other pattern fills solid in the colour.
void setFillStyle(int pattern, int color);

// --- Drawing -------------------------------------------------------------------------------------------------

// A line in the drawing colour, style and write mode, relative to the viewport and clipped to it. Each pixel is
// set once, the same pixels whichever end comes first, and the style's pattern starts (bit 15) at the end with
// the smaller x (the smaller y for a steep line): drawn twice in XOR_PUT the screen is as it was.
void drawLine(int x1, int y1, int x2, int y2);

// A filled bar in the fill colour and write mode, corners included (in either order), relative to the
// viewport and clipped to it.
void fillBar(int left, int top, int right, int bottom);

// Pixel read and write relative to the viewport. A pixel write ignores the write mode; outside the clip
// rectangle it does nothing and a read gives 0.
int getPixel(int x, int y);
void putPixel(int x, int y, int color);
// Toggles a pixel: the same as putPixel(x, y, getPixel(x, y) ^ color), in one step.
void xorPixel(int x, int y, int color);
// Toggles a row of points, one per column step: xorPixel(x + k * step, ys[k], color) for k = 0 .. count - 1.
void xorPoints(int x, int step, const uint8_t* ys, int count, int color);

// --- Text ----------------------------------------------------------------------------------------------------

// Font, direction and size (1..10, clamped). Text always runs horizontally. A font number that does not exist
// sets GR_INVALID_FONT for graphicsResult and leaves the style as it was.
void setTextStyle(int font, int direction, int charSize);
// LEFT_TEXT, CENTER_TEXT or RIGHT_TEXT; BOTTOM_TEXT, CENTER_TEXT or TOP_TEXT. Other values are ignored.
void setTextJustify(int horiz, int vert);

// Draws text at (x, y) relative to the viewport, justified as set, in the drawing colour, clipped to the
// viewport. Only the strokes or dots of the characters are set, whatever the write mode; the pixels between
// them stay as they were. Characters outside 32..126 are blanks. With TOP_TEXT the text hangs below y; the
// stroked fonts leave a few empty pixels at the top, and every pixel of a text lies between x and
// x + textWidth(text) and between y + d and y + d + textHeight(text) for the screen layouts' erase-bar drop d
// of that font and size (triplex 2: 4, complex 1: 5, small 4: 2, small 6: 4).
void drawText(int x, int y, const char* text);

// Pixel width of text in the current text style: the sum of its characters' advances.
int textWidth(const char* text);
// Pixel height of the current font at its size, whatever the text: 8 x size for the bit-mapped font.
int textHeight(const char* text);

// --- Keeping the screen -----------------------------------------------------------------------------------------

// Keeps a copy of the picture, the palette and the whole drawing state (viewport, colour, write mode, line,
// fill and text settings), one copy at a time, so that a page drawn over the screen can be taken away again.
void keepGraphicsScreen();

// Puts back the copy kept last: the picture and the drawing state exactly as they were kept.
void restoreGraphicsScreen();

// --- Drawing put off --------------------------------------------------------------------------------------------

// Puts off a drawing until its pixels matter: draw runs once, before anything else is drawn that touches the
// rectangle it covers (screen coordinates, edges included), before the picture is read (currentScreen, getPixel,
// keepGraphicsScreen) or put back, and before graphics open or close. So wherever the picture is looked at it is
// what drawing at once would have left, and a drawing that a later one replaces before anyone looks costs
// nothing. The drawing state in force is kept around draw, which may set its own. One drawing is put off at a
// time: another one runs the first before it is put off; the same draw again only takes the new rectangle.
void putOffDrawing(int left, int top, int right, int bottom, void (*draw)());

// Forgets the drawing put off, if any, without running it: for a reset of everything to its power-on state.
void dropPutOffDrawing();

// --- Watching a drawing -----------------------------------------------------------------------------------------

// Where one drawing went and whether anything has been drawn there since, so that a caller about to draw the same
// again can tell that the screen shows it already. The rectangle is gathered from where the drawing itself marked
// the framebuffer as drawn, so it holds every pixel the drawing could have changed.
struct ScreenWatch {
    int left = 0, top = 0, right = -1, bottom = -1;   // screen coordinates, edges included; empty when left > right
    int place = -1;                                    // which of the graphics layer's watches is this one's, or -1
    uint64_t serial = 0;                               // and which watch of that place
};

// Starts gathering: everything drawn from now until endScreenWatch makes up the watched rectangle. A watch begun
// again ends first.
void beginScreenWatch(ScreenWatch* watch);

// Ends gathering: from now on anything drawn that touches the rectangle, or the whole screen, ends the watch.
// At most SCREEN_WATCH_COUNT watches are kept at once; one more, or one whose drawing drew nothing, never holds.
constexpr int SCREEN_WATCH_COUNT = 16;
void endScreenWatch(ScreenWatch* watch);

// True while nothing has been drawn on the watched rectangle since endScreenWatch and no drawing put off over it
// waits to be drawn there.
bool screenWatchHolds(const ScreenWatch* watch);

// --- The picture, for the presenter and screenshots ----------------------------------------------------------

struct ScreenImage {
    int width;
    int height;
    const uint8_t* pixels;     // width * height palette indices, row by row
    uint32_t palette[16];      // displayed colour of each index, 0xRRGGBB
};

// The screen as it is now: the graphics framebuffer, or while graphics are closed the text console rendered
// as a PC text mode showed it (720x400, 9x16 cells, light grey 7 on black 0). The pixels are the live picture:
// read them before drawing on. The monochrome adapter's palette is black and white.
ScreenImage currentScreen();

// Where a picture may have changed, row by row: columns left[y] to right[y] of row y (edges included), none where
// left[y] > right[y]; one entry of each per row.
struct PictureChanges {
    const int16_t* left;
    const int16_t* right;
};

// Where the framebuffer was drawn since forgetScreenChanges, as the drawing itself marked it, for the picture of
// currentScreen; null while the text console is shown, whose changes are not marked.
const PictureChanges* screenChanges();

// Forgets where the framebuffer was drawn: the presenter has shown everything up to now (one presenter only).
void forgetScreenChanges();

// Counts every change of the framebuffer or the text console, so a presenter can tell whether there is
// anything new to show; a drawing put off counts as a change.
uint64_t screenGeneration();

// Writes the screen as it is now (currentScreen) to a PNG file, one PNG pixel per screen pixel in its displayed
// colour. The file takes the name's place only once it is complete (see writeWholeFile). Returns 0, or -1 with
// whatever the name held left as it was.
int saveScreenshot(const char* fileName);

// Writes the screen as it is now to a PNG file as a presenter shows it in a picture of width x height pixels
// (drawFramePicture: sharp blocks, or filtered where the picture is smaller than the screen; no phosphor tint),
// in 24-bit colour. The file takes the name's place only once it is complete. Returns 0, or -1 with whatever
// the name held left as it was.
int saveScaledScreenshot(const char* fileName, int width, int height);
