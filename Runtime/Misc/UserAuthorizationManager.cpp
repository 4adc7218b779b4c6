#include "Runtime/Misc/UserAuthorizationManager.h"

#include "Runtime/Logging/LogAssert.h"
#include "Runtime/Misc/AsyncOperation.h"

namespace
{
constexpr int kAllRights = 3;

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
    RequestOperation* pending = m_Pending;
    m_Pending = nullptr;
    if (!pending)
        return;
    pending->Answer();
    // A coroutine waiting on the request goes on now.
    pending->InvokeCoroutine();
    pending->Release();
}

void UserAuthorizationManager::Reset()
{
    m_Granted = kAllRights;
    m_Requested = 0;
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
