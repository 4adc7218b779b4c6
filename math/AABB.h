#pragma once
// Axis-aligned boxes in two forms: centre and half size (AABB, the stored and
// script-visible form, 24 bytes) and min/max corners (AABBMinMax, convenient
// for growing a box point by point).

#include "math/Vector3.h"

struct AABBMinMax;

struct AABB
{
    Vector3f m_Center;
    Vector3f m_Extent; // half the size on each axis

    constexpr AABB() = default;
    constexpr AABB(const Vector3f& center, const Vector3f& extent) : m_Center(center), m_Extent(extent) {}

    Vector3f GetMin() const { return m_Center - m_Extent; }
    Vector3f GetMax() const { return m_Center + m_Extent; }

    static AABB FromMinMax(const AABBMinMax& box);
    // Grows the box to contain point.
    void Encapsulate(const Vector3f& point);

    bool operator==(const AABB& b) const { return m_Center == b.m_Center && m_Extent == b.m_Extent; }
    bool operator!=(const AABB& b) const { return !(*this == b); }

    static const AABB zero;
};

inline constexpr AABB AABB::zero{};

struct AABBMinMax
{
    // Default: the empty box, which any Encapsulate replaces.
    Vector3f min = Vector3f::infinityVec;
    Vector3f max = -Vector3f::infinityVec;

    AABBMinMax() = default;
    AABBMinMax(const Vector3f& inMin, const Vector3f& inMax) : min(inMin), max(inMax) {}

    // Back to the empty box.
    void Init()
    {
        min = Vector3f::infinityVec;
        max = -Vector3f::infinityVec;
    }

    void Encapsulate(const Vector3f& point)
    {
        min = Min(min, point);
        max = Max(max, point);
    }
    void EncapsulateAABB(const AABB& box)
    {
        Encapsulate(box.m_Center + box.m_Extent);
        Encapsulate(box.m_Center - box.m_Extent);
    }
    // Grows the box by amount on every side.
    void Expand(float amount)
    {
        const Vector3f grow(amount, amount, amount);
        min -= grow;
        max += grow;
    }

    // False while nothing has been encapsulated since the box was emptied.
    bool IsValid() const { return !(min == Vector3f::infinityVec || max == -Vector3f::infinityVec); }
};

inline AABB AABB::FromMinMax(const AABBMinMax& box)
{
    return AABB((box.max + box.min) * 0.5f, (box.max - box.min) * 0.5f);
}

inline void AABB::Encapsulate(const Vector3f& point)
{
    AABBMinMax box(GetMin(), GetMax());
    box.Encapsulate(point);
    *this = FromMinMax(box);
}
