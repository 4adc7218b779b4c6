#pragma once
// Samples between a clip's stored format ("m_Format": 1 to 4 signed 8, 16,
// 24, 32-bit little-endian integers, 5 floats) and 32-bit floats: integers
// scale by 2^-(bits − 1) to floats and by 2^(bits − 1) back, truncated toward
// zero and clamped to the integer's range; floats are copied. Another format
// logs "Conversion from this format NOT supported" and writes nothing.

#include <cstddef>
#include <cstdint>

// The samples of [begin, end) (whole samples of the format) into floats.
void ConvertToFloat(int format, const uint8_t* begin, const uint8_t* end, float* destination);
// The floats of [begin, end) into the format.
void ConvertFromFloat(int format, const float* begin, const float* end, uint8_t* destination);
