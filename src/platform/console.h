// Text console output: the introduction, prompts and messages shown before graphics start and after they close.
#pragma once

// Writes text to the text console (the window's 80x25 text screen and standard output). '\n' starts a new line.
void consolePrint(const char* text);

// printf-style output to the text console. The format is always the program's own, never outside text.
void consolePrintf(const char* format, ...) __attribute__((format(printf, 1, 2)));
