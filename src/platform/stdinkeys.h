// Keys from standard input for a run without a window: a terminal in raw mode, or a pipe or file.
//
// From a terminal, Enter (CR or LF) reads as 13, the Backspace key (DEL) as 8, and the terminal's escape
// sequences for the arrows, Page Up/Down, Home, End, Ins, Del and F1..F10 as the PC's extended keys; a lone
// Esc is 27. From a pipe or file each byte is a key, except that LF reads as Enter (13) and CR is dropped, so
// that lines of text, CR LF or LF, type their lines.
#pragma once

// Starts reading keys from standard input; a terminal is put into raw mode (no echo, no line buffering;
// Ctrl-C still interrupts) until restoreTerminal.
void startStandardInput();

// Makes a key ready if one can be had: returns 1 when a key is ready, 0 when none is yet, -1 at the end of
// input. With wait it blocks until a key is ready or the input ends.
int pollStandardInput(bool wait);

// Takes the ready key: its code, or KEY_EXTENDED | scan code. Only after pollStandardInput returned 1.
int takeStandardInputKey();

// Puts a terminal back as it was before startStandardInput. Harmless when nothing was changed.
void restoreTerminal();
