// Script bindings and serialized data read these types in place, so their
// sizes and field order are part of the interface.

#include <cstddef>
#include <type_traits>

#include "math/AABB.h"
#include "math/Color.h"
#include "math/Gradient.h"
#include "math/Matrix4x4.h"
#include "math/Quaternion.h"
#include "math/Rect.h"
#include "math/Vector2.h"
#include "math/Vector3.h"

// These checks run at compile time, so a changed layout stops the build.
static_assert(sizeof(Vector2f) == 8 && offsetof(Vector2f, y) == 4);
static_assert(sizeof(Vector3f) == 12 && offsetof(Vector3f, z) == 8);
static_assert(sizeof(Quaternionf) == 16 && offsetof(Quaternionf, w) == 12);
static_assert(sizeof(Matrix4x4f) == 64);
static_assert(sizeof(AABB) == 24 && offsetof(AABB, m_Extent) == 12);
static_assert(sizeof(Rectf) == 16 && offsetof(Rectf, height) == 12);
static_assert(sizeof(ColorRGBAf) == 16 && offsetof(ColorRGBAf, a) == 12);
// The byte order in memory is fixed as r first and a last, whatever the endianness of the machine.
static_assert(sizeof(ColorRGBA32) == 4 && offsetof(ColorRGBA32, r) == 0 && offsetof(ColorRGBA32, a) == 3);
// Eight 4-byte keys fill bytes 0 to 31, then come two runs of eight 16-bit times and the one-byte
// counts.
static_assert(offsetof(GradientNEW, ctime) == 32 && offsetof(GradientNEW, atime) == 48 &&
              offsetof(GradientNEW, m_NumColorKeys) == 64 && offsetof(GradientNEW, m_NumAlphaKeys) == 65);
// Trivially copyable types may be copied byte by byte, as with memcpy; a user-written copy
// constructor or destructor would break that.
static_assert(std::is_trivially_copyable_v<Vector3f> && std::is_trivially_copyable_v<Quaternionf> &&
              std::is_trivially_copyable_v<Matrix4x4f> && std::is_trivially_copyable_v<AABB> &&
              std::is_trivially_copyable_v<GradientNEW>);
