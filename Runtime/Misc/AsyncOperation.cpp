/*
 * Implements the reference count and the single waiting coroutine of an operation. The mutex
 * guards the count; the coroutine is held as callback, cleanup, user data and target ID, and a
 * non-null callback marks it as present.
 */
#include "Runtime/Misc/AsyncOperation.h"

#include "Runtime/BaseClasses/BaseObject.h"

void AsyncOperation::Retain()
{
    Mutex::AutoLock lock(m_RefCountMutex);
    ++m_RefCount;
}

void AsyncOperation::Release()
{
    m_RefCountMutex.Lock();
    // The result is taken under the lock, so exactly one caller sees the count reach 0. The mutex
    // is a member, so it must be unlocked before the object is deleted.
    const bool last = --m_RefCount == 0;
    m_RefCountMutex.Unlock();
    if (last)
        delete this;
}

int AsyncOperation::GetReferenceCount()
{
    Mutex::AutoLock lock(m_RefCountMutex);
    return m_RefCount;
}

void AsyncOperation::SetCoroutineCallback(CoroutineCallback callback, Object* target, void* userData,
                                          CoroutineCleanup cleanup)
{
    m_CoroutineCallback = callback;
    m_CoroutineTarget = target ? target->GetInstanceID() : 0;
    m_CoroutineUserData = userData;
    m_CoroutineCleanup = cleanup;
}

void AsyncOperation::InvokeCoroutine()
{
    if (!m_CoroutineCallback)
        return;
    CoroutineCallback callback = m_CoroutineCallback;
    CoroutineCleanup cleanup = m_CoroutineCleanup;
    void* userData = m_CoroutineUserData;
    // Cleared first: the continuation may wait on this operation again.
    m_CoroutineCallback = nullptr;
    m_CoroutineCleanup = nullptr;
    m_CoroutineUserData = nullptr;
    if (Object* target = PPtr<Object>::FromInstanceID(m_CoroutineTarget).Get())
        callback(target, userData);
    if (cleanup)
        cleanup(userData);
}

// The user data identifies the waiter, so a caller cannot remove a coroutine that has since
// replaced its own.
bool AsyncOperation::DetachCoroutine(void* userData)
{
    if (!m_CoroutineCallback || m_CoroutineUserData != userData)
        return false;
    m_CoroutineCallback = nullptr;
    m_CoroutineCleanup = nullptr;
    m_CoroutineUserData = nullptr;
    return true;
}

void AsyncOperation::CleanCoroutine()
{
    if (!m_CoroutineCallback)
        return;
    // Copied out and cleared before the call, so a cleanup that comes back here finds no callback
    // and does not run twice.
    CoroutineCleanup cleanup = m_CoroutineCleanup;
    void* userData = m_CoroutineUserData;
    m_CoroutineCallback = nullptr;
    m_CoroutineCleanup = nullptr;
    m_CoroutineUserData = nullptr;
    if (cleanup)
        cleanup(userData);
}
