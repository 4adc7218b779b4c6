#pragma once
// Game objects and components: a scene entity with a name, layer, tag, active
// flag and an ordered list of components, each of which belongs to exactly one
// game object.

#include <utility>
#include <vector>

#include "Runtime/Allocator/STLAllocator.h"
#include "Runtime/BaseClasses/AliveWatch.h"
#include "Runtime/BaseClasses/EditorExtension.h"
#include "Runtime/BaseClasses/MessageIdentifier.h"
#include "Runtime/Utilities/LinkedList.h"

namespace Orvex
{
class Component;
class GameObject;
} // namespace Orvex

// Links a game object into one of the two active lists.
struct GameObjectListNode : public LinkedListElement
{
    Orvex::GameObject* gameObject = nullptr;
};
using GameObjectList = LinkedList<GameObjectListNode>;

// Bits of the supported-messages mask.
enum SupportedMessages
{
    kHasCollisionStay = 1,
    kHasCollisionEnterExit = 2,
    kTransformChangedListener = 8,
    kHasOnWillRenderObject = 16,
    kSupportsAll = -1,
};

// Why components are deactivated.
enum DeactivateMode
{
    kNormalDeactivate = 0,
    kLevelLoadDeactivate = 1,
    kDestroyComponentDeactivate = 2,
    kWillDestroyGameObjectDeactivate = 3,
};

// The active game objects: those with a tag other than 0, and the untagged ones.
GameObjectList& GetActiveTaggedGameObjects();
GameObjectList& GetActiveUntaggedGameObjects();

namespace Orvex
{

class GameObject : public EditorExtension
{
    ORVEX_DECLARE_OBJECT(GameObject, EditorExtension, 1)
public:
    using ComponentPair = std::pair<int, LazyPPtr<Component>>;
    using ComponentContainer = std::vector<ComponentPair, stl_allocator<ComponentPair, kMemBaseObject>>;

    GameObject(MemoryLabel label, ObjectCreationMode mode);
    ~GameObject() override;

    void OnAfterLoad(int mode) override;
    void CheckConsistency() override;
    void ResetDefaults() override;
    const char* GetName() const override { return m_Name.c_str(); }
    void SetName(const char* name) override { m_Name = name ? name : ""; }
    void ClearState() override;
    void SetObjectFlags(int flags) override;

    template <class TransferFunction>
    void Transfer(TransferFunction& transfer);

    // The component list ----------------------------------------------------
    void AddComponentInternal(Component* component);
    void RemoveComponentAtIndex(int index);
    int GetComponentIndex(const Component* component);
    int GetComponentCount() const { return static_cast<int>(m_Component.size()); }
    Component& GetComponentAtIndex(int index) { return *m_Component[index].second; }
    int GetComponentClassIDAtIndex(int index) const { return m_Component[index].first; }
    ComponentContainer& GetComponentContainer() { return m_Component; }
    // Visits the components while the visits may call scripts, which may add,
    // remove or destroy components or destroy this game object: by index over
    // the list as it is now, stopping once the game object is gone.
    template <class Visit>
    void ForEachComponentWhileAlive(Visit visit);

    Component* FindComponentExact(int classID);
    Component* FindComponentDerived(int classID);
    int CountDerivedComponents(int classID) const;
    Component* GetComponentByClassID(int classID) { return FindComponentDerived(classID); }
    // Exact class match, result used unchecked: for components a game object
    // always has (its Transform).
    template <class T>
    T& GetComponent()
    {
        return *static_cast<T*>(FindComponentExact(T::kClassID));
    }
    // Exact class match for final classes, derived match otherwise; null when absent.
    template <class T>
    T* QueryComponentExact()
    {
        return static_cast<T*>(FindComponentExact(T::kClassID));
    }
    template <class T>
    T* QueryComponent()
    {
        return static_cast<T*>(FindComponentDerived(T::kClassID));
    }

    // Activation ------------------------------------------------------------
    bool IsActive() const { return m_IsActive != 0; }
    // Object cloning marks a copy active before it is awakened; nothing else happens.
    void SetActiveFlagInternal(bool active) { m_IsActive = active ? 1 : 0; }
    void Activate();
    void Deactivate(int mode);
    void SetActiveRecursively(bool active);
    void WillDestroyGameObject();
    bool IsDestroying() const { return m_IsDestroying != 0; }

    // Layer, tag, messages ------------------------------------------------
    unsigned GetLayer() const { return m_Layer; }
    unsigned GetLayerMask() const { return 1u << m_Layer; }
    void SetLayer(unsigned layer);
    unsigned GetTag() const { return m_Tag; }
    void SetTag(unsigned tag);

    // A known mask is answered in place: every move of a transform asks.
    int GetSupportedMessages()
    {
        return m_SupportedMessages != kSupportsAll ? m_SupportedMessages : GetUnknownSupportedMessages();
    }
    void SetSupportedMessagesDirty();
    // Counts every change of any game object's components, activation or
    // mask: a cache of what one game object's components hear is current
    // while the count it was made under stands.
    static uint32_t GetComponentChangeCount() { return s_ComponentChangeCount; }
    int CalculateSupportedMessages();
    // Works the mask out, for a live game object whose mask is not known.
    int GetUnknownSupportedMessages();
    void UpdateActiveListNode();

    // Sends to every component whose class handles the message; returns the
    // number of components in the list, 0 once a receiver destroyed the game
    // object (the walk stops there).
    // The skipped component, when given, is passed over.
    int SendMessageToComponents(const MessageIdentifier& message, MessageData& data,
                                const Component* skipped = nullptr);
    bool WillHandleMessage(const MessageIdentifier& message);

private:
    // Hands the object's components their game object again and wakes them.
    void AwakeComponents();
    // Of the consistency check, for an entry whose component names this game
    // object: false for a second entry of the same component (to be erased);
    // a stored class ID that lies is corrected.
    bool CheckComponentEntry(size_t index, Component& component);

    ComponentContainer m_Component;
    uint32_t m_Layer = 0;
    uint16_t m_Tag = 0;
    uint8_t m_IsActive = 0;
    uint8_t m_IsDestroying = 0;
    int m_SupportedMessages = 0;
    LabelledString<kMemSTL> m_Name;
    GameObjectListNode m_ActiveGONode;

    static uint32_t s_ComponentChangeCount;
};

class Component : public EditorExtension
{
    ORVEX_DECLARE_OBJECT(Component, EditorExtension, 2)
public:
    Component(MemoryLabel label, ObjectCreationMode mode) : EditorExtension(label, mode) {}
    ~Component() override;

    void CheckConsistency() override;
    const char* GetName() const override;
    void SetName(const char* name) override;
    void ClearState() override;

    virtual int GetSupportedMessages() { return 0; }
    virtual void SupportedMessagesDidChange(int mask) {}
    // Before the game object is destroyed; script components run their destroy messages.
    virtual void OnComponentDestroy() {}
    virtual void Deactivate(int mode) {}

    template <class TransferFunction>
    void Transfer(TransferFunction& transfer);

    GameObject* GetGameObjectPtr() const { return const_cast<LazyPPtr<GameObject>&>(m_GameObject).Get(); }
    GameObject& GetGameObject() const { return *GetGameObjectPtr(); }
    // Object cloning links a copied component to its copied game object
    // itself, before the component's data is read and without waking it.
    void SetGameObjectInternal(GameObject* gameObject) { m_GameObject = LazyPPtr<GameObject>(gameObject); }
    bool IsActive() const;
    void SendMessageToGameObject(const MessageIdentifier& message, MessageData& data);

    template <class T>
    T* QueryComponent() const
    {
        GameObject* gameObject = GetGameObjectPtr();
        return gameObject ? gameObject->QueryComponent<T>() : nullptr;
    }

private:
    friend class GameObject;
    LazyPPtr<GameObject> m_GameObject;
};

} // namespace Orvex

using Orvex::Component;
using Orvex::GameObject;

template <class Visit>
void GameObject::ForEachComponentWhileAlive(Visit visit)
{
    const AliveWatch alive(*this);
    for (size_t i = 0; i < m_Component.size(); ++i)
    {
        if (Component* component = m_Component[i].second.Get())
            visit(*component);
        if (!alive)
            return;
    }
}
