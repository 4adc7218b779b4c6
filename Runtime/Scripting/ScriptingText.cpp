// UTF-8 to UTF-16 for text rendering: the strict legality rules of UTF-8
// (shortest forms only, no encoded surrogates, nothing past U+10FFFF), with
// unrepresentable code points replaced rather than refused.

#include "Runtime/Scripting/ScriptingUtility.h"

namespace
{
constexpr uint32_t kReplacementCharacter = 0xFFFD;
constexpr uint32_t kMaximumUnicode = 0x10FFFF;

// Bytes that follow each lead byte; 5- and 6-byte forms are never legal.
int TrailingBytesOf(unsigned char lead)
{
    if (lead < 0xC0)
        return 0;
    if (lead < 0xE0)
        return 1;
    if (lead < 0xF0)
        return 2;
    if (lead < 0xF8)
        return 3;
    return lead < 0xFC ? 4 : 5;
}

// The caller must have checked that all length bytes are readable. The second byte is judged last,
// since its range depends on the lead.
bool IsLegalSequence(const unsigned char* sequence, int length)
{
    const unsigned char lead = sequence[0];
    // A stray continuation byte such as 0x80 arrives here with length 1 and is refused. 0xC0 and
    // 0xC1 could only encode ASCII in two bytes.
    if (length > 4 || lead > 0xF4 || (lead >= 0x80 && lead < 0xC2))
        return false;
    for (int i = 2; i < length; ++i)
    {
        if (sequence[i] < 0x80 || sequence[i] > 0xBF)
            return false;
    }
    if (length < 2)
        return true;
    // The second byte carries the limits of the shortest form.
    const unsigned char second = sequence[1];
    // E0 9F BF would be U+07FF, which fits in two bytes; ED A0 80 would be the surrogate U+D800;
    // F4 90 80 80 would be U+110000.
    switch (lead)
    {
    case 0xE0: return second >= 0xA0 && second <= 0xBF;
    case 0xED: return second >= 0x80 && second <= 0x9F;
    case 0xF0: return second >= 0x90 && second <= 0xBF;
    case 0xF4: return second >= 0x80 && second <= 0x8F;
    default: return second >= 0x80 && second <= 0xBF;
    }
}
} // namespace

bool ConvertUTF8ToUTF16(const char* source, int byteCount, uint16_t* destination, int& unitCount)
{
    unitCount = 0;
    const auto* bytes = reinterpret_cast<const unsigned char*>(source);
    // One unit per byte is enough room: one to three bytes give one unit, four bytes give two.
    const uint16_t* destinationEnd = destination + byteCount;
    uint16_t* out = destination;
    for (int at = 0; at < byteCount;)
    {
        const int trailing = TrailingBytesOf(bytes[at]);
        // The length test comes first because IsLegalSequence reads every byte of the sequence.
        if (at + trailing >= byteCount || !IsLegalSequence(bytes + at, trailing + 1))
        {
            unitCount = 0;
            return false;
        }
        // The mask keeps the lead's payload bits. For E2 82 AC it leaves 0x2, then the loop gives
        // 0x82 and 0x20AC.
        uint32_t codePoint = trailing == 0 ? bytes[at] : bytes[at] & (0x3F >> trailing);
        for (int i = 1; i <= trailing; ++i)
            codePoint = (codePoint << 6) | (bytes[at + i] & 0x3F);
        at += trailing + 1;

        const bool surrogate = codePoint >= 0xD800 && codePoint <= 0xDFFF;
        if (codePoint > kMaximumUnicode || surrogate)
            codePoint = kReplacementCharacter;
        const bool needsPair = codePoint > 0xFFFF;
        if (out + (needsPair ? 2 : 1) > destinationEnd)
            break;
        if (needsPair)
        {
            // U+1F600 leaves 0xF600, which splits into 0xD83D and 0xDE00.
            codePoint -= 0x10000;
            *out++ = static_cast<uint16_t>(0xD800 + (codePoint >> 10));
            *out++ = static_cast<uint16_t>(0xDC00 + (codePoint & 0x3FF));
        }
        else
        {
            *out++ = static_cast<uint16_t>(codePoint);
        }
    }
    unitCount = static_cast<int>(out - destination);
    return true;
}

bool ConvertUTF8ToUTF16(const std::string& source, std::vector<uint16_t>& destination)
{
    destination.resize(source.size());
    int unitCount = 0;
    const bool converted = ConvertUTF8ToUTF16(source.data(), static_cast<int>(source.size()), destination.data(),
                                              unitCount);
    // Trims to the units written; a failed conversion reports 0 and leaves the vector empty.
    destination.resize(unitCount);
    return converted;
}
