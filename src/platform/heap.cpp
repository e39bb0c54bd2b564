// The far heap: blocks from the C library's heap, counted against a capacity.
#include "platform/heap.h"

#include <cstddef>
#include <cstdlib>

namespace {

// Each block is preceded by its size, padded so that the caller's part keeps the strictest alignment.
union BlockHeader {
    uint32_t bytes;
    std::max_align_t align;
};

uint32_t capacity = FAR_HEAP_DEFAULT_BYTES;
uint32_t taken;

}  // namespace

void* farAlloc(uint32_t bytes) {
    if (bytes == 0 || bytes > farFreeBytes()) return nullptr;
    auto* header = static_cast<BlockHeader*>(std::malloc(sizeof(BlockHeader) + bytes));
    if (header == nullptr) return nullptr;
    header->bytes = bytes;
    taken += bytes;
    return header + 1;
}

void farFree(void* block) {
    if (block == nullptr) return;
    BlockHeader* header = static_cast<BlockHeader*>(block) - 1;
    taken -= header->bytes;
    std::free(header);
}

uint32_t farFreeBytes() {
    return taken >= capacity ? 0 : capacity - taken;
}

void setFarHeapCapacity(uint32_t bytes) {
    capacity = bytes;
}
