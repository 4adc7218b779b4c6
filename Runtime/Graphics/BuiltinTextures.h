#pragma once
// The small textures the engine makes in code once, when render settings
// start: the ones shaders find under the built-in texture names ("white",
// "black", "bump" ...), a default texture per dimension for material slots
// that hold none, the halo falloff, the light attenuation lookup and, where
// the device has 3D textures, the LOD dither mask. Main thread only.

#include <cstdint>

#include "Runtime/GfxDevice/GfxDeviceTypes.h"
#include "Runtime/Graphics/TextureFormat.h"

class Texture2D;
class Texture3D;

// Called once per pixel, rows from 0 up and left to right, with the pixel's
// address and the texture's GL width and height.
using BuiltinTextureFill = void (*)(Texture2D& texture, uint8_t* pixel, int x, int y, int width, int height);
using BuiltinTextureFill16 = void (*)(Texture2D& texture, uint16_t* pixel, int x, int y, int width, int height);
using BuiltinTextureFill3D = void (*)(Texture3D& texture, uint8_t* pixel, int x, int y, int z, int width,
                                      int height, int depth);

// Null when the size or format is refused.
Texture2D* CreateBuiltinTexture2D(int width, int height, TextureFormat format, BuiltinTextureFill fill, bool mipMaps);
Texture2D* CreateBuiltinTexture2D16(int width, int height, TextureFormat format, BuiltinTextureFill16 fill);
Texture3D* CreateBuiltinTexture3D(int width, int height, int depth, TextureFormat format, BuiltinTextureFill3D fill);

// Once; later calls do nothing.
void InitializeBuiltinTextures();
// Forgets the textures made (tests, engine shutdown), so the next
// initialisation makes them again; the objects themselves are not destroyed.
void ForgetBuiltinTextures();

Texture2D* GetWhiteTexture();
TextureID GetBlackTextureID();
Texture2D* GetHaloFalloffTexture();
Texture2D* GetLightAttenuationTexture();
Texture3D* GetDitherMaskTexture();
// For dimensions 2 to 5; 0 for one the device cannot sample.
TextureID GetDefaultTextureID(int dimension);

// The attenuation curve of lights over t = squared distance / squared range;
// 0 beyond 1.
float LightAttenuateNormalized(float t);
