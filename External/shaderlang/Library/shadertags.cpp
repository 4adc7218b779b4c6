/*
 * Interns tag texts through a map from text to ID and a vector from ID back to text, which must
 * grow and be emptied together.
 */
#include "External/shaderlang/Library/shadertags.h"

#include <algorithm>
#include <map>
#include <string>
#include <vector>

namespace
{
unsigned char LowerCase(char c)
{
    const unsigned char u = static_cast<unsigned char>(c);
    return u >= 'A' && u <= 'Z' ? static_cast<unsigned char>(u + ('a' - 'A')) : u;
}

// Being transparent, it lets find take a string_view without building a string. "Queue" and
// "QUEUE" compare equal because neither is less.
struct CaseInsensitiveLess
{
    using is_transparent = void;
    bool operator()(std::string_view a, std::string_view b) const
    {
        return std::lexicographical_compare(a.begin(), a.end(), b.begin(), b.end(),
                                            [](char x, char y) { return LowerCase(x) < LowerCase(y); });
    }
};

struct TagTable
{
    std::map<std::string, ShaderTagID, CaseInsensitiveLess> ids;
    // By ID; the map's nodes never move.
    std::vector<const char*> names;
};

TagTable& GetTagTable()
{
    // Created on first use, so static initialisers elsewhere can intern tags in any order.
    static TagTable* table = new TagTable;
    return *table;
}
} // namespace

ShaderTagID GetShaderTagID(std::string_view text)
{
    TagTable& table = GetTagTable();
    const auto found = table.ids.find(text);
    if (found != table.ids.end())
        return found->second;
    const ShaderTagID id = static_cast<ShaderTagID>(table.names.size());
    const auto inserted = table.ids.emplace(std::string(text), id).first;
    // The pointer refers to the map's key, so it lasts until CleanupShaderTags.
    table.names.push_back(inserted->first.c_str());
    return id;
}

const char* GetShaderTagName(ShaderTagID id)
{
    const TagTable& table = GetTagTable();
    if (id < 0 || static_cast<size_t>(id) >= table.names.size())
        return "<unknown tag>";
    return table.names[static_cast<size_t>(id)];
}

// IDs and name pointers obtained earlier must not be used afterwards.
void CleanupShaderTags()
{
    TagTable& table = GetTagTable();
    table.ids.clear();
    table.names.clear();
}
