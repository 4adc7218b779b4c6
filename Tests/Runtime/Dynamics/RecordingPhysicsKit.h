/*
 * Each call from the engine enters an override here, is counted under the method's own name and
 * goes on to the inner kit with the same arguments, whose result comes straight back. A few
 * overrides also keep a copy of what was passed (ray length, mesh data, joint description) in
 * public fields for tests to read. Tests usually build their objects, call Clear, perform one
 * action and then compare Count with an exact number. Handles such as scenes, actors and shapes
 * belong to the inner kit and pass through unchanged.
 */
#pragma once
// The physics kit the dynamics tests run on: the Bullet kit behind a layer
// that counts every call by name, so that a test sees what the engine asked
// of the kit (and what it did not ask) while the simulation stays real.

#include <map>
#include <memory>
#include <string>
#include <vector>

#include "Runtime/Dynamics/PhysicsKit.h"

// Every override follows one pattern: Record with the method's exact name, then forward. A method
// added to PhysicsKit needs the same pair here, since a missing Record would make its count stay 0
// even when the engine calls it. Calls the inner kit makes on itself do not come through this
// layer, so the counts show requests from outside only.
class RecordingPhysicsKit : public PhysicsKit
{
public:
    // Takes ownership of inner, which must come from new and must not be deleted by the caller. It
    // may not be null, because the overrides use it without a check.
    explicit RecordingPhysicsKit(PhysicsKit* inner) : m_Inner(inner) {}

    // Calls since construction or the last Clear. The name has to match the method's spelling
    // exactly: an unknown name is not an error but gives 0, which matters for tests that expect 0.
    int Count(const std::string& name) const
    {
        // A lookup with find keeps the method const and adds no empty entry, which operator[]
        // would do.
        auto found = m_Calls.find(name);
        return found == m_Calls.end() ? 0 : found->second;
    }
    // Drops the counts only. The last... fields keep their values, so a test that reads them must
    // make sure the call it means has happened since.
    void Clear() { m_Calls.clear(); }

    void SetParameter(int parameter, float value) override
    {
        Record("SetParameter");
        m_Inner->SetParameter(parameter, value);
    }

    // Getters are counted like setters, and that includes calls a test makes itself through this
    // kit, for example to check a value.
    float GetParameter(int parameter) const override
    {
        Record("GetParameter");
        return m_Inner->GetParameter(parameter);
    }

    // The scene returned is the inner kit's own object without a wrapper, so it can be handed back
    // to any method here.
    KitScene* CreateScene() override
    {
        Record("CreateScene");
        return m_Inner->CreateScene();
    }

    // Tells whether a scene was really replaced: clearing a level must leave this count at 0 while
    // a body survives and raise it to 1 once the scene is empty.
    void ReleaseScene(KitScene* scene) override
    {
        Record("ReleaseScene");
        m_Inner->ReleaseScene(scene);
    }

    void SetGravity(KitScene* scene, const Vector3f& gravity) override
    {
        Record("SetGravity");
        m_Inner->SetGravity(scene, gravity);
    }

    Vector3f GetGravity(KitScene* scene) const override
    {
        Record("GetGravity");
        return m_Inner->GetGravity(scene);
    }

    void SetGroupCollisionFlag(KitScene* scene, int a, int b, bool collide) override
    {
        Record("SetGroupCollisionFlag");
        m_Inner->SetGroupCollisionFlag(scene, a, b, collide);
    }

    bool GetGroupCollisionFlag(KitScene* scene, int a, int b) const override
    {
        Record("GetGroupCollisionFlag");
        return m_Inner->GetGroupCollisionFlag(scene, a, b);
    }

    void SetActorGroupPairFlags(KitScene* scene, int a, int b, uint32_t flags) override
    {
        Record("SetActorGroupPairFlags");
        m_Inner->SetActorGroupPairFlags(scene, a, b, flags);
    }

    uint32_t GetActorGroupPairFlags(KitScene* scene, int a, int b) const override
    {
        Record("GetActorGroupPairFlags");
        return m_Inner->GetActorGroupPairFlags(scene, a, b);
    }

    int CreateMaterial(KitScene* scene, const KitMaterialDesc& desc) override
    {
        Record("CreateMaterial");
        return m_Inner->CreateMaterial(scene, desc);
    }

    void ReleaseMaterial(KitScene* scene, int index) override
    {
        Record("ReleaseMaterial");
        m_Inner->ReleaseMaterial(scene, index);
    }

    void LoadMaterial(KitScene* scene, int index, const KitMaterialDesc& desc) override
    {
        Record("LoadMaterial");
        m_Inner->LoadMaterial(scene, index, desc);
    }

    // Returns the inner kit's success flag and lets it fill the caller's desc; on false the
    // contents of desc should not be relied on.
    bool SaveMaterial(KitScene* scene, int index, KitMaterialDesc& desc) const override
    {
        Record("SaveMaterial");
        return m_Inner->SaveMaterial(scene, index, desc);
    }

    int GetActorCount(KitScene* scene) const override
    {
        Record("GetActorCount");
        return m_Inner->GetActorCount(scene);
    }

    KitActor* CreateActor(KitScene* scene, const KitActorDesc& desc) override
    {
        Record("CreateActor");
        return m_Inner->CreateActor(scene, desc);
    }

    // Counted apart from DetectCollisions, so a test can prove that with time scale 0 the scene is
    // still checked for contacts but not moved forward.
    void Simulate(KitScene* scene, float dt) override
    {
        Record("Simulate");
        m_Inner->Simulate(scene, dt);
    }

    void DetectCollisions(KitScene* scene) override
    {
        Record("DetectCollisions");
        m_Inner->DetectCollisions(scene);
    }

    void ReleaseActor(KitActor* actor) override
    {
        Record("ReleaseActor");
        m_Inner->ReleaseActor(actor);
    }

    KitScene* GetActorScene(KitActor* actor) const override
    {
        Record("GetActorScene");
        return m_Inner->GetActorScene(actor);
    }

    void* GetActorUserData(KitActor* actor) const override
    {
        Record("GetActorUserData");
        return m_Inner->GetActorUserData(actor);
    }

    bool IsDynamic(KitActor* actor) const override
    {
        Record("IsDynamic");
        return m_Inner->IsDynamic(actor);
    }

    void SetActorGroup(KitActor* actor, int group) override
    {
        Record("SetActorGroup");
        m_Inner->SetActorGroup(actor, group);
    }

    int GetActorGroup(KitActor* actor) const override
    {
        Record("GetActorGroup");
        return m_Inner->GetActorGroup(actor);
    }

    int GetShapeCount(KitActor* actor) const override
    {
        Record("GetShapeCount");
        return m_Inner->GetShapeCount(actor);
    }

    KitShape* GetShape(KitActor* actor, int index) const override
    {
        Record("GetShape");
        return m_Inner->GetShape(actor, index);
    }

    // The measure for shape rebuilds: setting a collision mode that is already set must add
    // nothing here, while a real change adds one for each collider rebuilt.
    KitShape* CreateShape(KitActor* actor, const KitShapeDesc& desc) override
    {
        Record("CreateShape");
        return m_Inner->CreateShape(actor, desc);
    }

    // Reads the actor's pose as the simulation has it, which may differ from the transform while a
    // body is interpolated or extrapolated.
    KitPose GetGlobalPose(KitActor* actor) const override
    {
        Record("GetGlobalPose");
        return m_Inner->GetGlobalPose(actor);
    }

    // Whole poses, positions and orientations are counted under three different names. A test that
    // wants to rule out every teleport has to add up the names concerned.
    void SetGlobalPose(KitActor* actor, const KitPose& pose) override
    {
        Record("SetGlobalPose");
        m_Inner->SetGlobalPose(actor, pose);
    }

    void SetGlobalPosition(KitActor* actor, const Vector3f& position) override
    {
        Record("SetGlobalPosition");
        m_Inner->SetGlobalPosition(actor, position);
    }

    void SetGlobalOrientation(KitActor* actor, const Quaternionf& rotation) override
    {
        Record("SetGlobalOrientation");
        m_Inner->SetGlobalOrientation(actor, rotation);
    }

    void MoveGlobalPose(KitActor* actor, const KitPose& pose) override
    {
        Record("MoveGlobalPose");
        m_Inner->MoveGlobalPose(actor, pose);
    }

    // Sets a target for the next step, whereas SetGlobalPosition places the actor at once. Moving
    // a kinematic body's transform is expected to cause one call of each.
    void MoveGlobalPosition(KitActor* actor, const Vector3f& position) override
    {
        Record("MoveGlobalPosition");
        m_Inner->MoveGlobalPosition(actor, position);
    }

    void MoveGlobalOrientation(KitActor* actor, const Quaternionf& rotation) override
    {
        Record("MoveGlobalOrientation");
        m_Inner->MoveGlobalOrientation(actor, rotation);
    }

    // Often polled in a loop until a body comes to rest, so its count can be large and says little
    // about the engine.
    bool IsSleeping(KitActor* actor) const override
    {
        Record("IsSleeping");
        return m_Inner->IsSleeping(actor);
    }

    // The result, the pose and the kinematic flag all come from the inner kit, which writes
    // directly into the caller's variables.
    bool GetAwakeGlobalPose(KitActor* actor, KitPose& pose, bool& kinematic) const override
    {
        Record("GetAwakeGlobalPose");
        return m_Inner->GetAwakeGlobalPose(actor, pose, kinematic);
    }

    void WakeUp(KitActor* actor, float wakeCounter) override
    {
        Record("WakeUp");
        m_Inner->WakeUp(actor, wakeCounter);
    }

    void RaiseBodyFlag(KitActor* actor, uint32_t flags) override
    {
        Record("RaiseBodyFlag");
        m_Inner->RaiseBodyFlag(actor, flags);
    }

    void ClearBodyFlag(KitActor* actor, uint32_t flags) override
    {
        Record("ClearBodyFlag");
        m_Inner->ClearBodyFlag(actor, flags);
    }

    bool ReadBodyFlag(KitActor* actor, uint32_t flag) const override
    {
        Record("ReadBodyFlag");
        return m_Inner->ReadBodyFlag(actor, flag);
    }

    void SetMass(KitActor* actor, float mass) override
    {
        Record("SetMass");
        m_Inner->SetMass(actor, mass);
    }

    float GetMass(KitActor* actor) const override
    {
        Record("GetMass");
        return m_Inner->GetMass(actor);
    }

    void SetCMassOffsetLocalPosition(KitActor* actor, const Vector3f& offset) override
    {
        Record("SetCMassOffsetLocalPosition");
        m_Inner->SetCMassOffsetLocalPosition(actor, offset);
    }

    KitPose GetCMassLocalPose(KitActor* actor) const override
    {
        Record("GetCMassLocalPose");
        return m_Inner->GetCMassLocalPose(actor);
    }

    Vector3f GetCMassGlobalPosition(KitActor* actor) const override
    {
        Record("GetCMassGlobalPosition");
        return m_Inner->GetCMassGlobalPosition(actor);
    }

    void SetMassSpaceInertiaTensor(KitActor* actor, const Vector3f& inertia) override
    {
        Record("SetMassSpaceInertiaTensor");
        m_Inner->SetMassSpaceInertiaTensor(actor, inertia);
    }

    Vector3f GetMassSpaceInertiaTensor(KitActor* actor) const override
    {
        Record("GetMassSpaceInertiaTensor");
        return m_Inner->GetMassSpaceInertiaTensor(actor);
    }

    void UpdateMassFromShapes(KitActor* actor, float density, float totalMass) override
    {
        Record("UpdateMassFromShapes");
        m_Inner->UpdateMassFromShapes(actor, density, totalMass);
    }

    void SetLinearDamping(KitActor* actor, float damping) override
    {
        Record("SetLinearDamping");
        m_Inner->SetLinearDamping(actor, damping);
    }

    float GetLinearDamping(KitActor* actor) const override
    {
        Record("GetLinearDamping");
        return m_Inner->GetLinearDamping(actor);
    }

    void SetAngularDamping(KitActor* actor, float damping) override
    {
        Record("SetAngularDamping");
        m_Inner->SetAngularDamping(actor, damping);
    }

    float GetAngularDamping(KitActor* actor) const override
    {
        Record("GetAngularDamping");
        return m_Inner->GetAngularDamping(actor);
    }

    // Stays at 0 when the engine refuses a velocity that is not finite, which shows that the value
    // was stopped before it reached the kit.
    void SetLinearVelocity(KitActor* actor, const Vector3f& velocity) override
    {
        Record("SetLinearVelocity");
        m_Inner->SetLinearVelocity(actor, velocity);
    }

    Vector3f GetLinearVelocity(KitActor* actor) const override
    {
        Record("GetLinearVelocity");
        return m_Inner->GetLinearVelocity(actor);
    }

    void SetAngularVelocity(KitActor* actor, const Vector3f& velocity) override
    {
        Record("SetAngularVelocity");
        m_Inner->SetAngularVelocity(actor, velocity);
    }

    Vector3f GetAngularVelocity(KitActor* actor) const override
    {
        Record("GetAngularVelocity");
        return m_Inner->GetAngularVelocity(actor);
    }

    // Mode and local are passed on untouched; the rule that turns a force, impulse, acceleration
    // or velocity change into motion is applied by the inner kit.
    void AddForce(KitActor* actor, const Vector3f& force, int mode, bool local) override
    {
        Record("AddForce");
        m_Inner->AddForce(actor, force, mode, local);
    }

    void AddTorque(KitActor* actor, const Vector3f& torque, int mode, bool local) override
    {
        Record("AddTorque");
        m_Inner->AddTorque(actor, torque, mode, local);
    }

    // Has its own count, separate from AddForce. To show that a body received no push at all, the
    // counts of AddForce, AddTorque and this method must be summed.
    void AddForceAtPosition(KitActor* actor, const Vector3f& force, const Vector3f& position, int mode) override
    {
        Record("AddForceAtPosition");
        m_Inner->AddForceAtPosition(actor, force, position, mode);
    }

    // Leaves no copy behind, unlike the joint methods: the description travels out of the kit
    // here, not into it.
    void SaveBodyToDesc(KitActor* actor, KitBodyDesc& desc) const override
    {
        Record("SaveBodyToDesc");
        m_Inner->SaveBodyToDesc(actor, desc);
    }

    void ReleaseShape(KitShape* shape) override
    {
        Record("ReleaseShape");
        m_Inner->ReleaseShape(shape);
    }

    KitActor* GetShapeActor(KitShape* shape) const override
    {
        Record("GetShapeActor");
        return m_Inner->GetShapeActor(shape);
    }

    // Returns the pointer stored with the shape as a plain void*. Tests cast it to Collider*, so
    // it has to be read as the type it was stored as.
    void* GetShapeUserData(KitShape* shape) const override
    {
        Record("GetShapeUserData");
        return m_Inner->GetShapeUserData(shape);
    }

    KitShapeType GetShapeType(KitShape* shape) const override
    {
        Record("GetShapeType");
        return m_Inner->GetShapeType(shape);
    }

    void SetShapeLocalPose(KitShape* shape, const KitPose& pose) override
    {
        Record("SetShapeLocalPose");
        m_Inner->SetShapeLocalPose(shape, pose);
    }

    KitPose GetShapeLocalPose(KitShape* shape) const override
    {
        Record("GetShapeLocalPose");
        return m_Inner->GetShapeLocalPose(shape);
    }

    void SetShapeGlobalPose(KitShape* shape, const KitPose& pose) override
    {
        Record("SetShapeGlobalPose");
        m_Inner->SetShapeGlobalPose(shape, pose);
    }

    void SetShapeGroup(KitShape* shape, int group) override
    {
        Record("SetShapeGroup");
        m_Inner->SetShapeGroup(shape, group);
    }

    int GetShapeGroup(KitShape* shape) const override
    {
        Record("GetShapeGroup");
        return m_Inner->GetShapeGroup(shape);
    }

    void SetShapeMaterial(KitShape* shape, uint16_t materialIndex) override
    {
        Record("SetShapeMaterial");
        m_Inner->SetShapeMaterial(shape, materialIndex);
    }

    uint16_t GetShapeMaterial(KitShape* shape) const override
    {
        Record("GetShapeMaterial");
        return m_Inner->GetShapeMaterial(shape);
    }

    void SetShapeFlag(KitShape* shape, uint32_t flag, bool value) override
    {
        Record("SetShapeFlag");
        m_Inner->SetShapeFlag(shape, flag, value);
    }

    bool GetShapeFlag(KitShape* shape, uint32_t flag) const override
    {
        Record("GetShapeFlag");
        return m_Inner->GetShapeFlag(shape, flag);
    }

    void SetBoxDimensions(KitShape* shape, const Vector3f& halfExtents) override
    {
        Record("SetBoxDimensions");
        m_Inner->SetBoxDimensions(shape, halfExtents);
    }

    Vector3f GetBoxDimensions(KitShape* shape) const override
    {
        Record("GetBoxDimensions");
        return m_Inner->GetBoxDimensions(shape);
    }

    void SetShapeRadius(KitShape* shape, float radius) override
    {
        Record("SetShapeRadius");
        m_Inner->SetShapeRadius(shape, radius);
    }

    float GetShapeRadius(KitShape* shape) const override
    {
        Record("GetShapeRadius");
        return m_Inner->GetShapeRadius(shape);
    }

    void SetCapsuleHeight(KitShape* shape, float height) override
    {
        Record("SetCapsuleHeight");
        m_Inner->SetCapsuleHeight(shape, height);
    }

    float GetCapsuleHeight(KitShape* shape) const override
    {
        Record("GetCapsuleHeight");
        return m_Inner->GetCapsuleHeight(shape);
    }

    AABBMinMax GetShapeWorldBounds(KitShape* shape) const override
    {
        Record("GetShapeWorldBounds");
        return m_Inner->GetShapeWorldBounds(shape);
    }

    // The reports pointer is only forwarded. The inner kit works with that object directly, so
    // reports made during a step are not counted here.
    void SetStepReports(KitScene* scene, KitStepReports* reports) override
    {
        Record("SetStepReports");
        m_Inner->SetStepReports(scene, reports);
    }

    bool RaycastClosest(KitScene* scene, const Vector3f& origin, const Vector3f& direction, float maxDistance,
                        uint32_t groupMask, KitRaycastHit& hit) override
    {
        Record("RaycastClosest");
        // Stored before the ray is cast, so the length the engine asked for can be read even when
        // nothing is hit. The three ray methods share this field, and the latest call wins.
        lastRayDistance = maxDistance;
        return m_Inner->RaycastClosest(scene, origin, direction, maxDistance, groupMask, hit);
    }

    // Hits go to the caller's report straight from the inner kit; only the number it returns
    // passes back through here.
    int RaycastAll(KitScene* scene, const Vector3f& origin, const Vector3f& direction, float maxDistance,
                   uint32_t groupMask, KitRaycastReport& report) override
    {
        Record("RaycastAll");
        lastRayDistance = maxDistance;
        return m_Inner->RaycastAll(scene, origin, direction, maxDistance, groupMask, report);
    }

    bool RaycastAny(KitScene* scene, const Vector3f& origin, const Vector3f& direction, float maxDistance,
                    uint32_t groupMask) override
    {
        Record("RaycastAny");
        lastRayDistance = maxDistance;
        return m_Inner->RaycastAny(scene, origin, direction, maxDistance, groupMask);
    }

    // Copies the input before forwarding, because the arrays in desc belong to the caller and may
    // be gone by the time a test looks at them.
    bool CookMesh(const KitMeshDesc& desc, Orvex::MemoryStream& stream) override
    {
        Record("CookMesh");
        // A null array counts as length 0 whatever pointCount says, so the vector is emptied and
        // no points of an earlier mesh remain in it.
        lastCookedPoints.assign(desc.points, desc.points + (desc.points ? desc.pointCount : 0));
        // Three indices per triangle: a triangleCount of 2 copies 6 values. A null array gives an
        // empty list, as for the points.
        lastCookedTriangles.assign(desc.triangles, desc.triangles + (desc.triangles ? desc.triangleCount * 3 : 0));
        lastCookFlipped = desc.flipNormals;
        return m_Inner->CookMesh(desc, stream);
    }

    KitMesh* CreateMesh(Orvex::MemoryStream& stream) override
    {
        Record("CreateMesh");
        return m_Inner->CreateMesh(stream);
    }

    void ReleaseMesh(KitMesh* mesh) override
    {
        Record("ReleaseMesh");
        m_Inner->ReleaseMesh(mesh);
    }

    bool IsConvexMesh(KitMesh* mesh) const override
    {
        Record("IsConvexMesh");
        return m_Inner->IsConvexMesh(mesh);
    }

    KitMesh* GetShapeMesh(KitShape* shape) const override
    {
        Record("GetShapeMesh");
        return m_Inner->GetShapeMesh(shape);
    }

    uint32_t GetShapeMeshFlags(KitShape* shape) const override
    {
        Record("GetShapeMeshFlags");
        return m_Inner->GetShapeMeshFlags(shape);
    }

    // Creating a joint and reloading one both overwrite lastJointDesc, so it holds the newest
    // description whichever way the engine chose; Count tells the two apart.
    KitJoint* CreateRevoluteJoint(KitScene* scene, const KitRevoluteJointDesc& desc) override
    {
        Record("CreateRevoluteJoint");
        lastJointDesc = desc;
        return m_Inner->CreateRevoluteJoint(scene, desc);
    }

    void ReleaseJoint(KitJoint* joint) override
    {
        Record("ReleaseJoint");
        m_Inner->ReleaseJoint(joint);
    }

    int GetJointState(KitJoint* joint) const override
    {
        Record("GetJointState");
        return m_Inner->GetJointState(joint);
    }

    // Fills the caller's desc from the inner kit and leaves lastJointDesc alone, so reading a
    // joint back does not hide what the engine last sent.
    void SaveJointToDesc(KitJoint* joint, KitRevoluteJointDesc& desc) const override
    {
        Record("SaveJointToDesc");
        m_Inner->SaveJointToDesc(joint, desc);
    }

    // The description is recorded even if the inner kit turns it down and returns false.
    bool LoadJointFromDesc(KitJoint* joint, const KitRevoluteJointDesc& desc) override
    {
        Record("LoadJointFromDesc");
        lastJointDesc = desc;
        return m_Inner->LoadJointFromDesc(joint, desc);
    }

    // What the engine last handed over.
    float lastRayDistance = 0.0f;
    // Own copies, replaced as a whole by each CookMesh call and valid until the next one.
    std::vector<Vector3f> lastCookedPoints;
    std::vector<uint16_t> lastCookedTriangles;
    bool lastCookFlipped = false;
    // Holds a default description until the first joint is created or loaded.
    KitRevoluteJointDesc lastJointDesc;

private:
    // Const because the const getters call it as well. The first call of a name creates its entry
    // at 0 and then raises it to 1.
    void Record(const char* name) const { ++m_Calls[name]; }

    // Owned by this layer and deleted together with it; scenes and actors obtained through this
    // kit must not be used after that.
    std::unique_ptr<PhysicsKit> m_Inner;
    // Mutable so that Record can count inside const methods. The map is not locked, so calls are
    // expected from one thread at a time.
    mutable std::map<std::string, int> m_Calls;
};
