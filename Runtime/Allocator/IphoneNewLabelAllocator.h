#pragma once
// The allocator of label "NewDelete": plain system heap blocks, so the global
// operator new costs no more than malloc. Its counters stay 0.

#include "Runtime/Allocator/BaseAllocator.h"

class IphoneNewLabelAllocator : public BaseAllocator
{
public:
    explicit IphoneNewLabelAllocator(const char* name) : BaseAllocator(name) {}

    void* Allocate(size_t size, size_t alignment) override;
    void* Reallocate(void* p, size_t size, size_t alignment) override;
    void Deallocate(void* p) override;
    // Any system heap block: every pointer that none of the engine's tagging
    // allocators handed out.
    bool Contains(const void* p) const override;
    size_t GetPtrSize(const void* p) const override;
};
