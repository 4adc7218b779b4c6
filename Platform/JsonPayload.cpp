#include "Platform/JsonPayload.h"

#include <charconv>
#include <cstdio>

#include <cmath>
#include <cstdlib>

#include "Platform/TextLimits.h"

namespace Platform
{
namespace
{
class PayloadReader
{
public:
    PayloadReader(std::string_view text, int maximumDepth) : m_Text(text), m_MaximumDepth(maximumDepth) {}

    bool Document(JsonValue& value, std::string& error)
    {
        if (!Value(value, 1))
            return error = m_Error, false;
        SkipBlanks();
        if (m_At != m_Text.size())
            return error = "text after the value at byte " + std::to_string(m_At), false;
        return true;
    }

private:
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

    bool Take(char c)
    {
        SkipBlanks();
        if (m_At < m_Text.size() && m_Text[m_At] == c)
            return ++m_At, true;
        return false;
    }

    bool Word(std::string_view word)
    {
        if (m_Text.substr(m_At, word.size()) != word)
            return Fail("an unknown value");
        m_At += word.size();
        return true;
    }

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
            if (m_At >= m_Text.size())
                break;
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

    bool Value(JsonValue& value, int depth)
    {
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
            do
            {
                std::pair<std::string, JsonValue> member;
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
        if (c != '-' && (c < '0' || c > '9'))
            return Fail("an unknown value");
        const std::string number(m_Text.substr(m_At, 32));
        char* end = nullptr;
        value.kind = JsonValue::kNumber;
        value.number = std::strtod(number.c_str(), &end);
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

namespace
{
void WriteText(std::string_view text, std::string& out)
{
    out += '"';
    for (const char c : text)
    {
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
        const auto written = std::to_chars(number, number + sizeof(number), value.number);
        out.append(number, written.ptr);
        return;
    }
    case JsonValue::kString:
        WriteText(value.text, out);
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
            WriteText(value.members[i].first, out);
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
