/*
 * Reads a version text in a single left-to-right pass, then packs its parts with the most
 * significant on top. Characters that are not digits count as 0 instead of failing, and text after
 * the number is ignored.
 */
#include "Runtime/Utilities/PackVersion.h"

#include <cstdint>

namespace
{
bool IsVersionDigit(char c)
{
    return c >= '0' && c <= '9';
}

uint32_t VersionDigitValue(char c)
{
    return IsVersionDigit(c) ? static_cast<uint32_t>(c - '0') : 0;
}

uint32_t ReleaseLetterCode(char letter)
{
    // The codes rise from d through a and b to f and r, so the letter outranks the number when the
    // three leading parts agree.
    switch (letter)
    {
        case 'a': case 'A': return 0x4;
        case 'b': case 'B': return 0x6;
        case 'd': case 'D': return 0x2;
        case 'f': case 'F': case 'r': case 'R': return 0x8;
        default: return 0;
    }
}
} // namespace

int PackVersionString(const std::string& text)
{
    if (text.empty())
        return 0;
    const size_t length = text.size();
    size_t at = 0;

    uint32_t major = VersionDigitValue(text[at++]);
    // A '9' here is not taken into the major; it is stepped over as the separator.
    if (at < length && text[at] >= '0' && text[at] <= '8')
        major = major * 10 + VersionDigitValue(text[at++]);

    uint32_t minor = 0, fix = 0, number = 0;
    char letter = 'r';
    // Each part sits after one separator; a text that stops early keeps the
    // defaults from there on.
    if (at + 1 < length)
    {
        minor = VersionDigitValue(text[at + 1]);
        at += 2;
        if (at + 1 < length)
        {
            fix = VersionDigitValue(text[at + 1]);
            at += 2;
            if (at < length)
            {
                letter = text[at++];
                for (int digits = 0; digits < 3 && at < length && IsVersionDigit(text[at]); ++digits)
                    number = number * 10 + VersionDigitValue(text[at++]);
            }
        }
    }

    // "4.8.1f3" gives 0x04818003.
    const uint32_t packed = ((major / 10) % 10) << 28 | (major % 10) << 24 | (minor % 10) << 20 | (fix % 10) << 16
                            | ReleaseLetterCode(letter) << 12 | ((number / 100) % 10) << 8 | ((number / 10) % 10) << 4
                            | (number % 10);
    return static_cast<int>(packed);
}
