#pragma once
// Coroutines: a managed enumerator that a script component runs step by
// step. The engine calls its "MoveNext", reads "get_Current", and from the
// yielded value decides when to step again:
//
//   null or anything else   next frame, in the pass after Update   (delay 0, mode 10)
//   WaitForSeconds(s)       once the clock passed now + s, same pass (delay s, mode 10)
//   WaitForFixedUpdate      in the pass after the next fixed step   (delay 0, mode 1)
//   WaitForEndOfFrame       in the end-of-frame pass                (delay 0, mode 32)
//   a Coroutine handle      when that coroutine finishes (at once when it has)
//   a WWW                   in the first update pass after the request is done (WWW.h)
//   an AsyncOperation       when the operation completes (next frame when it has)
//
// One native record per coroutine, reference-counted: the starter holds one
// while the first step runs, every pending resumption holds one, and so
// does a running step. A managed Coroutine handle holds none; it only keeps
// the record from being freed until the handle is collected.
//
// Resume points: coroutine steps, Invoke, deferred Start and Awake are
// delayed calls, which the player loop runs at its delayed-call passes
// (CallDelayed.h); nothing else is needed to drive them.
//
// Main thread only.

#include <cstdint>

#include "Runtime/Mono/MonoBehaviour.h"
#include "Runtime/Mono/MonoIncludes.h"

// The record -----------------------------------------------------------------------

class AsyncOperation;

struct Coroutine
{
    using MoveNextThunk = MonoBoolean (*)(MonoObject* enumerator, MonoException** exception);
    using CurrentThunk = MonoObject* (*)(MonoObject* enumerator, MonoException** exception);

    Coroutine() : listNode(this), leftToScriptNode(this) {}

    MonoObject* enumerator = nullptr;
    // Pinned: keeps the enumerator alive while the engine holds it.
    uint32_t enumeratorHandle = 0;
    // The method whose call returned the enumerator (started by name or by a
    // message method); null when started from an enumerator. Stop by name matches it.
    MonoMethod* startMethod = nullptr;
    MonoMethod* moveNext = nullptr;
    MoveNextThunk moveNextThunk = nullptr;
    MonoMethod* current = nullptr;
    CurrentThunk currentThunk = nullptr;
    // Null once the coroutine was stopped.
    MonoBehaviour* behaviour = nullptr;
    int refCount = 0;
    bool referencedByScript = false;
    bool done = false;
    // The coroutine waiting for this one, and the one this one waits for.
    Coroutine* continueWhenFinished = nullptr;
    Coroutine* waitingFor = nullptr;
    // The operation this one waits on, or waited on last; retained.
    AsyncOperation* asyncOperation = nullptr;
    CoroutineListNode listNode;
    // Links a record the engine is done with into the list of those that
    // wait for their managed handle's finaliser.
    CoroutineListNode leftToScriptNode;
};

// Starting -------------------------------------------------------------------------

// Runs the first step at once. Null when the coroutine finished in that
// step (or could not start); otherwise the record, held by its pending resumption.
Coroutine* StartCoroutineManaged(MonoBehaviour& behaviour, MonoObject* enumerator, MonoMethod* startMethod);
// For a method whose declared return class is IEnumerator, starts the result.
Coroutine* HandleCoroutineReturnValue(MonoBehaviour& behaviour, MonoMethod* method, MonoObject* returned);
// The engine side of MonoBehaviour.StartCoroutine(string, object) and
// StartCoroutine(IEnumerator); both refuse an inactive component (logged).
Coroutine* StartCoroutineByName(MonoBehaviour& behaviour, const char* name, MonoObject* argument);
Coroutine* StartCoroutineFromEnumerator(MonoBehaviour& behaviour, MonoObject* enumerator);
// The script's handle: an OrvexEngine.Coroutine whose first field is the record.
MonoObject* CreateManagedCoroutine(Coroutine* coroutine);

// Stopping -------------------------------------------------------------------------

// The component's coroutines started under that method name that wait on a
// delayed call (next frame, seconds, fixed step, end of frame).
void StopCoroutineByName(MonoBehaviour& behaviour, const char* name);
// Every coroutine of the component.
void StopAllCoroutines(MonoBehaviour& behaviour);

// Stepping and references ------------------------------------------------------

void ContinueCoroutine(Coroutine* coroutine);
// The delayed-call callback of every resumption.
void CoroutineContinueCallback(Object* target, void* userData);
// Drops one reference; the cleanup of every pending resumption.
void ReleaseCoroutineReference(void* userData);
// The managed handle was collected.
void ReleaseCoroutineFromScript(Coroutine* coroutine);
// Once the runtime has stopped, no finaliser will release the records that
// still wait for one: they are freed here.
void FreeCoroutineRecordsLeftToScripts();

// Records that exist (not yet freed), and those the engine still holds (not
// done), for tests and leak checks.
int GetLiveCoroutineRecordCount();
int GetRunningCoroutineCount();
