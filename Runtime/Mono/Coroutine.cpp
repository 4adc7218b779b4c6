/*
 * Runs managed enumerators as coroutines on native, reference-counted records. Starting one finds
 * its two enumerator methods, builds a record and steps it immediately; ContinueCoroutine then
 * loops over StepCoroutine, and WaitForYieldedValue turns the yielded value into a delayed call, a
 * link to another coroutine, or a callback on an operation or download. Each of those waits takes
 * one reference, which ReleaseCoroutineReference gives back, and the record ends when the count
 * reaches zero. Stopping clears the record's behaviour, which a step in progress checks after its
 * script calls. An ended record that a script handle still points at stays allocated until the
 * handle is released or the leftover list is emptied.
 */
#include "Runtime/Mono/Coroutine.h"

#include <cmath>
#include <cstring>
#include <unordered_map>
#include <vector>

#include "Runtime/Export/WWW.h"
#include "Runtime/GameCode/CallDelayed.h"
#include "Runtime/Logging/LogAssert.h"
#include "Runtime/Misc/AsyncOperation.h"
#include "Runtime/Mono/MonoCall.h"
#include "Runtime/Mono/MonoManager.h"
#include "Runtime/Scripting/ScriptingUtility.h"
#include "Runtime/Utilities/Word.h"

namespace
{
// Delayed-call modes of the resumptions.
constexpr int kNextFrameMode = kRunDynamicFrameRate | kWaitForNextFrame; // 10
constexpr int kFixedStepMode = kRunFixedFrameRate;                      // 1
constexpr int kEndOfFrameMode = kEndOfFrame;                            // 32

// The two counts part when a record ends: running drops with the last reference, live only when
// the memory is freed. A finished coroutine whose script handle is still uncollected therefore
// counts as live but not as running.
int s_LiveRecords = 0;
int s_RunningRecords = 0;

void LogCoroutine(const LogCallSite& site, const std::string& message, int mode, const Object* context)
{
    ORVEX_LOG_FROM(site, message, mode, context ? context->GetInstanceID() : 0);
}

// Methods with parameters are refused too, because the thunk types pass nothing but the enumerator
// and an exception slot.
bool IsInstanceMethod(MonoMethod* method)
{
    return !(mono_method_get_flags(method, nullptr) & MONO_METHOD_ATTR_STATIC) &&
           mono_signature_get_param_count(mono_method_signature(method)) == 0;
}

// "MoveNext" of the enumerator's class or a base; "get_Current" by name suffix,
// which also finds explicit interface implementations.
struct EnumeratorMethods
{
    MonoMethod* moveNext = nullptr;
    MonoMethod* current = nullptr;
};

// Walks from the class towards its bases, so the most derived match wins, and the two methods may
// come from different levels. An incomplete result is cached as well: a class lacking either
// method is searched once and then refused from the cache.
EnumeratorMethods FindEnumeratorMethods(MonoClass* enumeratorClass)
{
    static std::unordered_map<MonoClass*, EnumeratorMethods> s_Cache;
    auto found = s_Cache.find(enumeratorClass);
    if (found != s_Cache.end())
        return found->second;
    EnumeratorMethods methods;
    static const char kCurrent[] = "get_Current";
    for (MonoClass* klass = enumeratorClass; klass; klass = mono_class_get_parent(klass))
    {
        void* iterator = nullptr;
        while (MonoMethod* method = mono_class_get_methods(klass, &iterator))
        {
            if (!IsInstanceMethod(method))
                continue;
            const char* name = mono_method_get_name(method);
            if (!methods.moveNext && std::strcmp(name, "MoveNext") == 0)
                methods.moveNext = method;
            // The suffix is 11 characters long. For "System.Collections.IEnumerator.get_Current",
            // 42 characters, the comparison starts at offset 31 and matches; the length test keeps
            // shorter names from being read before their start.
            const size_t length = std::strlen(name);
            if (!methods.current && length >= sizeof(kCurrent) - 1 &&
                std::strcmp(name + length - (sizeof(kCurrent) - 1), kCurrent) == 0)
                methods.current = method;
        }
        if (methods.moveNext && methods.current)
            break;
    }
    s_Cache.emplace(enumeratorClass, methods);
    return methods;
}

// Copies the raw bytes of the object's first instance field, so T must have the size and meaning
// of that managed field. With no such field the result is zero, which callers reading a pointer
// see as null.
template <class T>
T ReadCoroutineYieldField(MonoObject* object)
{
    T value{};
    const int offset = GetFirstInstanceFieldOffset(mono_object_get_class(object));
    if (offset >= 0)
        std::memcpy(&value, reinterpret_cast<char*>(object) + offset, sizeof(value));
    return value;
}

// Records whose only holder is a managed handle not yet finalised. Never
// destroyed: whatever is left in it when the process ends stays reachable.
CoroutineList& RecordsLeftToScripts()
{
    static CoroutineList* const s_Records = new CoroutineList();
    return *s_Records;
}

void FreeCoroutineRecord(Coroutine* coroutine)
{
    --s_LiveRecords;
    ORVEX_DELETE(coroutine, kMemMono);
}

// The reference is taken before the call is queued and belongs to that call;
// ReleaseCoroutineReference is passed along as its cleanup. Passing the behaviour as target lets
// the stop functions find the call again.
void ScheduleCoroutineStep(Coroutine* coroutine, float delay, int mode)
{
    ++coroutine->refCount;
    GetDelayedCallManager().ScheduleCall(&CoroutineContinueCallback, PPtr<Object>(coroutine->behaviour), delay,
                                         coroutine, 0.0f, &ReleaseCoroutineReference, mode);
}

// Lets go of the remembered operation; true when it was still waiting to
// resume this coroutine (its pending resumption is then the caller's to drop).
bool ForgetAsyncOperation(Coroutine* coroutine)
{
    AsyncOperation* operation = coroutine->asyncOperation;
    if (!operation)
        return false;
    // The record retained the operation separately from the wait, so Release is owed even when the
    // operation has already resumed the coroutine.
    coroutine->asyncOperation = nullptr;
    const bool waiting = operation->DetachCoroutine(coroutine);
    operation->Release();
    return waiting;
}

const char* StartMethodName(const Coroutine* coroutine)
{
    return coroutine->startMethod ? mono_method_get_name(coroutine->startMethod) : "";
}

// When to step again, by the yielded value; true for at once.
bool WaitForYieldedValue(Coroutine* coroutine, MonoObject* yielded)
{
    // Null has to be handled first, since the class lookup below needs an object.
    if (!yielded)
    {
        ScheduleCoroutineStep(coroutine, 0.0f, kNextFrameMode);
        return false;
    }
    const CommonScriptingClasses& common = GetMonoManager().GetCommonClasses();
    MonoClass* klass = mono_object_get_class(yielded);
    // The last argument makes interfaces count, and derived classes match as well. A common class
    // that was not found is null and matches nothing, so its values fall through to the next-frame
    // case.
    auto is = [klass](MonoClass* cached) { return cached && mono_class_is_subclass_of(klass, cached, true); };

    if (is(common.waitForSeconds))
    {
        const float seconds = ReadCoroutineYieldField<float>(yielded);
        // Mend: a delay that is not finite would reach the delayed-call
        // queue, whose order a NaN key breaks; the coroutine ends instead.
        if (!std::isfinite(seconds))
        {
            LogCoroutine(ORVEX_CALL_SITE,
                         FormatString("WaitForSeconds needs a finite delay (%g); the coroutine '%s' was stopped.",
                                      seconds, StartMethodName(coroutine)),
                         kLogModeError, coroutine->behaviour);
            // Nothing was scheduled, so no new reference exists and the record ends when whoever
            // started this step drops theirs.
            return false;
        }
        ScheduleCoroutineStep(coroutine, seconds, kNextFrameMode);
        return false;
    }
    if (is(common.waitForFixedUpdate))
    {
        ScheduleCoroutineStep(coroutine, 0.0f, kFixedStepMode);
        return false;
    }
    if (is(common.waitForEndOfFrame))
    {
        ScheduleCoroutineStep(coroutine, 0.0f, kEndOfFrameMode);
        return false;
    }
    if (is(common.coroutine))
    {
        auto* waitedFor = ReadCoroutineYieldField<Coroutine*>(yielded);
        if (waitedFor)
        {
            // True makes ContinueCoroutine step this same coroutine again in its loop, without
            // waiting for a frame. The finished record can still be read because its script handle
            // keeps it allocated.
            if (waitedFor->done)
                return true;
            // There is one waiter slot per coroutine. A second waiter gets no resumption and no
            // reference, so it ends here instead of continuing later.
            if (waitedFor->continueWhenFinished)
            {
                LogCoroutine(ORVEX_CALL_SITE,
                             "Another coroutine is already waiting for this coroutine!\nCurrently only one "
                             "coroutine can wait for another coroutine!",
                             kLogModeLog, coroutine->behaviour);
                return false;
            }
            // Both links are set together and must be cleared together. The added reference
            // belongs to the wait; it is given back after the waiter has stepped, when the waiter
            // is stopped, or when the awaited coroutine ends without finishing normally.
            waitedFor->continueWhenFinished = coroutine;
            coroutine->waitingFor = waitedFor;
            ++coroutine->refCount;
            return false;
        }
    }
    if (is(common.asyncOperation))
    {
        if (auto* operation = ReadCoroutineYieldField<AsyncOperation*>(yielded))
        {
            // A completed operation gets no callback, as its completion has already passed.
            // FinishedOperation of the authorization manager is such a case: IsDone is true from
            // the start, so the script goes on in the next frame.
            if (operation->IsDone())
            {
                ScheduleCoroutineStep(coroutine, 0.0f, kNextFrameMode);
                return false;
            }
            // Unlike a second waiter on a coroutine, this one survives: after the error it simply
            // continues next frame.
            if (operation->HasCoroutineCallback())
            {
                LogCoroutine(ORVEX_CALL_SITE,
                             "This asynchronous operation is already being yielded from another coroutine. An "
                             "asynchronous operation can only be yielded once.",
                             kLogModeError, coroutine->behaviour);
                ScheduleCoroutineStep(coroutine, 0.0f, kNextFrameMode);
                return false;
            }
            // The field holds a single retained operation, so the one from an earlier wait is let
            // go before it is overwritten. That wait is over, hence the result is ignored.
            ForgetAsyncOperation(coroutine);
            ++coroutine->refCount;
            operation->SetCoroutineCallback(&CoroutineContinueCallback, coroutine->behaviour, coroutine,
                                            &ReleaseCoroutineReference);
            // Keeps the pointer valid for a later DetachCoroutine, even if everyone else has
            // released the operation by then.
            operation->Retain();
            coroutine->asyncOperation = operation;
            return false;
        }
    }
    if (is(common.www))
    {
        if (auto* request = ReadCoroutineYieldField<WWW*>(yielded))
        {
            ++coroutine->refCount;
            WWW::CallWhenDone(request, &CoroutineContinueCallback, coroutine->behaviour, coroutine,
                              &ReleaseCoroutineReference);
        }
        return false;
    }
    // Reached by any other object, such as a boxed number, and by coroutine or operation handles
    // whose native pointer is null.
    ScheduleCoroutineStep(coroutine, 0.0f, kNextFrameMode);
    return false;
}

// The cast holds because StopCoroutineByName limits the search to calls with
// CoroutineContinueCallback, whose user data is a record. A coroutine started from an enumerator
// has no start method and never matches.
bool IsNamedCoroutine(void* callUserData, void* matchData)
{
    const auto* coroutine = static_cast<const Coroutine*>(callUserData);
    return coroutine->startMethod &&
           std::strcmp(mono_method_get_name(coroutine->startMethod), static_cast<const char*>(matchData)) == 0;
}
} // namespace

// Starting ---------------------------------------------------------------------------

Coroutine* StartCoroutineManaged(MonoBehaviour& behaviour, MonoObject* enumerator, MonoMethod* startMethod)
{
    if (!enumerator)
        return nullptr;
    const EnumeratorMethods methods = FindEnumeratorMethods(mono_object_get_class(enumerator));
    if (!methods.moveNext || !methods.current)
    {
        if (startMethod)
            LogCoroutine(ORVEX_CALL_SITE,
                         FormatString("Coroutine '%s' couldn't be started!", mono_method_get_name(startMethod)),
                         kLogModeLog, &behaviour);
        else
            LogCoroutine(ORVEX_CALL_SITE, "Coroutine couldn't be started!", kLogModeLog, &behaviour);
        return nullptr;
    }
    auto* coroutine = ORVEX_NEW(Coroutine, kMemMono);
    if (!coroutine)
        return nullptr;
    ++s_LiveRecords;
    ++s_RunningRecords;
    coroutine->enumerator = enumerator;
    // The record is native memory, where the collector would neither see nor update the raw
    // enumerator pointer. Pinning keeps the object both alive and at the same address.
    coroutine->enumeratorHandle = mono_gchandle_new(enumerator, true);
    coroutine->startMethod = startMethod;
    coroutine->moveNext = methods.moveNext;
    coroutine->moveNextThunk =
        reinterpret_cast<Coroutine::MoveNextThunk>(GetMethodEntryPoint(mono_domain_get(), methods.moveNext));
    coroutine->current = methods.current;
    coroutine->currentThunk =
        reinterpret_cast<Coroutine::CurrentThunk>(GetMethodEntryPoint(mono_domain_get(), methods.current));
    coroutine->behaviour = &behaviour;
    // The starter's own reference, which keeps the record valid through the first step whatever
    // the script does.
    coroutine->refCount = 1;
    // Must precede the first step, so that a script stopping all coroutines from inside that step
    // finds this one too.
    behaviour.GetCoroutineList().PushBack(coroutine->listNode);

    ContinueCoroutine(coroutine);

    // Anything above the starter's reference is a wait set up by the step. Yielding null gives 1 +
    // 1 = 2 and the record is returned; an enumerator that finishes at once leaves 1, the release
    // below ends the record, and the pointer must not be used again.
    const bool pending = coroutine->refCount > 1;
    ReleaseCoroutineReference(coroutine);
    return pending ? coroutine : nullptr;
}

Coroutine* HandleCoroutineReturnValue(MonoBehaviour& behaviour, MonoMethod* method, MonoObject* returned)
{
    MonoManager* manager = GetMonoManagerPtr();
    MonoClass* enumeratorClass = manager ? manager->GetCommonClasses().iEnumerator : nullptr;
    // The declared return class must be exactly IEnumerator: a method declared to return object is
    // not started, even if the object it returns is an enumerator.
    if (!returned || !enumeratorClass || GetMethodReturnClass(method) != enumeratorClass)
        return nullptr;
    return StartCoroutineManaged(behaviour, returned, method);
}

Coroutine* StartCoroutineByName(MonoBehaviour& behaviour, const char* name, MonoObject* argument)
{
    if (!behaviour.IsActive())
    {
        GameObject* gameObject = behaviour.GetGameObjectPtr();
        LogCoroutine(ORVEX_CALL_SITE,
                     FormatString("Coroutine '%s' couldn't be started because the the game object '%s' is inactive!",
                                  name, gameObject ? gameObject->GetName() : ""),
                     kLogModeError, &behaviour);
        return nullptr;
    }
    MonoMethod* method = behaviour.FindMethod(name);
    if (!method)
    {
        LogCoroutine(ORVEX_CALL_SITE, FormatString("Coroutine '%s' couldn't be started!", name), kLogModeError,
                     &behaviour);
        return nullptr;
    }
    return behaviour.InvokeMethodOrCoroutineChecked(method, argument);
}

Coroutine* StartCoroutineFromEnumerator(MonoBehaviour& behaviour, MonoObject* enumerator)
{
    if (!behaviour.IsActive())
    {
        GameObject* gameObject = behaviour.GetGameObjectPtr();
        LogCoroutine(ORVEX_CALL_SITE,
                     FormatString("Coroutine couldn't be started because the the game object '%s' is inactive!",
                                  gameObject ? gameObject->GetName() : ""),
                     kLogModeError, &behaviour);
        return nullptr;
    }
    // Without a start method the coroutine cannot be stopped by name, only together with the
    // others of its component.
    return StartCoroutineManaged(behaviour, enumerator, nullptr);
}

MonoObject* CreateManagedCoroutine(Coroutine* coroutine)
{
    MonoManager* manager = GetMonoManagerPtr();
    MonoClass* klass = manager ? manager->GetCommonClasses().coroutine : nullptr;
    if (!coroutine || !klass)
        return nullptr;
    const int offset = GetFirstInstanceFieldOffset(klass);
    MonoObject* handle = offset >= 0 ? mono_object_new(mono_domain_get(), klass) : nullptr;
    if (!handle)
        return nullptr;
    // Stores the native pointer in the same first field that ReadCoroutineYieldField reads when a
    // script yields the handle.
    std::memcpy(reinterpret_cast<char*>(handle) + offset, &coroutine, sizeof(coroutine));
    // Set only once the handle exists: from here on, the end of the coroutine no longer frees the
    // record, and the handle's release has to.
    coroutine->referencedByScript = true;
    return handle;
}

// Stopping ----------------------------------------------------------------------------

void StopCoroutineByName(MonoBehaviour& behaviour, const char* name)
{
    GetDelayedCallManager().CancelCalls(PPtr<Object>(&behaviour), &CoroutineContinueCallback, &IsNamedCoroutine,
                                        const_cast<char*>(name));
}

void StopAllCoroutines(MonoBehaviour& behaviour)
{
    CoroutineList& list = behaviour.GetCoroutineList();
    if (list.empty())
        return;
    // Delayed calls go first. A record whose last reference goes with its call unlinks itself from
    // the list, which leaves the loop those that are mid-step or wait on a coroutine or an
    // operation.
    if (auto* calls = static_cast<DelayedCallManager*>(GetGlobalManagerPtr(kDelayedCallManager)))
        calls->CancelCallsWithCallbacks(PPtr<Object>(&behaviour), &CoroutineContinueCallback,
                                        &WWW::DownloadPollCallback);
    while (!list.empty())
    {
        // The front is read afresh each round, because a release below can end further coroutines
        // of this same list.
        Coroutine* coroutine = list.front().coroutine;
        coroutine->listNode.Unlink();
        // A step still running on this record learns from the null behaviour that it was stopped,
        // and it schedules nothing more.
        coroutine->behaviour = nullptr;
        if (Coroutine* waitedFor = coroutine->waitingFor)
        {
            // The back link is cut before the reference is dropped; otherwise the awaited
            // coroutine would later resume a record that may be gone.
            waitedFor->continueWhenFinished = nullptr;
            coroutine->waitingFor = nullptr;
            ReleaseCoroutineReference(coroutine);
        }
        else if (ForgetAsyncOperation(coroutine))
        {
            ReleaseCoroutineReference(coroutine);
        }
    }
}

// Stepping and references -------------------------------------------------------------

namespace
{
ScriptCall EnumeratorCall(Coroutine* coroutine, MonoMethod* method, void* thunk)
{
    ScriptCall call;
    call.method = method;
    call.instance = coroutine->enumerator;
    call.thunk = thunk;
    call.contextInstanceID = coroutine->behaviour ? coroutine->behaviour->GetInstanceID() : 0;
    return call;
}

// One step of the coroutine. Returns the coroutine to step next, at once:
// this one again (it yielded a coroutine that has finished), the one that
// waited for it (it finished), or null. The waiter comes with the
// reference of its wait, which `held` then carries.
Coroutine* StepCoroutine(Coroutine* coroutine, Coroutine*& held)
{
    held = nullptr;
    // Protects the record while script code runs, since MoveNext may stop its own coroutine and
    // drop the other references.
    ++coroutine->refCount;
    const ScriptCallResult moved = InvokeScriptMethod(
        EnumeratorCall(coroutine, coroutine->moveNext, reinterpret_cast<void*>(coroutine->moveNextThunk)));
    // Read before the release, which may free the record. With one resumption pending the count is
    // normally 2; a stop that took that reference leaves 1, and the record must not be touched
    // afterwards.
    const int count = coroutine->refCount;
    ReleaseCoroutineReference(coroutine);
    // Stopped during the step (only the step's own reference was left), or
    // failed: the exception is logged.
    if (count == 1 || !moved.called || moved.exception)
        return nullptr;
    if (!moved.boolean)
    {
        Coroutine* waiter = coroutine->continueWhenFinished;
        if (!waiter)
            return nullptr;
        // Unlinking moves the wait's reference into held. If the link stayed,
        // ReleaseCoroutineReference would drop the same reference again when the finished record
        // ends.
        coroutine->continueWhenFinished = nullptr;
        waiter->waitingFor = nullptr;
        held = waiter;
        // A waiter stopped in the meantime is not stepped, but held still carries its reference
        // for the caller to drop.
        return waiter->behaviour ? waiter : nullptr;
    }
    // Catches a stop that the count missed: in the first step the starter's reference also
    // remains, so the count is 2 although the coroutine was stopped.
    if (!coroutine->behaviour)
        return nullptr;
    const ScriptCallResult current = InvokeScriptMethod(
        EnumeratorCall(coroutine, coroutine->current, reinterpret_cast<void*>(coroutine->currentThunk)));
    // Reading the value is script code too, and may have stopped the coroutine.
    if (!current.called || current.exception || !coroutine->behaviour)
        return nullptr;
    return WaitForYieldedValue(coroutine, current.value) ? coroutine : nullptr;
}
} // namespace

void ContinueCoroutine(Coroutine* coroutine)
{
    // Chains of waiting coroutines are as long as scripts make them: they
    // are walked here in a loop, never by recursion. A waiter's reference is
    // dropped once it has stepped (and whatever it continued at once).
    std::vector<Coroutine*> heldWaiters;
    // If A waits for B and B for C, the end of C steps B, and the end of B steps A. The held list
    // is then B, A and is released as A, B, the order in which nested calls would unwind.
    while (coroutine)
    {
        Coroutine* held = nullptr;
        Coroutine* next = StepCoroutine(coroutine, held);
        if (held)
        {
            if (next == held)
                heldWaiters.push_back(held);
            else
                ReleaseCoroutineReference(held);
        }
        coroutine = next;
    }
    for (auto waiter = heldWaiters.rbegin(); waiter != heldWaiters.rend(); ++waiter)
        ReleaseCoroutineReference(*waiter);
}

void CoroutineContinueCallback(Object* target, void* userData)
{
    auto* coroutine = static_cast<Coroutine*>(userData);
    // Covers a component that is gone as well as a coroutine stopped since the call was made. The
    // reference is not dropped here, because it belongs to the cleanup registered with the
    // resumption.
    if (!target || coroutine->behaviour != target)
    {
        LogCoroutine(ORVEX_CALL_SITE, "Coroutine continue failure", kLogModeError, target);
        return;
    }
    ContinueCoroutine(coroutine);
}

void ReleaseCoroutineReference(void* userData)
{
    // A coroutine that ends lets go of the one waiting for it, which may end
    // in turn: chains as long as scripts make them, so a loop.
    auto* coroutine = static_cast<Coroutine*>(userData);
    while (coroutine && --coroutine->refCount <= 0)
    {
        // Scripts may still yield the handle of an ended coroutine; this flag lets them continue
        // at once instead of waiting for something that never comes.
        coroutine->done = true;
        --s_RunningRecords;
        // A normal finish has already handed its waiter over in StepCoroutine, so one found here
        // waited for a coroutine that failed or was stopped. It is saved now because the record
        // may be freed before the loop moves on.
        Coroutine* waiter = coroutine->continueWhenFinished;
        if (waiter)
        {
            coroutine->continueWhenFinished = nullptr;
            waiter->waitingFor = nullptr;
        }
        if (Coroutine* waitedFor = coroutine->waitingFor)
        {
            waitedFor->continueWhenFinished = nullptr;
            coroutine->waitingFor = nullptr;
        }
        coroutine->listNode.Unlink();
        // The result does not matter: the count is already zero, so there is no reference left to
        // drop for the wait.
        ForgetAsyncOperation(coroutine);
        if (coroutine->enumeratorHandle)
        {
            mono_gchandle_free(coroutine->enumeratorHandle);
            // Without the pin the enumerator may be moved or collected, so the raw pointer is
            // cleared along with the handle.
            coroutine->enumeratorHandle = 0;
            coroutine->enumerator = nullptr;
        }
        if (coroutine->referencedByScript)
            RecordsLeftToScripts().PushBack(coroutine->leftToScriptNode);
        else
            FreeCoroutineRecord(coroutine);
        // The next round drops the reference of the waiter's wait. It is not stepped, and if that
        // was its last reference, it ends as well and passes on to its own waiter.
        coroutine = waiter;
    }
}

void ReleaseCoroutineFromScript(Coroutine* coroutine)
{
    if (!coroutine || !coroutine->referencedByScript)
        return;
    // The engine still uses the record. Clearing the flag passes the duty to free it to
    // ReleaseCoroutineReference, which will then delete it directly.
    if (coroutine->refCount > 0)
    {
        coroutine->referencedByScript = false;
        return;
    }
    // The node was unlinked when the last reference went, so this is a consistency check;
    // unlinking keeps a component's list from pointing into freed memory.
    if (coroutine->listNode.IsInList())
    {
        LogCoroutine(ORVEX_CALL_SITE, "coroutine->m_Node.is_attached()", kLogModeError, nullptr);
        coroutine->listNode.Unlink();
    }
    FreeCoroutineRecord(coroutine);
}

void FreeCoroutineRecordsLeftToScripts()
{
    CoroutineList& records = RecordsLeftToScripts();
    // The loop ends only because destroying a record also takes its node off this list. It must
    // not run while finalisers can still release handles to these records.
    while (!records.empty())
        FreeCoroutineRecord(records.front().coroutine);
}

int GetLiveCoroutineRecordCount()
{
    return s_LiveRecords;
}

int GetRunningCoroutineCount()
{
    return s_RunningRecords;
}
