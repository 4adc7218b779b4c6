/*
 * Formats, compares, parses, replaces and splits text. FormatString only gathers its arguments and
 * leaves the work to FormatStringV, which cuts and logs output that outgrows its stack buffer. The
 * functions taking C strings accept null and treat it as empty or as no match, except for the
 * prefix test's plain false.
 */
#include "Runtime/Utilities/Word.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "Runtime/Logging/LogAssert.h"

namespace
{
constexpr int kFormatStringBufferSize = 10240;
}

std::string FormatString(const char* format, ...)
{
    va_list arguments;
    va_start(arguments, format);
    std::string result = FormatStringV(format, arguments);
    va_end(arguments);
    return result;
}

std::string FormatStringV(const char* format, va_list arguments)
{
    if (!format)
        return std::string();
    char buffer[kFormatStringBufferSize];
    // The result is the length the full text would need, without the terminator, so 10240 is
    // already one too many and 10239 still fits.
    const int needed = std::vsnprintf(buffer, sizeof(buffer), format, arguments);
    if (needed < 0)
        return std::string();
    if (needed >= kFormatStringBufferSize)
    {
        // Built with its own small buffer, since reporting through FormatString could come back
        // here.
        char message[160];
        std::snprintf(message, sizeof(message), "FormatString output of %d characters was cut to %d", needed,
                      kFormatStringBufferSize - 1);
        ErrorString(message);
        return std::string(buffer, kFormatStringBufferSize - 1);
    }
    return std::string(buffer, static_cast<size_t>(needed));
}

int CompareIgnoreCase(const char* a, const char* b)
{
    a = a ? a : "";
    b = b ? b : "";
    for (;; ++a, ++b)
    {
        // Bytes are compared as signed, so those above 127 sort before ASCII letters.
        const signed char la = static_cast<signed char>(ToLowerAscii(*a));
        const signed char lb = static_cast<signed char>(ToLowerAscii(*b));
        if (la != lb)
            return la - lb;
        if (la == 0)
            return 0;
    }
}

bool StartsWith(const char* string, const char* prefix)
{
    if (!string || !prefix)
        return false;
    return std::strncmp(string, prefix, std::strlen(prefix)) == 0;
}

int ParseInt(const char* text)
{
    return text ? static_cast<int>(std::atol(text)) : 0;
}

float SimpleStringToFloat(const char* text, int* outConsumed)
{
    const char* p = text ? text : "";
    bool negative = false;
    if (*p == '+' || *p == '-')
    {
        negative = *p == '-';
        ++p;
    }
    // Summed in double and narrowed once at the end, which keeps rounding small. Exponents and
    // leading spaces are not read: "-1.5e3" gives -1.5 with 4 characters consumed.
    double value = 0.0;
    for (; *p >= '0' && *p <= '9'; ++p)
        value = value * 10.0 + (*p - '0');
    if (*p == '.')
    {
        ++p;
        double weight = 0.1;
        for (; *p >= '0' && *p <= '9'; ++p, weight *= 0.1)
            value += (*p - '0') * weight;
    }
    if (outConsumed)
        *outConsumed = text ? static_cast<int>(p - text) : 0;
    return static_cast<float>(negative ? -value : value);
}

std::string IntToDecimalString(int value)
{
    char buffer[16];
    std::snprintf(buffer, sizeof(buffer), "%i", value);
    return buffer;
}

std::string ConcatStrings(const std::string& a, const std::string& b)
{
    std::string result;
    result.reserve(a.size() + b.size());
    result += a;
    result += b;
    return result;
}

void ReplaceAll(std::string& text, const std::string& find, const std::string& replacement)
{
    if (find.empty())
        return;
    // The search resumes after the inserted text, so replacing "a" with "aa" ends instead of
    // matching its own output.
    for (size_t at = text.find(find); at != std::string::npos; at = text.find(find, at + replacement.size()))
        text.replace(at, find.size(), replacement);
}

std::vector<std::string> SplitString(const char* text, size_t length, char separator)
{
    std::vector<std::string> pieces;
    if (!text)
        return pieces;
    size_t start = 0;
    // Running one step past the last character closes the final piece. Empty pieces are dropped:
    // "a,,b" split at ',' gives "a" and "b".
    for (size_t i = 0; i <= length; ++i)
    {
        if (i == length || text[i] == separator)
        {
            if (i > start)
                pieces.emplace_back(text + start, i - start);
            start = i + 1;
        }
    }
    return pieces;
}
