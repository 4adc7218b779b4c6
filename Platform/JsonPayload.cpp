/*
 * Parsing checks length and UTF-8 first, then runs a recursive-descent reader over the text with a
 * single position moving forward. The reader builds a tree of JsonValue, and the caller's value is
 * replaced only once the whole document has been accepted. Writing walks such a tree and appends
 * to one string, sharing the string escaping with the public quoting functions.
 */
#include "Platform/JsonPayload.h"

#include <charconv>
#include <cmath>
#include <cstdio>
#include <cstdlib>

#include "Platform/TextLimits.h"

namespace Platform
{
namespace
{
// Serves one document: position and first error are kept in the object and not reset. The text is
// only viewed, so it must outlive the reader.
class PayloadReader
{
public:
    PayloadReader(std::string_view text, int maximumDepth) : m_Text(text), m_MaximumDepth(maximumDepth) {}

    bool Document(JsonValue& value, std::string& error)
    {
        // The outermost value counts as depth 1.
        if (!Value(value, 1))
            return error = m_Error, false;
        SkipBlanks();
        if (m_At != m_Text.size())
            return error = "text after the value at byte " + std::to_string(m_At), false;
        return true;
    }

private:
    // Keeps only the first message, the one nearest the cause. It returns false so that callers
    // can fail and report in one expression.
    bool Fail(const std::string& message)
    {
        if (m_Error.empty())
            m_Error = message + " at byte " + std::to_string(m_At);
        return false;
    }

    void SkipBlanks()
    {
        while (m_At < m_Text.size() && (m_Text[m_At] == ' ' || m_Text[m_At] == '\t' || m_Text[m_At] == '\n' ||
                                        m_Text[m_At] == '\r'))
            ++m_At;
    }

    // Moves past blanks even when the character does not match, but past the character only when
    // it does.
    bool Take(char c)
    {
        SkipBlanks();
        if (m_At < m_Text.size() && m_Text[m_At] == c)
            return ++m_At, true;
        return false;
    }

    // Compares just the word's own length: "truex" passes here and is refused by whatever reads
    // the x next.
    bool Word(std::string_view word)
    {
        if (m_Text.substr(m_At, word.size()) != word)
            return Fail("an unknown value");
        m_At += word.size();
        return true;
    }

    // Reads four digits of either case, high digit first: "00e9" gives 0xe9. Past the end of the
    // text a NUL stands in, which is no digit, so a cut-off escape fails.
    bool Hex4(unsigned& unit)
    {
        unit = 0;
        for (int i = 0; i < 4; ++i, ++m_At)
        {
            const char c = m_At < m_Text.size() ? m_Text[m_At] : '\0';
            const int digit = c >= '0' && c <= '9' ? c - '0'
                              : c >= 'a' && c <= 'f' ? c - 'a' + 10
                              : c >= 'A' && c <= 'F' ? c - 'A' + 10
                                                     : -1;
            if (digit < 0)
                return Fail("a \\u escape without four hex digits");
            unit = unit * 16 + static_cast<unsigned>(digit);
        }
        return true;
    }

    // After "\u": one character as UTF-8, a surrogate pair joined; a lone
    // surrogate or NUL is refused.
    bool CodePoint(std::string& out)
    {
        unsigned code = 0;
        if (!Hex4(code))
            return false;
        if (code >= 0xdc00 && code <= 0xdfff)
            return Fail("a lone surrogate");
        if (code >= 0xd800 && code <= 0xdbff)
        {
            unsigned low = 0;
            if (m_Text.substr(m_At, 2) != "\\u" || (m_At += 2, !Hex4(low)) || low < 0xdc00 || low > 0xdfff)
                return Fail("a lone surrogate");
            // Each half carries ten bits. For d83d de00: 0xd800 off the first leaves 0x3d, shifted
            // to 0xf400; the second leaves 0x200; with 0x10000 that is 0x1f600.
            code = 0x10000 + ((code - 0xd800) << 10) + (low - 0xdc00);
        }
        if (code == 0)
            return Fail("a NUL character in a string");
        // UTF-8 by size, one to four bytes, with six bits in each byte after the first. 0xe9 takes
        // two: 0xc0 | 3 = 0xc3, then 0x80 | 0x29 = 0xa9.
        if (code < 0x80)
            out.push_back(static_cast<char>(code));
        else if (code < 0x800)
        {
            out.push_back(static_cast<char>(0xc0 | (code >> 6)));
            out.push_back(static_cast<char>(0x80 | (code & 0x3f)));
        }
        else if (code < 0x10000)
        {
            out.push_back(static_cast<char>(0xe0 | (code >> 12)));
            out.push_back(static_cast<char>(0x80 | ((code >> 6) & 0x3f)));
            out.push_back(static_cast<char>(0x80 | (code & 0x3f)));
        }
        else
        {
            out.push_back(static_cast<char>(0xf0 | (code >> 18)));
            out.push_back(static_cast<char>(0x80 | ((code >> 12) & 0x3f)));
            out.push_back(static_cast<char>(0x80 | ((code >> 6) & 0x3f)));
            out.push_back(static_cast<char>(0x80 | (code & 0x3f)));
        }
        return true;
    }

    // Appends to out and does not clear it, so callers pass an empty string. Bytes of multi-byte
    // characters are copied as they are, since the whole text was checked as UTF-8 beforehand.
    bool String(std::string& out)
    {
        if (!Take('"'))
            return Fail("a string expected");
        while (m_At < m_Text.size() && m_Text[m_At] != '"')
        {
            const char c = m_Text[m_At++];
            if (static_cast<unsigned char>(c) < 0x20)
                return Fail("a control character in a string");
            if (c != '\\')
            {
                out.push_back(c);
                continue;
            }
            // A backslash at the very end leaves the loop and is reported as an unterminated
            // string.
            if (m_At >= m_Text.size())
                break;
            if (m_Text[m_At] == 'u')
            {
                ++m_At;
                if (!CodePoint(out))
                    return false;
                continue;
            }
            // The two strings run in parallel: the letter n sits at index 5 of kFrom, and index 5
            // of kTo is the newline.
            static const std::string_view kFrom = "\"\\/bfnrt", kTo = "\"\\/\b\f\n\r\t";
            const size_t index = kFrom.find(m_Text[m_At++]);
            if (index == std::string_view::npos)
                return Fail("an escape the reader does not take");
            out.push_back(kTo[index]);
        }
        if (m_At >= m_Text.size())
            return Fail("an unterminated string");
        ++m_At;
        return true;
    }

    // Expects a fresh value, as it fills only the fields of the kind it finds. On failure the
    // value may be partly filled, which is why ParseJsonDocument reads into a local.
    bool Value(JsonValue& value, int depth)
    {
        // Checked before anything is read, which also bounds the recursion. Scalars count as a
        // level: with a maximum of 2, [1] is accepted and [[1]] is refused.
        if (depth > m_MaximumDepth)
            return Fail("nesting deeper than " + std::to_string(m_MaximumDepth));
        SkipBlanks();
        if (m_At >= m_Text.size())
            return Fail("a value expected");
        const char c = m_Text[m_At];
        if (c == '{')
        {
            ++m_At;
            value.kind = JsonValue::kObject;
            if (Take('}'))
                return true;
            // A comma always calls for another member, so a trailing comma before the brace fails
            // in String.
            do
            {
                std::pair<std::string, JsonValue> member;
                // Fail returns false, so its negation is true: a missing colon records the message
                // and enters the branch.
                if (!String(member.first) || !Take(':') && !Fail("':' expected") || !Value(member.second, depth + 1))
                    return false;
                if (value.Find(member.first))
                    return Fail("the key \"" + member.first + "\" appears twice");
                value.members.push_back(std::move(member));
            } while (Take(','));
            return Take('}') || Fail("'}' expected");
        }
        if (c == '[')
        {
            ++m_At;
            value.kind = JsonValue::kArray;
            if (Take(']'))
                return true;
            do
            {
                // The element is built in place. The nested call grows only that element's own
                // lists, so the reference to it stays valid.
                value.items.emplace_back();
                if (!Value(value.items.back(), depth + 1))
                    return false;
            } while (Take(','));
            return Take(']') || Fail("']' expected");
        }
        if (c == '"')
            return value.kind = JsonValue::kString, String(value.text);
        if (c == 't' || c == 'f')
            return value.kind = JsonValue::kBool, value.boolean = c == 't', Word(c == 't' ? "true" : "false");
        if (c == 'n')
            return value.kind = JsonValue::kNull, Word("null");
        // Keeps strtod from accepting what it would otherwise take at the start, such as a plus
        // sign, "inf" or "nan".
        if (c != '-' && (c < '0' || c > '9'))
            return Fail("an unknown value");
        // strtod needs a terminated string, which a view does not promise, so at most 32
        // characters are copied.
        const std::string number(m_Text.substr(m_At, 32));
        char* end = nullptr;
        value.kind = JsonValue::kNumber;
        value.number = std::strtod(number.c_str(), &end);
        // Catches a lone minus sign, where nothing was converted, and values such as 1e999 that
        // overflow to infinity.
        if (end == number.c_str() || !std::isfinite(value.number))
            return Fail("a number expected");
        m_At += static_cast<size_t>(end - number.c_str());
        return true;
    }

    std::string_view m_Text;
    const int m_MaximumDepth;
    size_t m_At = 0;
    std::string m_Error;
};
} // namespace

// A linear search in document order. The pointer refers into members and is lost when that list
// changes.
const JsonValue* JsonValue::Find(std::string_view key) const
{
    for (const auto& [name, member] : members)
    {
        if (name == key)
            return &member;
    }
    return nullptr;
}

bool ParseJsonPayload(std::string_view text, JsonValue& value, std::string& error)
{
    return ParseJsonDocument(text, kMaximumPayloadBytes, kMaximumPayloadDepth, value, error);
}

bool ParseJsonDocument(std::string_view text, size_t maximumBytes, int maximumDepth, JsonValue& value,
                       std::string& error)
{
    // The cheap length test goes first, so overlong input is never scanned.
    if (text.size() > maximumBytes)
        return error = "longer than " + std::to_string(maximumBytes) + " bytes", false;
    if (!IsValidUTF8(text))
        return error = "not valid UTF-8", false;
    JsonValue result;
    if (!PayloadReader(text, maximumDepth).Document(result, error))
        return false;
    value = std::move(result);
    return true;
}

// Adds to what out already holds. Bytes from 0x80 up pass unchanged, keeping UTF-8 intact.
void AppendJsonString(std::string& out, std::string_view text)
{
    out += '"';
    for (const char c : text)
    {
        // Where char is signed, such bytes are negative and would pass for control characters
        // without the cast.
        const unsigned char byte = static_cast<unsigned char>(c);
        if (c == '"' || c == '\\')
            out += {'\\', c};
        else if (byte < 0x20)
        {
            char escaped[8];
            std::snprintf(escaped, sizeof(escaped), "\\u%04x", byte);
            out += escaped;
        }
        else
            out += c;
    }
    out += '"';
}

std::string QuoteJson(std::string_view text)
{
    std::string quoted;
    AppendJsonString(quoted, text);
    return quoted;
}

namespace
{
// Recurses as deep as the value is nested; separators go before every element but the first, so
// empty lists give [] and {}.
void WriteValue(const JsonValue& value, std::string& out)
{
    switch (value.kind)
    {
    case JsonValue::kNull:
        out += "null";
        return;
    case JsonValue::kBool:
        out += value.boolean ? "true" : "false";
        return;
    case JsonValue::kNumber:
    {
        char number[32];
        // Gives the shortest digits that read back as the same double, such as 0.1 or 3, whatever
        // the locale. The longest finite double takes 24 characters, so the buffer suffices.
        const auto written = std::to_chars(number, number + sizeof(number), value.number);
        out.append(number, written.ptr);
        return;
    }
    case JsonValue::kString:
        AppendJsonString(out, value.text);
        return;
    case JsonValue::kArray:
        out += '[';
        for (size_t i = 0; i < value.items.size(); ++i)
        {
            if (i)
                out += ',';
            WriteValue(value.items[i], out);
        }
        out += ']';
        return;
    case JsonValue::kObject:
        out += '{';
        for (size_t i = 0; i < value.members.size(); ++i)
        {
            if (i)
                out += ',';
            AppendJsonString(out, value.members[i].first);
            out += ':';
            WriteValue(value.members[i].second, out);
        }
        out += '}';
        return;
    }
}
} // namespace

std::string WriteJsonPayload(const JsonValue& value)
{
    std::string out;
    WriteValue(value, out);
    return out;
}
} // namespace Platform
