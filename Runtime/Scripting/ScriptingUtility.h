#pragma once
// The script host's shared helpers: how managed exceptions are reported,
// strings and arrays crossing between engine and scripts, class and method
// queries, foreign threads entering the runtime, and the link between an
// engine object and the managed object that stands for it in scripts.
//
// A managed exception never passes into engine code: every engine call into
// scripts catches it and reports it with LogMonoException. All of this runs on
// the main thread, except the thread attachment and what its callers do once
// attached.

#include <cstdint>
#include <string>
#include <vector>

#include "Runtime/Mono/MonoIncludes.h"

class Object;

// Exceptions ----------------------------------------------------------------

// Logs the exception with its message and stack trace as one exception entry
// (mode 0x20104), taking file and line from the first frame in the project
// (see SetScriptingProjectFolder). The prefix, when given, leads the message.
// Never throws.
void LogMonoException(MonoException* exception, const Object* context = nullptr, const char* prefix = nullptr);
// Runs the object's own parameterless constructor; an exception is logged.
void LogExceptionOfConstructor(MonoObject* object);

// The folder that stack-trace file names are reported relative to; empty in a
// player built without one. Ends in "/" when not empty.
void SetScriptingProjectFolder(const std::string& folder);
const std::string& GetScriptingProjectFolder();

// Strings -------------------------------------------------------------------

// A managed string of the current domain; text the runtime refuses (invalid
// UTF-8) and null give the empty string, never null.
MonoString* CreateMonoString(const char* text);
MonoString* CreateScriptingString(const char* text);
MonoString* CreateScriptingString(const std::string& text);
MonoString* CreateScriptingString(const char* const* text);
// UTF-8 text of a managed string; null gives the empty text. Short ASCII
// strings (up to 256 units) are copied without the runtime's conversion.
std::string MonoStringToCpp(MonoString* string);
// Copies while every unit is ASCII; false at the first unit of 128 or more
// (what was copied so far stays).
bool UTF16ToASCII(char* destination, const mono_unichar2* source, int count);

// Arrays and boxed values -----------------------------------------------------

// The element count; 0 for a null array.
int GetMonoArrayLength(MonoArray* array);
bool IsBoxedTrue(MonoObject* object);

// Classes and methods ---------------------------------------------------------

std::string GetClassName(MonoClass* klass);
std::string GetClassNamespace(MonoClass* klass);
MonoClass* GetClassFromCorlib(const char* nameSpace, const char* name);
// The class of a reflection type object; null for null.
MonoClass* GetClassFromTypeObject(MonoReflectionType* type);
MonoReflectionType* GetTypeObjectOfClass(MonoClass* klass);
// Every assembly the runtime knows, in its order; the last that has the class.
MonoClass* FindClassInAllAssemblies(const char* nameSpace, const char* name);
// For List<T> of the class library (type kind 21, a generic instance): the
// field that holds its element array. Null for anything else.
MonoClassField* GetListElementField(int typeKind, MonoType* type);
// A class of the engine assembly that is not a script behaviour class.
bool IsEngineClass(MonoClass* klass);
bool MethodHasAttribute(MonoMethod* method, MonoClass* attributeClass);
MonoClass* GetMethodReturnClass(MonoMethod* method);
const char* GetMethodName(MonoMethod* method);
int GetMethodParameterCount(MonoMethod* method);
// The method's unmanaged thunk, the fastest way native code calls it. The
// runtime makes a new one per request, so the engine asks once per method.
// Null for null; main thread only.
void* GetUnmanagedThunk(MonoMethod* method);
// Offset from the object start of the class's first instance field; -1 when
// it has none. Native-record wrappers keep the record's address there.
int GetFirstInstanceFieldOffset(MonoClass* klass);
// The first parameterless ".ctor" of the object's own class (bases are not
// searched), invoked; nothing when there is none.
void CallDefaultConstructor(MonoObject* object, MonoException** exception);

// Direct calls: with them enabled, message methods are called through a
// compiled entry point taking (instance, exception slot) instead of the
// runtime's invoke. Off until the start-up registration of compiled script
// modules switches it on.
void SetDirectCallsEnabled(bool enabled);
bool DirectCallsEnabled();
// The compiled entry point of the method, or null when direct calls are off
// or the method is null.
void* GetMethodEntryPoint(MonoDomain* domain, MonoMethod* method);
using DirectCallEntryPoint = MonoObject* (*)(MonoObject* instance, MonoException** exception);

// Threads ---------------------------------------------------------------------

// For threads the engine did not start in the runtime (platform callbacks,
// the audio thread): at most four such threads are attached at a time, each
// counted, so nested attach and detach pairs are safe. Null when four other
// threads hold the slots.
MonoThread* AttachCurrentThreadToMono();
// True when the calling thread had a slot; the last detach leaves the runtime.
bool DetachCurrentThreadFromMono();

// Text ------------------------------------------------------------------------

// UTF-8 to UTF-16; the destination holds at least byteCount units. Illegal or
// truncated sequences fail the whole conversion (false, count 0); code points
// past U+10FFFF and surrogate code points become U+FFFD.
bool ConvertUTF8ToUTF16(const char* source, int byteCount, uint16_t* destination, int& unitCount);
bool ConvertUTF8ToUTF16(const std::string& source, std::vector<uint16_t>& destination);

// Engine objects and their managed counterparts --------------------------------

// Where OrvexEngine.Object keeps the instance ID and the engine pointer,
// looked up by field name when the engine assembly loads (offsets from the
// start of the managed object, object header included).
struct ScriptingObjectLayout
{
    int instanceIDOffset = -1;
    int cachedPtrOffset = -1;
    bool IsValid() const { return instanceIDOffset >= 0 && cachedPtrOffset >= 0; }
};
const ScriptingObjectLayout& GetScriptingObjectLayout();
// The layout's engine pointer offset, published for the receiver check the
// bindings make inline (ScriptingBinding.h); -1 while the layout is invalid.
extern int g_ScriptingObjectEnginePtrOffset;
// False (logged) when OrvexEngine.Object lacks a field or a field has the
// wrong type; the layout is then invalid and no object can be bound.
bool RebuildScriptingObjectLayout(MonoClass* engineObjectClass);

int GetInstanceIDOfScriptingObject(MonoObject* object);
Object* GetCachedPtrOfScriptingObject(MonoObject* object);

// The managed counterpart cached in the engine object, or null.
MonoObject* GetCachedScriptingObject(const Object& object);
// Attaching takes a pinned strong GC handle and remembers the managed object;
// null detaches: the managed object's engine pointer is cleared, the handle
// freed and the object forgotten.
void SetCachedScriptingObject(Object& object, MonoObject* managedObject);
void BindManagedObject(Object& object, MonoObject* managedObject);
// Keeps only a weak handle (with resurrection tracking), so that the
// collector may take a wrapper nothing else refers to.
void MakeManagedHandleWeak(Object& object);
// Binds the weak handle's target again; false when it was collected.
bool MakeManagedHandleStrong(Object& object);

// The object's counterpart, created and bound on first use. Null for null,
// for script components (only their own component makes their instance) and
// for classes without a managed class.
MonoObject* ObjectToScriptingObject(Object* object);
// Under the registry lock: an existing counterpart wins; otherwise the
// managed object gets the instance ID and engine pointer and is cached.
MonoObject* BindScriptingObject(MonoObject* managedObject, Object* object);

// The engine object behind a managed engine object when it derives from the
// class ID, else null: the cached engine pointer, else the instance ID
// (loaded on demand). A destroyed run-time object gives null.
Object* ScriptingObjectToObjectOfClass(MonoObject* object, int classID);
template <class T>
T* ScriptingObjectToObject(MonoObject* object)
{
    return static_cast<T*>(ScriptingObjectToObjectOfClass(object, T::kClassID));
}
// Any engine object.
Object* ScriptingObjectToObject(MonoObject* object);

// 0 gives null. Threaded: for a transfer on the loading thread, which must
// not dereference through the main-thread path.
MonoObject* InstanceIDToScriptingObject(int instanceID, bool threaded = false);
// A managed wrapper of a native record that is not an engine object: the
// record keeps a pinned handle of its wrapper in handleSlot, the wrapper's
// first field holds the record's address. Null record gives null.
MonoObject* GetOrCreateTrackedWrapper(void* record, uint32_t& handleSlot, MonoClass* klass);
// A side that is null or whose engine object is gone counts as null.
bool CompareScriptingObjects(MonoObject* a, MonoObject* b);
// The engine class a managed class stands for: the first class up its chain
// in namespace "OrvexEngine" whose name is an engine class name
// ("ScriptableObject" reads as "MonoBehaviour"); -1 when none.
int GetEngineClassID(MonoClass* klass);
