// The physics manager's ray queries against the main scene, the hit
// record, the texture coordinate at a hit, and the per-frame write-back of
// the character controllers.

#include <cmath>
#include <limits>

#include "Runtime/Dynamics/CharacterController.h"
#include "Runtime/Dynamics/MeshCollider.h"
#include "Runtime/Dynamics/PhysicsManager.h"
#include "math/Ray.h"

namespace
{
// Answers ray queries by checking the ray, passing it to the kit with the main scene, and turning
// kit hits into records that name the collider. The closest-hit and all-hits queries share one
// conversion, while the any-hit query needs none and also serves the flare hook. The texture
// coordinate is worked out separately, from a hit's collider, face and barycentrics.
constexpr float kLargestFloat = std::numeric_limits<float>::max();

std::vector<RaycastHit> s_AllHits;

float KitDistance(float maxDistance)
{
    return maxDistance == INFINITY ? kLargestFloat : maxDistance;
}

bool Usable(const Ray& ray, float maxDistance)
{
    // An infinite distance passes, since KitDistance replaces it with the largest float; only NaN
    // is refused. The direction's length is not checked, so a unit vector is up to the caller.
    return IsFinite(ray.origin) && IsFinite(ray.direction) && !std::isnan(maxDistance);
}

class HitCollector : public KitRaycastReport
{
public:
    explicit HitCollector(std::vector<RaycastHit>& hits) : m_Hits(hits) {}
    bool OnHit(const KitRaycastHit& hit) override
    {
        m_Hits.push_back(ConvertRaycastHit(hit));
        return true;
    }

private:
    std::vector<RaycastHit>& m_Hits;
};
} // namespace

// Needs a running kit, as the SDK pointer is used without a test; the queries here return before
// this point when it is null.
RaycastHit ConvertRaycastHit(const KitRaycastHit& hit)
{
    RaycastHit out;
    out.point = hit.point;
    out.normal = hit.normal;
    out.faceIndex = hit.faceID;
    out.distance = hit.distance;
    out.barycentricU = hit.u;
    out.barycentricV = hit.v;
    out.collider = static_cast<Collider*>(GetPhysicsSDK()->GetShapeUserData(hit.shape));
    return out;
}

bool PhysicsManager::Raycast(const Ray& ray, float maxDistance, RaycastHit& hit, int layerMask)
{
    PhysicsKit* kit = GetPhysicsSDK();
    if (!kit || !Usable(ray, maxDistance))
        return false;
    KitRaycastHit kitHit;
    // On a miss the caller's hit keeps its old contents, so it means something only after true. A
    // layer mask of -1 becomes 0xFFFFFFFF, with every layer's bit set.
    if (!kit->RaycastClosest(GetPhysicsScene(), ray.origin, ray.direction, KitDistance(maxDistance),
                             static_cast<uint32_t>(layerMask), kitHit))
        return false;
    hit = ConvertRaycastHit(kitHit);
    return true;
}

const std::vector<RaycastHit>& PhysicsManager::RaycastAll(const Ray& ray, float maxDistance, int layerMask)
{
    // Cleared before the checks, so a refused ray gives an empty list and not the last query's
    // hits.
    s_AllHits.clear();
    PhysicsKit* kit = GetPhysicsSDK();
    if (!kit || !Usable(ray, maxDistance))
        return s_AllHits;
    HitCollector collector(s_AllHits);
    kit->RaycastAll(GetPhysicsScene(), ray.origin, ray.direction, KitDistance(maxDistance),
                    static_cast<uint32_t>(layerMask), collector);
    return s_AllHits;
}

bool PhysicsManager::RaycastAny(const Ray& ray, float maxDistance, int layerMask)
{
    PhysicsKit* kit = GetPhysicsSDK();
    return kit && Usable(ray, maxDistance) &&
           kit->RaycastAny(GetPhysicsScene(), ray.origin, ray.direction, KitDistance(maxDistance),
                           static_cast<uint32_t>(layerMask));
}

bool PhysicsManager::RaycastHook(const Ray& ray, float distance, int layerMask)
{
    return RaycastAny(ray, distance, layerMask);
}

void PhysicsManager::AfterUpdateHook()
{
    CharacterController::UpdateControllers();
}

// A face index comes from scripts too: one past the mesh's triangles gives (0, 0).
Vector2f CalculateRaycastTexCoord(Collider* collider, const Vector2f& barycentric, uint32_t faceIndex,
                                  int textureCoordinateSet)
{
    if (!collider || !collider->IsDerivedFrom(MeshCollider::kClassID))
        return Vector2f(0.0f, 0.0f);
    Object* object = static_cast<MeshCollider*>(collider)->GetSharedMesh().Get();
    if (!object || !object->IsDerivedFrom(Mesh::kClassID))
        return Vector2f(0.0f, 0.0f);
    const Mesh& mesh = *static_cast<Mesh*>(object);
    UInt32 corners[3];
    if (!mesh.GetTriangle(faceIndex, corners))
        return Vector2f(0.0f, 0.0f);
    int set = 0;
    // Only a request for 1 can pick the second set; other values, and a mesh without that set,
    // fall back to the first.
    if (textureCoordinateSet == 1 && mesh.IsAvailable(kShaderChannelTexCoord1))
        set = 1;
    else if (!mesh.IsAvailable(kShaderChannelTexCoord0))
        return Vector2f(0.0f, 0.0f);
    const UInt32 count = mesh.GetVertexCount();
    // Corner indices are checked against the vertex count before the reads below: with 4 vertices,
    // 3 is the highest allowed.
    if (corners[0] >= count || corners[1] >= count || corners[2] >= count)
        return Vector2f(0.0f, 0.0f);
    StrideIterator<Vector2f> uv = mesh.GetUvBegin(set);
    const Vector2f t0 = uv[corners[0]];
    const Vector2f t1 = uv[corners[1]];
    const Vector2f t2 = uv[corners[2]];
    const float u = barycentric.x;
    const float v = barycentric.y;
    // u weighs the second corner, v the third, and the first takes the rest: u = 0.25 and v = 0.25
    // leave 0.5 for t0. At u = v = 0 the result is exactly t0.
    return t1 * u + t2 * v + t0 * (1.0f - (u + v));
}
