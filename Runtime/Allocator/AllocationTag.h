#pragma once
// Every block the engine's allocators hand out carries an 8-byte tag in the
// word just below the user pointer, inside the block's own header. The tag
// answers "which allocator owns this pointer?" in one read, without a lock or
// an address table:
//
//   bits 48-63  kind magic (12 bits) and log2 of the alignment (4 bits)
//   bits 32-47  low 16 bits of the owning allocator's identifier
//   bits  0-31  a check word mixed from the pointer itself
//
// Every allocator of the engine tags its blocks, so a pointer that carries no
// tag did not come from the engine; the check word keeps a stale or interior
// pointer from passing for one of ours.

#include <cstddef>
#include <cstdint>
#include <cstring>

#if defined(__SANITIZE_ADDRESS__)
#define ORVEX_NO_SANITIZE_ADDRESS __attribute__((no_sanitize_address))
#else
#define ORVEX_NO_SANITIZE_ADDRESS
#endif

namespace AllocationTag
{
enum Kind : uint16_t
{
    kKindDefault = 0x0DF,
    kKindStack = 0x5AC,
    kKindNewDelete = 0x7E1,
    kKindBatch = 0xBA7,
};

// Depends on the pointer alone, so the release path computes it while the
// owner's identity is still being loaded. Two user pointers of one thread's
// heap share a check word only when they lie 64 GiB apart; the constant keeps
// a zeroed word from passing.
inline uint32_t CheckWord(const void* user)
{
    return static_cast<uint32_t>(reinterpret_cast<uintptr_t>(user) >> 4) ^ 0x5BD1E995u;
}

inline uint64_t Make(Kind kind, uint32_t log2Alignment, int allocatorIdentifier, const void* user)
{
    const uint64_t top = (static_cast<uint64_t>(kind) << 4) | (log2Alignment & 0xF);
    return (top << 48) | (static_cast<uint64_t>(allocatorIdentifier & 0xFFFF) << 32) | CheckWord(user);
}

// Reads the word below a pointer the engine handed out, where the block's own
// header lies.
ORVEX_NO_SANITIZE_ADDRESS inline uint64_t Read(const void* user)
{
    uint64_t tag;
    __builtin_memcpy(&tag, static_cast<const char*>(user) - sizeof(tag), sizeof(tag));
    return tag;
}

inline void Write(void* user, uint64_t tag)
{
    std::memcpy(static_cast<char*>(user) - sizeof(tag), &tag, sizeof(tag));
}

inline Kind KindOf(uint64_t tag)
{
    return static_cast<Kind>(tag >> 52);
}

inline uint32_t OwnerIdentifierOf(uint64_t tag)
{
    return static_cast<uint32_t>(tag >> 32) & 0xFFFF;
}

inline uint32_t Log2AlignmentOf(uint64_t tag)
{
    return static_cast<uint32_t>(tag >> 48) & 0xF;
}

inline bool IsOwnedBy(uint64_t tag, Kind kind, int allocatorIdentifier, const void* user)
{
    return KindOf(tag) == kind && OwnerIdentifierOf(tag) == static_cast<uint32_t>(allocatorIdentifier & 0xFFFF) &&
           static_cast<uint32_t>(tag) == CheckWord(user);
}

// Addresses this low are never heap blocks; probing below them could fault.
inline bool IsProbeable(const void* p)
{
    return reinterpret_cast<uintptr_t>(p) >= 65536;
}

// Without -mpopcnt std::has_single_bit becomes a library call on the
// allocation path.
inline bool IsPowerOfTwo(size_t value)
{
    return value != 0 && (value & (value - 1)) == 0;
}

} // namespace AllocationTag
