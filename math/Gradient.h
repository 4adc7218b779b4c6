#pragma once
// The particle colour gradient: up to 8 colour keys and 8 alpha keys sharing
// one array of key colours (colour keys read r, g, b; alpha keys read a).
// Key times are 16-bit fixed point, 0 to 65535 for 0 to 1, and the keys in
// use must be in ascending time. The field order is the stored order.

#include <cstdint>

#include "math/Color.h"

struct GradientNEW
{
    static constexpr int kMaxKeys = 8;

    ColorRGBA32 key[kMaxKeys];
    uint16_t ctime[kMaxKeys];
    uint16_t atime[kMaxKeys];
    uint8_t m_NumColorKeys;
    uint8_t m_NumAlphaKeys;

    // Two colour and two alpha keys: opaque white at times 0 and 65535; the
    // unused keys transparent black at time 0.
    GradientNEW();

    // t is clamped to 0 to 1.
    ColorRGBA32 Evaluate(float t) const;
};
