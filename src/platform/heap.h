// Far heap: the large blocks taken at start-up, with a cap that lets tests make allocation fail.
#pragma once

#include <cstdint>

constexpr uint32_t FAR_HEAP_DEFAULT_BYTES = 655360;   // the PC's conventional memory

// Allocates bytes from the far heap; nullptr when the heap cannot give that many (or bytes is 0).
void* farAlloc(uint32_t bytes);

// Gives a block back; nullptr is ignored.
void farFree(void* block);

// Bytes still free in the far heap.
uint32_t farFreeBytes();

// Sets the far heap's total capacity in bytes (option --heap); blocks already taken count against it, and
// farFreeBytes is 0 while they exceed it.
void setFarHeapCapacity(uint32_t bytes);
