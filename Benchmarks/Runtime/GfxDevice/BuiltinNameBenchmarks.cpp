// One built-in parameter name lookup, over a mix of vector names, aliases
// and names that are no built-in (as the shader property system asks for
// every name it interns).

#include <benchmark/benchmark.h>

#include "Runtime/GfxDevice/BuiltinShaderParams.h"

namespace
{
const char* const kNames[] = {
    "_Time",          "orvex_LightPosition2", "glstate_light2_position", "_MainTex", "_Color",
    "_glesFogParams", "orvex_SHC",            "white_TexelSize",        "_BumpMap", "_WorldSpaceCameraPos",
};
constexpr int kNameCount = sizeof(kNames) / sizeof(kNames[0]);

void BM_BuiltinVectorNameLookup(benchmark::State& state)
{
    int i = 0;
    for (auto _ : state)
    {
        int index = -1;
        benchmark::DoNotOptimize(IsBuiltinVectorParamName(kNames[i], &index));
        benchmark::DoNotOptimize(index);
        i = i + 1 == kNameCount ? 0 : i + 1;
    }
}
BENCHMARK(BM_BuiltinVectorNameLookup);
} // namespace
