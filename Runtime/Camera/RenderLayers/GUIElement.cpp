/*
 * Collects the instance IDs of GUI elements and draws them for one camera at a time. Adding or
 * removing an element only appends to a queue; a layer's draw first replays that queue into an ID
 * set, then resolves the IDs, sorts by depth and draws. The registry is shared by all layers, so
 * whichever layer draws first applies the changes for the rest.
 */
#include "Runtime/Camera/RenderLayers/GUIElement.h"

#include <algorithm>
#include <set>
#include <utility>
#include <vector>

#include "Runtime/Camera/Camera.h"
#include "Runtime/Graphics/Transform.h"
#include "Runtime/Serialize/TransferFunctions.h"

ORVEX_IMPLEMENT_ABSTRACT_OBJECT(GUIElement)
ORVEX_IMPLEMENT_OBJECT(GUILayer)

namespace
{
struct ElementRegistry
{
    std::set<int> elements;
    std::vector<std::pair<bool, int>> pending;
};

ElementRegistry* s_Registry = nullptr;

ElementRegistry& Registry()
{
    if (!s_Registry)
        s_Registry = new ElementRegistry();
    return *s_Registry;
}

void ApplyPendingChanges()
{
    ElementRegistry& registry = Registry();
    // Replayed in call order, so the last request for an ID wins: (true, 7) then (false, 7) leaves
    // 7 out. The set absorbs repeated adds, and erasing an absent ID does nothing.
    for (const auto& [add, instanceID] : registry.pending)
    {
        if (add)
            registry.elements.insert(instanceID);
        else
            registry.elements.erase(instanceID);
    }
    registry.pending.clear();
}

float LocalZ(GUIElement& element)
{
    const Transform* transform = element.QueryComponent<Transform>();
    return transform ? transform->GetLocalPosition().z : 0.0f;
}
} // namespace

template <class TransferFunction>
void GUIElement::Transfer(TransferFunction& transfer)
{
    Super::Transfer(transfer);
}

template <class TransferFunction>
void GUILayer::Transfer(TransferFunction& transfer)
{
    Super::Transfer(transfer);
}

void GUIElement::AddToManager()
{
    Registry().pending.emplace_back(true, GetInstanceID());
}

void GUIElement::RemoveFromManager()
{
    Registry().pending.emplace_back(false, GetInstanceID());
}

void GUILayer::InitializeClass()
{
    Registry();
}

void GUILayer::CleanupClass()
{
    delete s_Registry;
    s_Registry = nullptr;
}

void GUILayer::RenderGUILayer()
{
    ApplyPendingChanges();
    const std::set<int>& ids = Registry().elements;
    if (ids.empty())
        return;
    Camera* camera = QueryComponent<Camera>();
    if (!camera)
        return;
    std::vector<std::pair<float, GUIElement*>> byDepth;
    byDepth.reserve(ids.size());
    for (int instanceID : ids)
    {
        // An ID that no longer resolves to an element is skipped here but stays in the set until a
        // removal is replayed.
        if (GUIElement* element = PPtr<GUIElement>::FromInstanceID(instanceID).Get())
            byDepth.emplace_back(LocalZ(*element), element);
    }
    std::sort(byDepth.begin(), byDepth.end(),
              [](const auto& a, const auto& b) { return a.first < b.first; });

    const uint32_t mask = camera->GetCullingMask();
    const Rectf pixelRect = camera->GetPixelRect();
    for (const auto& [z, element] : byDepth)
    {
        const GameObject* gameObject = element->GetGameObjectPtr();
        // Without a game object the layer becomes 32, which fails the test below; the same test
        // keeps the shift inside the 32-bit mask.
        const unsigned layer = gameObject ? static_cast<unsigned>(gameObject->GetLayer()) : 32u;
        if (layer < 32 && (mask & (1u << layer)))
            element->RenderGUIElement(pixelRect);
    }
}
