#include "Runtime/NavMesh/NavMeshAllocator.h"

#include <DetourAlloc.h>

#include <mutex>

#include "Runtime/Allocator/MemoryManager.h"

namespace
{
// The source the out-of-memory report names for the kit's allocations.
constexpr const char* kKitAllocationSource = "External/Recast/Detour/Source/DetourAlloc";
constexpr int kKitAllocationLine = 61;
// The kit's objects hold pointers and 64-bit words; 16 bytes serves them all.
constexpr size_t kKitAlignment = 16;

void* AllocateForKit(size_t size, dtAllocHint)
{
    // The kit asks for 0 bytes for empty arrays and expects a pointer back.
    return AllocateWithLabelAligned(size ? size : 1, kKitAlignment, kMemNavigation, kAllocateOptionNone,
                                    kKitAllocationSource, kKitAllocationLine);
}

void FreeForKit(void* p)
{
    if (p)
        FreeWithLabel(p, kMemNavigation);
}
} // namespace

void InstallNavMeshAllocator()
{
    static std::once_flag s_Installed;
    std::call_once(s_Installed, [] { dtAllocSetCustom(&AllocateForKit, &FreeForKit); });
}
