#include "Runtime/BaseClasses/GameObject.h"

#include "Runtime/BaseClasses/GameObjectRules.h"
#include "Runtime/BaseClasses/MessageHandler.h"
#include "Runtime/BaseClasses/NotificationManager.h"
#include "Runtime/Graphics/Transform.h"
#include "Runtime/Logging/LogSites.h"
#include "Runtime/Serialize/TransferFunctions.h"
#include "Runtime/Utilities/Word.h"

GameObjectList& GetActiveTaggedGameObjects()
{
    static GameObjectList* list = new GameObjectList();
    return *list;
}

GameObjectList& GetActiveUntaggedGameObjects()
{
    static GameObjectList* list = new GameObjectList();
    return *list;
}

namespace Orvex
{
ORVEX_IMPLEMENT_OBJECT(GameObject)
ORVEX_IMPLEMENT_OBJECT(Component)

namespace
{
// Children before their father, children in order.
template <class Visit>
void VisitHierarchyChildrenFirst(Transform& root, Visit visit)
{
    WalkHierarchyWhileAlive(root, HierarchyOrder::kChildrenFirst, [&visit](Transform& transform) {
        if (GameObject* gameObject = transform.GetGameObjectPtr())
            visit(*gameObject);
    });
}
} // namespace

GameObject::GameObject(MemoryLabel label, ObjectCreationMode mode)
    : EditorExtension(label, mode)
{
    m_ActiveGONode.gameObject = this;
}

GameObject::~GameObject()
{
    m_ActiveGONode.Unlink();
}

void GameObject::OnAfterLoad(int mode)
{
    SetSupportedMessagesDirty();
    UpdateActiveListNode();
}

void GameObject::ResetDefaults()
{
    m_Tag = 0;
    m_Layer = 0;
}

void GameObject::ClearState()
{
    Object::ClearState();
    m_Component.clear();
}

void GameObject::SetObjectFlags(int flags)
{
    Object::SetObjectFlags(flags);
    for (ComponentPair& entry : m_Component)
    {
        if (Component* component = entry.second.Get())
            component->SetObjectFlags(flags);
    }
}

template <class TransferFunction>
void GameObject::Transfer(TransferFunction& transfer)
{
    Super::Transfer(transfer);
    transfer.SetVersion(3);
    // Cloning links game objects and components itself.
    if (!(transfer.GetFlags() & 0x4000))
        transfer.Transfer(m_Component, "m_Component", 0x10041);
    transfer.Transfer(m_Layer, "m_Layer");
    transfer.Transfer(m_Name, "m_Name");
    transfer.Align();
    transfer.Transfer(m_Tag, "m_Tag");
    transfer.Transfer(m_IsActive, "m_IsActive");
}

void GameObject::AddComponentInternal(Component* component)
{
    m_Component.push_back(ComponentPair(component->GetClassIDVirtual(), LazyPPtr<Component>(component)));
    component->SetObjectFlags(GetObjectFlags());
    component->m_GameObject = LazyPPtr<GameObject>(this);
    component->OnAfterLoad(IsActive() ? kAfterLoadActivated : kAfterLoadDefault);
    MessageData data = MessageData::ObjectOf(Component::kClassID, static_cast<Object*>(component));
    SendMessageToComponents(kOnDidAddComponent, data);
    SetSupportedMessagesDirty();
}

void GameObject::RemoveComponentAtIndex(int index)
{
    Component* component = m_Component[index].second.Get();
    m_Component.erase(m_Component.begin() + index);
    if (component)
        component->m_GameObject = LazyPPtr<GameObject>();
    SetSupportedMessagesDirty();
}

int GameObject::GetComponentIndex(const Component* component)
{
    for (size_t i = 0; i < m_Component.size(); ++i)
    {
        if (m_Component[i].second.Get() == component)
            return static_cast<int>(i);
    }
    return -1;
}

Component* GameObject::FindComponentExact(int classID)
{
    for (ComponentPair& entry : m_Component)
    {
        if (entry.first == classID)
            return entry.second.Get();
    }
    return nullptr;
}

Component* GameObject::FindComponentDerived(int classID)
{
    for (ComponentPair& entry : m_Component)
    {
        if (Object::IsDerivedFromClassID(entry.first, classID))
            return entry.second.Get();
    }
    return nullptr;
}

int GameObject::CountDerivedComponents(int classID) const
{
    int count = 0;
    for (const ComponentPair& entry : m_Component)
        count += Object::IsDerivedFromClassID(entry.first, classID) ? 1 : 0;
    return count;
}

void GameObject::AwakeComponents()
{
    ForEachComponentWhileAlive([this](Component& component) {
        component.m_GameObject = LazyPPtr<GameObject>(this);
        component.OnAfterLoad(kAfterLoadActivated);
    });
}

void GameObject::Activate()
{
    if (IsActive())
        return;
    if (IsPersistent())
    {
        ORVEX_LOG_SITE(kGameObjectActivatePersistent,
                       FormatString("GameObjects stored in assets can not be made active! (%s)", GetName()),
                       kLogModeError, GetInstanceID());
        return;
    }
    m_IsActive = 1;
    ++s_ComponentChangeCount;
    const AliveWatch alive(*this);
    AwakeComponents();
    if (alive)
        UpdateActiveListNode();
}

void GameObject::Deactivate(int mode)
{
    if (!IsActive())
        return;
    m_IsActive = 0;
    // An inactive game object supports every message: senders must not skip it
    // on a mask that no longer describes it.
    m_SupportedMessages = kSupportsAll;
    ++s_ComponentChangeCount;
    const AliveWatch alive(*this);
    ForEachComponentWhileAlive([mode](Component& component) { component.Deactivate(mode); });
    if (alive)
        m_ActiveGONode.Unlink();
}

void GameObject::SetActiveRecursively(bool active)
{
    // A prefab is an asset: waking its scripts would run them on the asset.
    if (IsPersistent())
    {
        ErrorStringObject(FormatString("Prefab GameObject's can not be made active! (%s)", GetName()), GetInstanceID());
        return;
    }
    Transform* transform = QueryComponentExact<Transform>();
    if (!transform)
        return;
    auto setFlag = [active](GameObject& gameObject) { gameObject.m_IsActive = active ? 1 : 0; };
    VisitHierarchyChildrenFirst(*transform, setFlag);
    auto apply = [active](GameObject& gameObject) {
        const AliveWatch alive(gameObject);
        if (active)
        {
            {
                const Transform::HierarchyActivationScope wholeHierarchy(
                    gameObject.QueryComponentExact<Transform>());
                gameObject.AwakeComponents();
            }
            if (alive)
                gameObject.UpdateActiveListNode();
            return;
        }
        gameObject.ForEachComponentWhileAlive(
            [](Component& component) { component.Deactivate(kNormalDeactivate); });
        if (alive)
            gameObject.m_ActiveGONode.Unlink();
    };
    VisitHierarchyChildrenFirst(*transform, apply);
}

void GameObject::WillDestroyGameObject()
{
    m_IsDestroying = 1;
    Deactivate(kWillDestroyGameObjectDeactivate);
    ForEachComponentWhileAlive([](Component& component) { component.OnComponentDestroy(); });
}

void GameObject::SetLayer(unsigned layer)
{
    if (layer >= 32)
    {
        ORVEX_LOG_SITE(kGameObjectLayerOutOfRange,
                       "A game object can only be in one layer. The layer needs to be in the range [0...31]",
                       kLogModeError, GetInstanceID());
        return;
    }
    m_Layer = layer;
    MessageData data;
    SendMessageToComponents(kOnLayersChanged, data);
}

void GameObject::SetTag(unsigned tag)
{
    m_Tag = static_cast<uint16_t>(tag);
    UpdateActiveListNode();
    MessageData data;
    SendMessageToComponents(kOnLayersChanged, data);
}

int GameObject::GetUnknownSupportedMessages()
{
    if (IsActive() && !IsDestroying())
        return CalculateSupportedMessages();
    return m_SupportedMessages;
}

uint32_t GameObject::s_ComponentChangeCount = 1;

void GameObject::SetSupportedMessagesDirty()
{
    ++s_ComponentChangeCount;
    const int old = m_SupportedMessages;
    m_SupportedMessages = kSupportsAll;
    if (IsDestroying() || !IsActive())
        return;
    const int mask = CalculateSupportedMessages();
    if (mask == old)
        return;
    for (ComponentPair& entry : m_Component)
    {
        if (Component* component = entry.second.Get())
            component->SupportedMessagesDidChange(mask);
    }
}

int GameObject::CalculateSupportedMessages()
{
    m_SupportedMessages = 0;
    int mask = 0;
    for (ComponentPair& entry : m_Component)
    {
        if (Component* component = entry.second.Get())
            mask |= component->GetSupportedMessages();
    }
    m_SupportedMessages = mask;
    return mask;
}

void GameObject::UpdateActiveListNode()
{
    m_ActiveGONode.Unlink();
    if (!IsActive())
        return;
    if (m_Tag != 0)
        GetActiveTaggedGameObjects().PushBack(m_ActiveGONode);
    else
        GetActiveUntaggedGameObjects().PushBack(m_ActiveGONode);
}

int GameObject::SendMessageToComponents(const MessageIdentifier& message, MessageData& data,
                                        const Component* skipped)
{
    MessageHandler& handler = GetMessageHandler();
    // Entries are read by index: a handler (a script's) may add or destroy
    // components, or destroy this game object, which ends the walk.
    const AliveWatch alive(*this);
    for (size_t i = 0; i < m_Component.size(); ++i)
    {
        const int classID = m_Component[i].first;
        if (!handler.HasMessageCallback(classID, message.messageID))
            continue;
        Component* component = m_Component[i].second.Get();
        if (skipped && component == skipped)
            continue;
        if (component)
            handler.HandleMessage(static_cast<Object*>(component), classID, message.messageID, data);
        if (!alive)
            return 0;
    }
    return static_cast<int>(m_Component.size());
}

bool GameObject::WillHandleMessage(const MessageIdentifier& message)
{
    MessageHandler& handler = GetMessageHandler();
    for (ComponentPair& entry : m_Component)
    {
        if (!handler.HasMessageCallback(entry.first, message.messageID))
            continue;
        Component* component = entry.second.Get();
        if (component && handler.WillHandleMessage(static_cast<Object*>(component), entry.first, message))
            return true;
    }
    return false;
}

bool GameObject::CheckComponentEntry(size_t index, Component& component)
{
    // Listed twice, a component would be destroyed twice.
    for (size_t earlier = 0; earlier < index; ++earlier)
    {
        if (m_Component[earlier].second.GetRawWord() == m_Component[index].second.GetRawWord())
        {
            ReportCorruptObject(GetInstanceID(),
                                FormatString("Game object '%s' lists %s twice; the second entry "
                                             "is dropped.",
                                             GetName(), DescribeObjectForLog(component.GetInstanceID()).c_str()));
            return false;
        }
    }
    // Searches by class trust the stored class ID without resolving the entry.
    const int classID = component.GetClassIDVirtual();
    if (m_Component[index].first != classID)
    {
        ReportCorruptObject(GetInstanceID(),
                            FormatString("Game object '%s' lists %s as a %s; the entry is corrected to its own class.",
                                         GetName(), DescribeObjectForLog(component.GetInstanceID()).c_str(),
                                         Object::ClassIDToString(m_Component[index].first).c_str()));
        m_Component[index].first = classID;
    }
    // One Transform per game object, the first listed: a second one would
    // give the game object two places in the hierarchies.
    if (classID == Transform::kClassID)
    {
        for (size_t earlier = 0; earlier < index; ++earlier)
        {
            if (m_Component[earlier].first != Transform::kClassID)
                continue;
            ReportCorruptObject(GetInstanceID(),
                                FormatString("Game object '%s' lists a second Transform, %s; it belongs to no game "
                                             "object.",
                                             GetName(), DescribeObjectForLog(component.GetInstanceID()).c_str()));
            component.m_GameObject = LazyPPtr<GameObject>();
            static_cast<Transform&>(component).LeaveHierarchy();
            return false;
        }
    }
    return true;
}

void GameObject::CheckConsistency()
{
    Super::CheckConsistency();
    const int instanceID = GetInstanceID();
    for (size_t i = 0; i < m_Component.size();)
    {
        if (Object::IsObjectAvailable(m_Component[i].second.GetInstanceID()))
        {
            ++i;
            continue;
        }
        ORVEX_LOG_SITE(kGameObjectComponentNotLoadable,
                       FormatString("Component %s could not be loaded when loading game object. Cleaning up!",
                                    Object::ClassIDToString(m_Component[i].first).c_str()),
                       kLogModeError, instanceID);
        m_Component.erase(m_Component.begin() + i);
    }
    for (ComponentPair& entry : m_Component)
        entry.second.Get();

    for (size_t i = 0; i < m_Component.size();)
    {
        Component* component = m_Component[i].second.Get();
        if (!component)
        {
            ORVEX_LOG_SITE(kGameObjectComponentUnresolved,
                           "Failed to load component (" + Object::ClassIDToString(m_Component[i].first) +
                               ")! Removing it!",
                           kLogModeError, instanceID);
            m_Component.erase(m_Component.begin() + i);
            continue;
        }
        GameObject* owner = component->m_GameObject.Get();
        if (owner == this)
        {
            if (!CheckComponentEntry(i, *component))
                m_Component.erase(m_Component.begin() + i);
            else
                ++i;
            continue;
        }
        if (!owner)
        {
            component->m_GameObject = LazyPPtr<GameObject>(this);
            ORVEX_LOG_SITE(kGameObjectComponentOwnerFixed,
                           "Component (" + Object::GetClassName(*component) +
                               ") has a broken GameObject reference. Fixing!",
                           kLogModeError, instanceID);
            continue; // examined again, now with its owner set
        }
        ORVEX_LOG_SITE(kGameObjectComponentOfAnotherOwner,
                       "Failed to load component (" + Object::GetClassName(*component) + ")! Removing it!",
                       kLogModeError, instanceID);
        component->SetObjectFlags(13);
        m_Component.erase(m_Component.begin() + i);
    }

    bool hasTransform = false;
    for (const ComponentPair& entry : m_Component)
        hasTransform = hasTransform || entry.first == Transform::kClassID;
    if (!hasTransform)
    {
        ORVEX_LOG_SITE(kGameObjectTransformMissing,
                       "Transform component could not be found on game object. Adding one!", kLogModeError, instanceID);
        GetService<GameObjectRules>().AddMissingTransform(*this);
    }
    SetSupportedMessagesDirty();
}

Component::~Component()
{
    if (NotificationManager* notifications = GetNotificationManagerPtr())
    {
        notifications->PostNotification(kOnDestroyedComponent, this);
        // Nobody may keep watching a component that no longer exists.
        notifications->RemoveObserversOfTarget(kOnDestroyedComponent, this);
    }
}

void Component::CheckConsistency()
{
    Super::CheckConsistency();
    GameObject* gameObject = m_GameObject.Get();
    if (!gameObject || gameObject->GetComponentIndex(this) != -1)
        return;
    ORVEX_LOG_SITE(kComponentNotReferenced,
                   FormatString("CheckConsistency: GameObject does not reference component %s. Fixing.",
                                Object::GetClassName(*this).c_str()),
                   kLogModeError, gameObject->GetInstanceID());
    gameObject->AddComponentInternal(this);
}

const char* Component::GetName() const
{
    if (GameObject* gameObject = GetGameObjectPtr())
        return gameObject->GetName();
    return Object::GetClassName(*this).c_str();
}

void Component::SetName(const char* name)
{
    if (GameObject* gameObject = GetGameObjectPtr())
        gameObject->SetName(name);
}

void Component::ClearState()
{
    Object::ClearState();
    m_GameObject = LazyPPtr<GameObject>();
}

bool Component::IsActive() const
{
    GameObject* gameObject = GetGameObjectPtr();
    return gameObject && gameObject->IsActive();
}

void Component::SendMessageToGameObject(const MessageIdentifier& message, MessageData& data)
{
    if (GameObject* gameObject = GetGameObjectPtr())
        gameObject->SendMessageToComponents(message, data);
}

template <class TransferFunction>
void Component::Transfer(TransferFunction& transfer)
{
    Super::Transfer(transfer);
    if (!(transfer.GetFlags() & 0x4000))
        transfer.Transfer(m_GameObject, "m_GameObject", 0x10041);
}
} // namespace Orvex

void NullGameObjectRules::AddMissingTransform(GameObject& gameObject)
{
    Object* transform = Object::Produce(Transform::kClassID, 0, kMemBaseObject, kCreateObjectDefault);
    if (!transform)
        return;
    transform->ResetDefaults();
    gameObject.AddComponentInternal(static_cast<Component*>(transform));
}

ORVEX_DEFINE_SERVICE(GameObjectRules, NullGameObjectRules)
