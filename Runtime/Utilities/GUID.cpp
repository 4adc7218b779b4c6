/*
 * Turns the four-word identifier into text and fills it from the system's UUID generator.
 */
#include "Runtime/Utilities/GUID.h"

#include <uuid/uuid.h>

#include <cstring>

std::string GUIDToString(const uint32_t words[4])
{
    static const char kHexDigits[] = "0123456789abcdef";
    std::string text(32, '0');
    for (int word = 0; word < 4; ++word)
    {
        // The lowest nibble comes first, so the word 0x0000001A reads "a1000000".
        for (int nibble = 0; nibble < 8; ++nibble)
            text[word * 8 + nibble] = kHexDigits[(words[word] >> (4 * nibble)) & 0xF];
    }
    return text;
}

void NewGUID(uint32_t words[4])
{
    uuid_t bytes;
    uuid_generate(bytes);
    static_assert(sizeof(bytes) == 4 * sizeof(uint32_t));
    std::memcpy(words, bytes, sizeof(bytes));
}
