#pragma once
// A growable byte block for records of varying size appended one after the
// other (the render loops' per-object light records). Storage is 16-byte
// aligned and kept when the size goes back to 0, so a block reused every
// frame stops allocating once it has grown. Appending may move the storage:
// keep offsets, not addresses, across appends.

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <new>

class MemoryBlock
{
public:
    explicit MemoryBlock(size_t capacity = 0) { Reserve(capacity); }
    ~MemoryBlock() { Free(); }
    MemoryBlock(const MemoryBlock&) = delete;
    MemoryBlock& operator=(const MemoryBlock&) = delete;

    // The address of n new bytes at the end. Beyond the capacity the block
    // doubles, or grows to twice the needed size when doubling is not enough.
    void* Append(size_t n)
    {
        const size_t needed = m_Size + n;
        if (needed > m_Capacity)
            Reserve(std::max(m_Capacity * 2, needed * 2));
        void* at = m_Data + m_Size;
        m_Size = needed;
        return at;
    }
    void SetSize(size_t size) { m_Size = std::min(size, m_Capacity); }
    size_t GetSize() const { return m_Size; }
    size_t GetCapacity() const { return m_Capacity; }
    uint8_t* GetData() { return m_Data; }
    const uint8_t* GetData() const { return m_Data; }

private:
    static constexpr std::align_val_t kAlignment{16};

    void Reserve(size_t capacity)
    {
        if (capacity <= m_Capacity)
            return;
        auto* data = static_cast<uint8_t*>(::operator new(capacity, kAlignment));
        if (m_Size)
            std::memcpy(data, m_Data, m_Size);
        Free();
        m_Data = data;
        m_Capacity = capacity;
    }
    void Free()
    {
        if (m_Data)
            ::operator delete(m_Data, kAlignment);
        m_Data = nullptr;
        m_Capacity = 0;
    }

    uint8_t* m_Data = nullptr;
    size_t m_Size = 0;
    size_t m_Capacity = 0;
};
