/*
 * Test component that turns each callback into a list entry or a count, so a test can act on a
 * game object and then read what reached the component and in which order. The overrides only
 * record and do not call their base versions.
 */
#pragma once
// A component that records what the object model does to it.

#include <string>
#include <vector>

#include "Runtime/BaseClasses/GameObject.h"

class ProbeComponent : public Component
{
    ORVEX_DECLARE_OBJECT(ProbeComponent, Component, 190)
public:
    ProbeComponent(MemoryLabel label, ObjectCreationMode mode) : Component(label, mode) {}

    template <class TransferFunction>
    void Transfer(TransferFunction& transfer)
    {
        Super::Transfer(transfer);
    }

    void OnAfterLoad(int mode) override { afterLoadModes.push_back(mode); }
    void Deactivate(int mode) override { deactivateModes.push_back(mode); }
    void OnComponentDestroy() override { ++destroyCalls; }
    // Returns whatever the test stored, so a test can change the claimed mask while the component
    // is alive.
    int GetSupportedMessages() override { return supportedMessages; }
    void SupportedMessagesDidChange(int mask) override { changedMasks.push_back(mask); }

    void OnLayersChanged(MessageData&) { ++layersChanged; }
    // Keeps plain pointers without owning them; they are good for comparing, but may outlive their
    // objects.
    void OnDidAddComponent(MessageData& data) { added.push_back(data.GetObject<Object>()); }

    static void InitializeClass();

    std::vector<int> afterLoadModes;
    std::vector<int> deactivateModes;
    std::vector<int> changedMasks;
    std::vector<Object*> added;
    int destroyCalls = 0;
    int layersChanged = 0;
    int supportedMessages = 0;
};
