#pragma once
// OpenGL ES 1.1 texture combiners: the fixed-function texture stages of a
// pass turned into texture-environment state.
//
// A combiner word (the same layout for the RGB and the alpha side):
//   bits 0-1   source of argument 1 (previous, texture, constant, primary)
//   bits 2-7   operand of argument 1 (colour, alpha, one minus colour, one
//              minus alpha)
//   bit 15     clear: a two-argument word, bits 8-15 are the function
//              (replace, modulate, add, add signed, subtract, interpolate,
//              dot3 RGB, dot3 RGBA)
//              set: a three-argument word, bits 8-9 and 10-12 are source and
//              operand of argument 2, bits 13-14 the function (only 0,
//              interpolate, exists on OpenGL ES 1.1)
//   bits 16-17 source of argument 0, bits 18-23 its operand
//   bits 24-31 scale (1, 2 or 4)

#include <cstdint>

#include "Runtime/GfxDevice/ShaderProperties.h"

// The combiners handle of both GL devices: the stage count and the caller's
// stage array, which is not copied and must outlive the handle.
struct TextureCombiners
{
    int count = 0;
    const ShaderLang::TexStage* stages = nullptr;
};

// The vertex-lit render loop's combiner cache: while it is on, the OpenGL ES
// 1.1 device skips applying the same combiners with the same property sheet
// twice in a row. Off at start; only that loop switches it. Main thread only.
void EnableCombinerCache();
void DisableCombinerCache();
bool IsCombinerCacheEnabled();

// Null when the stages need more texture units than the device has, when a
// stage's RGB word asks for a three-argument function other than
// interpolate, or when a stage's texture is 3D or a cube map and the device
// has no such textures. The caller deletes the handle.
TextureCombiners* CreateTextureCombinersGLES(int count, const ShaderLang::TexStage* stages,
                                             const ShaderLang::PropertySheet* properties);

// Programs the active texture unit from a stage's two words. The unit's
// cached words are read and updated through the two pointers; a word equal
// to the cached one issues no GL call. A dot-product RGB function also takes
// the alpha channel, so it stores the new alpha word without alpha calls.
void ApplyTextureCombinerGLES(uint32_t* cachedColor, uint32_t* cachedAlpha, uint32_t color, uint32_t alpha);
