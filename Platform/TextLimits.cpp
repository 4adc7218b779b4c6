#include "Platform/TextLimits.h"

#include <algorithm>

namespace Platform
{
bool IsValidUTF8(std::string_view text)
{
    const auto* bytes = reinterpret_cast<const unsigned char*>(text.data());
    const size_t size = text.size();
    for (size_t i = 0; i < size;)
    {
        const unsigned char lead = bytes[i];
        if (lead < 0x80)
        {
            ++i;
            continue;
        }
        size_t length = 0;
        unsigned long codePoint = 0;
        unsigned long smallest = 0;
        if ((lead & 0xE0) == 0xC0)
            length = 2, codePoint = lead & 0x1F, smallest = 0x80;
        else if ((lead & 0xF0) == 0xE0)
            length = 3, codePoint = lead & 0x0F, smallest = 0x800;
        else if ((lead & 0xF8) == 0xF0)
            length = 4, codePoint = lead & 0x07, smallest = 0x10000;
        else
            return false;
        if (size - i < length)
            return false;
        for (size_t k = 1; k < length; ++k)
        {
            if ((bytes[i + k] & 0xC0) != 0x80)
                return false;
            codePoint = (codePoint << 6) | (bytes[i + k] & 0x3F);
        }
        // Overlong forms, surrogates and values past the last code point.
        if (codePoint < smallest || (codePoint >= 0xD800 && codePoint <= 0xDFFF) || codePoint > 0x10FFFF)
            return false;
        i += length;
    }
    return true;
}

std::string TruncateUTF8(std::string_view text, size_t maximumBytes)
{
    if (text.size() <= maximumBytes)
        return std::string(text);
    size_t end = maximumBytes;
    while (end > 0 && (static_cast<unsigned char>(text[end]) & 0xC0) == 0x80)
        --end;
    return std::string(text.substr(0, end));
}

bool IsPlainRelativePath(std::string_view path)
{
    if (path.empty() || path.size() > kMaximumRelativePathBytes || !IsValidUTF8(path))
        return false;
    for (const char c : path)
    {
        if (static_cast<unsigned char>(c) < 0x20 || c == 0x7F || c == '\\')
            return false;
    }
    size_t start = 0;
    while (true)
    {
        const size_t end = std::min(path.find('/', start), path.size());
        const std::string_view component = path.substr(start, end - start);
        if (component.empty() || component == "." || component == "..")
            return false;
        if (end == path.size())
            return true;
        start = end + 1;
    }
}
} // namespace Platform
