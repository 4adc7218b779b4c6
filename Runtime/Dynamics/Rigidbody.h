#pragma once
// The component that makes a game object a simulated body. It owns one
// dynamic kit actor, in the main scene while its game object is active and
// in the inactive scene otherwise; the colliders of its game object and of
// descendants without a body of their own put their shapes on it. Its
// settings live in the fields and are mirrored into the actor. Moving the
// transform from outside the physics moves the actor; the physics step
// writes the simulated pose back (PhysicsStep.cpp).
//
// Without an actor (before the first after-load, or when the physics could
// not start) the setters store their field and nothing else happens; the
// queries answer zero. Main thread only.

#include <cstdint>

#include "Runtime/BaseClasses/GameObject.h"
#include "Runtime/Dynamics/PhysicsManager.h"
#include "math/Quaternion.h"
#include "math/Vector3.h"

class Transform;

class Rigidbody : public Orvex::Component
{
    ORVEX_DECLARE_OBJECT(Rigidbody, Component, 54)
public:
    static constexpr const char* kSourceFile = "Runtime/Dynamics/Rigidbody";

    enum Interpolation
    {
        kNoInterpolation = 0,
        kInterpolate = 1,
        kExtrapolate = 2,
    };

    Rigidbody(MemoryLabel label, ObjectCreationMode mode);
    ~Rigidbody() override;

    // Registers the transform-changed handler.
    static void InitializeClass();

    void OnAfterLoad(int mode) override;
    void CheckConsistency() override;
    void ResetDefaults() override;
    void SupportedMessagesDidChange(int mask) override;
    void Deactivate(int mode) override;

    template <class TransferFunction>
    void Transfer(TransferFunction& transfer);

    // Settings ------------------------------------------------------------------
    void SetMass(float mass);
    float GetMass() const { return m_Mass; }
    void SetDrag(float drag);
    float GetDrag() const { return m_Drag; }
    void SetAngularDrag(float drag);
    float GetAngularDrag() const { return m_AngularDrag; }
    // Turning gravity on wakes the body.
    void SetUseGravity(bool use);
    bool GetUseGravity() const { return m_UseGravity; }
    void SetIsKinematic(bool kinematic);
    // The actor's flag (the field without an actor).
    bool GetIsKinematic() const;
    // Only the six freeze bits (0x7E) are kept.
    void SetConstraints(int constraints);
    int GetConstraints() const { return m_Constraints; }
    // 0 discrete, 1 continuous, 2 continuous also against dynamic shapes;
    // a change rebuilds the colliders' shapes.
    void SetCollisionDetectionMode(int mode);
    int GetCollisionDetectionMode() const { return m_CollisionDetection; }
    void SetInterpolation(int interpolation);
    int GetInterpolation() const { return m_Interpolate; }

    // Velocities and poses ----------------------------------------------------------
    void SetVelocity(const Vector3f& velocity);
    Vector3f GetVelocity() const;
    void SetAngularVelocity(const Vector3f& velocity);
    Vector3f GetAngularVelocity() const;
    Vector3f GetPosition() const;
    Quaternionf GetRotation() const;
    // Teleports that reset interpolation (kinematic: also moves); a dynamic
    // body wakes.
    void SetPosition(const Vector3f& position);
    void SetRotation(const Quaternionf& rotation);
    // Kinematic: moves during the next step; dynamic: teleports and wakes.
    void MovePosition(const Vector3f& position);
    void MoveRotation(const Quaternionf& rotation);

    // Forces: each wakes the body; kinematic bodies ignore them ----------------------
    void AddForce(const Vector3f& force, int mode);
    void AddRelativeForce(const Vector3f& force, int mode);
    void AddTorque(const Vector3f& torque, int mode);
    void AddRelativeTorque(const Vector3f& torque, int mode);
    void AddForceAtPosition(const Vector3f& force, const Vector3f& position, int mode);
    void AddExplosionForce(float force, const Vector3f& position, float radius, float upwardsModifier, int mode);
    // The closest point of the shapes' world bounds (the centre of mass
    // without shapes) and its squared distance to point.
    Vector3f ClosestPointOnBody(const Vector3f& point, float& sqrDistance) const;

    // The actor, and what colliders and the step use of it --------------------------------
    KitActor* GetActor() const { return m_Actor; }
    bool IsInMainScene() const { return m_Actor && m_InMainScene; }
    // Makes sure the actor exists, in the main scene when active.
    void Create(bool active);
    // Releases the actor; with recreateColliders its colliders rebuild
    // elsewhere (another body up their hierarchy, or static).
    void ReleaseActor(bool recreateColliders);
    void SetPoseFromTransform();
    void UpdateMassDistribution();
    void UpdateInterpolationRecord();
    InterpolationRecord* GetInterpolationRecord() const { return m_Interpolation; }
    // A kinematic body last moved through its transform: not written back.
    bool IsTransformDriven() const { return m_TransformDriven; }

private:
    // Which parts of a pose a move sets.
    struct PoseParts
    {
        bool position;
        bool rotation;
    };
    static constexpr PoseParts kPositionOnly{true, false};
    static constexpr PoseParts kRotationOnly{false, true};

    static PoseParts PosePartsOf(int transformChangeMask);
    void OnTransformChanged(int mask);
    void UpdateDepth();
    Transform& GetTransform() const;
    // Logs the refusal of a non-finite value and answers true for one.
    bool RefuseNonFinite(bool finite) const;
    // The kit when forces act on this body: it has an actor and is not kinematic.
    PhysicsKit* GetForceKit() const;
    void TeleportActor(PoseParts parts, const KitPose& pose);
    void MoveActorKinematically(PoseParts parts, const KitPose& pose);
    // A script or the network put the body somewhere: a kinematic body
    // moves there in the next step (teleported first when asked), a
    // dynamic one teleports and wakes.
    void PlaceFromOutside(PoseParts parts, const KitPose& pose, bool teleportKinematic, bool resetInterpolation);

    float m_Mass = 1.0f;
    float m_Drag = 0.0f;
    float m_AngularDrag = 0.05f;
    bool m_UseGravity = true;
    bool m_IsKinematic = false;
    uint8_t m_Interpolate = kNoInterpolation;
    int m_Constraints = 0;
    int m_CollisionDetection = 0;

    // What the write-back reads of each body, side by side.
    RigidbodyListNode m_DepthNode;
    KitActor* m_Actor = nullptr;
    bool m_TransformDriven = false;
    bool m_InMainScene = false;
    int m_AppliedCollisionDetection = 0;
    InterpolationRecord* m_Interpolation = nullptr;
};
