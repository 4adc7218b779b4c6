#include "Tools/SceneCompiler/SceneYaml.h"

#include <cerrno>
#include <charconv>
#include <cmath>
#include <cstdlib>
#include <fstream>
#include <algorithm>
#include <unordered_set>
#include <vector>
#include <sstream>
#include <string_view>

namespace
{
// yaml-cpp's own message for a plain scalar it cannot start: in scene files
// that is nearly always a reference written without its quotes.
std::string ExplainParseError(const std::string& message)
{
    if (message == "unknown token")
        return "YAML: unknown token (a reference starting with @ is written in quotes: \"@Path/Object\")";
    return "YAML: " + message;
}

void CheckDuplicateKeys(const YAML::Node& node, const std::string& file, Refusals& refusals)
{
    if (node.IsSequence())
    {
        for (const YAML::Node& item : node)
            CheckDuplicateKeys(item, file, refusals);
        return;
    }
    if (!node.IsMap())
        return;
    // Mappings are small: a list of the keys seen answers quickest, a set
    // once a mapping is long enough for the list to cost.
    constexpr size_t kListedKeys = 16;
    std::vector<const std::string*> listed;
    std::unordered_set<std::string_view> seen;
    for (auto entry = node.begin(); entry != node.end(); ++entry)
    {
        if (!entry->first.IsScalar())
        {
            refusals.Add(file, LineOf(entry->first), "a key must be a name, not " + DescribeNode(entry->first));
            continue;
        }
        const std::string& key = entry->first.Scalar();
        bool twice = false;
        if (listed.size() < kListedKeys)
        {
            twice = std::any_of(listed.begin(), listed.end(), [&](const std::string* other) { return *other == key; });
            listed.push_back(&key);
            if (listed.size() == kListedKeys)
            {
                for (const std::string* listedKey : listed)
                    seen.insert(*listedKey);
            }
        }
        else
            twice = !seen.insert(key).second;
        if (twice)
            refusals.Add(file, LineOf(entry->first), "\"" + key + "\" is given twice in one mapping");
        CheckDuplicateKeys(entry->second, file, refusals);
    }
}

// Whether the continuation bytes of a sequence starting at text[i] are there
// and the code point it spells is allowed (no overlong forms, no surrogates,
// nothing above U+10FFFF).
size_t Utf8SequenceLength(const std::string& text, size_t i)
{
    const auto byte = [&](size_t k) { return static_cast<unsigned char>(text[k]); };
    const unsigned char lead = byte(i);
    size_t length = 0;
    unsigned codePoint = 0;
    if (lead < 0x80)
        return lead == 0 ? 0 : 1;
    if ((lead & 0xE0) == 0xC0)
        length = 2, codePoint = lead & 0x1F;
    else if ((lead & 0xF0) == 0xE0)
        length = 3, codePoint = lead & 0x0F;
    else if ((lead & 0xF8) == 0xF0)
        length = 4, codePoint = lead & 0x07;
    else
        return 0;
    if (i + length > text.size())
        return 0;
    for (size_t k = 1; k < length; ++k)
    {
        if ((byte(i + k) & 0xC0) != 0x80)
            return 0;
        codePoint = (codePoint << 6) | (byte(i + k) & 0x3F);
    }
    static const unsigned kSmallest[] = {0, 0, 0x80, 0x800, 0x10000};
    if (codePoint < kSmallest[length] || codePoint > 0x10FFFF || (codePoint >= 0xD800 && codePoint <= 0xDFFF))
        return 0;
    return length;
}
} // namespace

int FindInvalidUtf8Line(const std::string& text)
{
    int line = 1;
    for (size_t i = 0; i < text.size();)
    {
        const size_t length = Utf8SequenceLength(text, i);
        if (length == 0)
            return line;
        if (text[i] == '\n')
            ++line;
        i += length;
    }
    return 0;
}

std::optional<YAML::Node> ParseYamlText(const std::string& text, const std::string& file, Refusals& refusals)
{
    if (const int line = FindInvalidUtf8Line(text))
    {
        refusals.Add(file, line, "the text is not valid UTF-8");
        return std::nullopt;
    }
    YAML::Node root;
    try
    {
        root = YAML::Load(text);
    }
    catch (const YAML::DeepRecursion& error)
    {
        refusals.Add(file, error.mark.is_null() ? 0 : error.mark.line + 1,
                     "YAML: the description nests deeper than the reader goes (some 250 levels of objects)");
        return std::nullopt;
    }
    catch (const YAML::Exception& error)
    {
        refusals.Add(file, error.mark.is_null() ? 0 : error.mark.line + 1, ExplainParseError(error.msg));
        return std::nullopt;
    }
    const size_t before = refusals.Count();
    CheckDuplicateKeys(root, file, refusals);
    if (refusals.Count() != before)
        return std::nullopt;
    return root;
}

std::optional<YAML::Node> LoadYamlFile(const std::string& path, const std::string& file, Refusals& refusals)
{
    std::ifstream stream(path, std::ios::binary);
    if (!stream)
    {
        refusals.Add(file, 0, "the file cannot be read");
        return std::nullopt;
    }
    std::ostringstream text;
    text << stream.rdbuf();
    return ParseYamlText(text.str(), file, refusals);
}

int LineOf(const YAML::Node& node)
{
    const YAML::Mark mark = node.Mark();
    return mark.is_null() ? 0 : mark.line + 1;
}

bool IsQuotedScalar(const YAML::Node& node)
{
    return node.IsScalar() && node.Tag() == "!";
}

bool IsNullNode(const YAML::Node& node)
{
    return !node.IsDefined() || node.IsNull();
}

std::string DescribeNode(const YAML::Node& node)
{
    if (IsNullNode(node))
        return "nothing";
    if (node.IsMap())
        return "a mapping";
    if (node.IsSequence())
        return "a list";
    std::string text = node.Scalar();
    if (text.size() > 40)
        text = text.substr(0, 37) + "...";
    return "\"" + text + "\"";
}

bool ReadInteger(const YAML::Node& node, long long& value)
{
    if (!node.IsScalar() || IsQuotedScalar(node))
        return false;
    const std::string& text = node.Scalar();
    if (text.empty())
        return false;
    char* end = nullptr;
    errno = 0;
    const int base = text.size() > 2 && text[0] == '0' && (text[1] == 'x' || text[1] == 'X') ? 16 : 10;
    value = std::strtoll(text.c_str(), &end, base);
    return errno == 0 && end == text.c_str() + text.size();
}

bool ReadNumber(const YAML::Node& node, double& value)
{
    if (!node.IsScalar() || IsQuotedScalar(node))
        return false;
    // Whatever locale the script runtime set, a decimal point is a point.
    std::string_view text = node.Scalar();
    if (!text.empty() && text[0] == '+')
        text.remove_prefix(1);
    if (text.empty())
        return false;
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    return error == std::errc() && end == text.data() + text.size() && std::isfinite(value);
}

bool ReadTruth(const YAML::Node& node, bool& value)
{
    if (!node.IsScalar() || IsQuotedScalar(node))
        return false;
    const std::string& text = node.Scalar();
    if (text == "true")
        value = true;
    else if (text == "false")
        value = false;
    else
        return false;
    return true;
}
