#pragma once
// A reference-counted base for objects that several owners share and that
// may be released from any thread: the count starts at 1 (the creator's
// reference) and the object deletes itself, through its virtual destructor,
// when Release drops the count to 0.

#include <atomic>

class ThreadSharedObject
{
public:
    ThreadSharedObject() = default;
    ThreadSharedObject(const ThreadSharedObject&) = delete;
    ThreadSharedObject& operator=(const ThreadSharedObject&) = delete;

    void AddRef() { m_RefCount.fetch_add(1, std::memory_order_relaxed); }
    // Full barrier: every write of an owner happens before the deletion.
    void Release()
    {
        if (m_RefCount.fetch_sub(1, std::memory_order_acq_rel) == 1)
            delete this;
    }
    int GetRefCount() const { return m_RefCount.load(std::memory_order_relaxed); }

protected:
    virtual ~ThreadSharedObject() = default;

private:
    std::atomic<int> m_RefCount{1};
};
