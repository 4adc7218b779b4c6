#pragma once
// Between triangle strips and triangle lists. In a strip of n indices every
// window of three consecutive indices (j, j + 1, j + 2) is a triangle, except
// windows with two equal indices, which are joints between strip pieces.
// Odd windows are flipped when expanded, so every triangle keeps the strip's
// winding.

#include <cstddef>
#include <cstdint>

#include "Runtime/Utilities/dynamic_array.h"

// Windows whose three indices all differ; 0 for fewer than three indices.
int CountNonDegenerateStripTriangles(const uint16_t* strip, size_t count);
// Writes three indices per real triangle: (a, b, c) at even windows, (b, a, c)
// at odd ones. `out` holds 3 × CountNonDegenerateStripTriangles entries.
void StripToTriangles16(const uint16_t* strip, size_t count, uint16_t* out);
void StripToTriangles32(const uint16_t* strip, size_t count, uint32_t* out);
// Appends the strip's triangles to the list.
void AppendStripAsTriangles(const uint16_t* strip, size_t count, dynamic_array<uint32_t>& list);
// The list (indexCount / 3 triangles) as one strip through the stripifier:
// 1 with `out` replaced by the strip, 0 with `out` untouched when the list
// cannot be stripified.
int StripifyToSingleStrip(const uint32_t* list, size_t indexCount, dynamic_array<uint32_t>& out);
