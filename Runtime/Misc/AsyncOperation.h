#pragma once
// The handle of work that finishes over several frames (level loads, the
// unused-asset pass): scripts poll it and coroutines wait on it. It is
// reference counted because the preload queue, a waiting coroutine and the
// script wrapper each hold it, from different threads.

#include <atomic>

#include "Runtime/Threads/Mutex.h"

class Object;

class AsyncOperation
{
public:
    using CoroutineCallback = void (*)(Object* target, void* userData);
    using CoroutineCleanup = void (*)(void* userData);

    // The creator holds the first reference.
    AsyncOperation() = default;
    virtual ~AsyncOperation() = default;
    AsyncOperation(const AsyncOperation&) = delete;
    AsyncOperation& operator=(const AsyncOperation&) = delete;

    virtual bool IsDone() const = 0;
    virtual float GetProgress() const = 0;
    virtual int GetPriority() const { return 0; }
    virtual void SetPriority(int priority) {}
    // The instance ID of the asset bundle the operation makes; 0 for
    // operations that make none.
    virtual int GetAssetBundleInstanceID() const { return 0; }

    void Retain();
    // The release that drops the count to 0 deletes the operation.
    void Release();
    int GetReferenceCount();

    // A coroutine that waits on the operation; the target is kept by its
    // instance ID, so a destroyed behaviour is noticed, not followed.
    void SetCoroutineCallback(CoroutineCallback callback, Object* target, void* userData, CoroutineCleanup cleanup);
    // The continuation runs only while the target exists; the cleanup always.
    void InvokeCoroutine();
    // The cleanup without the continuation.
    void CleanCoroutine();
    // Forgets the waiting coroutine, without its cleanup, when it is the one
    // with this user data; true when it was.
    bool DetachCoroutine(void* userData);
    bool HasCoroutineCallback() const { return m_CoroutineCallback != nullptr; }

private:
    int m_RefCount = 1;
    Mutex m_RefCountMutex;
    CoroutineCallback m_CoroutineCallback = nullptr;
    CoroutineCleanup m_CoroutineCleanup = nullptr;
    void* m_CoroutineUserData = nullptr;
    int m_CoroutineTarget = 0;
};
