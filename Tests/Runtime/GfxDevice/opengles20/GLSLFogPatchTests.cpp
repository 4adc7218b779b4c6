/*
 * Feeds small GLSL ES texts to the fog patcher and compares what comes back. PatchShaderFogGLES2
 * edits both strings in place, so every case works on fresh copies of its shaders. One test fixes
 * the exact output for a single colour write; the later ones look only for telling pieces or their
 * order, so they survive changes of layout.
 */
#include <gtest/gtest.h>

#include <string>

#include "Runtime/GfxDevice/opengles20/GLSLFogPatch.h"

namespace
{
const std::string kVertex = "attribute vec4 v;\nvoid main() {\n  gl_Position = v;\n}\n";

// The search goes on behind each hit, so overlapping hits count once. The piece must not be empty:
// the search would then never move on.
int Occurrences(const std::string& text, const std::string& piece)
{
    int count = 0;
    for (size_t at = text.find(piece); at != std::string::npos; at = text.find(piece, at + piece.size()))
        ++count;
    return count;
}
} // namespace

TEST(GLSLFogPatch, LinearFogOfOneWrite)
{
    std::string vertex = kVertex;
    std::string fragment = "void main() {\n  gl_FragColor = vec4(1.0);\n}\n";
    ASSERT_TRUE(PatchShaderFogGLES2(vertex, fragment, 1));
    EXPECT_EQ(vertex, "uniform highp vec4 _orvex_FogParams;\nvarying lowp float _orvex_FogVar;\n"
                      "attribute vec4 v;\nvoid main() {\n  gl_Position = v;\n"
                      "  _orvex_FogVar = clamp (_orvex_FogParams.z * gl_Position.z + _orvex_FogParams.w, 0.0, 1.0);\n"
                      "}\n");
    // The temporary's declaration goes in right where the first write stood, behind its indent,
    // which is why the write itself starts a new line without one.
    EXPECT_EQ(fragment, "uniform lowp vec4 _orvex_FogColor;\nvarying lowp float _orvex_FogVar;\n"
                        "void main() {\n  lowp vec4 _patchFragColor;\n_patchFragColor = vec4(1.0);\n"
                        "  _patchFragColor.rgb = mix (_orvex_FogColor.rgb, _patchFragColor.rgb, _orvex_FogVar); "
                        "gl_FragColor = _patchFragColor;\n}\n");
}

TEST(GLSLFogPatch, ModesOutputsAndFailures)
{
    struct Case
    {
        // The last two fields are pieces that must be in the texts after the call, for failed rows
        // as well.
        const char* vertex;
        const char* fragment;
        int mode;
        bool patched;
        const char* inVertex;
        const char* inFragment;
    } cases[] = {
        {kVertex.c_str(), "void main(){gl_FragColor = vec4(1.0);}", 2, true, "_orvex_FogParams.y * gl_Position.z",
         "gl_FragColor = _patchFragColor;"},
        {kVertex.c_str(), "void main(){gl_FragColor = vec4(1.0);}", 3, true, "_patchFog = _patchFog * _patchFog;",
         "mix (_orvex_FogColor.rgb"},
        // Data 0 wins over the colour output.
        {kVertex.c_str(), "void main(){gl_FragData[0] = vec4(1.0); gl_FragColor = vec4(0.0);}", 1, true,
         "_orvex_FogParams.z", "gl_FragData[0] = _patchFragColor;"},
        // Mode 0: the mix but no factor.
        {kVertex.c_str(), "void main(){gl_FragColor = vec4(1.0);}", 0, true, "_orvex_FogVar;\n", "mix ("},
        {"void main() {}", "void main(){gl_FragColor = vec4(1.0);}", 1, false, "_orvex_FogParams;", ""},
        {kVertex.c_str(), "void main(){}", 1, false, "", "_orvex_FogColor;"},
        {"void main() { gl_Position = v", "void main(){gl_FragColor = vec4(1.0);}", 1, false, "", ""},
        {"", "", 1, false, "", ""},
    };
    for (const Case& c : cases)
    {
        std::string vertex = c.vertex;
        std::string fragment = c.fragment;
        // A false result doesn't mean untouched texts: without gl_Position the vertex text still
        // gains the _orvex_FogParams declaration, and without a colour output the fragment text
        // gains _orvex_FogColor. A caller that falls back needs its own copies.
        EXPECT_EQ(PatchShaderFogGLES2(vertex, fragment, c.mode), c.patched) << c.vertex << " | " << c.fragment;
        EXPECT_NE(vertex.find(c.inVertex), std::string::npos) << vertex;
        EXPECT_NE(fragment.find(c.inFragment), std::string::npos) << fragment;
    }
}

TEST(GLSLFogPatch, EveryWriteIsFoggedAfterTheLast)
{
    std::string vertex = kVertex;
    std::string fragment = "void main() {\n  gl_FragColor = vec4(1.0);\n  if (x) gl_FragColor = vec4(0.0);\n}\n";
    ASSERT_TRUE(PatchShaderFogGLES2(vertex, fragment, 1));
    EXPECT_EQ(Occurrences(fragment, "_patchFragColor = vec4("), 2);
    const size_t secondWrite = fragment.find("_patchFragColor = vec4(0.0);");
    const size_t mix = fragment.find("mix (");
    ASSERT_NE(mix, std::string::npos);
    // A missing second write would make secondWrite npos, the largest size_t, so this comparison
    // fails then too.
    EXPECT_GT(mix, secondWrite);
    EXPECT_LT(fragment.find("lowp vec4 _patchFragColor;"), fragment.find("_patchFragColor = vec4(1.0);"));
}

TEST(GLSLFogPatch, DeclarationsFollowVersionAndExtensionLines)
{
    std::string vertex = "#version 100\n#extension GL_OES_standard_derivatives : enable\n" + kVertex;
    std::string fragment = "#version 100\nvoid main(){gl_FragColor = vec4(1.0);}";
    ASSERT_TRUE(PatchShaderFogGLES2(vertex, fragment, 1));
    // rfind from position 0 can match only at the start, which makes it a prefix test. GLSL ES
    // wants #version first and #extension before other code, so the uniforms must come after both.
    EXPECT_EQ(vertex.rfind("#version 100\n#extension GL_OES_standard_derivatives : enable\nuniform highp vec4", 0), 0u);
    EXPECT_EQ(fragment.rfind("#version 100\nuniform lowp vec4 _orvex_FogColor;", 0), 0u);
}

TEST(GLSLFogPatch, ArrayUniformNames)
{
    bool isArray0 = false;
    // Either sign is enough: a "[0]" suffix, which also sets the flag, or a count above one, which
    // leaves it false. A bare "[0]" has no name before the bracket and is refused.
    EXPECT_TRUE(IsArrayUniformName("lights[0]", 9, 1, isArray0));
    EXPECT_TRUE(isArray0);
    EXPECT_TRUE(IsArrayUniformName("lights", 6, 4, isArray0));
    EXPECT_FALSE(isArray0);
    EXPECT_FALSE(IsArrayUniformName("[0]", 3, 1, isArray0));
    EXPECT_FALSE(isArray0);
}
