/*
 * One table drives three passes over the physics and navigation classes: handing their callbacks
 * to the engine's class list, registering them on the spot, and running their initialise
 * callbacks. Each pass walks the table from top to bottom, so the order of the rows is also the
 * order of registration and initialisation. A class added to the table is picked up by all three.
 */
#include "Runtime/Dynamics/DynamicsClasses.h"

#include "Runtime/BaseClasses/BaseObject.h"
#include "Runtime/Dynamics/BoxCollider.h"
#include "Runtime/Dynamics/CapsuleCollider.h"
#include "Runtime/Dynamics/CharacterController.h"
#include "Runtime/Dynamics/Collider.h"
#include "Runtime/Dynamics/ConstantForce.h"
#include "Runtime/Dynamics/HingeJoint.h"
#include "Runtime/Dynamics/MeshCollider.h"
#include "Runtime/Dynamics/NavMeshLayers.h"
#include "Runtime/Dynamics/NavMeshSettings.h"
#include "Runtime/Dynamics/PhysicMaterial.h"
#include "Runtime/Dynamics/PhysicsManager.h"
#include "Runtime/Dynamics/Rigidbody.h"
#include "Runtime/Dynamics/SphereCollider.h"

namespace
{
// A null initialize or cleanup means the class has no such step. registerClass is set in every
// row, and RegisterDynamicsClassesNow calls it without a test.
struct DynamicsClass
{
    int classID;
    ClassRegisterFunction registerClass;
    ClassInitializeFunction initialize;
    ClassCleanupFunction cleanup;
};

// In the order of the engine's class list.
constexpr DynamicsClass kDynamicsClasses[] = {
    {Rigidbody::kClassID, &Rigidbody::RegisterClass, &Rigidbody::InitializeClass, nullptr},
    {PhysicsManager::kClassID, &PhysicsManager::RegisterClass, &PhysicsManager::InitializeClass,
     &PhysicsManager::CleanupClass},
    {Collider::kClassID, &Collider::RegisterClass, &Collider::InitializeClass, nullptr},
    {BoxCollider::kClassID, &BoxCollider::RegisterClass, nullptr, nullptr},
    {ConstantForce::kClassID, &ConstantForce::RegisterClass, nullptr, nullptr},
    {NavMeshLayers::kClassID, &NavMeshLayers::RegisterClass, nullptr, nullptr},
    {PhysicMaterial::kClassID, &PhysicMaterial::RegisterClass, &PhysicMaterial::InitializeClass, nullptr},
    {SphereCollider::kClassID, &SphereCollider::RegisterClass, nullptr, nullptr},
    {CapsuleCollider::kClassID, &CapsuleCollider::RegisterClass, nullptr, nullptr},
    {NavMeshSettings::kClassID, &NavMeshSettings::RegisterClass, &NavMeshSettings::InitializeClass,
     &NavMeshSettings::CleanupClass},
    {MeshCollider::kClassID, &MeshCollider::RegisterClass, &MeshCollider::InitializeClass, nullptr},
    {Orvex::HingeJoint::kClassID, &Orvex::HingeJoint::RegisterClass, nullptr, nullptr},
    {CharacterController::kClassID, &CharacterController::RegisterClass, nullptr, nullptr},
};
} // namespace

// The cleanup callbacks leave the table only through this call; the two functions below do not use
// them.
void RegisterDynamicsClasses()
{
    for (const DynamicsClass& entry : kDynamicsClasses)
        RegisterClassCallbacks(entry.classID, entry.registerClass, entry.initialize, entry.cleanup);
}

void RegisterDynamicsClassesNow()
{
    for (const DynamicsClass& entry : kDynamicsClasses)
    {
        // A class that already has its class info is passed over, so some classes may have been
        // registered before this runs.
        if (!Object::GetClassInfo(entry.classID))
            entry.registerClass();
    }
}

void InitializeDynamicsClasses()
{
    for (const DynamicsClass& entry : kDynamicsClasses)
    {
        // There is no test for an earlier run here: a second call would run each callback again.
        if (entry.initialize)
            entry.initialize();
    }
}
