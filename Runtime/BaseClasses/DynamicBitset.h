#pragma once
// A bit set whose size is chosen at run time: the class-derivation matrix and
// the class-by-message table.

#include <cstdint>
#include <cstring>

class DynamicBitset
{
public:
    DynamicBitset() = default;
    ~DynamicBitset() { delete[] m_Words; }
    DynamicBitset(const DynamicBitset&) = delete;
    DynamicBitset& operator=(const DynamicBitset&) = delete;

    // New bits take the fill value; bits past the end of the last word stay clear.
    void Resize(uint32_t bitCount, bool fill = false)
    {
        if (bitCount == 0)
        {
            delete[] m_Words;
            m_Words = nullptr;
            m_BitCount = m_WordCount = 0;
            return;
        }
        const uint32_t wordCount = (bitCount + 31) / 32;
        uint32_t* words = new uint32_t[wordCount];
        std::memset(words, fill ? 0xFF : 0, wordCount * sizeof(uint32_t));
        const uint32_t keptWords = wordCount < m_WordCount ? wordCount : m_WordCount;
        if (keptWords)
            std::memcpy(words, m_Words, keptWords * sizeof(uint32_t));
        // Bits of a partly used old last word that now lie inside the set.
        for (uint32_t bit = m_BitCount; bit < bitCount && bit < keptWords * 32; ++bit)
            SetIn(words, bit, fill);
        if (bitCount % 32)
            words[wordCount - 1] &= (1u << (bitCount % 32)) - 1;
        delete[] m_Words;
        m_Words = words;
        m_BitCount = bitCount;
        m_WordCount = wordCount;
    }

    uint32_t Size() const { return m_BitCount; }
    const uint32_t* Words() const { return m_Words; }
    bool Test(uint32_t bit) const { return (m_Words[bit >> 5] >> (bit & 31)) & 1; }
    void Set(uint32_t bit, bool value = true) { SetIn(m_Words, bit, value); }

private:
    static void SetIn(uint32_t* words, uint32_t bit, bool value)
    {
        if (value)
            words[bit >> 5] |= 1u << (bit & 31);
        else
            words[bit >> 5] &= ~(1u << (bit & 31));
    }

    uint32_t m_BitCount = 0;
    uint32_t m_WordCount = 0;
    uint32_t* m_Words = nullptr;
};
