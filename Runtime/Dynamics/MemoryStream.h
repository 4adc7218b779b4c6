#pragma once
// The byte stream cooked meshes travel through, from cooking into the kit.
// Values are moved as raw bytes in the machine's byte order.
//
// Reads never go past the bytes that are there: those written, or the size
// given with a caller's buffer. A read that would is not done: the
// destination keeps its bytes and the typed reads answer 0. A caller's
// buffer is never written: the first store copies it into a buffer of the
// stream's own.

#include <cstddef>
#include <cstdint>

namespace Orvex
{
class MemoryStream
{
public:
    // Over the caller's data (not copied, must outlive the stream), or, with
    // null data, over an owned buffer of `size` bytes with nothing written.
    MemoryStream(const void* data, uint32_t size);
    ~MemoryStream();
    MemoryStream(const MemoryStream&) = delete;
    MemoryStream& operator=(const MemoryStream&) = delete;

    uint8_t ReadByte();
    uint16_t ReadWord();
    uint32_t ReadDword();
    float ReadFloat();
    double ReadDouble();
    // False, with nothing copied, when fewer than n bytes are left.
    bool ReadBuffer(void* destination, uint32_t n);

    MemoryStream& StoreByte(uint8_t value);
    MemoryStream& StoreWord(uint16_t value);
    MemoryStream& StoreDword(uint32_t value);
    MemoryStream& StoreFloat(float value);
    MemoryStream& StoreDouble(double value);
    MemoryStream& StoreBuffer(const void* source, uint32_t n);

    uint32_t GetCapacity() const { return m_Capacity; }
    // The bytes a reader may take: written, or given with the data.
    uint32_t GetSize() const { return m_Size; }
    uint32_t GetReadPosition() const { return m_ReadPosition; }
    uint32_t GetBytesLeft() const { return m_Size - m_ReadPosition; }
    const uint8_t* GetData() const { return m_Buffer; }
    // False once a store could not be made (the size would pass 2 GB).
    bool IsGood() const { return m_Good; }

private:
    template <class T>
    T ReadValue();
    void Grow(uint32_t n);

    bool m_Owned = false;
    bool m_Good = true;
    uint32_t m_ReadPosition = 0;
    uint32_t m_Size = 0;
    uint32_t m_Capacity = 0;
    uint8_t* m_Buffer = nullptr;
};
} // namespace Orvex
