/*
 * Turns engine errors into managed exceptions in two steps. The Raise functions funnel into
 * RecordScriptingException, which copies the names and the formatted text into one thread-local
 * record and marks it with the current frame depth. When the wrapper leaves that frame, the
 * matching mark leads to RaisePendingScriptingException, which builds the managed object and
 * throws it. With no frame open the record is thrown at once. The same per-thread state flags
 * threads that run mixer scripts, and an atomic counts them for other threads to read.
 */
#include "Runtime/Scripting/ScriptingExceptions.h"

#include <atomic>
#include <cstdio>

#include "Runtime/Mono/MonoManager.h"
#include "Runtime/Scripting/ScriptingBinding.h"

namespace
{
constexpr int kExceptionMessageSize = 5120;
constexpr int kExceptionNameSize = 128;

enum class ExceptionSource
{
    kCorlib,
    kEngineAssembly,
};

// Plain data only: it lives in thread-local storage, which the collector does
// not scan, so the managed exception itself is made only when it is raised.
struct PendingScriptingException
{
    ExceptionSource source;
    char nameSpace[kExceptionNameSize];
    char className[kExceptionNameSize];
    char message[kExceptionMessageSize];
};

thread_local PendingScriptingException t_PendingException = {};

void CopyExceptionName(char* destination, const char* name)
{
    // A null name becomes an empty string, and a name longer than 127 characters is cut.
    std::snprintf(destination, kExceptionNameSize, "%s", name ? name : "");
}

MonoImage* GetEngineAssemblyImage()
{
    MonoManager* manager = GetMonoManagerPtr();
    MonoImage* image = manager ? manager->GetEngineImage() : nullptr;
    // Reached when there is no manager or it has no image. The lookup finds only an image that is
    // already loaded; a null result ends as System.Exception in RaiseRecordedException.
    return image ? image : mono_image_loaded("OrvexEngine");
}

// The runtime aborts when asked for an exception class that does not exist,
// so the class is looked up first; a missing one becomes System.Exception.
MonoException* MakeNamedException(MonoImage* image, const char* nameSpace, const char* className, const char* message)
{
    if (!image || !mono_class_from_name(image, nameSpace, className))
        return nullptr;
    return mono_exception_from_name_msg(image, nameSpace, className, message);
}

// Builds the recorded exception and throws it into the script; no C++ object
// with a destructor may be alive here.
[[noreturn]] void RaiseRecordedException(const PendingScriptingException& pending)
{
    MonoImage* image =
        pending.source == ExceptionSource::kEngineAssembly ? GetEngineAssemblyImage() : mono_get_corlib();
    MonoException* exception = MakeNamedException(image, pending.nameSpace, pending.className, pending.message);
    // Only the class is replaced; the recorded message still reaches the script.
    if (!exception)
        exception = mono_exception_from_name_msg(mono_get_corlib(), "System", "Exception", pending.message);
    mono_raise_exception(exception);
    __builtin_unreachable();
}

void RecordScriptingException(ExceptionSource source, const char* nameSpace, const char* className,
                              const char* format, va_list arguments)
{
    PendingScriptingException& pending = t_PendingException;
    ScriptingBindingFrames& frames = t_ScriptingBindingFrames;
    const bool inBindingFrame = frames.depth > 0;
    // The first exception of a frame wins: at depth 2 with pendingDepth 2 a second one is dropped,
    // while with pendingDepth 0 it is recorded.
    if (inBindingFrame && frames.pendingDepth == frames.depth)
        return;

    pending.source = source;
    CopyExceptionName(pending.nameSpace, nameSpace);
    CopyExceptionName(pending.className, className);
    if (format)
        std::vsnprintf(pending.message, kExceptionMessageSize, format, arguments);
    else
        pending.message[0] = '\0';

    // Without a frame no wrapper will follow to raise the record, so it is raised here and the
    // call does not return.
    if (!inBindingFrame)
    {
        frames.pendingDepth = 0;
        RaiseRecordedException(pending);
    }
    frames.pendingDepth = frames.depth;
}

void RecordCorlibException(const char* nameSpace, const char* className, const char* format, va_list arguments)
{
    RecordScriptingException(ExceptionSource::kCorlib, nameSpace, className, format, arguments);
}
} // namespace

void RaiseCorlibException(const char* nameSpace, const char* className, const char* format, va_list arguments)
{
    RecordCorlibException(nameSpace, className, format, arguments);
}

void RaiseNullException(const char* format, ...)
{
    va_list arguments;
    va_start(arguments, format);
    RecordCorlibException("System", "NullReferenceException", format, arguments);
    va_end(arguments);
}

void RaiseOutOfRangeException(const char* format, ...)
{
    va_list arguments;
    va_start(arguments, format);
    RecordCorlibException("System", "IndexOutOfRangeException", format, arguments);
    va_end(arguments);
}

void RaiseSecurityException(const char* format, ...)
{
    va_list arguments;
    va_start(arguments, format);
    RecordCorlibException("System.Security", "SecurityException", format, arguments);
    va_end(arguments);
}

void RaiseSystemException(const char* className, const char* format, ...)
{
    va_list arguments;
    va_start(arguments, format);
    RecordCorlibException("System", className, format, arguments);
    va_end(arguments);
}

void RaiseMonoException(const char* format, ...)
{
    va_list arguments;
    va_start(arguments, format);
    RecordScriptingException(ExceptionSource::kEngineAssembly, "OrvexEngine", "OrvexException", format, arguments);
    va_end(arguments);
}

void RaiseNullExceptionObject(MonoObject* object)
{
    RaiseNullException("%s", "");
}

constinit thread_local ScriptingBindingFrames t_ScriptingBindingFrames = {0, 0, false};

void RaisePendingScriptingException()
{
    // Cleared before the raise, which does not come back. A mark left at 1 would make the next
    // call that runs at depth 1 raise the old exception again when it leaves its frame.
    t_ScriptingBindingFrames.pendingDepth = 0;
    RaiseRecordedException(t_PendingException);
}

bool HasPendingScriptingException()
{
    const ScriptingBindingFrames& frames = t_ScriptingBindingFrames;
    // The depth test matters because outside any frame both numbers are 0 and would compare equal.
    // An exception recorded in an outer frame does not count: depth 2 with pendingDepth 1 gives
    // false.
    return frames.depth > 0 && frames.pendingDepth == frames.depth;
}

// Off the main thread ------------------------------------------------------------------

namespace
{
std::atomic<int> s_ThreadsRunningScriptsOffMainThread{0};
} // namespace

void SetRunningScriptsOffMainThread(bool running)
{
    // Counts threads, not calls: setting true twice adds one, so a single false takes it away
    // again. Relaxed order is enough for the count itself, but it publishes no other data to the
    // thread that reads it.
    if (t_ScriptingBindingFrames.offMainThread != running)
        s_ThreadsRunningScriptsOffMainThread.fetch_add(running ? 1 : -1, std::memory_order_relaxed);
    t_ScriptingBindingFrames.offMainThread = running;
}

const std::atomic<int>* GetThreadsRunningScriptsOffMainThread()
{
    return &s_ThreadsRunningScriptsOffMainThread;
}

void RaiseOffMainThreadCall()
{
    // The wrapper calls this inside its open frame, so the exception is only recorded here and
    // raised when the wrapper leaves the frame.
    RaiseMonoException("%s", "Engine objects can only be used from the main thread; audio filters and clip "
                             "readers run on the mixer's thread (Debug.Log and math work there)");
}
