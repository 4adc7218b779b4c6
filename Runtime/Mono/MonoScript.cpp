/*
 * Binds a script asset to its managed class and prepares the tables through which engine messages
 * reach that class's methods. Loading ends in Rebuild, which asks the script manager for the class
 * by its three names and passes the result to SetClass. For a usable class SetClass fills the name
 * map first, since RPC registration and the slot table both read it. Methods, entry points and
 * slot facts are parallel vectors sharing one slot index. A dying script takes the managed
 * instances of its components with it, and the registry at the end finds scripts by name or by
 * class.
 */
#include "Runtime/Mono/MonoScript.h"

#include <cstring>

#include "Runtime/BaseClasses/MessageHandler.h"
#include "Runtime/GameCode/CallDelayed.h"
#include "Runtime/Logging/LogAssert.h"
#include "Runtime/Misc/GameObjectUtility.h"
#include "Runtime/Mono/MonoManager.h"
#include "Runtime/Mono/MonoScriptingHost.h"
#include "Runtime/Scripting/ScriptingUtility.h"
#include "Runtime/Serialize/TransferFunctions.h"
#include "Runtime/Utilities/Word.h"

ORVEX_IMPLEMENT_OBJECT(MonoScript)

namespace
{
constexpr int kScriptErrorMode = 0x804;
// Transfer flags of the script's fields.
constexpr int kScriptFieldFlags = 16;
constexpr int kNotEditableFlag = 1;

// Indexed by ScriptMethodIndex, so the order must follow that enum exactly. "Start" stands at 4
// and again at 10, "Main" at 5 and 11: one method is looked up for both slots, and
// CheckScriptMethod decides which of them keep it.
const char* const kScriptMethodNames[kScriptMethodCount] = {
    "Update",      "LateUpdate", "FixedUpdate",    "Awake",       "Start",         "Main",       "OnRenderObject",
    "OnEnable",    "OnDisable",  "OnDisableINTERNAL", "Start",    "Main",          "OnRenderImage", "OnDrawGizmos",
    "OnGUI",       "OnValidate", "OnSerializeNetworkView", "OnNetworkInstantiate", "OnDestroy", "OnAudioFilterRead",
};

RPCMethodCallback s_RPCMethodCallback = nullptr;

// An expected parameter: the class, and the name the refusal shows.
struct ExpectedParameter
{
    // May be null when the class library has no such class; CheckExactParameters then accepts only
    // a parameter declared as System.Object.
    MonoClass* klass;
    const char* name;
};

// The signature can only be walked from its start, so reaching index 1 takes two steps of the
// iterator. Past the last parameter the runtime returns null, and so does this function.
MonoClass* ParameterClass(MonoMethod* method, int index)
{
    void* iterator = nullptr;
    MonoType* type = nullptr;
    for (int i = 0; i <= index; ++i)
        type = mono_signature_get_params(mono_method_signature(method), &iterator);
    return type ? mono_class_from_mono_type(type) : nullptr;
}

// Looks at the first parameter only. A method without parameters gives MONO_TYPE_END, which
// MessageKindOfPrimitive turns into 0.
int ParameterKind(MonoMethod* method)
{
    void* iterator = nullptr;
    MonoType* type = mono_signature_get_params(mono_method_signature(method), &iterator);
    return type ? mono_type_get_type(type) : MONO_TYPE_END;
}

// The message kind a primitive parameter stands for; 0 for anything else.
int MessageKindOfPrimitive(int typeKind)
{
    switch (typeKind)
    {
    case MONO_TYPE_BOOLEAN: return kMessageParameterBool;
    case MONO_TYPE_I4: return kMessageParameterInt;
    case MONO_TYPE_R4: return kMessageParameterFloat;
    default: return 0;
    }
}

// A message's parameter kind doubles as an engine class ID when it is positive and below
// kMessageParameterInt; the special kinds are compared by name before or after this test.
bool IsEngineClassKind(int parameterKind)
{
    return parameterKind > 0 && parameterKind < kMessageParameterInt;
}

// The result is the full display name of the assembly, not just its short name, or empty when the
// image belongs to no assembly. The runtime allocates the text, so it is copied into the string
// before mono_free.
std::string FullAssemblyName(MonoClass* klass)
{
    MonoAssembly* assembly = mono_image_get_assembly(mono_class_get_image(klass));
    MonoAssemblyName* name = assembly ? mono_assembly_get_name(assembly) : nullptr;
    char* text = name ? mono_stringify_assembly_name(name) : nullptr;
    std::string result = text ? text : "";
    mono_free(text);
    return result;
}

// Null while there is no script manager. SetClass tests for that; the methods it calls afterwards
// dereference the result directly, because a class only gets that far when a base class was found
// here.
const CommonScriptingClasses* CommonClasses()
{
    MonoManager* manager = GetMonoManagerPtr();
    return manager ? &manager->GetCommonClasses() : nullptr;
}
} // namespace

const char* GetScriptMethodName(int slot)
{
    return slot >= 0 && slot < kScriptMethodCount ? kScriptMethodNames[slot] : "";
}

// Names are reported only while a class is being bound, so a callback set later does not hear of
// classes bound before it.
void SetRPCMethodCallback(RPCMethodCallback callback)
{
    s_RPCMethodCallback = callback;
}

MonoScript::MonoScript(MemoryLabel label, ObjectCreationMode mode)
    : TextAsset(label, mode)
{
}

MonoScript::~MonoScript()
{
    // Components must not call into a class whose script is gone.
    MonoScriptingHost& host = GetMonoScriptingHost();
    // The components are gathered into a list of their own before any instance is released, so
    // releasing does not disturb the search.
    std::vector<Object*> scriptComponents;
    Object::FindObjectsDerivedFrom(kScriptComponentClassID, &scriptComponents, false);
    for (Object* object : scriptComponents)
    {
        auto& component = static_cast<Component&>(*object);
        if (host.GetComponentScript(component) != this || !host.GetScriptInstance(component))
            continue;
        // Pending delayed calls go before the instance does; one left in the queue could come due
        // on a component that no longer has an instance. The manager may be absent, in which case
        // there is nothing to cancel.
        if (auto* calls = static_cast<DelayedCallManager*>(GetGlobalManagerPtr(kDelayedCallManager)))
            calls->CancelAllCalls(PPtr<Object>(object));
        host.ReleaseScriptInstance(component);
    }
}

template <class TransferFunction>
void MonoScript::Transfer(TransferFunction& transfer)
{
    // A script's text is not part of its data.
    NamedObject::Transfer(transfer);
    // The order of the fields, their names and the alignment steps together form the stored
    // layout. Moving or dropping one would make data already written read back wrongly. The
    // strings have arbitrary length, hence the Align after each.
    transfer.SetVersion(4);
    transfer.Transfer(m_ExecutionOrder, "m_ExecutionOrder", kScriptFieldFlags);
    transfer.Transfer(m_PropertiesHash, "m_PropertiesHash", kScriptFieldFlags);
    transfer.Transfer(m_ClassName, "m_ClassName", kScriptFieldFlags);
    transfer.Align();
    transfer.Transfer(m_Namespace, "m_Namespace", kScriptFieldFlags);
    transfer.Align();
    transfer.Transfer(m_AssemblyName, "m_AssemblyName", kScriptFieldFlags);
    transfer.Align();
    transfer.Transfer(m_IsEditorScript, "m_IsEditorScript", kNotEditableFlag);
}

void MonoScript::OnAfterLoad(int mode)
{
    Super::OnAfterLoad(mode);
    // The test is on the bit, not the whole value: mode 1 binds, while modes 2 and 3 leave the
    // present binding untouched.
    if (!(mode & 2))
        Rebuild();
}

// Binds whatever the mode is, unlike OnAfterLoad.
void MonoScript::OnAfterLoadThreaded(int mode)
{
    Rebuild();
}

void MonoScript::Init(const std::string& className, const std::string& nameSpace, const std::string& assemblyName)
{
    m_ClassName = className;
    m_Namespace = nameSpace;
    m_AssemblyName = assemblyName;
    SetName(className.c_str());
}

// Without a script manager the script is unbound, not left as it was: SetClass gets null, empties
// the tables and records the class as not found.
void MonoScript::Rebuild()
{
    MonoManager* manager = GetMonoManagerPtr();
    SetClass(manager ? manager->GetScriptClass(m_AssemblyName, m_Namespace, m_ClassName) : nullptr);
}

bool MonoScript::SetClass(MonoClass* klass)
{
    // Everything derived from the old class goes first, so a failed rebinding leaves no method or
    // entry pointer of that class behind. References to these vectors stay good, but pointers to
    // their elements, and facts handed out by FindMethod, do not survive this point.
    m_Methods.clear();
    m_EntryPoints.clear();
    m_SlotFacts.clear();
    m_MethodMap.clear();
    m_MethodIndex.clear();
    m_Class = nullptr;
    if (!klass)
    {
        m_ScriptType = kScriptTypeClassNotFound;
        return false;
    }
    // Set before the checks below, so an abstract or unsuitable class is still returned by
    // GetClass although the call fails. Its tables stay empty and FindMethod finds nothing. Only a
    // missing class leaves m_Class null.
    m_Class = klass;
    // Interfaces and static classes carry the abstract flag in their metadata too and are refused
    // here.
    if (mono_class_get_flags(klass) & MONO_TYPE_ATTR_ABSTRACT)
    {
        m_ScriptType = kScriptTypeClassIsAbstract;
        return false;
    }
    const CommonScriptingClasses* common = CommonClasses();
    if (common && common->monoBehaviour && mono_class_is_subclass_of(klass, common->monoBehaviour, true))
    {
        m_ScriptType = kScriptTypeMonoBehaviourDerived;
    }
    else if (common && common->scriptableObject && mono_class_is_subclass_of(klass, common->scriptableObject, true))
    {
        m_ScriptType = kScriptTypeScriptableObjectDerived;
    }
    else
    {
        m_ScriptType = kScriptTypeNothingDerived;
        return false;
    }
    BuildMethodMap();
    RegisterRPCMethods();
    BuildMethodTable();
    return true;
}

// Walks from the class towards its bases. emplace does not replace an existing name, so the most
// derived method wins: if B derives from A and both declare Update, the map holds B's. Of
// overloads within one class, the first the runtime lists is kept. Private methods are included. A
// ScriptableObject class never meets MonoBehaviour on the way up, so its walk runs through to
// System.Object.
void MonoScript::BuildMethodMap()
{
    MonoClass* monoBehaviour = CommonClasses()->monoBehaviour;
    for (MonoClass* klass = m_Class; klass && klass != monoBehaviour; klass = mono_class_get_parent(klass))
    {
        void* iterator = nullptr;
        while (MonoMethod* method = mono_class_get_methods(klass, &iterator))
        {
            MonoMethodSignature* signature = mono_method_signature(method);
            if (signature && mono_signature_is_instance(signature))
                m_MethodMap.emplace(mono_method_get_name(method), method);
        }
    }
    // Each name keeps the method the map kept for it.
    m_MethodIndex.reserve(m_MethodMap.size());
    for (const auto& [name, method] : m_MethodMap)
        m_MethodIndex.emplace(name, IndexedMethod{method});
}

void MonoScript::RegisterRPCMethods()
{
    MonoClass* rpc = CommonClasses()->rpc;
    if (!s_RPCMethodCallback || !rpc)
        return;
    // Only the method the map kept for a name is examined, so an attribute on a base method hidden
    // by a derived one is not seen. The text passed belongs to the map and lasts until the next
    // binding; a callback that keeps the name must copy it.
    for (const auto& [name, method] : m_MethodMap)
    {
        if (MethodHasAttribute(method, rpc))
            s_RPCMethodCallback(name.c_str());
    }
}

// Message m lives in slot kScriptMethodCount + m, so with 20 fixed slots message 3 is slot 23. The
// three vectors get the same length and start out empty, which makes a null method the sign for
// "not implemented". Slot facts are read for the fixed slots only; message slots keep default
// ones.
void MonoScript::BuildMethodTable()
{
    const MessageHandler& messages = GetMessageHandler();
    const int messageCount = messages.GetMessageCount();
    m_Methods.assign(kScriptMethodCount + messageCount, nullptr);
    m_EntryPoints.assign(kScriptMethodCount + messageCount, nullptr);
    m_SlotFacts.assign(kScriptMethodCount + messageCount, ScriptMethodFacts{});
    MonoDomain* domain = mono_domain_get();
    for (int slot = 0; slot < kScriptMethodCount; ++slot)
    {
        if (MonoMethod* method = FindMethod(kScriptMethodNames[slot]))
        {
            // The check may return null for a method it refuses, and the two calls below are then
            // given that null.
            m_Methods[slot] = CheckScriptMethod(slot, method);
            m_EntryPoints[slot] = GetMethodEntryPoint(domain, m_Methods[slot]);
            m_SlotFacts[slot] = ReadSlotMethodFacts(m_Methods[slot]);
        }
    }
    for (int message = 0; message < messageCount; ++message)
    {
        const MessageRecord& record = messages.GetMessageRecord(message);
        // Messages not meant for scripts keep an empty slot, and a script method that happens to
        // share such a name is neither checked nor reported.
        if (!(record.options & MessageIdentifier::kSendToScripts))
            continue;
        if (MonoMethod* method = FindMethod(record.name.c_str()))
        {
            const int slot = kScriptMethodCount + message;
            m_Methods[slot] = CheckMessageMethod(message, method);
            m_EntryPoints[slot] = GetMethodEntryPoint(domain, m_Methods[slot]);
        }
    }
}

namespace
{
void LogScriptErrorOf(const LogCallSite& site, int scriptInstanceID, const std::string& message)
{
    ORVEX_LOG_FROM(site, message, kScriptErrorMode, scriptInstanceID);
}

// The method has exactly the expected parameters, each declared as the
// expected class, one of its bases, or System.Object.
bool CheckExactParameters(MonoMethod* method, const std::vector<ExpectedParameter>& expected, int scriptInstanceID)
{
    const std::string head = FormatString("Script error: %s.\n", mono_method_get_name(method));
    const int parameterCount = GetMethodParameterCount(method);
    if (parameterCount != static_cast<int>(expected.size()))
    {
        LogScriptErrorOf(ORVEX_CALL_SITE, scriptInstanceID,
                         FormatString("%sThe function must have exactly %i parameters.\n%s", head.c_str(),
                                      static_cast<int>(expected.size()), "The function will be ignored."));
        return false;
    }
    for (int i = 0; i < parameterCount; ++i)
    {
        MonoClass* declared = ParameterClass(method, i);
        // The declared type may be wider than the expected class but not narrower: where a
        // RenderTexture is passed, a parameter declared as one of its bases can hold it, while one
        // declared as a class derived from it could not.
        const bool accepted = declared == mono_get_object_class() ||
                              (expected[i].klass && declared &&
                               mono_class_is_subclass_of(expected[i].klass, declared, true));
        if (accepted)
            continue;
        // The error lists the whole expected signature, such as "BitStream and
        // NetworkMessageInfo", even if just one parameter is wrong. Checking stops at the first
        // mismatch, so a method yields one error here.
        std::string names;
        for (const ExpectedParameter& parameter : expected)
        {
            if (!names.empty())
                names += " and ";
            names += parameter.name;
        }
        LogScriptErrorOf(ORVEX_CALL_SITE, scriptInstanceID,
                         head + "The function parameters have to be of type: " + names + "." + "\n" +
                             "The function will be ignored.");
        return false;
    }
    return true;
}
} // namespace

MonoMethod* MonoScript::CheckScriptMethod(int slot, MonoMethod* method)
{
    const CommonScriptingClasses& common = *CommonClasses();
    const int parameterCount = GetMethodParameterCount(method);
    switch (slot)
    {
    case kSerializeNetView:
        // The message info is optional: one parameter is checked against BitStream alone. Any
        // other count goes to the two-parameter form, so a method with none or three is told that
        // it needs exactly 2.
        if (parameterCount == 1)
            return CheckExactParameters(method, {{common.bitStream, "BitStream"}}, GetInstanceID()) ? method : nullptr;
        return CheckExactParameters(method, {{common.bitStream, "BitStream"},
                                             {common.networkMessageInfo, "NetworkMessageInfo"}},
                                    GetInstanceID())
                   ? method
                   : nullptr;
    case kNetworkInstantiate:
        return CheckExactParameters(method, {{common.networkMessageInfo, "NetworkMessageInfo"}}, GetInstanceID())
                   ? method : nullptr;
    case kRenderImageFilter:
        return CheckExactParameters(method, {{common.renderTexture, "RenderTexture"},
                                             {common.renderTexture, "RenderTexture"}},
                                    GetInstanceID())
                   ? method
                   : nullptr;
    case kAudioFilterRead:
        return CheckExactParameters(method, {{common.floatArray, "Single[]"}, {common.systemInt32, "Int32"}},
                                    GetInstanceID())
                   ? method
                   : nullptr;
    default: break;
    }

    const std::string name = kScriptMethodNames[slot];
    if (parameterCount > 0)
    {
        LogScriptError(ORVEX_CALL_SITE, "Script error: " + name + "() can not take parameters.");
        return nullptr;
    }
    // Only a return type of exactly IEnumerator counts; a method returning some class that
    // implements it is treated as a plain one.
    const bool isCoroutine = common.iEnumerator && GetMethodReturnClass(method) == common.iEnumerator;
    // A plain Start passes for both kStart and kCoroutineStart. One returning IEnumerator passes
    // for kCoroutineStart alone, and kStart stays null without an error; Main works the same way.
    if (!isCoroutine || slot == kCoroutineStart || slot == kCoroutineMain)
        return method;
    // The plain slots of Start and Main leave coroutines to their twins.
    if (slot != kStart && slot != kMain)
        LogScriptError(ORVEX_CALL_SITE, "Script error: " + name + "() can not be a coroutine.");
    return nullptr;
}


MonoMethod* MonoScript::CheckMessageMethod(int messageIndex, MonoMethod* method)
{
    const MessageRecord& record = GetMessageHandler().GetMessageRecord(messageIndex);
    const int parameterCount = GetMethodParameterCount(method);
    const std::string head = "Script error: " + record.name + "\n";
    // A method may leave out the parameter even when the message carries one.
    if (parameterCount == 0)
        return method;
    if (parameterCount >= 2)
    {
        LogScriptError(ORVEX_CALL_SITE,
                       head + "The message must have 0 or 1 parameters.\n" + "The message will be ignored.");
        return nullptr;
    }
    const int kind = record.parameterKind;
    if (kind == kMessageParameterNone)
    {
        LogScriptError(ORVEX_CALL_SITE,
                       head + "The message may not have any parameters.\n" + "The message will be ignored.");
        return nullptr;
    }

    MonoClass* declared = ParameterClass(method, 0);
    const CommonScriptingClasses& common = *CommonClasses();
    MonoClass* named = record.scriptParameterType ? GetMonoManager().GetEngineClass(record.scriptParameterType, true)
                                                  : nullptr;
    // The tests from here on run from the exact class to looser matches, and the first that fits
    // accepts the method.
    if (named && declared == named)
        return method;
    if (kind != -1 && declared == mono_get_object_class())
        return method;
    if (kind == kMessageParameterCollision && common.collision && declared == common.collision)
        return method;
    if (kind == kMessageParameterControllerColliderHit)
        return method;
    if (IsEngineClassKind(kind))
    {
        // The declared class may be the message's engine class or one of its engine bases. An ID
        // of -1 means the declared type is no engine class, and it falls through to the primitive
        // test.
        const int declaredClassID = GetEngineClassID(declared);
        if (declaredClassID != -1 && Object::IsDerivedFromClassID(kind, declaredClassID))
            return method;
    }
    // Primitives must match exactly, with no widening: a message carrying a float refuses an int
    // parameter.
    if (MessageKindOfPrimitive(ParameterKind(method)) == kind)
        return method;

    std::string typeName;
    if (record.scriptParameterType)
        typeName = record.scriptParameterType;
    else if (kind == kMessageParameterCollision)
        typeName = "Collision";
    else
        typeName = Object::ClassIDToString(kind);
    LogScriptError(ORVEX_CALL_SITE, head + "This message parameter has to be of type: " + typeName + "\n" +
                                        "The message will be ignored.");
    return nullptr;
}

void MonoScript::LogScriptError(const LogCallSite& site, const std::string& message)
{
    ORVEX_LOG_FROM(site, message, kScriptErrorMode, GetInstanceID());
}

std::string MonoScript::GetScriptFullClassName() const
{
    return m_Namespace.empty() ? m_ClassName : m_Namespace + "." + m_ClassName;
}

MonoMethod* MonoScript::FindMethod(const char* name) const
{
    if (!m_Class)
        return nullptr;
    // The index accepts a string view directly, so no temporary string is built. The name must not
    // be null.
    auto found = m_MethodIndex.find(std::string_view(name));
    return found == m_MethodIndex.end() ? nullptr : found->second.method;
}

MonoMethod* MonoScript::FindMethod(const char* name, const ScriptMethodFacts*& facts) const
{
    return FindMethod(HashMethodName(name), facts);
}

// The name inside the hashed value is a view of the caller's text, which must outlive the lookup;
// the hash picks the bucket and the text settles collisions.
MonoMethod* MonoScript::FindMethod(const HashedMethodName& name, const ScriptMethodFacts*& facts) const
{
    facts = nullptr;
    if (!m_Class)
        return nullptr;
    auto found = m_MethodIndex.find(name);
    if (found == m_MethodIndex.end())
        return nullptr;
    const IndexedMethod& indexed = found->second;
    // Facts are read once per method and cached in the entry, even though this method is const.
    // Nothing locks that write, so first lookups of a method must not run on two threads at once.
    if (!indexed.factsRead)
    {
        indexed.facts = ReadScriptMethodFacts(indexed.method);
        indexed.factsRead = true;
    }
    // Points into the index. No entry is added after binding, so the pointer holds until SetClass
    // clears the index.
    facts = &indexed.facts;
    return indexed.method;
}

MonoScript::ScriptCacheEntry MonoScript::GetScriptCacheEntry(int slot) const
{
    // An unbound script has an empty table, so any slot gives the null pair.
    if (slot < 0 || slot >= static_cast<int>(m_Methods.size()))
        return {nullptr, nullptr};
    return {m_Methods[slot], m_EntryPoints[slot]};
}

// Does not look for an existing script of the class: calling it twice makes two, so a caller
// wanting just one asks FindScriptByClass first. Null comes back for a null class or when the
// object cannot be produced.
MonoScript* CreateScriptForClass(MonoClass* klass)
{
    if (!klass)
        return nullptr;
    auto* script =
        static_cast<MonoScript*>(Object::Produce(MonoScript::kClassID, 0, kMemBaseObject, kCreateObjectDefault));
    if (!script)
        return nullptr;
    script->ResetDefaults();
    // The names must be in place before OnAfterLoad, because binding looks the class up by them;
    // klass itself is not handed on.
    script->Init(mono_class_get_name(klass), mono_class_get_namespace(klass), FullAssemblyName(klass));
    GetScriptingManager().AddScript(*script);
    script->OnAfterLoad(kAfterLoadCreatedInCode);
    return script;
}

// The script registry of the script manager ---------------------------------------

namespace
{
// Returns the first match in the set's order and drops references met on the way whose object is
// gone or is not a script. A lookup can therefore change the set. erase already yields the next
// position, so the loop advances by hand only past entries it keeps.
template <class ScriptSet, class Matches>
MonoScript* FindScript(ScriptSet& scripts, Matches matches)
{
    for (auto it = scripts.begin(); it != scripts.end();)
    {
        Object* object = it->Get();
        if (!object || !object->IsDerivedFrom(MonoScript::kClassID))
        {
            it = scripts.erase(it);
            continue;
        }
        auto* script = static_cast<MonoScript*>(object);
        if (matches(*script))
            return script;
        ++it;
    }
    return nullptr;
}
} // namespace

void ScriptingManager::AddScript(MonoScript& script)
{
    m_Scripts.insert(PPtr<MonoScript>(&script));
}

// Compares the class name without its namespace, so of two classes with the same name in different
// namespaces the first one in the set is returned.
MonoScript* ScriptingManager::FindScriptByClassName(const std::string& className)
{
    return FindScript(m_Scripts, [&](MonoScript& script) { return script.GetScriptClassName() == className; });
}

MonoScript* ScriptingManager::FindScriptByClass(MonoClass* klass)
{
    // Scripts whose class was not found hold a null class, so without this test a null argument
    // would match one of them.
    if (!klass)
        return nullptr;
    return FindScript(m_Scripts, [&](MonoScript& script) { return script.GetClass() == klass; });
}
