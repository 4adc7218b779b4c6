#pragma once
// Rectangle by corner and size (four floats, the script layout). The default
// is all zeros.

struct Rectf
{
    float x = 0.0f;
    float y = 0.0f;
    float width = 0.0f;
    float height = 0.0f;

    constexpr Rectf() = default;
    constexpr Rectf(float inX, float inY, float inWidth, float inHeight)
        : x(inX), y(inY), width(inWidth), height(inHeight)
    {
    }

    float GetXMax() const { return x + width; }
    float GetYMax() const { return y + height; }

    bool operator==(const Rectf& r) const { return x == r.x && y == r.y && width == r.width && height == r.height; }
    bool operator!=(const Rectf& r) const { return !(*this == r); }
};

// a clipped by b. Disjoint rectangles give a zero width or height, never a
// negative one.
inline Rectf RectIntersection(const Rectf& a, const Rectf& b)
{
    const float x = a.x > b.x ? a.x : b.x;
    const float y = a.y > b.y ? a.y : b.y;
    const float xMax = a.GetXMax() < b.GetXMax() ? a.GetXMax() : b.GetXMax();
    const float yMax = a.GetYMax() < b.GetYMax() ? a.GetYMax() : b.GetYMax();
    const float width = xMax - x;
    const float height = yMax - y;
    return Rectf(x, y, width > 0.0f ? width : 0.0f, height > 0.0f ? height : 0.0f);
}
