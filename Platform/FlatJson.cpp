/*
 * Reads one object by recursive descent in a single forward pass over the text, without backing
 * up. The entry point hands the text to a reader whose methods each consume their own piece at a
 * shared offset and return false on the first problem. That false travels straight up through the
 * callers, and the message recorded at the point of failure becomes the caller's error. Members
 * are added as they are read, so the entry point empties the object again when a later part fails.
 */
#include "Platform/FlatJson.h"

#include <cmath>
#include <cstdlib>

namespace Platform
{
namespace
{
// Holds only a view of the text, so the text must outlive the reader. One reader serves one parse,
// since neither the offset nor the error is ever reset.
class Reader
{
public:
    Reader(std::string_view text, int firstLine) : m_Text(text), m_FirstLine(firstLine) {}

    bool Object(FlatJsonObject& object)
    {
        SkipBlanks();
        if (!Expect('{'))
            return false;
        SkipBlanks();
        if (Peek() == '}')
            return Advance(), AtEnd();
        for (;;)
        {
            std::string key;
            SkipBlanks();
            const size_t keyStart = m_At;
            if (!String(key))
                return false;
            // The key is compared after its escapes are decoded, so "a\/b" and "a/b" count as the
            // same key. The offset saved before reading it makes the message point at its opening
            // quote.
            if (object.Find(key))
                return Fail("the key \"" + key + "\" appears twice at " + Where(keyStart));
            SkipBlanks();
            if (!Expect(':'))
                return false;
            FlatJsonValue value;
            SkipBlanks();
            if (!Value(value))
                return false;
            object.members.emplace_back(std::move(key), std::move(value));
            SkipBlanks();
            if (Peek() == ',')
            {
                // After a comma the loop goes back to reading a key, which must start with a
                // quote. That is how a trailing comma as in {"a": 1,} is refused.
                Advance();
                continue;
            }
            if (!Expect('}'))
                return false;
            return AtEnd();
        }
    }

    const std::string& Error() const { return m_Error; }

private:
    // Gives a NUL at the end of the text, so callers can test the next character without a bounds
    // check. A real NUL byte in the text looks the same, so code that must tell them apart
    // compares the offset with the size.
    char Peek() const { return m_At < m_Text.size() ? m_Text[m_At] : '\0'; }
    void Advance() { ++m_At; }
    void SkipBlanks()
    {
        while (m_At < m_Text.size() && (Peek() == ' ' || Peek() == '\t' || Peek() == '\n' || Peek() == '\r'))
            Advance();
    }
    bool Fail(const std::string& message)
    {
        // The first message wins, as it is the one nearest the cause.
        if (m_Error.empty())
            m_Error = message;
        return false;
    }
    bool Expect(char c)
    {
        if (Peek() != c || m_At >= m_Text.size())
            return Fail(std::string("expected '") + c + "' at " + Where(m_At));
        Advance();
        return true;
    }
    bool AtEnd()
    {
        SkipBlanks();
        // Reaching the end is required, so a second object or stray text after the closing brace
        // fails the whole read.
        return m_At == m_Text.size() || Fail("text after the object at " + Where(m_At));
    }

    // The first character picks the kind. Whatever is not a string, list, true or false goes to
    // the number reader, so null or a nested object ends there with "expected a value".
    bool Value(FlatJsonValue& value)
    {
        const char c = Peek();
        if (c == '"')
        {
            value.kind = FlatJsonValue::kString;
            return String(value.text);
        }
        if (c == '[')
        {
            value.kind = FlatJsonValue::kStringList;
            return StringList(value.list);
        }
        // substr shortens its count near the end of the text, so a cut-off word such as "tru"
        // simply does not match. Letters following the word are caught by the caller, which
        // accepts only a comma or closing brace next.
        if (m_Text.substr(m_At, 4) == "true" || m_Text.substr(m_At, 5) == "false")
        {
            value.kind = FlatJsonValue::kBool;
            value.boolean = c == 't';
            m_At += value.boolean ? 4 : 5;
            return true;
        }
        value.kind = FlatJsonValue::kNumber;
        return Number(value.number);
    }

    bool StringList(std::vector<std::string>& list)
    {
        Advance();
        SkipBlanks();
        // The empty list is handled before the loop, because inside it an item is required each
        // time, which also refuses a comma before the bracket.
        if (Peek() == ']')
            return Advance(), true;
        for (;;)
        {
            SkipBlanks();
            std::string item;
            if (!String(item))
                return false;
            list.push_back(std::move(item));
            SkipBlanks();
            if (Peek() == ',')
            {
                Advance();
                continue;
            }
            return Expect(']');
        }
    }

    // The JSON number grammar, checked before strtod sees the text, so that
    // "0x10", "inf" or "1e999" never pass.
    bool Number(double& number)
    {
        const size_t start = m_At;
        auto digits = [this] {
            size_t count = 0;
            while (Peek() >= '0' && Peek() <= '9')
                Advance(), ++count;
            return count;
        };
        if (Peek() == '-')
            Advance();
        // At least one digit must come before any point, so "-", "+1" and ".5" are all refused
        // here.
        if (digits() == 0)
            return Fail("expected a value at " + Where(start));
        if (Peek() == '.')
        {
            Advance();
            if (digits() == 0)
                return Fail("a number without digits after its point at " + Where(start));
        }
        if (Peek() == 'e' || Peek() == 'E')
        {
            Advance();
            if (Peek() == '+' || Peek() == '-')
                Advance();
            if (digits() == 0)
                return Fail("a number without an exponent at " + Where(start));
        }
        // strtod needs a terminated string and the view has no terminator, so the checked
        // characters are copied first.
        const std::string text(m_Text.substr(start, m_At - start));
        number = std::strtod(text.c_str(), nullptr);
        if (!std::isfinite(number))
            return Fail("the number " + text + " is out of range at " + Where(start));
        return true;
    }

    // Appends the decoded characters to the output, which callers pass in empty. On failure it may
    // hold part of the string.
    bool String(std::string& out)
    {
        if (!Expect('"'))
            return false;
        for (;;)
        {
            if (m_At >= m_Text.size())
                return Fail("a string without its closing quote at " + Where(m_At));
            const char c = Peek();
            Advance();
            if (c == '"')
                return true;
            // The cast matters where char is signed: bytes of 0x80 and above, as in UTF-8 text,
            // would otherwise be negative and be taken for control characters.
            if (static_cast<unsigned char>(c) < 0x20)
                return Fail("a control character inside a string at " + Where(m_At - 1));
            if (c != '\\')
            {
                out.push_back(c);
                continue;
            }
            const char escaped = Peek();
            Advance();
            static constexpr char kPlain[] = "\"\\/";
            if (std::string_view(kPlain).find(escaped) != std::string_view::npos && escaped)
                out.push_back(escaped);
            else if (escaped == 'n')
                out.push_back('\n');
            else if (escaped == 't')
                out.push_back('\t');
            else
                return Fail("an escape the reader does not take at " + Where(m_At - 1));
        }
    }

    // Line and column of an offset, lines counted from the first line of
    // the text in its file.
    std::string Where(size_t offset) const
    {
        int line = m_FirstLine;
        size_t lineStart = 0;
        for (size_t i = 0; i < offset && i < m_Text.size(); ++i)
        {
            if (m_Text[i] == '\n')
                ++line, lineStart = i + 1;
        }
        return "line " + std::to_string(line) + ", column " + std::to_string(offset - lineStart + 1);
    }

    std::string_view m_Text;
    int m_FirstLine;
    size_t m_At = 0;
    std::string m_Error;
};
} // namespace

// A linear search in file order. The pointer refers into the members vector, so adding to or
// clearing it makes the pointer invalid.
const FlatJsonValue* FlatJsonObject::Find(std::string_view key) const
{
    for (const auto& member : members)
    {
        if (member.first == key)
            return &member.second;
    }
    return nullptr;
}

bool ParseFlatJsonObject(std::string_view text, FlatJsonObject& object, std::string& error, int firstLine)
{
    object.members.clear();
    Reader reader(text, firstLine);
    if (reader.Object(object))
        return true;
    object.members.clear();
    error = reader.Error();
    return false;
}
} // namespace Platform
