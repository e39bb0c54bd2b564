// Standard output and standard error, for what the program prints outside its console: help, version, statistics.
#pragma once

// Writes text to standard output as it stands, flushed.
void writeStandardOutput(const char* text);

// Writes text to standard error as it stands, flushed.
void writeStandardError(const char* text);
