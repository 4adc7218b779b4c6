// Prints the parsed model of shader texts as the stable text of the golden
// dumps, then the messages of the parse:
//
//     orvex_shader_dump [--platform N] shader.txt...
//
// N is the graphics renderer kind the sub-programs are filtered for (7, the
// OpenGL ES 1.1 device, when not given). The status is 1 when a text does
// not parse or its messages hold an error.

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <iterator>
#include <memory>
#include <string>

#include "External/shaderlang/Library/parsedump.h"
#include "External/shaderlang/Library/shadererrors.h"
#include "External/shaderlang/Library/shaderglobals.h"
#include "External/shaderlang/Library/shaderparser.h"
#include "Runtime/GfxDevice/GfxDeviceTypes.h"

namespace
{
bool DumpFile(const char* path, int platform)
{
    std::ifstream file(path, std::ios::binary);
    if (!file)
    {
        std::fprintf(stderr, "orvex_shader_dump: cannot read %s\n", path);
        return false;
    }
    const std::string text((std::istreambuf_iterator<char>(file)), std::istreambuf_iterator<char>());
    ShaderErrors errors;
    const std::unique_ptr<ShaderLang::ParserShader> shader =
        ShaderLang::ParseShader(text.data(), text.size(), platform, errors);
    std::fputs(ShaderLang::DumpParseResult(shader.get(), errors).c_str(), stdout);
    return shader && !errors.HasErrors();
}
} // namespace

int main(int argc, char** argv)
{
    int platform = kGfxRendererOpenGLES;
    bool allParsed = true;
    int files = 0;
    ShaderLang::InitShaderLang();
    for (int i = 1; i < argc; ++i)
    {
        if (std::strcmp(argv[i], "--platform") == 0 && i + 1 < argc)
        {
            platform = std::atoi(argv[++i]);
            continue;
        }
        if (files++)
            std::printf("\n");
        allParsed = DumpFile(argv[i], platform) && allParsed;
    }
    ShaderLang::CleanupShaderLang();
    if (!files)
    {
        std::fprintf(stderr, "usage: orvex_shader_dump [--platform N] shader.txt...\n");
        return 2;
    }
    return allParsed ? 0 : 1;
}
