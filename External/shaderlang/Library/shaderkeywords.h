#pragma once
// The global catalogue of shader keywords ("SPOT", "LIGHTMAP_ON", ...): each
// name has a fixed bit index in a 64-bit keyword mask. The render loops set
// the mask of the keywords that are on, and each GPU program picks the
// variant compiled for the best match.
//
// Code creates each keyword it sets once and keeps the index. Main thread.

#include <cstdint>
#include <string_view>

using ShaderKeywordMask = uint64_t;

namespace ShaderKeyword
{
constexpr int kMaxShaderKeywords = 64;
constexpr int kBuiltinShaderKeywordCount = 19;

// The index of the name, entered when new. The catalogue starts with the 19
// built-in keywords at 0 to 18. Once 64 keywords exist a new name is not
// entered and gets 64, which sets no bit of a mask: it never selects a
// variant.
int Create(std::string_view name);
// Bit of an index; 0 for 64 and above.
inline ShaderKeywordMask MaskOf(int index)
{
    return index >= 0 && index < kMaxShaderKeywords ? ShaderKeywordMask(1) << index : 0;
}
// Engine shutdown: the catalogue starts again from the built-in keywords.
void Cleanup();
} // namespace ShaderKeyword
