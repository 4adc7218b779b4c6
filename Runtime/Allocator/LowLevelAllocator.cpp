/*
 * Resizes and zero-fills prefixed heap blocks; both functions return null when the byte count
 * would overflow or the system heap refuses.
 */
#include "Runtime/Allocator/LowLevelAllocator.h"

#include <cstdint>
#include <cstdlib>
#include <cstring>

void* LowLevelAllocator::Realloc(void* p, size_t size)
{
    if (!p)
        return Malloc(size);
    if (size > SIZE_MAX - kPrefixSize)
        return nullptr;
    char* block = static_cast<char*>(std::realloc(static_cast<char*>(p) - kPrefixSize, size + kPrefixSize));
    if (!block)
        return nullptr;
    // The moved prefix still holds the old size, which SizeOf would go on returning.
    std::memcpy(block, &size, sizeof(size));
    return block + kPrefixSize;
}

void* LowLevelAllocator::CallocZeroed(size_t count, size_t elementSize)
{
    if (elementSize != 0 && count > SIZE_MAX / elementSize)
        return nullptr;
    void* p = Malloc(count * elementSize);
    if (p)
        std::memset(p, 0, count * elementSize);
    return p;
}
