// Writes the seed corpus of the shader parse fuzzer into a folder, and a
// dictionary of the language's words next to it (<folder>.dict):
//
//     shader_parse_fuzz_seeds <folder>

#include <cstdio>
#include <fstream>
#include <string>

namespace
{
const char* const kSeeds[] = {
    "Shader \"Default\" {\tSubShader { Tags { \"ForceSupported\" = \"True\" } Pass{ Cull Off SetTexture[_Dummy] { "
    "constantColor (1,0,1,1) combine constant }}}\t \n}",
    "Shader \"P\" { Properties { _Color (\"c\", Color) = (1,1,1,1) _MainTex (\"t\", 2D) = \"white\" { TexGen "
    "SphereMap Matrix [_M] } _R (\"r\", Range (0, 1)) = 0.5 _F (\"f\", Float) = -.5 } SubShader { Pass { } } }",
    "Shader \"S\" { Category { ZWrite Off Blend SrcAlpha OneMinusSrcAlpha, One One BlendOp Sub Tags { Queue = "
    "Overlay } SubShader { LOD 100 Material { Diffuse [_C] Shininess 0.5 } Fog { Mode Exp2 Density [_D] Range 0, 1 "
    "Color (1,1,1) } BindChannels { Bind \"vertex\", vertex Bind \"texcoord1\", texcoord3 } Pass { Name \"a\" "
    "ColorMask RGB ZTest Less AlphaTest Greater 0.5 Lighting On ColorMaterial Emission Offset 1, 2 Color (1,0,0) "
    "SetTexture [_T] { combine texture * primary DOUBLE, one - texture alpha + - previous ConstantColor [_K] } "
    "SetTexture [_U] { combine previous lerp(texture) constant Quad } } GrabPass { \"_G\" Name \"g\" } UsePass "
    "\"X/Y\" } } Fallback \"X\", 3 Dependency \"A\" = \"B\" }",
    "Shader \"G\" { SubShader { Pass { Program \"vp\" { SubProgram \"gles \" { Keywords { \"SPOT\" } Bind \"vertex\" "
    "Vertex Float 0 [_F] Vector 1 [_V] Matrix 2 [_M] 3 SetTexture [_T] 2D ConstBuffer \"cb\" 16 Vector 0 [_W] } "
    "SubProgram \"d3d9 \" { \"x\" } } Program \"fp\" { SubProgram { BindCB \"cb\" 0 \"y\" } } } } }",
    "/* a /* nested */ comment */\n#line 10\n#warning note\nShader \"L\" { // line\n SubShader { Pass { } } }",
};

const char* const kWords[] = {
    "Shader", "Properties", "SubShader", "Category", "Pass", "UsePass", "GrabPass", "Fallback", "Dependency", "Tags",
    "Name", "LOD", "Range", "BindChannels", "SeparateSpecular", "Offset", "ZWrite", "AlphaToMask", "Cull", "Material",
    "Ambient", "Diffuse", "Specular", "Emission", "Shininess", "Blend", "BlendOp", "Color", "Lighting", "Program",
    "SubProgram", "Float", "Vector", "Matrix", "Keywords", "ConstBuffer", "BindCB", "On", "Off", "Bind", "ZTest",
    "AlphaTest", "ColorMask", "Fog", "ColorMaterial", "SetTexture", "Front", "SrcAlpha", "Add", "2D", "Cube", "Less",
    "RGBA", "Mode", "Density", "Linear", "AmbientAndDiffuse", "combine", "ConstantColor", "One", "Quad", "Double",
    "Lerp", "Dot3", "Dot3RGBA", "LightmapMode", "TexGen", "previous", "texture alpha", "CubeReflect", "TexCoord3",
    "Attr12", "#line", "#warning", "#error", "/*", "*/", "//", "[_X]", "\"gles \"",
};
} // namespace

int main(int argc, char** argv)
{
    if (argc != 2)
    {
        std::fprintf(stderr, "usage: %s <folder>\n", argv[0]);
        return 2;
    }
    const std::string folder = argv[1];
    bool written = true;
    int index = 0;
    for (const char* seed : kSeeds)
    {
        std::ofstream out(folder + "/seed" + std::to_string(index++) + ".shader", std::ios::binary);
        out << seed;
        written = written && static_cast<bool>(out);
    }
    std::ofstream dictionary(folder + ".dict", std::ios::binary);
    for (const char* word : kWords)
    {
        dictionary << '"';
        for (const char* c = word; *c; ++c)
            dictionary << (*c == '"' || *c == '\\' ? "\\" : "") << *c;
        dictionary << "\"\n";
    }
    written = written && static_cast<bool>(dictionary);
    return written ? 0 : 1;
}
