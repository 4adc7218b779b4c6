/*
 * Mirrors an asset's surface values into a material of the physics kit and keeps the index that
 * names it. OnAfterLoad turns the fields into a description and creates or reloads the kit
 * material; the destructor releases it. m_MaterialIndex links these steps: while it is negative
 * there is nothing to save or release, and the next load creates.
 */
#include "Runtime/Dynamics/PhysicMaterial.h"

#include <algorithm>

#include "Runtime/Dynamics/PhysicsManager.h"
#include "Runtime/Serialize/TransferFunctions.h"
#include "Runtime/Serialize/TransferNameConversions.h"

ORVEX_IMPLEMENT_OBJECT(PhysicMaterial)

namespace
{
// Shorter second-friction directions switch anisotropy off.
constexpr float kMinimumDirectionLength = 0.1f;
} // namespace

PhysicMaterial::~PhysicMaterial()
{
    ReleaseKitMaterial();
}

void PhysicMaterial::InitializeClass()
{
    RegisterFieldRename("PhysicMaterial", "bouncyness", "bounciness");
}

void PhysicMaterial::ResetDefaults()
{
    dynamicFriction = 0.4f;
    staticFriction = 0.4f;
    bounciness = 0.0f;
    frictionCombine = 0;
    bounceCombine = 0;
    frictionDirection2 = Vector3f::zero;
    dynamicFriction2 = 0.0f;
    staticFriction2 = 0.0f;
}

template <class TransferFunction>
void PhysicMaterial::Transfer(TransferFunction& transfer)
{
    Super::Transfer(transfer);
    transfer.Transfer(dynamicFriction, "dynamicFriction", 2048);
    transfer.Transfer(staticFriction, "staticFriction", 2048);
    transfer.Transfer(bounciness, "bounciness", 2048);
    transfer.TransferWithTypeString(frictionCombine, "frictionCombine", "int");
    transfer.TransferWithTypeString(bounceCombine, "bounceCombine", "int");
    transfer.Transfer(frictionDirection2, "frictionDirection2");
    transfer.Transfer(dynamicFriction2, "dynamicFriction2");
    transfer.Transfer(staticFriction2, "staticFriction2");
}

// Normalises the direction: (0, 0, 2) becomes (0, 0, 1) with the anisotropic flag set, while a
// length of 0.05 clears both.
void PhysicMaterial::ApplyFrictionDirection(KitMaterialDesc& desc) const
{
    const float length = Magnitude(frictionDirection2);
    // Negated so that a NaN length also switches anisotropy off instead of reaching the division.
    if (!(length >= kMinimumDirectionLength))
    {
        desc.dirOfAnisotropy = Vector3f::zero;
        desc.flags &= ~kKitMaterialAnisotropic;
        return;
    }
    desc.dirOfAnisotropy = frictionDirection2 / length;
    desc.flags |= kKitMaterialAnisotropic;
}

void PhysicMaterial::OnAfterLoad(int mode)
{
    Super::OnAfterLoad(mode);
    PhysicsKit* kit = GetPhysicsSDK();
    if (!kit)
        return;
    KitMaterialDesc desc;
    desc.dynamicFriction = dynamicFriction;
    desc.staticFriction = staticFriction;
    // Only the value given to the kit is clamped: a bounciness of 1.5 stays in the field and
    // yields a restitution of 1.
    desc.restitution = std::clamp(bounciness, 0.0f, 1.0f);
    desc.dynamicFrictionV = dynamicFriction2;
    desc.staticFrictionV = staticFriction2;
    desc.frictionCombineMode = frictionCombine;
    desc.restitutionCombineMode = bounceCombine;
    ApplyFrictionDirection(desc);
    // Reloading in place keeps the index that shapes already hold. If creation answers -1, the
    // index stays negative and a later load tries again.
    if (m_MaterialIndex < 0)
        m_MaterialIndex = kit->CreateMaterial(GetPhysicsScene(), desc);
    else
        kit->LoadMaterial(GetPhysicsScene(), m_MaterialIndex, desc);

    // Material 0 is a separate copy, so it has to be refreshed when its source changes.
    PhysicsManager* manager = GetPhysicsManagerPtr();
    if (manager && manager->GetCachedDefaultMaterial() == this)
        CopyToDefaultMaterial();
}

void PhysicMaterial::CopyToDefaultMaterial()
{
    KitMaterialDesc desc;
    if (SaveKitMaterial(desc))
        GetPhysicsSDK()->LoadMaterial(GetPhysicsScene(), 0, desc);
}

bool PhysicMaterial::SaveKitMaterial(KitMaterialDesc& desc) const
{
    PhysicsKit* kit = GetPhysicsSDK();
    return kit && m_MaterialIndex >= 0 && kit->SaveMaterial(GetPhysicsScene(), m_MaterialIndex, desc);
}

void PhysicMaterial::ReleaseKitMaterial()
{
    PhysicsKit* kit = GetPhysicsSDK();
    if (kit && m_MaterialIndex >= 0)
        kit->ReleaseMaterial(GetPhysicsScene(), m_MaterialIndex);
    // Reset even without a kit, so that a second release in a row does nothing.
    m_MaterialIndex = -1;
}
