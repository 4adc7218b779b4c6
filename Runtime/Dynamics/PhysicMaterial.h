#pragma once
// The surface of a collider: friction, bounciness, how two touching
// surfaces combine their values, and an optional second friction pair
// along one direction. Each asset owns one material of the main physics
// scene; colliders hand its index to their shapes, so a reload changes
// their surface at once. Main thread only.

#include "Runtime/BaseClasses/EditorExtension.h"
#include "Runtime/Dynamics/PhysicsKit.h"
#include "math/Vector3.h"

class PhysicMaterial : public NamedObject
{
    ORVEX_DECLARE_OBJECT(PhysicMaterial, NamedObject, 134)
public:
    PhysicMaterial(MemoryLabel label, ObjectCreationMode mode) : NamedObject(label, mode) {}
    ~PhysicMaterial() override;

    // Registers the old field name "bouncyness".
    static void InitializeClass();

    // Creates the kit material, or reloads it in place (same index).
    void OnAfterLoad(int mode) override;
    void ResetDefaults() override;

    template <class TransferFunction>
    void Transfer(TransferFunction& transfer);

    // -1 until the kit material exists.
    int GetMaterialIndex() const { return m_MaterialIndex; }
    // The scene's material 0 becomes a copy of this one.
    void CopyToDefaultMaterial();

    // The scene rebuild: the kit material is saved, released, and the one
    // made in the new scene adopted.
    bool SaveKitMaterial(KitMaterialDesc& desc) const;
    void ReleaseKitMaterial();
    void AdoptKitMaterial(int index) { m_MaterialIndex = index; }

    float dynamicFriction = 0.4f;
    float staticFriction = 0.4f;
    float bounciness = 0.0f;
    int frictionCombine = 0;
    int bounceCombine = 0;
    Vector3f frictionDirection2 = Vector3f::zero;
    float dynamicFriction2 = 0.0f;
    float staticFriction2 = 0.0f;

private:
    void ApplyFrictionDirection(KitMaterialDesc& desc) const;

    int m_MaterialIndex = -1;
};
