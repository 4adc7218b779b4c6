#pragma once
// Which rights (camera 1, microphone 2) the user granted, and the one
// request for more that may be in flight. A request is answered through the
// reply; its operation reports done once the reply came. The dialog that
// asks the user is a hidden game object with the "UserAuthorizationDialog"
// script, made when first asked for while a request is in flight and
// destroyed by the reply or a reset; the reply itself comes from that script, another
// script or the shell ("authorize" events).
//
// Main thread only.

class AsyncOperation;
namespace Orvex
{
class Component;
}
using Orvex::Component;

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
    // The dialog's script component while a request is in flight, its game
    // object made on first use; null when nothing is asked, or when the
    // "UserAuthorizationDialog" script cannot be added (logged; the object
    // is made all the same, and goes with the reply).
    Component* GetAuthorizationDialog();
    // The dialog game object's instance ID; 0 when there is none.
    int GetAuthorizationDialogObject() const { return m_DialogObject; }
    // The start rights (the configuration's, 3 by default), nothing pending.
    void Reset();
    // The rights the user has granted when the application starts; Reset
    // returns to them.
    void SetStartRights(int mode);

private:
    class RequestOperation;

    void DestroyDialog();

    int m_StartRights = 3;
    int m_Granted = 0;
    int m_Requested = 0;
    RequestOperation* m_Pending = nullptr;
    int m_DialogObject = 0;
};

UserAuthorizationManager& GetUserAuthorizationManager();
