#pragma once
// The allocator of label "NewDelete", behind the global operator new: system
// heap blocks with a 16-byte header (the size and the ownership tag), so that
// every pointer the engine frees carries its owner below it. Its counters stay
// 0: operator new is not accounted per label.

#include "Runtime/Allocator/BaseAllocator.h"

class IphoneNewLabelAllocator : public BaseAllocator
{
public:
    static constexpr size_t kHeaderSize = 16;

    explicit IphoneNewLabelAllocator(const char* name);

    void* Allocate(size_t size, size_t alignment) override;
    void* Reallocate(void* p, size_t size, size_t alignment) override;
    void Deallocate(void* p) override;
    bool Contains(const void* p) const override;
    size_t GetPtrSize(const void* p) const override;

    bool OwnsTag(uint64_t tag, const void* p) const;

private:
};
