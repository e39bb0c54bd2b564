// The fonts carried in the program image: the 8x8 bit-mapped font and three stroked fonts, as constant tables
// generated at build time from font8x8.txt and the Hershey font data.
#pragma once

#include <cstdint>

// Every font covers the printable characters 32..126.
constexpr int FIRST_GLYPH = 32;
constexpr int LAST_GLYPH = 126;
constexpr int GLYPH_COUNT = LAST_GLYPH - FIRST_GLYPH + 1;

// Eight rows per character, top row first; bit 7 is the leftmost dot of a row.
extern const uint8_t bitmapFont[GLYPH_COUNT][8];

// A point whose x is PEN_UP lifts the pen: the next point starts a new stroke.
constexpr int8_t PEN_UP = -128;

struct StrokeGlyph {
    int8_t left;        // left edge of the character's advance, font units
    int8_t right;       // right edge; every stroke lies within left..right
    uint16_t first;     // index of the glyph's first point in the font's point list
    uint16_t count;     // points of the glyph, pen-up markers included
};

struct StrokeFont {
    const StrokeGlyph* glyphs;  // GLYPH_COUNT glyphs, one per printable character
    const int8_t* points;       // x, y pairs in font units, y growing downward
    int8_t top;                 // smallest y that any glyph reaches
    int8_t bottom;              // largest y that any glyph reaches
};

extern const StrokeFont triplexStrokes;   // the title font
extern const StrokeFont complexStrokes;   // the readout font
extern const StrokeFont smallStrokes;     // the small font of panels and footer
