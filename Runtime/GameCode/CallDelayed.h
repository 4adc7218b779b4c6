#pragma once
// The queue of calls that are due at a game time, each bound to a target
// object and run only at the points of the frame its mode allows: the script
// calls Invoke and InvokeRepeating, coroutine resumption, download polling,
// the script component's deferred start-up calls and delayed destruction.
//
// The player loop runs the queue with one mode mask at each of its points
// (kRunStartupFrame before the fixed steps, kRunFixedFrameRate after each
// fixed step, kRunDynamicFrameRate after Update and again after LateUpdate,
// kEndOfFrame after rendering); level loading runs kAfterLoadingCompleted.
// Main thread only.

#include <cstddef>
#include <map>
#include <new>

#include "Runtime/BaseClasses/GameManager.h"
#include "Runtime/Utilities/MemoryPool.h"

// Bits of a call's mode and of the mask a pass runs with.
enum DelayedCallMode
{
    kRunFixedFrameRate = 1,     // after each fixed step
    kRunDynamicFrameRate = 2,   // after the Update pass and after the LateUpdate pass
    kRunStartupFrame = 4,       // at frame start, after input, before the fixed steps
    kWaitForNextFrame = 8,      // never in the frame it was queued (or last repeated) in
    kAfterLoadingCompleted = 16, // once a level load has completed
    kEndOfFrame = 32,           // after rendering
};

using DelayedCallFunction = void (*)(Object* target, void* userData);
using CleanupUserDataFunction = void (*)(void* userData);
// Answers whether a queued call, by its user data, matches what is cancelled.
using ShouldCancelCallFunction = bool (*)(void* callUserData, void* matchData);

struct DelayedCall
{
    // Due time in seconds of the time manager's active clock.
    float time = 0.0f;
    // First frame count at which the call may run; -1 for any.
    int frame = -1;
    float repeatRate = 0.0f;
    bool repeat = false;
    void* userData = nullptr;
    DelayedCallFunction callback = nullptr;
    // Releases userData once the call ends for good; run only for non-null userData.
    CleanupUserDataFunction cleanup = nullptr;
    // Instance ID of the target; the call runs only while it is loaded.
    int object = 0;
    int mode = 0;
    // The manager's pass counter when the call was queued.
    int timeStamp = 0;
};

// Hands the queue's nodes out of a pool of fixed blocks, so that queuing and
// repeating a call do not reach the general allocator. Anything that does not
// fit a block comes from the heap.
template <class T>
class DelayedCallNodeAllocator
{
public:
    using value_type = T;

    explicit DelayedCallNodeAllocator(MemoryPool* pool) noexcept : m_Pool(pool) {}
    template <class U>
    DelayedCallNodeAllocator(const DelayedCallNodeAllocator<U>& other) noexcept : m_Pool(other.m_Pool)
    {
    }

    T* allocate(size_t count)
    {
        void* p = FitsBlock(count) ? m_Pool->Allocate()
                                   : AllocateWithLabelAligned(count * sizeof(T), kAlignment, kMemPoolAlloc,
                                                              kAllocateOptionNone, __FILE__, __LINE__);
        // Standard containers cannot hold a null block; the report is already written.
        if (!p)
            throw std::bad_alloc();
        return static_cast<T*>(p);
    }

    void deallocate(T* p, size_t count) noexcept
    {
        if (FitsBlock(count))
            m_Pool->Deallocate(p);
        else
            FreeWithLabel(p, kMemPoolAlloc);
    }

    template <class U>
    bool operator==(const DelayedCallNodeAllocator<U>& other) const noexcept
    {
        return m_Pool == other.m_Pool;
    }

private:
    template <class U>
    friend class DelayedCallNodeAllocator;

    // Pool bubbles are 16-aligned and block sizes a multiple of 16.
    static constexpr size_t kAlignment = 16;

    bool FitsBlock(size_t count) const
    {
        return count == 1 && sizeof(T) <= static_cast<size_t>(m_Pool->GetBlockSize()) && alignof(T) <= kAlignment;
    }

    MemoryPool* m_Pool;
};

class DelayedCallManager : public GlobalGameManager
{
    ORVEX_DECLARE_OBJECT(DelayedCallManager, GlobalGameManager, 98)
public:
    DelayedCallManager(MemoryLabel label, ObjectCreationMode mode);
    // Runs every pending cleanup.
    ~DelayedCallManager() override;

    template <class TransferFunction>
    void Transfer(TransferFunction& transfer)
    {
        Super::Transfer(transfer);
    }

    // Queues a call `delay` seconds after the active clock's current time; a
    // delay of exactly 0 means one second in the past, ahead of calls queued
    // for now. A repeat rate other than 0 re-queues the call after each run.
    // A delay or repeat rate that is not finite is refused with an error
    // (nothing is queued; the cleanup releases the user data at once).
    void ScheduleCall(DelayedCallFunction callback, PPtr<Object> target, float delay = 0.0f,
                      void* userData = nullptr, float repeatRate = 0.0f, CleanupUserDataFunction cleanup = nullptr,
                      int mode = kRunDynamicFrameRate | kRunFixedFrameRate);

    // Runs every due call whose mode shares a bit with the mask.
    virtual void Update(int modeMask);

    // Removes the target's calls of this callback (for which the predicate,
    // when given, answers true), running their cleanups.
    void CancelCalls(PPtr<Object> target, DelayedCallFunction callback, ShouldCancelCallFunction predicate = nullptr,
                     void* matchData = nullptr);
    // Removes the target's calls of either callback, running their cleanups.
    void CancelCallsWithCallbacks(PPtr<Object> target, DelayedCallFunction callbackA, DelayedCallFunction callbackB);
    // Removes every call of the target, running their cleanups.
    void CancelAllCalls(PPtr<Object> target);
    // Runs the cleanup of every queued call and empties the queue.
    void ClearAll();

private:
    // Block size for one queue node: the entry plus the tree links of any
    // standard library's node, rounded up to the pool's alignment.
    static constexpr int kCallNodeBlockSize =
        static_cast<int>((sizeof(std::pair<const float, DelayedCall>) + 4 * sizeof(void*) + 15) / 16 * 16);
    static constexpr int kCallPoolBubbleSize = 32768;

    using Container = std::multimap<float, DelayedCall, std::less<float>,
                                    DelayedCallNodeAllocator<std::pair<const float, DelayedCall>>>;

    // Both keep m_NextIterator valid when it designates the erased entry.
    void EraseCall(Container::iterator entry);
    void EraseCallWithCleanup(Container::iterator entry);
    // Erases the target's calls that match, then runs their cleanups.
    template <class Matches>
    void CancelMatchingCalls(int instanceID, Matches matches);

    // Declared before the queue, whose nodes it holds.
    MemoryPool m_CallPool;
    Container m_CallObjects;
    // The entry after the one being run.
    Container::iterator m_NextIterator;
    int m_TimeStamp = 0;
};

DelayedCallManager& GetDelayedCallManager();

// The player loop's delayed-call passes, in the order of a frame -----------------
// Before the fixed steps: deferred Start and Awake of components created
// since the last pass (mask 4).
void RunDelayedCallsAtFrameStart();
// After each fixed step (FixedUpdate list, physics): WaitForFixedUpdate
// resumptions, Invoke (mask 1). Not run in a frame without a fixed step.
void RunDelayedCallsAfterFixedStep();
// After the Update list, and again after the LateUpdate list: yield null,
// WaitForSeconds, WWW waits, Invoke (mask 2).
void RunDelayedCallsAfterUpdate();
// After rendering: WaitForEndOfFrame resumptions (mask 32).
void RunDelayedCallsAtEndOfFrame();
// Once after each completed level load (mask 16).
void RunDelayedCallsAfterLevelLoad();
