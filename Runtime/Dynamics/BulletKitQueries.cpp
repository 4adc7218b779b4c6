// The Bullet kit's ray queries. The broadphase finds the objects along the
// ray; each shape on them is then tested on its own, so that every hit
// names its shape, the shape's group and ray flag are honoured, and a
// compound's children are told apart. Boxes, spheres and capsules are
// intersected exactly; mesh shapes go through Bullet's own ray test. A ray
// that starts inside a shape does not hit it.
//
// Rays are clipped to the world's bounds first: Bullet's broadphase walk
// misses along very long rays (the largest float), and nothing lies
// outside them.

#include <algorithm>
#include <cmath>

#include <BulletCollision/NarrowPhaseCollision/btRaycastCallback.h>

#include "Runtime/Dynamics/BulletKit.h"

namespace
{
// The ray turned into a shape's own frame. Only rotation and translation are applied, so distances
// along it equal those in the world.
struct RayInShape
{
    Vector3f origin;
    Vector3f direction;
};

struct ShapeHit
{
    float distance;
    Vector3f normal; // in the shape's frame
};

// The first entry t >= 0 into the slab box; false when missed or inside.
// A box sized to nothing is a point without a surface: no ray meets it, not
// even one through its centre (the GUI kit hides a control's box that way).
bool IntersectBox(const RayInShape& ray, const Vector3f& half, float maxDistance, ShapeHit& hit)
{
    if (half.x == 0.0f && half.y == 0.0f && half.z == 0.0f)
        return false;
    float enter = -INFINITY;
    float exit = INFINITY;
    // Stays -1 until a slab has been entered; a ray with zero direction on all axes therefore ends
    // as a miss.
    int enterAxis = -1;
    float enterSign = 0.0f;
    for (int axis = 0; axis < 3; ++axis)
    {
        const float o = ray.origin[axis];
        const float d = ray.direction[axis];
        // A ray parallel to this pair of faces cannot be divided by d: it lies between them for
        // its whole length or misses the box.
        if (d == 0.0f)
        {
            if (o < -half[axis] || o > half[axis])
                return false;
            continue;
        }
        // With half size 1, a ray from x = -5 towards +X gets t0 = 4 and t1 = 6 and enters by the
        // face with normal -1. From x = 5 towards -X the two come out as 6 and 4, so they are
        // swapped and the sign becomes +1.
        float t0 = (-half[axis] - o) / d;
        float t1 = (half[axis] - o) / d;
        float sign = -1.0f;
        if (t0 > t1)
        {
            std::swap(t0, t1);
            sign = 1.0f;
        }
        // The box is entered when the last slab is, so the largest entry wins and its axis gives
        // the normal.
        if (t0 > enter)
        {
            enter = t0;
            enterAxis = axis;
            enterSign = sign;
        }
        exit = std::min(exit, t1);
    }
    // An entry after the earliest exit is a miss. A negative entry means that the ray starts
    // inside or that the box lies behind it.
    if (enterAxis < 0 || enter > exit || enter < 0.0f || enter > maxDistance)
        return false;
    hit.distance = enter;
    hit.normal = Vector3f::zero;
    hit.normal[enterAxis] = enterSign;
    return true;
}

// The entry into a sphere around center; false when missed or inside.
bool IntersectSphere(const RayInShape& ray, const Vector3f& center, float radius, float maxDistance, ShapeHit& hit)
{
    const Vector3f m = ray.origin - center;
    // Zero or less means that the origin is inside the sphere or on it.
    const float c = Dot(m, m) - radius * radius;
    if (c <= 0.0f)
        return false;
    // The quadratic leaves out the direction's squared length, so the direction must be a unit
    // vector. Radius 1 seen from 5 away, head on, gives b = -5, c = 24, discriminant 1 and t = 4.
    const float b = Dot(m, ray.direction);
    const float discriminant = b * b - c;
    // A positive b means that the ray is heading away from the centre.
    if (b > 0.0f || discriminant < 0.0f)
        return false;
    const float t = -b - std::sqrt(discriminant);
    if (t < 0.0f || t > maxDistance)
        return false;
    hit.distance = t;
    hit.normal = (m + ray.direction * t) / radius;
    return true;
}

// A capsule along Y: the side of its cylinder, or one of its caps.
bool IntersectCapsule(const RayInShape& ray, float radius, float height, float maxDistance, ShapeHit& hit)
{
    const float halfHeight = height * 0.5f;
    const Vector3f& o = ray.origin;
    // The closest point of the capsule's inner segment; an origin within the radius of it is
    // inside and counts as a miss.
    const float clampedY = std::clamp(o.y, -halfHeight, halfHeight);
    if (SqrMagnitude(o - Vector3f(0.0f, clampedY, 0.0f)) <= radius * radius)
        return false;
    bool found = false;
    // The side is solved in the XZ plane, where the direction is shorter than one unit, so unlike
    // the sphere's quadratic this one keeps its leading factor. Near zero the ray runs along the
    // axis and only the caps can be hit.
    const float a = ray.direction.x * ray.direction.x + ray.direction.z * ray.direction.z;
    if (a > 1e-12f)
    {
        const float b = o.x * ray.direction.x + o.z * ray.direction.z;
        const float c = o.x * o.x + o.z * o.z - radius * radius;
        const float discriminant = b * b - a * c;
        if (discriminant >= 0.0f)
        {
            const float t = (-b - std::sqrt(discriminant)) / a;
            const float y = o.y + ray.direction.y * t;
            // The quadratic describes an endless cylinder, so an entry beyond either end is
            // dropped and left to the caps.
            if (t >= 0.0f && t <= maxDistance && y >= -halfHeight && y <= halfHeight)
            {
                hit.distance = t;
                hit.normal = Vector3f(o.x + ray.direction.x * t, 0.0f, o.z + ray.direction.z * t) / radius;
                found = true;
            }
        }
    }
    // Each cap is tested as a whole sphere. Its inner half lies within the capsule, so a ray
    // reaching that half has already entered elsewhere, at a smaller distance. Passing the hit so
    // far as the limit keeps the nearest.
    for (float capY : {-halfHeight, halfHeight})
    {
        ShapeHit cap;
        if (IntersectSphere(ray, Vector3f(0.0f, capY, 0.0f), radius, found ? hit.distance : maxDistance, cap))
        {
            hit = cap;
            found = true;
        }
    }
    return found;
}

// Bullet's closest hit on one mesh shape, with the triangle it lies in.
struct MeshRayResult : public btCollisionWorld::RayResultCallback
{
    btVector3 normal;
    int triangle = 0;
    btScalar addSingleResult(btCollisionWorld::LocalRayResult& result, bool) override
    {
        // The base class starts the closest fraction at 1, the ray's full length, and each
        // accepted hit lowers it.
        if (result.m_hitFraction > m_closestHitFraction)
            return m_closestHitFraction;
        m_closestHitFraction = result.m_hitFraction;
        // hasHit looks at this pointer, so without it every mesh would count as missed.
        m_collisionObject = result.m_collisionObject;
        normal = result.m_hitNormalLocal;
        // A convex hull reports no shape info, which gives triangle 0.
        triangle = result.m_localShapeInfo ? result.m_localShapeInfo->m_triangleIndex : 0;
        return m_closestHitFraction;
    }
};

// Barycentrics of p in the triangle, in the source mesh's corner order.
void TriangleBarycentric(const KitMesh& mesh, int triangle, const Vector3f& p, float& u, float& v)
{
    u = v = 0.0f;
    // An index without three corners in the mesh leaves u and v at 0.
    if (triangle < 0 || size_t(triangle) * 3 + 2 >= mesh.indices.size())
        return;
    const Vector3f& a = mesh.points[mesh.indices[triangle * 3]];
    const Vector3f& b = mesh.points[mesh.indices[triangle * 3 + 1]];
    const Vector3f& c = mesh.points[mesh.indices[triangle * 3 + 2]];
    const Vector3f e1 = b - a;
    const Vector3f e2 = c - a;
    const Vector3f w = p - a;
    const float d11 = Dot(e1, e1), d12 = Dot(e1, e2), d22 = Dot(e2, e2);
    const float w1 = Dot(w, e1), w2 = Dot(w, e2);
    const float denominator = d11 * d22 - d12 * d12;
    // A triangle with next to no area would divide by almost zero, so it also keeps 0 and 0.
    if (std::fabs(denominator) < 1e-20f)
        return;
    // Solves w = u * e1 + v * e2. With e1 = (2,0,0), e2 = (0,2,0) and w = (1,0.5,0), the
    // denominator is 16, u = 8 / 16 = 0.5 and v = 4 / 16 = 0.25.
    u = (d22 * w1 - d12 * w2) / denominator;
    v = (d11 * w2 - d12 * w1) / denominator;
    // Cooking swapped the last two corners of a flipped mesh, so u and v trade places to match the
    // source order again.
    if (mesh.flipped)
        std::swap(u, v);
}

// The closest hit of a ray on one shape, within maxDistance.
bool RaycastShape(const KitShape& shape, btCollisionObject& object, const Vector3f& origin, const Vector3f& direction,
                  float maxDistance, KitRaycastHit& out)
{
    const KitPose world = ShapeWorldPose(shape);
    // The conjugate undoes a rotation only for a unit quaternion, so the pose's rotation has to be
    // normalized.
    const Quaternionf toLocal = Conjugate(world.rotation);
    const RayInShape ray = {RotateVectorByQuat(toLocal, origin - world.position), RotateVectorByQuat(toLocal, direction)};
    const KitShapeDesc& desc = shape.desc;
    ShapeHit hit;
    bool found = false;
    switch (desc.type)
    {
    case kKitShapeBox:
        found = IntersectBox(ray, desc.boxHalfExtents, maxDistance, hit);
        break;
    case kKitShapeSphere:
        found = IntersectSphere(ray, Vector3f::zero, desc.radius, maxDistance, hit);
        break;
    case kKitShapeCapsule:
        found = IntersectCapsule(ray, desc.radius, desc.height, maxDistance, hit);
        break;
    case kKitShapeConvexMesh:
    case kKitShapeTriangleMesh:
    {
        const btTransform transform = ToBullet(world);
        const btTransform from(btQuaternion::getIdentity(), ToBullet(origin));
        // Bullet wants an end point and answers with a fraction of the way to it, hence the
        // multiplication by maxDistance below: a fraction of 0.25 over 40 is a distance of 10.
        const btTransform to(btQuaternion::getIdentity(), ToBullet(origin + direction * maxDistance));
        MeshRayResult result;
        result.m_flags = btTriangleRaycastCallback::kF_UseGjkConvexCastRaytest;
        // The shape's own pose is passed, not the object's, so one child of a compound can be
        // tested alone.
        btCollisionWorld::rayTestSingle(from, to, &object, shape.shape.get(), transform, result);
        if (!result.hasHit())
            return false;
        out.shape = const_cast<KitShape*>(&shape);
        out.distance = result.m_closestHitFraction * maxDistance;
        out.point = origin + direction * out.distance;
        // Bullet gives these normals in world space already, so they are not rotated as the exact
        // shapes' normals are below.
        out.normal = Normalize(FromBullet(result.normal));
        out.faceID = 0;
        out.u = out.v = 0.0f;
        if (desc.type == kKitShapeTriangleMesh)
        {
            out.faceID = static_cast<uint32_t>(result.triangle);
            // The mesh's points are in the shape's frame, so the hit is taken there before it is
            // compared with a triangle.
            const Vector3f local = RotateVectorByQuat(toLocal, out.point - world.position);
            TriangleBarycentric(*desc.mesh, result.triangle, local, out.u, out.v);
        }
        return true;
    }
    }
    if (!found)
        return false;
    out.shape = const_cast<KitShape*>(&shape);
    out.distance = hit.distance;
    out.point = origin + direction * hit.distance;
    out.normal = RotateVectorByQuat(world.rotation, hit.normal);
    out.faceID = 0;
    out.u = out.v = 0.0f;
    return true;
}

bool TakesPartInRays(const KitShape& shape, uint32_t groupMask)
{
    // The group is a bit number: group 3 passes a mask of 8, since 8 >> 3 is 1. It has to be below
    // 32 for the shift to be defined.
    return ((groupMask >> shape.desc.group) & 1u) && !(shape.desc.flags & kKitShapeDisableRaycasting);
}

// Closest narrows the reach as hits come in, all passes each hit to the report until that says
// stop, and any ends at the first hit.
enum RayMode
{
    kClosest,
    kAll,
    kAny,
};

// Receives each object the broadphase finds along the ray and tests its shapes one by one. The
// report is used in kAll mode alone and may be null in the others.
class RayWalk : public btBroadphaseRayCallback
{
public:
    RayWalk(const Vector3f& origin, const Vector3f& direction, float length, uint32_t mask, RayMode mode,
            KitRaycastReport* report)
        : m_Origin(origin), m_Direction(direction), m_Length(length), m_Mask(mask), m_Mode(mode), m_Report(report)
    {
        for (int axis = 0; axis < 3; ++axis)
        {
            // The broadphase reads these base class fields for its box tests. Axes with no
            // movement get a huge number in place of a division by zero.
            m_rayDirectionInverse[axis] = direction[axis] == 0.0f ? btScalar(BT_LARGE_FLOAT) : 1.0f / direction[axis];
            m_signs[axis] = m_rayDirectionInverse[axis] < 0.0f;
        }
        m_lambda_max = length;
    }

    bool process(const btBroadphaseProxy* proxy) override
    {
        // Checked on entry as well, so an object handed over after the stop is not tested.
        if (m_Stopped)
            return false;
        auto* object = static_cast<btCollisionObject*>(proxy->m_clientObject);
        // The user index tells what the user pointer is: a trigger's object points at its single
        // shape, other objects at their actor. It has to be read before the cast.
        if (object->getUserIndex() == kBulletTriggerObject)
        {
            Test(*static_cast<const KitShape*>(object->getUserPointer()), *object);
            return !m_Stopped;
        }
        const auto* actor = static_cast<const KitActor*>(object->getUserPointer());
        if (!actor)
            return true;
        for (const std::unique_ptr<KitShape>& shape : actor->shapes)
        {
            // Triggers have an object of their own, so testing them here too would count them
            // twice.
            if (!shape->IsTrigger())
                Test(*shape, *object);
            if (m_Stopped)
                break;
        }
        return !m_Stopped;
    }

    const KitRaycastHit& GetBest() const { return m_Best; }
    int GetCount() const { return m_Count; }

private:
    void Test(const KitShape& shape, btCollisionObject& object)
    {
        if (!TakesPartInRays(shape, m_Mask))
            return;
        // Once there is a hit, closest mode looks no further than that hit. The other modes keep
        // the full length, because a nearer hit must not hide the rest.
        const float reach = m_Mode == kClosest && m_Count ? m_Best.distance : m_Length;
        KitRaycastHit hit;
        if (!RaycastShape(shape, object, m_Origin, m_Direction, reach, hit))
            return;
        // Counted before the report is asked, so the hit at which it stops is part of the total.
        ++m_Count;
        if (m_Mode == kAny)
            m_Stopped = true;
        else if (m_Mode == kAll)
            m_Stopped = !m_Report->OnHit(hit);
        else if (m_Count == 1 || hit.distance < m_Best.distance)
            m_Best = hit;
    }

    Vector3f m_Origin;
    Vector3f m_Direction;
    float m_Length;
    uint32_t m_Mask;
    RayMode m_Mode;
    KitRaycastReport* m_Report;
    KitRaycastHit m_Best;
    int m_Count = 0;
    bool m_Stopped = false;
};

// How far along the ray to look: up to maxDistance, and no further than
// where the ray leaves the world's bounds; false when it never meets them.
bool ClipToWorld(KitScene& scene, const Vector3f& origin, const Vector3f& direction, float maxDistance,
                 float& length)
{
    // Written as a negated comparison so that a NaN distance is refused along with zero and
    // negative ones.
    if (!IsFinite(origin) || !IsFinite(direction) || !(maxDistance > 0.0f) ||
        SqrMagnitude(direction) < 1e-10f)
        return false;
    // Pending layout changes have to reach the broadphase before its bounds are read, or shapes
    // that moved could fall outside them.
    FlushDirtyLayouts(scene);
    btVector3 minimum;
    btVector3 maximum;
    scene.broadphase->getBroadphaseAabb(minimum, maximum);
    // One unit of slack on every side, so shapes at the very edge of the bounds are not cut off.
    const Vector3f margin(1.0f, 1.0f, 1.0f);
    const Vector3f low = FromBullet(minimum) - margin;
    const Vector3f high = FromBullet(maximum) + margin;
    float enter = 0.0f;
    float exit = maxDistance;
    for (int axis = 0; axis < 3; ++axis)
    {
        const float o = origin[axis];
        const float d = direction[axis];
        if (d == 0.0f)
        {
            if (o < low[axis] || o > high[axis])
                return false;
            continue;
        }
        // With widened bounds of -11 to 11, a ray from 0 along +X leaves at 11, however large
        // maxDistance is. From 50 it gets -61 and -39, so the exit falls below 0 and the ray is
        // rejected.
        float t0 = (low[axis] - o) / d;
        float t1 = (high[axis] - o) / d;
        if (t0 > t1)
            std::swap(t0, t1);
        enter = std::max(enter, t0);
        exit = std::min(exit, t1);
    }
    // The start is not moved up to the bounds; enter merely decides whether they are met.
    // Distances therefore still count from the caller's origin. The length has no meaning when
    // false is returned.
    length = exit;
    return enter <= exit;
}

// The length must be the one the walk was built with, because the broadphase uses both this end
// point and the walk's own limit.
int Walk(KitScene& scene, RayWalk& walk, const Vector3f& origin, const Vector3f& direction, float length)
{
    scene.broadphase->rayTest(ToBullet(origin), ToBullet(origin + direction * length), walk);
    return walk.GetCount();
}
} // namespace

bool BulletPhysicsKit::RaycastClosest(KitScene* scene, const Vector3f& origin, const Vector3f& direction,
                                      float maxDistance, uint32_t groupMask, KitRaycastHit& hit)
{
    float length;
    if (!ClipToWorld(*scene, origin, direction, maxDistance, length))
        return false;
    RayWalk walk(origin, direction, length, groupMask, kClosest, nullptr);
    // On a miss the caller's hit is left unchanged.
    if (!Walk(*scene, walk, origin, direction, length))
        return false;
    hit = walk.GetBest();
    return true;
}

int BulletPhysicsKit::RaycastAll(KitScene* scene, const Vector3f& origin, const Vector3f& direction,
                                 float maxDistance, uint32_t groupMask, KitRaycastReport& report)
{
    float length;
    if (!ClipToWorld(*scene, origin, direction, maxDistance, length))
        return 0;
    RayWalk walk(origin, direction, length, groupMask, kAll, &report);
    // Hits reach the report in the order the broadphase finds the objects, not sorted by distance.
    return Walk(*scene, walk, origin, direction, length);
}

bool BulletPhysicsKit::RaycastAny(KitScene* scene, const Vector3f& origin, const Vector3f& direction,
                                  float maxDistance, uint32_t groupMask)
{
    float length;
    if (!ClipToWorld(*scene, origin, direction, maxDistance, length))
        return false;
    // Stops at whichever hit comes first in the walk, so it can be cheaper than RaycastClosest
    // when the hit itself does not matter.
    RayWalk walk(origin, direction, length, groupMask, kAny, nullptr);
    return Walk(*scene, walk, origin, direction, length) > 0;
}
