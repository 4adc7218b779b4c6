/*
 * Hands out keyword indexes from a map that is created, with the built-in keywords already in it,
 * on the first request after start-up or Cleanup.
 */
#include "External/shaderlang/Library/shaderkeywords.h"

#include <functional>
#include <map>
#include <string>

namespace
{
// The position in this list is the keyword's index, so reordering it changes the bits of masks.
constexpr const char* kBuiltinKeywords[ShaderKeyword::kBuiltinShaderKeywordCount] = {
    "SPOT", "DIRECTIONAL", "DIRECTIONAL_COOKIE", "POINT", "POINT_COOKIE", "SHADOWS_OFF", "SHADOWS_DEPTH",
    "SHADOWS_SCREEN", "SHADOWS_CUBE", "SHADOWS_SOFT", "SHADOWS_SPLIT_SPHERES", "SHADOWS_NATIVE", "LIGHTMAP_OFF",
    "LIGHTMAP_ON", "DIRLIGHTMAP_OFF", "DIRLIGHTMAP_ON", "VERTEXLIGHT_ON", "SOFTPARTICLES_ON",
    "HDR_LIGHT_PREPASS_ON",
};

using KeywordMap = std::map<std::string, int, std::less<>>;
KeywordMap* s_Keywords = nullptr;

KeywordMap& GetKeywords()
{
    if (!s_Keywords)
    {
        s_Keywords = new KeywordMap;
        for (int i = 0; i < ShaderKeyword::kBuiltinShaderKeywordCount; ++i)
            s_Keywords->emplace(kBuiltinKeywords[i], i);
    }
    return *s_Keywords;
}
} // namespace

int ShaderKeyword::Create(std::string_view name)
{
    KeywordMap& keywords = GetKeywords();
    const auto found = keywords.find(name);
    if (found != keywords.end())
        return found->second;
    // Entries are never removed singly, so the size is the next free index: the first new name
    // gets 19. At 64 the map stops growing.
    const int index = static_cast<int>(keywords.size());
    if (index < kMaxShaderKeywords)
        keywords.emplace(std::string(name), index);
    return index;
}

void ShaderKeyword::Cleanup()
{
    delete s_Keywords;
    s_Keywords = nullptr;
}
