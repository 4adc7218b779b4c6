#pragma once
// The component that can be switched on and off. While a behaviour is enabled
// and its game object is active it is "added": registered with whatever
// per-frame service it needs (the update lists of BehaviourManager.h, or a
// manager of its own subsystem). Subclasses say what adding and removing mean;
// this class only decides when each happens.

#include <cstdint>

#include "Runtime/BaseClasses/GameObject.h"

class Behaviour : public Orvex::Component
{
    ORVEX_DECLARE_OBJECT(Behaviour, Component, 8)
public:
    Behaviour(MemoryLabel label, ObjectCreationMode mode) : Component(label, mode) {}
    ~Behaviour() override;

    // Loading, creation and activation all end here: the behaviour is added
    // when it is enabled and its game object is active.
    void OnAfterLoad(int mode) override;
    void Deactivate(int mode) override;

    // Run by the update lists; nothing by default.
    virtual void Update() {}
    virtual void FixedUpdate() {}
    virtual void LateUpdate() {}
    virtual void SetEnabled(bool enabled);
    // Register with, and leave, the services the subclass needs. The added
    // flag already holds the new state when these run.
    virtual void AddToManager() = 0;
    virtual void RemoveFromManager() = 0;

    bool GetEnabled() const { return m_Enabled != 0; }
    bool IsAddedToManager() const { return m_IsAddedToManager != 0; }
    // Adds or removes the behaviour so that it is added exactly while it is
    // enabled and active is true.
    void UpdateManagerState(bool active);

    template <class TransferFunction>
    void Transfer(TransferFunction& transfer);

    // The class callbacks: the four update lists live from the class
    // hierarchy's initialization until its cleanup.
    static void InitializeClass();
    static void CleanupClass();

private:
    uint8_t m_Enabled = 1;
    // Not serialized.
    uint8_t m_IsAddedToManager = 0;
};
