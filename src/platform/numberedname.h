// The numbered files the program names itself, vantiko000.EXT to vantiko999.EXT in the current directory.
#pragma once

#include <cstddef>

constexpr int NUMBERED_NAME_COUNT = 1000;

// Claims the lowest free name vantikoNNN with the extension ext (".png", ".csv") by creating it empty and
// exclusively, so two saves can never write into the same file. Returns 0 with the name in name (size bytes),
// or -1 when all thousand names are taken or none can be created.
int claimNumberedName(const char* ext, char* name, size_t size);

// Gives back a claimed name that could not be filled: the empty file is removed.
void releaseNumberedName(const char* name);
