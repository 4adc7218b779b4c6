#include "Tools/BuiltinResources/BuiltinShaders.h"

#include <cstring>

namespace
{
// One vertex-lit pass: the material colour lit by the vertex lights, times
// the texture, doubled so that a half-lit white surface shows its colour.
const char kVertexLit[] = R"_(Shader "VertexLit" {
Properties {
  _Color ("Main Color", Color) = (1,1,1,1)
  _SpecColor ("Spec Color", Color) = (1,1,1,1)
  _Emission ("Emissive Color", Color) = (0,0,0,0)
  _Shininess ("Shininess", Range (0.01, 1)) = 0.7
  _MainTex ("Base (RGB)", 2D) = "white" {}
}
SubShader {
  Pass {
    Tags { "LightMode" = "Vertex" }
    Material { Diffuse [_Color] Ambient [_Color] Shininess [_Shininess] Specular [_SpecColor] Emission [_Emission] }
    Lighting On
    SeparateSpecular On
    SetTexture [_MainTex] { constantColor [_Color] combine texture * primary DOUBLE, texture * constant }
  }
}
Fallback Off
})_";

// Diffuse without a specular term; vertex-lit here.
const char kDiffuse[] = R"_(Shader "Diffuse" {
Properties {
  _Color ("Main Color", Color) = (1,1,1,1)
  _MainTex ("Base (RGB)", 2D) = "white" {}
}
SubShader {
  Pass {
    Tags { "LightMode" = "Vertex" }
    Material { Diffuse [_Color] Ambient [_Color] }
    Lighting On
    SetTexture [_MainTex] { constantColor [_Color] combine texture * primary DOUBLE, texture * constant }
  }
}
Fallback Off
})_";

// Particles: the texture tinted by the vertex colour, added to the screen.
const char kParticleAdd[] = R"_(Shader "Particles/Additive" {
Properties {
  _TintColor ("Tint Color", Color) = (0.5,0.5,0.5,0.5)
  _MainTex ("Particle Texture", 2D) = "white" {}
}
SubShader {
  Tags { "Queue" = "Transparent" "IgnoreProjector" = "True" }
  Pass {
    Blend SrcAlpha One
    ColorMask RGB
    Cull Off Lighting Off ZWrite Off
    BindChannels { Bind "Color", color Bind "Vertex", vertex Bind "TexCoord", texcoord }
    SetTexture [_MainTex] { constantColor [_TintColor] combine constant * primary }
    SetTexture [_MainTex] { combine texture * previous DOUBLE }
  }
}
Fallback Off
})_";

// Text: the vertex colour (or the material's) with the font texture's alpha.
const char kFont[] = R"_(Shader "GUI/Text Shader" {
Properties {
  _MainTex ("Font Texture", 2D) = "white" {}
  _Color ("Text Color", Color) = (1,1,1,1)
}
SubShader {
  Tags { "Queue" = "Transparent" "IgnoreProjector" = "True" }
  Pass {
    Blend SrcAlpha OneMinusSrcAlpha
    Cull Off Lighting Off ZWrite Off ZTest Always
    SetTexture [_MainTex] { constantColor [_Color] combine constant, constant * texture }
  }
}
Fallback Off
})_";

// Screen textures: the texture times the vertex colour, doubled, so that a
// grey of 0.5 shows the texture as it is.
const char kGUITexture[] = R"_(Shader "Hidden/Internal-GUITexture" {
Properties {
  _MainTex ("Texture", 2D) = "white" {}
}
SubShader {
  Pass {
    Blend SrcAlpha OneMinusSrcAlpha
    Cull Off Lighting Off ZWrite Off ZTest Always
    BindChannels { Bind "Color", color Bind "Vertex", vertex Bind "TexCoord", texcoord }
    SetTexture [_MainTex] { combine primary * texture DOUBLE, primary * texture DOUBLE }
  }
}
Fallback Off
})_";

// The immediate-mode GUI's shaders: the tint (vertex colour or "_Color")
// times "_MainTex", times the alpha of the clip texture, whose coordinates
// are the eye-space positions through "_GUIClipTextureMatrix" so that
// everything outside the GUI clip rect samples its transparent border.
#define ORVEX_GUI_CLIP_PROPERTY \
  "  _GUIClipTexture (\"Clip Texture\", 2D) = \"white\" { TexGen EyeLinear Matrix [_GUIClipTextureMatrix] }\n"
#define ORVEX_GUI_PASS_STATE \
  "    Blend SrcAlpha OneMinusSrcAlpha\n" \
  "    Cull Off Lighting Off ZWrite Off ZTest Always\n"
#define ORVEX_GUI_CLIP_STAGE "    SetTexture [_GUIClipTexture] { combine previous, previous * texture }\n"

// Backgrounds, images, cursor and selection.
const char kGUITextureClip[] = "Shader \"Hidden/Internal-GUITextureClip\" {\n"
                               "Properties {\n"
                               "  _MainTex (\"Texture\", 2D) = \"white\" {}\n" ORVEX_GUI_CLIP_PROPERTY "}\n"
                               "SubShader {\n"
                               "  Pass {\n" ORVEX_GUI_PASS_STATE
                               "    BindChannels { Bind \"Color\", color Bind \"Vertex\", vertex Bind \"TexCoord\", texcoord }\n"
                               "    SetTexture [_MainTex] { combine primary * texture }\n" ORVEX_GUI_CLIP_STAGE "  }\n"
                               "}\n"
                               "Fallback Off\n"
                               "}\n";

// Text: the colour with the font texture's alpha.
const char kGUITextClip[] = "Shader \"Hidden/Internal-GUITextureClipText\" {\n"
                            "Properties {\n"
                            "  _MainTex (\"Font Texture\", 2D) = \"white\" {}\n"
                            "  _Color (\"Text Color\", Color) = (1,1,1,1)\n" ORVEX_GUI_CLIP_PROPERTY "}\n"
                            "SubShader {\n"
                            "  Pass {\n" ORVEX_GUI_PASS_STATE
                            "    SetTexture [_MainTex] { constantColor [_Color] combine constant, constant * texture }\n"
                            ORVEX_GUI_CLIP_STAGE "  }\n"
                            "}\n"
                            "Fallback Off\n"
                            "}\n";

// Graphics.DrawTexture's blit: the texture's colour tinted, its alpha left out.
const char kGUITextureBlit[] = "Shader \"Hidden/Internal-GUITextureBlit\" {\n"
                               "Properties {\n"
                               "  _MainTex (\"Texture\", 2D) = \"white\" {}\n" ORVEX_GUI_CLIP_PROPERTY "}\n"
                               "SubShader {\n"
                               "  Pass {\n" ORVEX_GUI_PASS_STATE
                               "    BindChannels { Bind \"Color\", color Bind \"Vertex\", vertex Bind \"TexCoord\", texcoord }\n"
                               "    SetTexture [_MainTex] { combine primary * texture, primary }\n" ORVEX_GUI_CLIP_STAGE
                               "  }\n"
                               "}\n"
                               "Fallback Off\n"
                               "}\n";
// Image filters' copy: the source as it is, over whatever is there.
const char kBlitCopy[] = R"_(Shader "Hidden/BlitCopy" {
Properties {
  _MainTex ("Texture", 2D) = "white" {}
}
SubShader {
  Pass {
    ZTest Always Cull Off ZWrite Off Lighting Off
    SetTexture [_MainTex] { combine texture }
  }
}
Fallback Off
})_";

// Halos: the vertex colour shaped by the falloff texture's alpha, added.
const char kHalo[] = R"_(Shader "Hidden/Internal-Halo" {
Properties {
  _HaloFalloff ("Falloff", 2D) = "white" {}
}
SubShader {
  Tags { "Queue" = "Transparent" "IgnoreProjector" = "True" }
  Pass {
    Blend One One
    Cull Off Lighting Off ZWrite Off
    BindChannels { Bind "Color", color Bind "Vertex", vertex Bind "TexCoord", texcoord }
    SetTexture [_HaloFalloff] { combine primary * texture alpha, primary * texture alpha }
  }
}
Fallback Off
})_";

// Lens flares: the element images tinted by the vertex colour, added, over
// everything.
const char kFlare[] = R"_(Shader "Hidden/Internal-Flare" {
Properties {
  _FlareTexture ("Flare", 2D) = "black" {}
}
SubShader {
  Tags { "Queue" = "Transparent" "IgnoreProjector" = "True" }
  Pass {
    Blend One One
    ZTest Always Cull Off Lighting Off ZWrite Off
    BindChannels { Bind "Color", color Bind "Vertex", vertex Bind "TexCoord", texcoord }
    SetTexture [_FlareTexture] { combine primary * texture, primary * texture }
  }
}
Fallback Off
})_";

constexpr BuiltinShaderText kBuiltinShaders[] = {
    {"Normal-VertexLit.shader", 6, kVertexLit},
    {"Normal-Diffuse.shader", 7, kDiffuse},
    {"Particle Add.shader", 200, kParticleAdd},
    {"Font.shader", 10101, kFont},
    {"Internal-GUITexture.shader", 9002, kGUITexture},
    {"Internal-GUITextureClip.shader", 9000, kGUITextureClip},
    {"Internal-GUITextureClipText.shader", 9001, kGUITextClip},
    {"Internal-GUITextureBlit.shader", 9003, kGUITextureBlit},
    // Image filters, halos and lens flares.
    {"Internal-BlitCopy.shader", 66, kBlitCopy},
    {"Internal-Flare.shader", 102, kFlare},
    {"Internal-Halo.shader", 105, kHalo},
};
} // namespace

std::span<const BuiltinShaderText> GetBuiltinShaderTexts()
{
    return kBuiltinShaders;
}

const char* FindBuiltinShaderText(const char* fileName)
{
    for (const BuiltinShaderText& shader : kBuiltinShaders)
    {
        if (std::strcmp(shader.fileName, fileName) == 0)
            return shader.text;
    }
    return nullptr;
}
