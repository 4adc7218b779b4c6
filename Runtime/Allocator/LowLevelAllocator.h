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
    // What the system heap guarantees (any fundamental type fits); the prefix
    // keeps it, so every block this returns is aligned to it.
    static constexpr size_t kAlignment = alignof(std::max_align_t);
    static_assert(kPrefixSize % kAlignment == 0);

    static void* Malloc(size_t size)
    {
        if (size > SIZE_MAX - kPrefixSize)
            return nullptr;
        char* block = static_cast<char*>(std::malloc(size + kPrefixSize));
        if (!block)
            return nullptr;
        std::memcpy(block, &size, sizeof(size));
        char* user = static_cast<char*>(__builtin_assume_aligned(block + kPrefixSize, kAlignment));
        // Lets callers test the result once: a block past the prefix is never null.
        if (!user)
            __builtin_unreachable();
        return user;
    }

    // The size the block was made with.
    static size_t SizeOf(const void* p)
    {
        size_t size;
        std::memcpy(&size, static_cast<const char*>(p) - kPrefixSize, sizeof(size));
        return size;
    }

    static void Free(void* p)
    {
        if (p)
            std::free(static_cast<char*>(p) - kPrefixSize);
    }

    static void* Realloc(void* p, size_t size);
    static void* CallocZeroed(size_t count, size_t elementSize);
};
