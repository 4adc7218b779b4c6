// The Bullet kit's shapes: boxes, spheres and capsules on an actor, with
// their pose, collision group, material, flags and dimensions.

#include <algorithm>

#include "Runtime/Dynamics/BulletKit.h"

namespace
{
constexpr float kPi = 3.14159265f;

// A changed dimension is a new Bullet shape: the old one stays until the
// actor's layout no longer refers to it.
void ReplaceShape(KitShape& shape)
{
    // The order matters here. The old Bullet shape moves into retiredShapes before the new one
    // takes its place, because the actor's object may still point at it until the layout is
    // rebuilt. The caller must have written the new dimension to shape.desc first, since the
    // replacement is built from that alone.
    KitActor& actor = *shape.actor;
    actor.retiredShapes.push_back(std::move(shape.shape));
    shape.shape = MakeBulletShape(shape.desc, shape.desc.skinWidth, shape);
    // A trigger shape has a collision object of its own, which is pointed at the new Bullet shape
    // at once instead of waiting for the layout.
    if (shape.triggerObject)
        shape.triggerObject->setCollisionShape(shape.shape.get());
    MarkLayoutDirty(actor);
}

// Whether the static actor's object is this shape itself, so that a new
// local pose only moves the object.
bool IsStaticObjectShape(const KitShape& shape)
{
    // A dirty layout rules the short cut out, since the object may then still hold a retired
    // shape. The pointer comparison fails when the object holds a compound or another shape.
    const KitActor& actor = *shape.actor;
    return !actor.dynamic && !actor.layoutDirty && !shape.IsTrigger() &&
           actor.object->getCollisionShape() == shape.shape.get();
}
} // namespace

// Gives the unscaled volume by which mass can be shared between shapes.
float ShapeVolume(const KitShapeDesc& desc)
{
    const float r = desc.radius;
    switch (desc.type)
    {
    case kKitShapeBox:
        // Half extents are doubled on three axes, hence the 8: 0.5, 1 and 2 give 8, the volume of
        // a 1 by 2 by 4 box.
        return 8.0f * desc.boxHalfExtents.x * desc.boxHalfExtents.y * desc.boxHalfExtents.z;
    case kKitShapeSphere:
        return 4.0f / 3.0f * kPi * r * r * r;
    case kKitShapeCapsule:
        // A cylinder plus the two caps, which make one sphere; height is the distance between the
        // cap centres. Radius 0.5 and height 1 give about 0.785 + 0.524 = 1.309.
        return kPi * r * r * desc.height + 4.0f / 3.0f * kPi * r * r * r;
    case kKitShapeConvexMesh:
    {
        // The hull's box: mass shares between shapes need no more.
        btVector3 minimum(BT_LARGE_FLOAT, BT_LARGE_FLOAT, BT_LARGE_FLOAT);
        // The bounds start inside out, so the first hull point sets both corners.
        btVector3 maximum = -minimum;
        for (const btVector3& point : desc.mesh->hullPoints)
        {
            minimum.setMin(point);
            maximum.setMax(point);
        }
        const btVector3 size = maximum - minimum;
        return size.x() * size.y() * size.z();
    }
    case kKitShapeTriangleMesh:
        return 0.0f;
    }
    return 0.0f;
}

// Bullet gives a triangle mesh no inertia: it moves with its body but
// carries none of its mass.
bool HasMass(const KitShapeDesc& desc)
{
    return desc.type != kKitShapeTriangleMesh;
}

// The local pose applies first, then the actor's; SetShapeGlobalPose solves the same product for
// the local pose.
KitPose ShapeWorldPose(const KitShape& shape)
{
    return GetActorPose(*shape.actor) * shape.desc.localPose;
}

// Builds the Bullet shape for a description and ties it to its kit shape. The owner's actor and
// desc must be filled in before the call: the default skin width is reached through the actor, and
// the material index is read from owner.desc. A negative skinWidth selects the kit's kKitSkinWidth
// parameter for boxes and meshes; spheres and capsules take no margin from it.
std::unique_ptr<btCollisionShape> MakeBulletShape(const KitShapeDesc& desc, float skinWidth, KitShape& owner)
{
    std::unique_ptr<btCollisionShape> shape;
    switch (desc.type)
    {
    case kKitShapeBox:
    {
        const Vector3f& h = desc.boxHalfExtents;
        auto box = std::make_unique<btBoxShape>(ToBullet(h));
        // Bullet keeps a box's margin inside its extents: it can be no
        // thicker than the box's thinnest half.
        const float skin = skinWidth >= 0.0f ? skinWidth : owner.actor->scene->kit->GetParameter(kKitSkinWidth);
        // With half extents 0.5, 0.02 and 0.5, a skin of 0.08 is cut to 0.02.
        box->setMargin(std::clamp(skin, 0.0f, std::min({h.x, h.y, h.z})));
        shape = std::move(box);
        break;
    }
    case kKitShapeSphere:
        shape = std::make_unique<btSphereShape>(desc.radius);
        break;
    case kKitShapeCapsule:
        shape = std::make_unique<btCapsuleShape>(desc.radius, desc.height);
        break;
    case kKitShapeConvexMesh:
    case kKitShapeTriangleMesh:
        shape = MakeBulletMeshShape(desc);
        shape->setMargin(std::max(0.0f, skinWidth >= 0.0f ? skinWidth
                                                          : owner.actor->scene->kit->GetParameter(kKitSkinWidth)));
        break;
    }
    // PointShape follows this pointer from a contact back to the kit shape.
    shape->setUserPointer(&owner);
    // Read by the contact callback in place of the kit shape's (see
    // CombineMaterials).
    shape->setUserIndex(owner.desc.materialIndex);
    return shape;
}

KitShape* BulletPhysicsKit::CreateShape(KitActor* actor, const KitShapeDesc& desc)
{
    // The mesh's convex flag must agree with the type, so a convex mesh offered as a triangle mesh
    // is refused, and so is the reverse.
    if (!desc.IsValid() || (desc.mesh && desc.mesh->convex != (desc.type == kKitShapeConvexMesh)))
    {
        Report(kKitErrorInvalidParameter, "CreateShape: the shape description is not valid", __LINE__);
        return nullptr;
    }
    auto shape = std::make_unique<KitShape>();
    shape->actor = actor;
    shape->desc = desc;
    shape->shape = MakeBulletShape(desc, desc.skinWidth, *shape);
    actor->shapes.push_back(std::move(shape));
    MarkLayoutDirty(*actor);
    // The list owns shapes through unique_ptr, so the returned pointer stays valid when the list
    // grows, until ReleaseShape erases the entry.
    return actor->shapes.back().get();
}

// Destroys the kit shape, so the pointer is dead afterwards. Its trigger pairs are forgotten
// first: the next step compares against that list and would otherwise report a leave with a
// destroyed shape.
void BulletPhysicsKit::ReleaseShape(KitShape* shape)
{
    KitActor& actor = *shape->actor;
    ForgetTouches(*actor.scene, nullptr, shape);
    // Bullet's world must let go of the trigger object before the erase below destroys it along
    // with the shape.
    if (shape->triggerObject && actor.inWorld)
        actor.scene->world->removeCollisionObject(shape->triggerObject.get());
    auto found = std::find_if(actor.shapes.begin(), actor.shapes.end(),
                              [shape](const std::unique_ptr<KitShape>& entry) { return entry.get() == shape; });
    if (found == actor.shapes.end())
        return;
    // The Bullet shape outlives its kit shape for the same reason as in ReplaceShape.
    actor.retiredShapes.push_back(std::move(shape->shape));
    actor.shapes.erase(found);
    MarkLayoutDirty(actor);
}

KitActor* BulletPhysicsKit::GetShapeActor(KitShape* shape) const
{
    return shape->actor;
}

void* BulletPhysicsKit::GetShapeUserData(KitShape* shape) const
{
    return shape->desc.userData;
}

KitShapeType BulletPhysicsKit::GetShapeType(KitShape* shape) const
{
    return shape->desc.type;
}

// Takes the cheapest of three routes: move the static object, move the trigger objects, or mark
// the layout for a rebuild. An equal pose costs nothing.
void BulletPhysicsKit::SetShapeLocalPose(KitShape* shape, const KitPose& pose)
{
    if (shape->desc.localPose == pose)
        return;
    shape->desc.localPose = pose;
    KitActor& actor = *shape->actor;
    if (IsStaticObjectShape(*shape))
    {
        actor.massLocalPose = pose;
        PlaceActor(actor, actor.staticPose);
    }
    else if (shape->IsTrigger())
    {
        PlaceTriggers(actor);
    }
    else
    {
        MarkLayoutDirty(actor);
    }
}

KitPose BulletPhysicsKit::GetShapeLocalPose(KitShape* shape) const
{
    return shape->desc.localPose;
}

void BulletPhysicsKit::SetShapeGlobalPose(KitShape* shape, const KitPose& pose)
{
    // World is actor times local, so local is the inverse actor pose times world: an unrotated
    // actor at x = 2 and a wanted x = 5 give a local x of 3.
    SetShapeLocalPose(shape, InversePose(GetActorPose(*shape->actor)) * pose);
}

void BulletPhysicsKit::SetShapeGroup(KitShape* shape, int group)
{
    if (group < 0 || group > 31)
    {
        Report(kKitErrorInvalidParameter, "SetShapeGroup: groups are 0 to 31", __LINE__);
        return;
    }
    if (shape->desc.group == group)
        return;
    shape->desc.group = static_cast<uint16_t>(group);
    MarkLayoutDirty(*shape->actor);
}

int BulletPhysicsKit::GetShapeGroup(KitShape* shape) const
{
    return shape->desc.group;
}

// The index is kept twice: in desc for Bullet shapes built later, and on the present Bullet shape
// for contacts. No layout rebuild is needed.
void BulletPhysicsKit::SetShapeMaterial(KitShape* shape, uint16_t materialIndex)
{
    shape->desc.materialIndex = materialIndex;
    shape->shape->setUserIndex(materialIndex);
    // A replaced Bullet shape the actor's object may still hold until its
    // layout is rebuilt.
    for (const std::unique_ptr<btCollisionShape>& retired : shape->actor->retiredShapes)
    {
        // The retired list is the actor's and can hold other shapes' leftovers, so only those that
        // point back to this shape change.
        if (retired->getUserPointer() == shape)
            retired->setUserIndex(materialIndex);
    }
}

uint16_t BulletPhysicsKit::GetShapeMaterial(KitShape* shape) const
{
    return shape->desc.materialIndex;
}

void BulletPhysicsKit::SetShapeFlag(KitShape* shape, uint32_t flag, bool value)
{
    const bool wasTrigger = shape->IsTrigger();
    shape->desc.flags = value ? (shape->desc.flags | flag) : (shape->desc.flags & ~flag);
    // Turning into or out of a trigger changes which collision object carries the shape. Other
    // flags need no rebuild; ReportTriggers, for one, reads them from desc on each step.
    if (wasTrigger != shape->IsTrigger())
        MarkLayoutDirty(*shape->actor);
}

bool BulletPhysicsKit::GetShapeFlag(KitShape* shape, uint32_t flag) const
{
    // Given several bits, the answer is true only if all of them are set.
    return (shape->desc.flags & flag) == flag;
}

void BulletPhysicsKit::SetBoxDimensions(KitShape* shape, const Vector3f& halfExtents)
{
    if (shape->desc.type != kKitShapeBox)
        return;
    shape->desc.boxHalfExtents = halfExtents;
    ReplaceShape(*shape);
}

Vector3f BulletPhysicsKit::GetBoxDimensions(KitShape* shape) const
{
    return shape->desc.boxHalfExtents;
}

void BulletPhysicsKit::SetShapeRadius(KitShape* shape, float radius)
{
    // A box has no radius, so the call is dropped before desc changes.
    if (shape->desc.type == kKitShapeBox)
        return;
    shape->desc.radius = radius;
    ReplaceShape(*shape);
}

float BulletPhysicsKit::GetShapeRadius(KitShape* shape) const
{
    return shape->desc.radius;
}

// The height runs between the cap centres, without the caps. Other shape types ignore the call.
void BulletPhysicsKit::SetCapsuleHeight(KitShape* shape, float height)
{
    if (shape->desc.type != kKitShapeCapsule)
        return;
    shape->desc.height = height;
    ReplaceShape(*shape);
}

float BulletPhysicsKit::GetCapsuleHeight(KitShape* shape) const
{
    return shape->desc.height;
}

AABBMinMax BulletPhysicsKit::GetShapeWorldBounds(KitShape* shape) const
{
    const KitPose world = GetActorPose(*shape->actor) * shape->desc.localPose;
    btVector3 minimum;
    btVector3 maximum;
    // Measured on the kit shape's current Bullet shape, so a dimension set since the last layout
    // rebuild already counts.
    shape->shape->getAabb(ToBullet(world), minimum, maximum);
    return AABBMinMax(FromBullet(minimum), FromBullet(maximum));
}
