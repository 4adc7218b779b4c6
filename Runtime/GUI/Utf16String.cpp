/*
 * Manages the units behind a text that either borrows or owns them. Copies of a non-empty text
 * allocate their own block, moves hand over the pointer together with its ownership, and Release
 * frees only what is owned.
 */
#include "Runtime/GUI/Utf16String.h"

#include <cstring>
#include <utility>

#include "Runtime/Allocator/MemoryManager.h"

Utf16String& Utf16String::operator=(const Utf16String& other)
{
    // Assigning a text to itself would otherwise release it and then copy the emptied result.
    if (this != &other)
    {
        Release();
        CopyFrom(other);
    }
    return *this;
}

Utf16String::Utf16String(Utf16String&& other) noexcept
    : m_Text(std::exchange(other.m_Text, nullptr)), m_Length(std::exchange(other.m_Length, 0)),
      m_Owns(std::exchange(other.m_Owns, false))
{
}

Utf16String& Utf16String::operator=(Utf16String&& other) noexcept
{
    if (this != &other)
    {
        Release();
        m_Text = std::exchange(other.m_Text, nullptr);
        m_Length = std::exchange(other.m_Length, 0);
        m_Owns = std::exchange(other.m_Owns, false);
    }
    return *this;
}

// A copy always owns, so that a key outlives the script string it came from.
void Utf16String::CopyFrom(const Utf16String& other)
{
    // Nothing is freed here, so an owned text must be released before the call.
    m_Text = nullptr;
    m_Length = 0;
    m_Owns = false;
    if (other.m_Length <= 0)
        return;
    // No terminator is added: 5 units take 10 bytes.
    const size_t bytes = static_cast<size_t>(other.m_Length) * sizeof(uint16_t);
    auto* units = static_cast<uint16_t*>(
        AllocateWithLabelAligned(bytes, 16, kMemUTF16String, kAllocateOptionNone, __FILE__, __LINE__));
    std::memcpy(units, other.m_Text, bytes);
    m_Text = units;
    m_Length = other.m_Length;
    m_Owns = true;
}

void Utf16String::Release()
{
    if (m_Owns)
        FreeWithLabel(const_cast<uint16_t*>(m_Text), kMemUTF16String);
    m_Text = nullptr;
    m_Length = 0;
    m_Owns = false;
}

bool operator==(const Utf16String& a, const Utf16String& b)
{
    // Borrowed and owned texts compare alike; empty ones skip memcmp because their pointers are
    // null.
    return a.m_Length == b.m_Length &&
           (a.m_Length == 0 || std::memcmp(a.m_Text, b.m_Text, static_cast<size_t>(a.m_Length) * 2) == 0);
}
