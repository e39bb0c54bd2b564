// The --help text: the instrument's options, the long options of a run, and the keys.
#pragma once

// Prints the help text to standard output.
void printUsage();
