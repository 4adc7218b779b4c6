#include "Runtime/Misc/UserAuthorizationManager.h"

#include "Runtime/Logging/LogAssert.h"
#include "Runtime/Misc/AsyncOperation.h"
#include "Runtime/Misc/GameObjectUtility.h"

namespace
{
constexpr int kAllRights = 3;
// Kept out of the hierarchy the scripts see.
constexpr int kDialogObjectFlags = 1;

// Answered at once: a refused or needless request.
class FinishedOperation : public AsyncOperation
{
public:
    bool IsDone() const override { return true; }
    float GetProgress() const override { return 0.0f; }
};
} // namespace

// Done once its request was answered (or dropped): a later request does
// not make an answered one pending again.
class UserAuthorizationManager::RequestOperation : public AsyncOperation
{
public:
    bool IsDone() const override { return m_Answered; }
    float GetProgress() const override { return 0.0f; }
    void Answer() { m_Answered = true; }

private:
    bool m_Answered = false;
};

UserAuthorizationManager::UserAuthorizationManager()
{
    Reset();
}

AsyncOperation* UserAuthorizationManager::RequestUserAuthorization(int mode)
{
    if (m_Pending)
    {
        LogMessage("A RequestUserAuthorization is already pending.", 0, "Runtime/Utilities/UserAuthorizationManager",
                   __LINE__, kLogModeError);
        return new FinishedOperation();
    }
    if (HasUserAuthorization(mode))
        return new FinishedOperation();
    m_Requested = mode;
    m_Pending = new RequestOperation();
    m_Pending->Retain();
    return m_Pending;
}

void UserAuthorizationManager::ReplyToUserAuthorizationRequest(bool granted)
{
    if (granted)
        m_Granted |= m_Requested;
    m_Requested = 0;
    DestroyDialog();
    RequestOperation* pending = m_Pending;
    m_Pending = nullptr;
    if (!pending)
        return;
    pending->Answer();
    // A coroutine waiting on the request goes on now.
    pending->InvokeCoroutine();
    pending->Release();
}

// The stored ID is only a hint: a level load may have destroyed the object,
// and only the registry knows whether it still stands.
static GameObject* FindDialogObject(int instanceID)
{
    Object* object = instanceID ? Object::InstanceIDToLoadedObject(instanceID) : nullptr;
    return object && object->IsDerivedFrom(GameObject::kClassID) ? static_cast<GameObject*>(object) : nullptr;
}

Component* UserAuthorizationManager::GetAuthorizationDialog()
{
    if (m_Requested == 0)
        return nullptr;
    GameObject* dialog = FindDialogObject(m_DialogObject);
    if (!dialog)
    {
        dialog = CreateGameObjectWithComponents("", "Transform", "UserAuthorizationDialog", nullptr);
        if (!dialog)
            return nullptr;
        m_DialogObject = dialog->GetInstanceID();
        dialog->SetObjectFlags(kDialogObjectFlags);
    }
    return dialog->FindComponentExact(kScriptComponentClassID);
}

void UserAuthorizationManager::DestroyDialog()
{
    GameObject* dialog = FindDialogObject(m_DialogObject);
    m_DialogObject = 0;
    if (dialog)
        DestroyObjectImmediate(dialog, true);
}

void UserAuthorizationManager::SetStartRights(int mode)
{
    m_StartRights = mode & kAllRights;
    Reset();
}

void UserAuthorizationManager::Reset()
{
    m_Granted = m_StartRights;
    m_Requested = 0;
    // A dialog left standing would ask a question nobody waits for.
    DestroyDialog();
    if (RequestOperation* pending = m_Pending)
    {
        m_Pending = nullptr;
        pending->Answer();
        pending->CleanCoroutine();
        pending->Release();
    }
}

UserAuthorizationManager& GetUserAuthorizationManager()
{
    // Never destroyed: a request may still be pending when the process ends,
    // and its waiting coroutine must not be cleaned up after the runtime.
    static UserAuthorizationManager* const s_Manager = new UserAuthorizationManager();
    return *s_Manager;
}
