// The shader language front end: a whole parse of a 50 KB shader text
// against running only the scanner over it, and interning a known property
// name against the plain hash-map lookup it must stay close to.

#include <benchmark/benchmark.h>

#include <string>
#include <unordered_map>
#include <vector>

#include "External/shaderlang/Library/fastpropertyname.h"
#include "External/shaderlang/Library/shadererrors.h"
#include "External/shaderlang/Library/shaderparser.h"
#include "External/shaderlang/Library/shaderscanner.h"
#include "Runtime/GfxDevice/GfxDeviceTypes.h"

namespace
{
// A shader as an exporter writes them: declared properties, then
// subshaders of several passes, each with render state, texture stages and
// a vertex and a fragment program with their parameters.
std::string PassText(int index)
{
    // The index goes only into the pass name, so every pass costs the scanner and parser nearly
    // the same and the text grows in even steps.
    const std::string n = std::to_string(index);
    return "  Pass {\n"
           "    Name \"PASS" + n + "\"\n"
           "    Tags { \"LightMode\" = \"Vertex\" }\n"
           "    Blend SrcAlpha OneMinusSrcAlpha ZWrite Off Cull Back ZTest LEqual ColorMask RGB\n"
           "    Material { Diffuse [_Color] Ambient [_Color] Shininess [_Shininess] Specular (1, 1, 1, 1) }\n"
           "    Lighting On SeparateSpecular On\n"
           "    Fog { Mode Linear Color (0.5, 0.5, 0.5, 1) }\n"
           "    BindChannels { Bind \"vertex\", vertex Bind \"normal\", normal Bind \"texcoord\", texcoord0 }\n"
           "    Program \"vp\" {\n"
           "      SubProgram \"gles \" {\n"
           "        Keywords { \"DIRECTIONAL\" \"LIGHTMAP_OFF\" }\n"
           "        Bind \"vertex\" Vertex Bind \"normal\" Normal Bind \"texcoord\" TexCoord0\n"
           "        Matrix 0 [glstate_matrix_mvp] Vector 4 [_MainTex_ST] Vector 5 [_WorldSpaceLightPos0]\n"
           "        \"!!GLES\n"
           "        attribute vec4 _glesVertex; attribute vec3 _glesNormal; attribute vec4 _glesMultiTexCoord0;\n"
           "        uniform mat4 glstate_matrix_mvp; uniform vec4 _MainTex_ST; varying vec2 xlv_TEXCOORD0;\n"
           "        void main() { gl_Position = glstate_matrix_mvp * _glesVertex; xlv_TEXCOORD0 ="
           " _glesMultiTexCoord0.xy * _MainTex_ST.xy + _MainTex_ST.zw; }\"\n"
           "      }\n"
           "    }\n"
           "    Program \"fp\" {\n"
           "      SubProgram \"gles \" {\n"
           "        Keywords { \"DIRECTIONAL\" \"LIGHTMAP_OFF\" }\n"
           "        Vector 0 [_Color] SetTexture 0 [_MainTex] 2D\n"
           "        \"!!GLES\n"
           "        uniform sampler2D _MainTex; uniform lowp vec4 _Color; varying highp vec2 xlv_TEXCOORD0;\n"
           "        void main() { gl_FragData[0] = texture2D(_MainTex, xlv_TEXCOORD0) * _Color; }\"\n"
           "      }\n"
           "    }\n"
           "    SetTexture [_MainTex] { combine texture * primary DOUBLE, texture * constant ConstantColor [_Color] }\n"
           "    SetTexture [_Detail] { combine previous lerp(texture alpha) constant Matrix [_DetailMatrix] }\n"
           "  }\n";
}

std::string ShaderText50KB()
{
    // The brace opened after the shader's name stays open through this header and all subshaders;
    // the last line of the returned text closes it.
    std::string text = "// exported\nShader \"Bench/Transparent Lit\" {\nProperties {\n"
                       " _Color (\"Main Color\", Color) = (1, 1, 1, 1)\n"
                       " _Shininess (\"Shininess\", Range (0.01, 1)) = 0.078125\n"
                       " _MainTex (\"Base (RGB) Trans (A)\", 2D) = \"white\" {}\n"
                       " _Detail (\"Detail\", 2D) = \"gray\" { TexGen ObjectLinear }\n"
                       "}\n";
    int pass = 0;
    // The size is tested only between subshaders, so the text always holds whole ones and its
    // braces balance. It therefore ends somewhat above 51200 bytes, by up to one subshader plus
    // the fallback line.
    while (text.size() < 50 * 1024)
    {
        text += "SubShader {\n  LOD 200\n  Tags { \"Queue\" = \"Transparent\" }\n";
        // The pass counter runs on across subshaders: the first holds PASS0 to PASS3, the second
        // PASS4 to PASS7, so no pass name occurs twice in the text.
        for (int i = 0; i < 4; ++i)
            text += PassText(pass++);
        text += "}\n";
    }
    return text + "Fallback \"Transparent/VertexLit\"\n}\n";
}

const std::string& BenchmarkText()
{
    // Built on the first call and kept, so the parse and the scan benchmarks work on the same
    // bytes. Both fetch it before their loop, which keeps the building out of the timed part.
    static const std::string text = ShaderText50KB();
    return text;
}

void BM_ParseShader50KB(benchmark::State& state)
{
    const std::string& text = BenchmarkText();
    for (auto _ : state)
    {
        // A fresh error list for each parse keeps the check below about this iteration alone. The
        // list and the parsed shader are destroyed at the end of the iteration, so freeing the
        // result is part of the measured time.
        ShaderErrors errors;
        std::unique_ptr<ShaderLang::ParserShader> shader =
            ShaderLang::ParseShader(text.data(), text.size(), kGfxRendererOpenGLES20, errors);
        // A parser that gave up early would look fast, so a null result or any reported error
        // marks the run as failed instead of yielding a figure.
        if (!shader || errors.HasErrors())
            state.SkipWithError("the benchmark text does not parse");
        benchmark::DoNotOptimize(shader);
    }
    // Uses the real length of the text, which is more than 50 KB, so that the rate is right and
    // compares directly with the scanner's.
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * text.size()));
}
BENCHMARK(BM_ParseShader50KB);

void BM_ScanShader50KB(benchmark::State& state)
{
    const std::string& text = BenchmarkText();
    for (auto _ : state)
    {
        // The scanner reports into this list and is set up anew for each pass, as a parse also
        // starts with a new list; the set-up is timed in both.
        ShaderErrors errors;
        ShaderLang::ShaderScanner scanner(errors);
        scanner.Begin(text.data(), text.size());
        ShaderLang::ShaderTokenValue value;
        int tokens = 0;
        // Next writes the token's value into the same variable each time, and the first result
        // that is not above zero ends the loop. Nothing is kept from the tokens but their count,
        // so this is the scanner's share of the parse time.
        while (scanner.Next(value) > 0)
            ++tokens;
        scanner.End();
        // The count is handed to the benchmark library so that the compiler has to treat the
        // scanning loop's result as used.
        benchmark::DoNotOptimize(tokens);
    }
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * text.size()));
}
BENCHMARK(BM_ScanShader50KB);

// Names a shader and the code using it intern, all known by the time of
// the lookup, among the registry of a loaded game.
std::vector<std::string> KnownNames()
{
    // These first 20 names are the ones both lookup benchmarks cycle through, so the wrap at 20 in
    // their loops has to match the length of this list. The 300 names added after them are never
    // looked up; they only fill the table to 320 entries.
    std::vector<std::string> names = {"_MainTex", "_Color",        "_BumpMap", "_Shininess", "_SpecColor",
                                      "_Cutoff",  "_MainTex_ST",   "_Detail",  "_Parallax",  "_ReflectColor",
                                      "_Cube",    "_Illum",        "_LightTexture0", "_Emission", "_TintColor",
                                      "_InvFade", "_GrabTexture",  "_Time",    "white",      "_World2Shadow"};
    for (int i = 0; i < 300; ++i)
        names.push_back("_GameProperty" + std::to_string(i));
    return names;
}

void BM_InternKnownPropertyName(benchmark::State& state)
{
    const std::vector<std::string> names = KnownNames();
    // Interns all 320 names before timing starts, so every Init in the loop meets a name that is
    // already known and none of them measures an insertion.
    for (const std::string& name : names)
        FastPropertyName(std::string_view(name));
    size_t i = 0;
    for (auto _ : state)
    {
        // A new object each time, so that Init never works on one that already holds a name.
        FastPropertyName name;
        benchmark::DoNotOptimize(name.Init(names[i]));
        // Steps 0, 1, up to 19 and back to 0 with a compare instead of a division, which would
        // weigh on so short a loop. The map benchmark steps the same way, so this cost is equal on
        // both sides.
        i = i + 1 == 20 ? 0 : i + 1;
    }
}
BENCHMARK(BM_InternKnownPropertyName);

void BM_UnorderedMapLookup(benchmark::State& state)
{
    const std::vector<std::string> names = KnownNames();
    std::unordered_map<std::string, int> ids;
    // The size is read before the insertion, and the names are all different, so they get the ids
    // 0 to 319 in order.
    for (const std::string& name : names)
        ids.emplace(name, static_cast<int>(ids.size()));
    size_t i = 0;
    for (auto _ : state)
    {
        // The result is dereferenced without a test against end() because every name in the list
        // was inserted above. The keys are already std::string, so no temporary string is built
        // for the lookup.
        benchmark::DoNotOptimize(ids.find(names[i])->second);
        i = i + 1 == 20 ? 0 : i + 1;
    }
}
BENCHMARK(BM_UnorderedMapLookup);
} // namespace
