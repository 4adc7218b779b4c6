#pragma once
// The shaders of the sprite kit's two materials, unlit and blended: texture
// times vertex colour; and its cross-fading twin, which shows the frame in
// the first UV set and the next in the second, lerped by the vertex alpha
// (a cross-fading sprite sets the colour to white with the current frame's
// weight as alpha). The twin needs a mesh with a second UV set, so it serves
// sprites of their own mesh only.

#include <string>

inline constexpr char kBlendedSpriteShader[] = R"_(Shader "Sample/Sprite" {
Properties { _MainTex ("Texture", 2D) = "white" {} }
SubShader {
  Tags { "Queue" = "Transparent" }
  Pass {
    Blend SrcAlpha OneMinusSrcAlpha
    Cull Off Lighting Off ZWrite Off
    BindChannels { Bind "Color", color Bind "Vertex", vertex Bind "TexCoord", texcoord }
    SetTexture [_MainTex] { combine texture * primary }
  }
}
Fallback Off
})_";

inline constexpr char kCrossFadeSpriteShader[] = R"_(Shader "Sample/Sprite Cross-fade" {
Properties { _MainTex ("Texture", 2D) = "white" {} }
SubShader {
  Tags { "Queue" = "Transparent" }
  Pass {
    Blend SrcAlpha OneMinusSrcAlpha
    Cull Off Lighting Off ZWrite Off
    BindChannels { Bind "Color", color Bind "Vertex", vertex Bind "TexCoord", texcoord0 Bind "TexCoord1", texcoord1 }
    SetTexture [_MainTex] { combine texture }
    SetTexture [_MainTex] { combine previous lerp(primary) texture }
  }
}
Fallback Off
})_";

// The blended shader under another name, for a sample whose materials are its own.
inline std::string NamedBlendedSpriteShader(const char* name)
{
    std::string text = kBlendedSpriteShader;
    const std::string ours = "\"Sample/Sprite\"";
    text.replace(text.find(ours), ours.size(), std::string("\"") + name + "\"");
    return text;
}
