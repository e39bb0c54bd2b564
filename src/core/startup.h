// Start-up, command line and shutdown of the instrument program.
#pragma once

#include <cstdint>

// Values of the command line that live only during start-up.
struct StartupOptions {
    const char* logName;        // -L, handed to the log-name set-up
    const char* viewName;       // -V, handed to the view-name set-up
    const char* configName;     // -F, loaded once the screen is ready; nullptr for none
    int16_t blackBackground;    // -M
    uint16_t bufferSize;        // -B, the requested SampleBuffer size; 0 when not asked for or refused
};

// Reads the instrument's own options (-B -C -F -I -L -M -N -P -R -V, or with '/') into the state and opts.
void parseCommandLine(int argc, char** argv, StartupOptions* opts);

// Prints the introduction and the model prompt on the text console; --no-intro leaves them out (the prompt
// stays when the model is still to be asked).
void printIntroduction();

// Takes the model from --model, or reads the model key with echo: '0' the basic model (its title ends "I "),
// '1' the model Ip, any other key leaves the basic model with the title as it stands.
void chooseModel();

// Everything after the model prompt up to the main loop: file names, analysis work areas, device, graphics,
// SampleBuffer, panels, readouts, and the configuration named by -F. Ends the program on a fatal failure.
void setUpInstrument(const StartupOptions& opts);

// Gives back SampleBuffer and the analysis work areas after the main loop.
void shutDownInstrument();

// The whole program: start-up, main loop, shutdown. Returns (or exits with) the exit status.
int runInstrument(int argc, char** argv);
