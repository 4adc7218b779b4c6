#pragma once
// Small pieces both OpenGL ES devices share: table translation of engine
// enumerations, colour packing and capability switching.

#include <algorithm>
#include <cstddef>
#include <cstdint>

#include "Runtime/GfxDevice/GLDispatch.h"

// Descriptors come from shader files: values outside a table read as the
// fallback instead of reading beyond it.
template <size_t N>
GLenum TranslateGLValue(const GLenum (&table)[N], int value, GLenum fallback)
{
    return value >= 0 && static_cast<size_t>(value) < N ? table[value] : fallback;
}

inline uint8_t PackColorComponent(float value)
{
    return static_cast<uint8_t>(std::clamp(value, 0.0f, 1.0f) * 255.0f);
}

inline void EnableGLCapability(GLenum capability, bool on)
{
    if (on)
        GetGL().Enable(capability);
    else
        GetGL().Disable(capability);
}
