#pragma once
// The process-wide active colour space: 0 gamma, 1 linear. Set once when
// graphics start, before any texture reads it.

int GetCurrentColorSpace();
void SetCurrentColorSpace(int colorSpace);

// One linear channel value in gamma space: 0 up to 0, value * 12.92 up to
// 0.0031308, 1.055 * value^0.41666 - 0.055 up to 1, value^0.41666 above. The
// exponent is the single-precision constant 0.41666, not exactly 1 / 2.4, so
// material colours match the values the shaders were tuned with.
float LinearToGammaSpace(float value);
// One gamma channel value in linear space: value / 12.92 up to 0.04045,
// ((value + 0.055) / 1.055)^2.4 below 1, value^2.4 from 1 on.
float GammaToLinearSpace(float value);
