#pragma once
// Which rights (camera 1, microphone 2) the user granted, and the one
// request for more that may be in flight. A request is answered through the
// reply; its operation reports done once the reply came. The dialog that
// asks the user belongs to the GUI, which this build does not have yet:
// until then the reply comes from a script or the shell.
//
// Main thread only.

class AsyncOperation;

class UserAuthorizationManager
{
public:
    UserAuthorizationManager();
    UserAuthorizationManager(const UserAuthorizationManager&) = delete;
    UserAuthorizationManager& operator=(const UserAuthorizationManager&) = delete;

    // An operation with one reference for the caller: done at once when a
    // request is pending already (logged) or every right is granted.
    AsyncOperation* RequestUserAuthorization(int mode);
    // Granted adds the requested rights; the pending request ends either way.
    void ReplyToUserAuthorizationRequest(bool granted);
    bool HasUserAuthorization(int mode) const { return (m_Granted & mode) == mode; }
    // The rights of the request in flight; 0 when none.
    int GetAuthorizationRequestMode() const { return m_Requested; }
    // Both rights granted, nothing pending.
    void Reset();

private:
    class RequestOperation;

    int m_Granted = 0;
    int m_Requested = 0;
    RequestOperation* m_Pending = nullptr;
};

UserAuthorizationManager& GetUserAuthorizationManager();
