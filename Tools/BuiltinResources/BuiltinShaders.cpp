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

// The point and spot programs of the diffuse shader's additive pass share
// their vertex set-up, their fragment inputs, the attenuation curve (fading
// out from 0.64000005 to the light's range) and the lit colour.
#define ORVEX_FORWARD_ADD_VERTEX_HEAD \
    "#ifdef VERTEX\n" \
    "attribute vec4 _glesVertex;\n" \
    "attribute vec3 _glesNormal;\n" \
    "attribute vec4 _glesMultiTexCoord0;\n" \
    "uniform mat4 glstate_matrix_mvp;\n" \
    "uniform mat4 _Object2World;\n" \
    "uniform mat4 _LightMatrix0;\n" \
    "uniform vec4 _WorldSpaceLightPos0;\n" \
    "void main() {\n" \
    "  vec4 world = _Object2World * _glesVertex;\n" \
    "  v_normal = mat3(_Object2World) * _glesNormal;\n" \
    "  v_toLight = _WorldSpaceLightPos0.xyz - world.xyz;\n"
#define ORVEX_FORWARD_ADD_FRAGMENT_HEAD \
    "  v_uv = _glesMultiTexCoord0.xy;\n" \
    "  gl_Position = glstate_matrix_mvp * _glesVertex;\n" \
    "}\n" \
    "#endif\n" \
    "#ifdef FRAGMENT\n" \
    "uniform sampler2D _MainTex;\n" \
    "uniform lowp vec4 _Color;\n" \
    "uniform mediump vec4 _LightColor0;\n" \
    "void main() {\n"
#define ORVEX_FORWARD_ADD_ATTENUATION \
    "  mediump float atten = 1.0 / (1.0 + 25.0 * x);\n" \
    "  if (x >= 0.64000005)\n" \
    "    atten *= max(0.0, 1.0 - (x - 0.64000005) / (1.0 - 0.64000005));\n"
#define ORVEX_FORWARD_ADD_FRAGMENT_TAIL \
    "  mediump float ndotl = max(0.0, dot(normalize(v_normal), normalize(v_toLight)));\n" \
    "  lowp vec4 albedo = texture2D(_MainTex, v_uv) * _Color;\n" \
    "  gl_FragColor = vec4(albedo.rgb * _LightColor0.rgb * (ndotl * atten * 2.0), 0.0);\n" \
    "}\n" \
    "#endif\n"

// Diffuse without a specular term. OpenGL ES 2.0 draws it forward: the base
// pass lights with the main directional light, the ambient harmonics and
// four vertex lights, the additive pass adds one per-pixel light (point
// and spot lights fade out by the attenuation curve over the squared
// distance in light space, 0 at the range; spots also towards their
// edge). Lights count double, as in the vertex-lit subshader that OpenGL
// ES 1.1 keeps.
const char kDiffuse[] = R"_(Shader "Diffuse" {
Properties {
  _Color ("Main Color", Color) = (1,1,1,1)
  _MainTex ("Base (RGB)", 2D) = "white" {}
}
SubShader {
  Tags { "RenderType" = "Opaque" }
  Pass {
    Name "FORWARD"
    Tags { "LightMode" = "ForwardBase" }
    Program "vp" {
      SubProgram "gles " {
"!!GLES
varying mediump vec3 v_light;
varying mediump vec2 v_uv;
#ifdef VERTEX
attribute vec4 _glesVertex;
attribute vec3 _glesNormal;
attribute vec4 _glesMultiTexCoord0;
uniform mat4 glstate_matrix_mvp;
uniform mat4 _Object2World;
uniform vec4 _WorldSpaceLightPos0;
uniform vec4 _LightColor0;
uniform vec4 orvex_SHAr;
uniform vec4 orvex_SHAg;
uniform vec4 orvex_SHAb;
uniform vec4 orvex_SHBr;
uniform vec4 orvex_SHBg;
uniform vec4 orvex_SHBb;
uniform vec4 orvex_SHC;
uniform vec4 orvex_4LightPosX0;
uniform vec4 orvex_4LightPosY0;
uniform vec4 orvex_4LightPosZ0;
uniform vec4 orvex_4LightAtten0;
uniform vec4 orvex_LightColor0;
uniform vec4 orvex_LightColor1;
uniform vec4 orvex_LightColor2;
uniform vec4 orvex_LightColor3;
void main() {
  vec3 world = (_Object2World * _glesVertex).xyz;
  vec3 n = normalize(mat3(_Object2World) * _glesNormal);
  vec4 n1 = vec4(n, 1.0);
  vec4 n2 = n.xyzz * n.yzzx;
  vec3 light;
  light.r = dot(orvex_SHAr, n1) + dot(orvex_SHBr, n2);
  light.g = dot(orvex_SHAg, n1) + dot(orvex_SHBg, n2);
  light.b = dot(orvex_SHAb, n1) + dot(orvex_SHBb, n2);
  light += orvex_SHC.rgb * (n.x * n.x - n.y * n.y);
  light += _LightColor0.rgb * (max(0.0, dot(n, _WorldSpaceLightPos0.xyz)) * 2.0);
  vec4 dx = orvex_4LightPosX0 - world.x;
  vec4 dy = orvex_4LightPosY0 - world.y;
  vec4 dz = orvex_4LightPosZ0 - world.z;
  vec4 lengthSq = max(dx * dx + dy * dy + dz * dz, vec4(0.000001));
  vec4 ndotl = max(vec4(0.0), (dx * n.x + dy * n.y + dz * n.z) * inversesqrt(lengthSq));
  vec4 diffuse = ndotl / (1.0 + lengthSq * orvex_4LightAtten0);
  light += orvex_LightColor0.rgb * diffuse.x + orvex_LightColor1.rgb * diffuse.y +
           orvex_LightColor2.rgb * diffuse.z + orvex_LightColor3.rgb * diffuse.w;
  v_light = light;
  v_uv = _glesMultiTexCoord0.xy;
  gl_Position = glstate_matrix_mvp * _glesVertex;
}
#endif
#ifdef FRAGMENT
uniform sampler2D _MainTex;
uniform lowp vec4 _Color;
void main() {
  lowp vec4 albedo = texture2D(_MainTex, v_uv) * _Color;
  gl_FragColor = vec4(albedo.rgb * v_light, albedo.a);
}
#endif
"
      }
    }
  }
  Pass {
    Name "FORWARD"
    Tags { "LightMode" = "ForwardAdd" }
    ZWrite Off Blend One One
    Program "vp" {
      SubProgram "gles " {
Keywords { "POINT" }
"!!GLES
varying mediump vec3 v_normal;
varying mediump vec3 v_toLight;
varying mediump vec3 v_lightCoord;
varying mediump vec2 v_uv;
)_" ORVEX_FORWARD_ADD_VERTEX_HEAD R"_(  v_lightCoord = (_LightMatrix0 * world).xyz;
)_" ORVEX_FORWARD_ADD_FRAGMENT_HEAD R"_(  mediump float x = dot(v_lightCoord, v_lightCoord);
)_" ORVEX_FORWARD_ADD_ATTENUATION R"_()_" ORVEX_FORWARD_ADD_FRAGMENT_TAIL R"_("
      }
      SubProgram "gles " {
Keywords { "SPOT" }
"!!GLES
varying mediump vec3 v_normal;
varying mediump vec3 v_toLight;
varying mediump vec4 v_lightCoord;
varying mediump vec2 v_uv;
)_" ORVEX_FORWARD_ADD_VERTEX_HEAD R"_(  v_lightCoord = _LightMatrix0 * world;
)_" ORVEX_FORWARD_ADD_FRAGMENT_HEAD R"_(  mediump float x = dot(v_lightCoord.xyz, v_lightCoord.xyz);
)_" ORVEX_FORWARD_ADD_ATTENUATION R"_(  // The light matrix maps the cone's edge to 0.5 from its axis.
  mediump float edge = v_lightCoord.w > 0.0 ? length(v_lightCoord.xy / v_lightCoord.w) * 2.0 : 1.0;
  atten *= clamp((1.0 - edge) * 4.0, 0.0, 1.0);
)_" ORVEX_FORWARD_ADD_FRAGMENT_TAIL R"_("
      }
      SubProgram "gles " {
Keywords { "DIRECTIONAL" }
"!!GLES
varying mediump vec3 v_normal;
varying mediump vec2 v_uv;
#ifdef VERTEX
attribute vec4 _glesVertex;
attribute vec3 _glesNormal;
attribute vec4 _glesMultiTexCoord0;
uniform mat4 glstate_matrix_mvp;
uniform mat4 _Object2World;
void main() {
  v_normal = mat3(_Object2World) * _glesNormal;
  v_uv = _glesMultiTexCoord0.xy;
  gl_Position = glstate_matrix_mvp * _glesVertex;
}
#endif
#ifdef FRAGMENT
uniform sampler2D _MainTex;
uniform lowp vec4 _Color;
uniform mediump vec4 _LightColor0;
uniform mediump vec4 _WorldSpaceLightPos0;
void main() {
  mediump float ndotl = max(0.0, dot(normalize(v_normal), _WorldSpaceLightPos0.xyz));
  lowp vec4 albedo = texture2D(_MainTex, v_uv) * _Color;
  gl_FragColor = vec4(albedo.rgb * _LightColor0.rgb * (ndotl * 2.0), 0.0);
}
#endif
"
      }
    }
  }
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

// Particles: the texture tinted by the vertex colour, blended over the screen
// by its alpha.
const char kParticleAlphaBlend[] = R"_(Shader "Particles/Alpha Blended" {
Properties {
  _TintColor ("Tint Color", Color) = (0.5,0.5,0.5,0.5)
  _MainTex ("Particle Texture", 2D) = "white" {}
}
SubShader {
  Tags { "Queue" = "Transparent" "IgnoreProjector" = "True" }
  Pass {
    Blend SrcAlpha OneMinusSrcAlpha
    ColorMask RGB
    Cull Off Lighting Off ZWrite Off
    BindChannels { Bind "Color", color Bind "Vertex", vertex Bind "TexCoord", texcoord }
    SetTexture [_MainTex] { constantColor [_TintColor] combine constant * primary }
    SetTexture [_MainTex] { combine texture * previous DOUBLE }
  }
}
Fallback Off
})_";

// The GUI's shaders are never fogged: their vertices lie in pixels, which
// a device fogging by distance would take for far away.
//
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
    Cull Off Lighting Off ZWrite Off ZTest Always Fog { Mode Off }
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
    Cull Off Lighting Off ZWrite Off ZTest Always Fog { Mode Off }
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
  "    Cull Off Lighting Off ZWrite Off ZTest Always Fog { Mode Off }\n"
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
// Fog fades what is added to nothing: a fog colour would light the whole
// square around the disc.
const char kHalo[] = R"_(Shader "Hidden/Internal-Halo" {
Properties {
  _HaloFalloff ("Falloff", 2D) = "white" {}
}
SubShader {
  Tags { "Queue" = "Transparent" "IgnoreProjector" = "True" }
  Pass {
    Blend One One
    Cull Off Lighting Off ZWrite Off
    Fog { Color (0,0,0,0) }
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
    {"Particle Alpha Blend.shader", 203, kParticleAlphaBlend},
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
