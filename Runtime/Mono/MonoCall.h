#pragma once
// The one road from engine code into script methods. Every caller (script
// messages and SendMessage, Awake, Start and the other start-up calls, the
// update lists' first calls, coroutine steps, Invoke, engine methods of the
// engine assembly) describes its call in a ScriptCall and runs it here:
//
// - a parameterless method goes through its unmanaged thunk when the caller
//   has one, otherwise through the runtime's invoke;
// - one optional argument is matched to the method's only parameter:
//   primitives of the same kind pass their value, numbers convert between
//   int, float and double, value types match their own class, classes their
//   subclasses (interfaces not considered), "object" takes anything; any
//   other argument goes to SetupCoroutine.InvokeMember (InvokeStatic for a
//   static method), which converts it on the managed side or throws;
// - a wrong parameter count is logged (naming the script class) and nothing
//   is called;
// - an exception is logged against the context object as the registry knows
//   it after the call: the call may have destroyed it;
// - an enumerator result of a method declared to return IEnumerator becomes a
//   coroutine of the owner, when the owner survived the call;
// - calls that nest deeper than kMaximumScriptCallDepth (a script reaching
//   itself again through SendMessage, StartCoroutine or an engine message)
//   are refused with an error, before the native stack runs out.
//
// Managed exceptions never pass into engine code.

#include "Runtime/Mono/MonoIncludes.h"

class MonoBehaviour;
class Object;
struct Coroutine;

// What a one-argument call needs of its method, read once by a caller that
// keeps it with the method (a script's method index): the runtime's
// signature queries cost more than a message's whole call.
struct ScriptMethodFacts
{
    int parameterCount = 0;
    // The only parameter's type, when there is one.
    MonoType* parameterType = nullptr;
    // The instance method's unmanaged thunk when it takes its argument as an
    // object and returns nothing or an object, else null.
    void* referenceThunk = nullptr;
    // Whether the thunk returns an object (else nothing).
    bool returnsReference = false;
    // How a call without arguments hands back its result, when the facts
    // were read for such calls; -1 reads it from the signature per call.
    int returnShape = -1;
};

ScriptMethodFacts ReadScriptMethodFacts(MonoMethod* method);
// The parameter facts (no thunk) and the return shape a call without
// arguments uses, for a script's message slots: read once, not on every
// message.
ScriptMethodFacts ReadSlotMethodFacts(MonoMethod* method);

struct ScriptCall
{
    MonoMethod* method = nullptr;
    // Null for a static method.
    MonoObject* instance = nullptr;
    // The method's unmanaged thunk or compiled entry point, when the caller
    // keeps one: (instance, exception slot). Parameterless methods only.
    void* thunk = nullptr;
    // One optional argument, matched to the method's only parameter.
    MonoObject* argument = nullptr;
    // The method's facts, when the caller keeps them (else read per call).
    const ScriptMethodFacts* facts = nullptr;
    // Or the runtime's argument array as it is, for engine methods whose
    // parameters the caller knows.
    void** arguments = nullptr;
    // Exceptions are logged against this object (0: none).
    int contextInstanceID = 0;
    // A returned enumerator becomes a coroutine of this script component.
    MonoBehaviour* coroutineOwner = nullptr;
    // False for the calls that format an exception report themselves.
    bool logException = true;
    // The log callback and the exception report: they may go a few levels
    // past the depth limit, so that the limit's own error and the exceptions
    // of the deepest calls still reach scripts and the log.
    bool mayUseReservedDepth = false;
};

struct ScriptCallResult
{
    // The returned object (boxed for a value), null after an exception.
    MonoObject* value = nullptr;
    // The answer of a method returning bool.
    bool boolean = false;
    MonoException* exception = nullptr;
    Coroutine* coroutine = nullptr;
    // False when the call was refused: wrong parameters or nested too deep.
    bool called = false;
};

ScriptCallResult InvokeScriptMethod(const ScriptCall& call);

// Logs a script exception against the object of that instance ID as the
// registry knows it now (null when the call destroyed it).
void LogScriptException(MonoException* exception, int contextInstanceID);

// Deep enough for any game's legitimate nesting (a message handler that
// sends a message that starts a coroutine...), shallow enough that the
// native frames of that many calls fit the main thread's stack, sanitizer
// build included.
constexpr int kMaximumScriptCallDepth = 128;
constexpr int kReservedScriptCallDepth = 8;
// Script calls in progress on this thread.
int GetScriptCallDepth();
