#pragma once
// Raw memory for the engine's allocators: system heap blocks with a 16-byte
// prefix that records the requested size.

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <cstring>

struct LowLevelAllocator
{
    static constexpr size_t kPrefixSize = 16;

    static void* Malloc(size_t size)
    {
        if (size > SIZE_MAX - kPrefixSize)
            return nullptr;
        char* block = static_cast<char*>(std::malloc(size + kPrefixSize));
        if (!block)
            return nullptr;
        std::memcpy(block, &size, sizeof(size));
        return block + kPrefixSize;
    }

    static void Free(void* p)
    {
        if (p)
            std::free(static_cast<char*>(p) - kPrefixSize);
    }

    static void* Realloc(void* p, size_t size);
    static void* CallocZeroed(size_t count, size_t elementSize);
};
