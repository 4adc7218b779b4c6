/*
 * Keeps one flat buffer with two positions: stores append at m_Size, and reads advance
 * m_ReadPosition towards it. The typed calls all go through ReadBuffer and StoreBuffer, where the
 * bounds are checked. m_Owned tells whether the destructor frees the buffer, and Grow is where a
 * borrowed buffer is exchanged for an owned one.
 */
#include "Runtime/Dynamics/MemoryStream.h"

#include <cstring>

#include "Runtime/Allocator/MemoryManager.h"

namespace
{
constexpr const char* kStreamSource = "Runtime/Dynamics/nxmemorystream";
constexpr uint32_t kGrowStep = 4096;
constexpr uint32_t kLargestSize = 0x7FFFFFFFu;

uint8_t* AllocateStreamBuffer(uint32_t size)
{
    // A size of 0 still asks for one byte, so an empty owned stream has a real block to free.
    return static_cast<uint8_t*>(
        AllocateWithLabelAligned(size ? size : 1, 16, kMemPhysics, kAllocateOptionNone, kStreamSource, __LINE__));
}
} // namespace

namespace Orvex
{
MemoryStream::MemoryStream(const void* data, uint32_t size)
{
    if (data)
    {
        m_Buffer = static_cast<uint8_t*>(const_cast<void*>(data));
        m_Capacity = size;
        m_Size = size;
        return;
    }
    m_Buffer = AllocateStreamBuffer(size);
    m_Capacity = size;
    m_Owned = true;
}

MemoryStream::~MemoryStream()
{
    if (m_Owned)
        FreeWithLabel(m_Buffer, kMemPhysics);
}

bool MemoryStream::ReadBuffer(void* destination, uint32_t n)
{
    // The read position never passes m_Size, so this subtraction cannot wrap, whereas adding n to
    // the position could.
    if (n > m_Size - m_ReadPosition)
        return false;
    if (n)
        std::memcpy(destination, m_Buffer + m_ReadPosition, n);
    m_ReadPosition += n;
    return true;
}

template <class T>
T MemoryStream::ReadValue()
{
    T value{};
    ReadBuffer(&value, sizeof(T));
    return value;
}

uint8_t MemoryStream::ReadByte()
{
    return ReadValue<uint8_t>();
}
uint16_t MemoryStream::ReadWord()
{
    return ReadValue<uint16_t>();
}
uint32_t MemoryStream::ReadDword()
{
    return ReadValue<uint32_t>();
}
float MemoryStream::ReadFloat()
{
    return ReadValue<float>();
}
double MemoryStream::ReadDouble()
{
    return ReadValue<double>();
}

// Grows by a page for small stores and by twice the store for large ones.
void MemoryStream::Grow(uint32_t n)
{
    // The growth exceeds n in both cases, so one call is enough: at capacity 1000, a store of 100
    // bytes leads to 5096 and one of 5000 to 11000.
    const uint32_t growth = n <= kGrowStep ? kGrowStep : 2 * n;
    const uint32_t capacity = m_Capacity + growth;
    uint8_t* buffer = AllocateStreamBuffer(capacity);
    if (m_Size)
        std::memcpy(buffer, m_Buffer, m_Size);
    if (m_Owned)
        FreeWithLabel(m_Buffer, kMemPhysics);
    m_Buffer = buffer;
    m_Capacity = capacity;
    m_Owned = true;
}

MemoryStream& MemoryStream::StoreBuffer(const void* source, uint32_t n)
{
    // These bounds keep the sums in Grow within 32 bits: the largest n doubled plus the largest
    // capacity is 0x7FFFFFFD. After one refusal m_Good stays false and later stores are refused
    // too.
    if (!m_Good || n > kLargestSize / 4 || m_Capacity > kLargestSize / 2)
    {
        m_Good = false;
        return *this;
    }
    // A borrowed buffer is replaced even if the bytes would fit. A store that would exactly fill
    // the buffer also grows it.
    if (!m_Owned || m_Size + n >= m_Capacity)
        Grow(n);
    if (n)
        std::memcpy(m_Buffer + m_Size, source, n);
    m_Size += n;
    return *this;
}

MemoryStream& MemoryStream::StoreByte(uint8_t value)
{
    return StoreBuffer(&value, sizeof(value));
}
MemoryStream& MemoryStream::StoreWord(uint16_t value)
{
    return StoreBuffer(&value, sizeof(value));
}
MemoryStream& MemoryStream::StoreDword(uint32_t value)
{
    return StoreBuffer(&value, sizeof(value));
}
MemoryStream& MemoryStream::StoreFloat(float value)
{
    return StoreBuffer(&value, sizeof(value));
}
MemoryStream& MemoryStream::StoreDouble(double value)
{
    return StoreBuffer(&value, sizeof(value));
}
} // namespace Orvex
