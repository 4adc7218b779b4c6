// libFuzzer target: the fuzzer's bytes are a shader text, parsed for both
// OpenGL ES devices. A text either parses or leaves an error; the parsed
// model is dumped so every field is read.

#include <cstddef>
#include <cstdint>
#include <vector>

#include "External/shaderlang/Library/parsedump.h"
#include "External/shaderlang/Library/shadererrors.h"
#include "External/shaderlang/Library/shaderglobals.h"
#include "External/shaderlang/Library/shaderparser.h"
#include "Runtime/GfxDevice/NullGfxDevice.h"
#include "Runtime/Logging/LogAssert.h"

extern "C" int LLVMFuzzerInitialize(int*, char***)
{
    RecordMainThread();
    SetGfxDevice(new NullGfxDevice);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    // An exactly sized copy, so that a read past the text trips the sanitizer.
    const std::vector<char> text(data, data + size);
    // Fresh tables for every input: interned names would pile up otherwise.
    ShaderLang::InitShaderLang();
    for (int platform : {kGfxRendererOpenGLES, kGfxRendererOpenGLES20})
    {
        ShaderErrors errors;
        const std::unique_ptr<ShaderLang::ParserShader> shader =
            ShaderLang::ParseShader(text.data(), text.size(), platform, errors);
        if (!shader && !errors.HasErrors())
            __builtin_trap();
        (void)ShaderLang::DumpParseResult(shader.get(), errors).size();
    }
    ShaderLang::CleanupShaderLang();
    return 0;
}
