/*
 * Carries exceptions, strings, type queries and foreign threads between the engine and the Mono
 * runtime. An exception's message and raw trace are extracted by managed helpers where the engine
 * assembly has them, the trace is processed and searched for a source position, and the result
 * becomes one log entry. Managed calls made here go through InvokeScriptMethod with its logging
 * off, so each caller decides what happens to a failure. The project folder and the direct-call
 * switch are plain globals, to be set before the code that reads them; the thread slots and the
 * field-offset cache each have their own mutex.
 */
#include "Runtime/Scripting/ScriptingUtility.h"

#include <pthread.h>

#include <cstdlib>
#include <cstring>
#include <unordered_map>

#include "Runtime/BaseClasses/BaseObject.h"
#include "Runtime/Logging/LogAssert.h"
#include "Runtime/Mono/MonoCall.h"
#include "Runtime/Mono/MonoManager.h"
#include "Runtime/Threads/Mutex.h"
#include "Runtime/Utilities/PathNameUtility.h"

namespace
{
constexpr int kMaxDirectStringCopy = 256;
constexpr int kMaxAttachedThreads = 4;

std::string s_ProjectFolder;
bool s_DirectCallsEnabled = false;

// One foreign thread's attachment. A count of 0 marks the slot free, and the thread field then
// means nothing, because detaching leaves the old value in it.
struct AttachedThread
{
    pthread_t thread;
    MonoThread* monoThread = nullptr;
    int count = 0;
};

AttachedThread s_AttachedThreads[kMaxAttachedThreads];

// A function-local static is built on first use, so a caller does not depend on the order in which
// static objects are constructed.
Mutex& AttachedThreadsMutex()
{
    static Mutex mutex;
    return mutex;
}

// The file and line of one "(at file:line)" entry of a processed trace;
// false when the entry has no line number.
bool ParseTraceEntry(const std::string& trace, size_t entryStart, std::string& file, int& line)
{
    const size_t fileStart = entryStart + 4;
    const size_t colon = trace.find(':', fileStart);
    if (colon == std::string::npos)
        return false;
    file = trace.substr(fileStart, colon - fileStart);
    ConvertSeparatorsToForwardSlash(file);
    line = std::atoi(trace.c_str() + colon + 1);
    return true;
}

// The first frame names the file, unless it is outside the project (an
// absolute path, the class library say): then the first later frame inside
// the project does.
void FindTraceFileAndLine(const std::string& trace, std::string& file, int& line)
{
    const std::string& project = GetScriptingProjectFolder();
    size_t entry = trace.find("(at ");
    // Without a usable entry the caller's file and line stay as they were, which LogMonoException
    // relies on for its empty file and line -1.
    if (entry == std::string::npos || !ParseTraceEntry(trace, entry, file, line))
        return;
    // The stored folder ends in "/", so "/work/Game/" does not match a file under
    // "/work/GameOld/".
    const bool insideProject = !project.empty() && file.compare(0, project.size(), project) == 0;
    if (insideProject || !IsAbsolutePath(file))
        return;
    // If no later frame has a relative path, the absolute position of the first frame stands.
    for (entry = trace.find("(at ", entry + 4); entry != std::string::npos; entry = trace.find("(at ", entry + 4))
    {
        std::string laterFile;
        int laterLine = -1;
        if (ParseTraceEntry(trace, entry, laterFile, laterLine) && !IsAbsolutePath(laterFile))
        {
            file = laterFile;
            line = laterLine;
            return;
        }
    }
}

// Without the engine assembly's stack-trace helpers the runtime's own text
// of the exception stands in for the message.
std::string FallbackExceptionText(MonoException* exception)
{
    MonoObject* failure = nullptr;
    // This runs the exception's managed ToString, which may throw itself. The failure slot catches
    // that, and the class name is then the text.
    MonoString* text = mono_object_to_string(reinterpret_cast<MonoObject*>(exception), &failure);
    if (failure || !text)
        return GetClassName(mono_object_get_class(reinterpret_cast<MonoObject*>(exception)));
    return MonoStringToCpp(text);
}

// The report's own managed helpers: their exceptions are the report's to
// describe, never logged as exceptions themselves.
ScriptCallResult InvokeReportCall(MonoMethod* method, void** arguments)
{
    ScriptCall call;
    call.method = method;
    call.arguments = arguments;
    // With logging on, a helper that throws while an exception is being reported could start
    // another report from inside the first.
    call.logException = false;
    call.mayUseReservedDepth = true;
    return InvokeScriptMethod(call);
}

// Returns the empty string when the helper throws. The log entry then has no processed trace and
// no source position, but the message and the raw trace still go out.
std::string PostprocessStackTrace(MonoMethod* postprocess, MonoString* stackTrace)
{
    mono_bool stripEngineFrames = 1;
    // The runtime's invoke convention takes an object reference as it is and a value type by its
    // address.
    void* arguments[] = {stackTrace, &stripEngineFrames};
    const ScriptCallResult processed = InvokeReportCall(postprocess, arguments);
    if (processed.exception)
    {
        PrintConsole("Failed to postprocess stacktrace\n");
        return std::string();
    }
    return MonoStringToCpp(reinterpret_cast<MonoString*>(processed.value));
}
} // namespace

// Exceptions ----------------------------------------------------------------

void LogMonoException(MonoException* exception, const Object* context, const char* prefix)
{
    if (!exception)
        return;
    const int contextInstanceID = context ? context->GetInstanceID() : 0;
    MonoManager* manager = GetMonoManagerPtr();
    const CommonScriptingClasses* common = manager ? &manager->GetCommonClasses() : nullptr;

    std::string message;
    MonoString* rawTrace = nullptr;
    if (common && common->extractStringFromExceptionInternal)
    {
        MonoString* managedMessage = nullptr;
        // The last two arguments are addresses because the managed helper writes the message and
        // the trace back through them.
        void* arguments[] = {exception, &managedMessage, &rawTrace};
        const ScriptCallResult extracted = InvokeReportCall(common->extractStringFromExceptionInternal, arguments);
        if (extracted.exception)
        {
            // The second exception is described by its class name alone. Asking for its text would
            // run more managed code that has just proved able to fail.
            MonoObject* failure = reinterpret_cast<MonoObject*>(extracted.exception);
            const std::string text = "Couldn't extract exception string from exception (another exception of class '" +
                                     GetClassName(mono_object_get_class(failure)) +
                                     "' was thrown while processing the stack trace)";
            ErrorStringObject(text, contextInstanceID);
            return;
        }
        message = MonoStringToCpp(managedMessage);
    }
    else
    {
        message = FallbackExceptionText(exception);
    }
    if (prefix && *prefix)
        message = prefix + message;

    const std::string rawTraceText = MonoStringToCpp(rawTrace);
    std::string processedTrace;
    std::string file;
    int line = -1;
    // The fallback path leaves rawTrace null, which reads as empty text here, so the entry then
    // goes out without a trace.
    if (!rawTraceText.empty() && common && common->postprocessStacktrace)
    {
        processedTrace = PostprocessStackTrace(common->postprocessStacktrace, rawTrace);
        FindTraceFileAndLine(processedTrace, file, line);
    }
    LogOutput(message.c_str(), processedTrace.c_str(), rawTraceText.empty() ? nullptr : rawTraceText.c_str(), 0,
              file.c_str(), line, kLogModeScriptException, contextInstanceID, 0);
}

void LogExceptionOfConstructor(MonoObject* object)
{
    MonoException* exception = nullptr;
    // The constructor call hands its exception back unlogged, so it is reported once, here, with
    // no context object.
    CallDefaultConstructor(object, &exception);
    if (exception)
        LogMonoException(exception);
}

void SetScriptingProjectFolder(const std::string& folder)
{
    s_ProjectFolder = folder;
    // The closing "/" makes the prefix test in FindTraceFileAndLine stop at a folder boundary. An
    // empty folder stays empty, meaning no project is known.
    if (!s_ProjectFolder.empty() && s_ProjectFolder.back() != '/')
        s_ProjectFolder += '/';
}

const std::string& GetScriptingProjectFolder()
{
    return s_ProjectFolder;
}

// Strings -------------------------------------------------------------------

MonoString* CreateMonoString(const char* text)
{
    MonoString* string = text ? mono_string_new_wrapper(text) : nullptr;
    // Serves both a null text and one the runtime refused, so callers need no null check.
    return string ? string : mono_string_new(mono_domain_get(), "");
}

MonoString* CreateScriptingString(const char* text)
{
    return CreateMonoString(text);
}

MonoString* CreateScriptingString(const std::string& text)
{
    // By length: the text may hold NULs.
    MonoString* string =
        mono_string_new_len(mono_domain_get(), text.data(), static_cast<unsigned int>(text.size()));
    return string ? string : mono_string_new(mono_domain_get(), "");
}

MonoString* CreateScriptingString(const char* const* text)
{
    // Either level may be null: the pointer to the text or the text itself.
    return CreateMonoString(text ? *text : nullptr);
}

std::string MonoStringToCpp(MonoString* string)
{
    if (!string)
        return std::string();
    const int length = mono_string_length(string);
    // A string of exactly 256 units still fits, because the length is passed on and the buffer
    // needs no terminator.
    if (length <= kMaxDirectStringCopy)
    {
        char buffer[kMaxDirectStringCopy];
        // At the first non-ASCII unit the partial copy is dropped and the whole string is
        // converted again below.
        if (UTF16ToASCII(buffer, mono_string_chars(string), length))
            return std::string(buffer, length);
    }
    // By length, not to the first NUL: script strings may hold NULs. An
    // unpaired surrogate becomes U+FFFD.
    const mono_unichar2* units = mono_string_chars(string);
    std::string result;
    // A lower bound only: each unit gives at least one byte, and non-ASCII text makes the string
    // grow further.
    result.reserve(static_cast<size_t>(length));
    for (int i = 0; i < length; ++i)
    {
        uint32_t code = units[i];
        // The length test keeps a high surrogate at the very end from reading past the string. The
        // pair D83D DE00 gives 0x10000 + 0xF400 + 0x200 = U+1F600, and the increment consumes its
        // second unit.
        if (code >= 0xD800 && code <= 0xDBFF && i + 1 < length && units[i + 1] >= 0xDC00 && units[i + 1] <= 0xDFFF)
            code = 0x10000 + ((code - 0xD800) << 10) + (units[++i] - 0xDC00);
        else if (code >= 0xD800 && code <= 0xDFFF)
            code = 0xFFFD;
        // The shortest form is chosen by range. U+00E9 takes the two-byte branch and becomes C3
        // A9; U+FFFD takes the three-byte one and becomes EF BF BD.
        if (code < 0x80)
        {
            result += static_cast<char>(code);
        }
        else if (code < 0x800)
        {
            result += static_cast<char>(0xC0 | (code >> 6));
            result += static_cast<char>(0x80 | (code & 0x3F));
        }
        else if (code < 0x10000)
        {
            result += static_cast<char>(0xE0 | (code >> 12));
            result += static_cast<char>(0x80 | ((code >> 6) & 0x3F));
            result += static_cast<char>(0x80 | (code & 0x3F));
        }
        else
        {
            result += static_cast<char>(0xF0 | (code >> 18));
            result += static_cast<char>(0x80 | ((code >> 12) & 0x3F));
            result += static_cast<char>(0x80 | ((code >> 6) & 0x3F));
            result += static_cast<char>(0x80 | (code & 0x3F));
        }
    }
    return result;
}

// The destination needs room for count characters and gets no terminator.
bool UTF16ToASCII(char* destination, const mono_unichar2* source, int count)
{
    for (int i = 0; i < count; ++i)
    {
        if (source[i] >= 128)
            return false;
        destination[i] = static_cast<char>(source[i]);
    }
    return true;
}

// Arrays and boxed values -----------------------------------------------------

int GetMonoArrayLength(MonoArray* array)
{
    return array ? static_cast<int>(mono_array_length(array)) : 0;
}

bool IsBoxedTrue(MonoObject* object)
{
    // The class is compared before unboxing, since only a boxed value may be unboxed. A boxed
    // integer 1 is not a Boolean and gives false.
    return object && mono_object_get_class(object) == mono_get_boolean_class() &&
           *static_cast<MonoBoolean*>(mono_object_unbox(object)) != 0;
}

// Classes and methods ---------------------------------------------------------

std::string GetClassName(MonoClass* klass)
{
    return klass ? mono_class_get_name(klass) : "";
}

std::string GetClassNamespace(MonoClass* klass)
{
    return klass ? mono_class_get_namespace(klass) : "";
}

MonoClass* GetClassFromCorlib(const char* nameSpace, const char* name)
{
    return mono_class_from_name(mono_get_corlib(), nameSpace, name);
}

MonoClass* GetClassFromTypeObject(MonoReflectionType* type)
{
    return type ? mono_class_from_mono_type(mono_reflection_type_get_type(type)) : nullptr;
}

MonoReflectionType* GetTypeObjectOfClass(MonoClass* klass)
{
    return klass ? mono_type_get_object(mono_domain_get(), mono_class_get_type(klass)) : nullptr;
}

MonoClass* FindClassInAllAssemblies(const char* nameSpace, const char* name)
{
    struct Search
    {
        const char* nameSpace;
        const char* name;
        MonoClass* found;
    } search = {nameSpace, name, nullptr};
    // The callback captures nothing, so that it converts to the plain function pointer the runtime
    // takes; the search travels through userData. The walk goes on after a match, and a later
    // assembly's class replaces an earlier one.
    mono_assembly_foreach(
        [](void* assembly, void* userData) {
            Search& s = *static_cast<Search*>(userData);
            MonoImage* image = mono_assembly_get_image(static_cast<MonoAssembly*>(assembly));
            if (MonoClass* klass = image ? mono_class_from_name(image, s.nameSpace, s.name) : nullptr)
                s.found = klass;
        },
        &search);
    return search.found;
}

MonoClassField* GetListElementField(int typeKind, MonoType* type)
{
    if (typeKind != MONO_TYPE_GENERICINST || !type)
        return nullptr;
    MonoClass* klass = mono_class_from_mono_type(type);
    // The image test keeps out a script's own generic class that is also named List with one type
    // parameter.
    if (!klass || mono_class_get_image(klass) != mono_get_corlib() ||
        std::strcmp(mono_class_get_name(klass), "List`1") != 0)
        return nullptr;
    // The class library's own field order is not fixed across versions; the
    // element storage is the one instance field that holds an array.
    void* iterator = nullptr;
    while (MonoClassField* field = mono_class_get_fields(klass, &iterator))
    {
        // A static array field belongs to the class, not to one list, and must not be taken for
        // the element storage.
        if (mono_field_get_flags(field) & MONO_FIELD_ATTR_STATIC)
            continue;
        if (mono_type_get_type(mono_field_get_type(field)) == MONO_TYPE_SZARRAY)
            return field;
    }
    return nullptr;
}

bool IsEngineClass(MonoClass* klass)
{
    // Before the manager exists or the engine image is loaded, no class counts as an engine class.
    MonoManager* manager = GetMonoManagerPtr();
    if (!klass || !manager || !manager->GetEngineImage() || mono_class_get_image(klass) != manager->GetEngineImage())
        return false;
    MonoClass* monoBehaviour = manager->GetCommonClasses().monoBehaviour;
    // The runtime counts a class as a subclass of itself, so the behaviour base class is excluded
    // along with those derived from it.
    return !(monoBehaviour && mono_class_is_subclass_of(klass, monoBehaviour, false));
}

bool MethodHasAttribute(MonoMethod* method, MonoClass* attributeClass)
{
    if (!method || !attributeClass)
        return false;
    MonoCustomAttrInfo* attributes = mono_custom_attrs_from_method(method);
    if (!attributes)
        return false;
    const bool hasAttribute = mono_custom_attrs_has_attr(attributes, attributeClass) != 0;
    // The attribute info is the caller's to release, so the answer is taken out before it is
    // freed.
    mono_custom_attrs_free(attributes);
    return hasAttribute;
}

MonoClass* GetMethodReturnClass(MonoMethod* method)
{
    if (!method)
        return nullptr;
    // A void method gives the class of System.Void, not null.
    MonoType* returnType = mono_signature_get_return_type(mono_method_signature(method));
    return returnType ? mono_class_from_mono_type(returnType) : nullptr;
}

const char* GetMethodName(MonoMethod* method)
{
    return method ? mono_method_get_name(method) : "";
}

int GetMethodParameterCount(MonoMethod* method)
{
    return method ? static_cast<int>(mono_signature_get_param_count(mono_method_signature(method))) : 0;
}

void* GetUnmanagedThunk(MonoMethod* method)
{
    if (!method)
        return nullptr;
    // The map has no lock, which is why callers must stay on the main thread. A null thunk is
    // stored too, so the runtime is not asked for it again.
    static std::unordered_map<MonoMethod*, void*> s_Thunks;
    auto found = s_Thunks.find(method);
    if (found != s_Thunks.end())
        return found->second;
    void* thunk = mono_method_get_unmanaged_thunk(method);
    s_Thunks.emplace(method, thunk);
    return thunk;
}

namespace
{
// Base classes lay their fields out first: the first field is the one of the
// class nearest the root that declares any.
int FindFirstInstanceFieldOffset(MonoClass* klass)
{
    if (!klass)
        return -1;
    // The recursion reaches the root before any field is looked at. If a base class has its first
    // field at offset 16 and the derived class adds one at 24, the answer for the derived class is
    // 16.
    const int inBase = FindFirstInstanceFieldOffset(mono_class_get_parent(klass));
    if (inBase >= 0)
        return inBase;
    void* iterator = nullptr;
    while (MonoClassField* field = mono_class_get_fields(klass, &iterator))
    {
        if (!(mono_field_get_flags(field) & MONO_FIELD_ATTR_STATIC))
            return static_cast<int>(mono_field_get_offset(field));
    }
    return -1;
}
} // namespace

int GetFirstInstanceFieldOffset(MonoClass* klass)
{
    // Asked on every yield and every wrapper call, from the finaliser thread
    // too: the walk runs once per class. Never destroyed: the finaliser
    // thread still runs while the process exits and static objects go.
    static Mutex& s_OffsetsMutex = *new Mutex;
    static std::unordered_map<MonoClass*, int>& s_Offsets = *new std::unordered_map<MonoClass*, int>;
    // The lock covers lookup, walk and insertion, so two threads asking for the same class cannot
    // change the map at once. The recursive walk takes no lock itself.
    Mutex::AutoLock lock(s_OffsetsMutex);
    auto found = s_Offsets.find(klass);
    if (found != s_Offsets.end())
        return found->second;
    const int offset = FindFirstInstanceFieldOffset(klass);
    // The -1 of a class without instance fields is stored as well, so that walk is not repeated
    // either.
    s_Offsets.emplace(klass, offset);
    return offset;
}

void CallDefaultConstructor(MonoObject* object, MonoException** exception)
{
    // Cleared before any early return, so null afterwards means that no constructor threw,
    // including when none was found.
    if (exception)
        *exception = nullptr;
    if (!object)
        return;
    void* iterator = nullptr;
    while (MonoMethod* method = mono_class_get_methods(mono_object_get_class(object), &iterator))
    {
        // The name test also passes over the static constructor, which is called ".cctor" and has
        // no parameters either.
        if (std::strcmp(mono_method_get_name(method), ".ctor") != 0 || GetMethodParameterCount(method) != 0)
            continue;
        ScriptCall call;
        call.method = method;
        call.instance = object;
        call.logException = false;
        const ScriptCallResult result = InvokeScriptMethod(call);
        // The call does not log, so this slot is the only way the exception reaches the caller.
        if (exception)
            *exception = result.exception;
        return;
    }
}

void SetDirectCallsEnabled(bool enabled)
{
    s_DirectCallsEnabled = enabled;
}

bool DirectCallsEnabled()
{
    return s_DirectCallsEnabled;
}

void* GetMethodEntryPoint(MonoDomain* domain, MonoMethod* method)
{
    // The JIT compiles a native thunk of the (instance, exception slot) shape
    // the direct call expects, standing in for ahead-of-time code.
    if (!s_DirectCallsEnabled || !method)
        return nullptr;
    // Each call asks the runtime anew; the cache of GetUnmanagedThunk is not used here.
    return mono_method_get_unmanaged_thunk(method);
}

// Threads ---------------------------------------------------------------------

MonoThread* AttachCurrentThreadToMono()
{
    // Held over both loops, so two threads cannot claim the same free slot.
    Mutex::AutoLock lock(AttachedThreadsMutex());
    const pthread_t self = pthread_self();
    // All slots are searched for the calling thread before a free one is taken. With slot 0 free
    // and the thread already in slot 1, a single pass would give it a second slot and split its
    // count.
    for (AttachedThread& slot : s_AttachedThreads)
    {
        if (slot.count > 0 && pthread_equal(slot.thread, self))
        {
            ++slot.count;
            return slot.monoThread;
        }
    }
    for (AttachedThread& slot : s_AttachedThreads)
    {
        if (slot.count != 0)
            continue;
        // A foreign thread has no current domain yet: it enters the root one.
        MonoDomain* domain = mono_domain_get();
        slot.monoThread = mono_thread_attach(domain ? domain : mono_get_root_domain());
        slot.thread = self;
        slot.count = 1;
        return slot.monoThread;
    }
    // The thread is not attached in this case and must not call into the runtime.
    return nullptr;
}

bool DetachCurrentThreadFromMono()
{
    Mutex::AutoLock lock(AttachedThreadsMutex());
    const pthread_t self = pthread_self();
    for (AttachedThread& slot : s_AttachedThreads)
    {
        // The count is tested first because a free slot still holds the identity of its last
        // thread.
        if (slot.count == 0 || !pthread_equal(slot.thread, self))
            continue;
        // After two attaches the first detach only lowers the count to 1, and the second leaves
        // the runtime and frees the slot.
        if (--slot.count == 0)
        {
            mono_thread_detach(slot.monoThread);
            slot.monoThread = nullptr;
        }
        return true;
    }
    return false;
}
