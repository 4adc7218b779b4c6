#pragma once
// Raising managed exceptions from engine code into the calling script.
//
// The runtime raises by unwinding the native frames between the raise and
// the managed caller without running their destructors: a lock, a string or
// a vector alive in such a frame would leak or stay held. So inside an
// internal call (a binding frame, ScriptingBinding.h) these functions only
// record the exception and return; the binding body returns at once, and the
// call's registered wrapper raises the recorded exception after the body's
// scopes have all closed. Outside a binding frame they raise at once and do
// not return.
//
// Within one binding frame the first recorded exception is the one raised.
// Messages are formatted printf-style into a 5120-byte buffer; longer text is
// cut.

#include <cstdarg>

#include "Runtime/Mono/MonoIncludes.h"

// "System" "NullReferenceException".
void RaiseNullException(const char* format, ...) __attribute__((format(printf, 1, 2)));
// "System" "IndexOutOfRangeException".
void RaiseOutOfRangeException(const char* format, ...) __attribute__((format(printf, 1, 2)));
// "System.Security" "SecurityException".
void RaiseSecurityException(const char* format, ...) __attribute__((format(printf, 1, 2)));
// The named exception class of namespace "System".
void RaiseSystemException(const char* className, const char* format, ...) __attribute__((format(printf, 2, 3)));
// Any class-library exception; the general form of the four above.
void RaiseCorlibException(const char* nameSpace, const char* className, const char* format, va_list arguments);
// "OrvexEngine" "OrvexException", from the engine assembly's image.
void RaiseMonoException(const char* format, ...) __attribute__((format(printf, 1, 2)));
// "NullReferenceException" with an empty message; the object is not used.
void RaiseNullExceptionObject(MonoObject* object);

// The binding frame ---------------------------------------------------------------

// This thread's binding frames: how deep they nest, and the depth of the
// frame an exception was recorded in (0 for none). Inline, since every
// internal call opens and closes one.
struct ScriptingBindingFrames
{
    int depth;
    int pendingDepth;
    // Script code of the audio mixer runs on this thread (ScriptingBinding.h).
    bool offMainThread;
};
extern constinit thread_local ScriptingBindingFrames t_ScriptingBindingFrames;
// Raises the recorded exception; does not return.
[[noreturn]] void RaisePendingScriptingException();

// Bracket the body of every internal call; ScriptingBinding.h does it. Leave
// raises the exception recorded in this frame, if any, and then does not
// return. Frames nest when a binding calls back into scripts.
inline void EnterScriptingBindingFrame()
{
    ++t_ScriptingBindingFrames.depth;
}
// The thread-local is named directly, not through a reference: GCC's null
// check of a reference to it tests flags the address never set, and the
// sanitizer build reported a null frame record at every outermost exit.
inline void LeaveScriptingBindingFrame()
{
    const int depth = t_ScriptingBindingFrames.depth--;
    if (__builtin_expect(t_ScriptingBindingFrames.pendingDepth == depth, 0))
        RaisePendingScriptingException();
}
// An exception is recorded in the innermost binding frame of this thread.
bool HasPendingScriptingException();
