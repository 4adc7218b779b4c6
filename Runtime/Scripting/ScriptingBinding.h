#pragma once
// The frame every internal call runs in.
//
// A binding body is a plain function with the managed signature: engine
// objects and strings as runtime pointers, value types by address, booleans
// as MonoBoolean, enumerations as int. It is registered through
// ORVEX_INTERNAL_CALL, which registers a thin wrapper instead: the wrapper
// opens a binding frame, calls the body, closes the frame and only then
// raises the exception the body recorded (ScriptingExceptions.h). By the time
// the runtime unwinds, every C++ object the body made (converted strings,
// vectors, locks) has been destroyed; the wrapper itself holds nothing with a
// destructor, which its static checks enforce.
//
// So a body that fails records the exception and returns at once with any
// value; the runtime ignores the result of a call that raises.
//
// Script code that the audio mixer runs on its own thread (filters, clip
// readers) must not touch engine objects the main thread is changing: there
// every internal call raises "OrvexException" before its body runs, except
// the rows registered with ORVEX_ANY_THREAD_INTERNAL_CALL (logging, pure math).

#include <atomic>
#include <cstring>
#include <type_traits>

#include "Runtime/Mono/MonoIncludes.h"
#include "Runtime/Mono/MonoManager.h"
#include "Runtime/Scripting/InternalCalls.h"
#include "Runtime/Scripting/ScriptingExceptions.h"
#include "Runtime/Scripting/ScriptingUtility.h"

// Managed bool as internal calls see it: true when non-zero.
using ScriptingBool = MonoBoolean;

// True while this thread runs script code for the audio mixer off the main thread.
inline bool IsRunningScriptsOffMainThread()
{
    return t_ScriptingBindingFrames.offMainThread;
}
void SetRunningScriptsOffMainThread(bool running);
// How many threads run such script code now. Script code that reads an engine
// object in place, without an internal call, reads this first and takes the
// call while any does, so that those threads still get the call's exception.
const std::atomic<int>* GetThreadsRunningScriptsOffMainThread();
// Records the exception of an engine call made from such a thread.
void RaiseOffMainThreadCall();

template <auto Body, bool AnyThread = false>
struct ScriptingBindingWrapper;

template <class Result, class... Arguments, Result (*Body)(Arguments...), bool AnyThread>
struct ScriptingBindingWrapper<Body, AnyThread>
{
    static_assert((std::is_void_v<Result> || std::is_trivially_destructible_v<Result>) &&
                      (std::is_trivially_destructible_v<Arguments> && ...),
                  "internal calls pass runtime pointers and plain values only");

    static Result Call(Arguments... arguments)
    {
        EnterScriptingBindingFrame();
        if constexpr (!AnyThread)
        {
            if (IsRunningScriptsOffMainThread())
            {
                RaiseOffMainThreadCall();
                LeaveScriptingBindingFrame();
                if constexpr (!std::is_void_v<Result>)
                    return Result{};
                else
                    return;
            }
        }
        if constexpr (std::is_void_v<Result>)
        {
            Body(arguments...);
            LeaveScriptingBindingFrame();
        }
        else
        {
            Result result = Body(arguments...);
            LeaveScriptingBindingFrame();
            return result;
        }
    }
};

// One row of a binding unit's table.
#define ORVEX_INTERNAL_CALL(name, body) \
    InternalCallEntry { name, reinterpret_cast<const void*>(&ScriptingBindingWrapper<&body>::Call) }
// A row for a call that may run on the audio mixer's thread.
#define ORVEX_ANY_THREAD_INTERNAL_CALL(name, body) \
    InternalCallEntry { name, reinterpret_cast<const void*>(&ScriptingBindingWrapper<&body, true>::Call) }
// A row for a call that never waits, registered raw (InternalCalls.h): the
// short calls scripts make many times a frame.
#define ORVEX_RAW_INTERNAL_CALL(name, body) \
    InternalCallEntry { name, reinterpret_cast<const void*>(&ScriptingBindingWrapper<&body>::Call), true }

// The receiver of a bound member: the engine object of class T behind the
// script object, or null with the null error recorded (an empty
// "NullReferenceException").
template <class T>
[[gnu::noinline]] T* ResolveScriptingSelfGeneral(MonoObject* self)
{
    T* object = ScriptingObjectToObject<T>(self);
    if (!object)
        RaiseNullExceptionObject(self);
    return object;
}

// The same, with the common receiver answered in the binding itself: a wrapper
// of T's own managed class whose engine pointer is set is a live T
// (destruction clears the pointer). Scripts make short calls like the
// position ones many times a frame, and the general conversion costs more
// than their bodies.
template <class T>
[[gnu::always_inline]] inline T* ResolveScriptingSelf(MonoObject* self)
{
    if (self && static_cast<size_t>(T::kClassID) < g_ClassIDTableSize &&
        g_ClassIDToOwnVTable[T::kClassID] == self->vtable && g_ScriptingObjectEnginePtrOffset >= 0)
    {
        Object* cached;
        std::memcpy(&cached, reinterpret_cast<const char*>(self) + g_ScriptingObjectEnginePtrOffset, sizeof(cached));
        if (cached)
            return static_cast<T*>(cached);
    }
    return ResolveScriptingSelfGeneral<T>(self);
}

inline Object* ResolveScriptingSelfObject(MonoObject* self)
{
    Object* object = ScriptingObjectToObject(self);
    if (!object)
        RaiseNullExceptionObject(self);
    return object;
}

template <size_t Count>
InternalCallTable MakeInternalCallTable(const InternalCallEntry (&entries)[Count])
{
    return InternalCallTable{entries, Count};
}
