#pragma once
// A 16-bit text: a view that borrows a script string's characters, or a copy
// that owns its code units (the text layout cache keeps copies as keys).

#include <cstdint>

class Utf16String
{
public:
    Utf16String() = default;
    // Borrows; count below 0 or a null text gives the empty text.
    Utf16String(const uint16_t* text, int count)
        : m_Text(text && count > 0 ? text : nullptr), m_Length(text && count > 0 ? count : 0)
    {
    }
    Utf16String(const Utf16String& other) { CopyFrom(other); }
    Utf16String& operator=(const Utf16String& other);
    Utf16String(Utf16String&& other) noexcept;
    Utf16String& operator=(Utf16String&& other) noexcept;
    ~Utf16String() { Release(); }

    const uint16_t* GetText() const { return m_Text; }
    int GetLength() const { return m_Length; }
    bool IsEmpty() const { return m_Length == 0; }
    bool OwnsMemory() const { return m_Owns; }
    uint16_t operator[](int index) const { return m_Text[index]; }

    friend bool operator==(const Utf16String& a, const Utf16String& b);

private:
    void CopyFrom(const Utf16String& other);
    void Release();

    const uint16_t* m_Text = nullptr;
    int m_Length = 0;
    bool m_Owns = false;
};
