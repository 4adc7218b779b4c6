#pragma once
// The scale kinds of a world matrix, shared by transforms, which work them
// out, and the graphics device, which picks normal scaling and winding by them.

#include <cstdint>

// How a scale (one level's, or a whole chain's) deforms space; renderers hand
// it to the graphics device together with the world matrix.
using TransformScaleKind = uint8_t;
enum TransformScaleKindBits : TransformScaleKind
{
    kNoScaleTransform = 1,          // all three components within 1e-4 of 1
    kUniformScaleTransform = 2,     // uniform and positive
    kNonUniformScaleTransform = 4,
    // Only together with bit 4. For one level: a negative or zero component;
    // for a chain: an odd number of negative world axes (the winding flips).
    kOddNegativeScaleTransform = 8,
};
