#pragma once
// A script asset: names one managed class by assembly, namespace and class
// name, binds itself to that class when it is loaded, and builds the table of
// the class's message methods once for every script component that uses it.
//
// The table holds the fixed script methods (ScriptMethodIndex) and, after
// them, one slot per engine message of the message table. A method that does
// not fit its slot's signature is refused once, when the script is bound,
// with a script error naming it; the slot then stays empty.

#include <map>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "Runtime/Mono/MonoCall.h"
#include "Runtime/Mono/MonoIncludes.h"
#include "Runtime/Scripting/TextAsset.h"
#include "Runtime/Logging/LogAssert.h"

// The fixed slots of a script's method table. Start and Main appear twice:
// kStart and kMain hold them only when they are plain methods, kCoroutineStart
// and kCoroutineMain also when they return an enumerator (script components
// call them through those).
enum ScriptMethodIndex
{
    kUpdate = 0,
    kLateUpdate = 1,
    kFixedUpdate = 2,
    kAwake = 3,
    kStart = 4,
    kMain = 5,
    kRenderObject = 6,
    kAddToManager = 7,      // "OnEnable"
    kRemoveFromManager = 8, // "OnDisable"
    kRemoveFromManagerInternal = 9,
    kCoroutineStart = 10,
    kCoroutineMain = 11,
    kRenderImageFilter = 12,
    kDrawGizmos = 13,
    kGUI = 14,
    kValidateProperties = 15,
    kSerializeNetView = 16,
    kNetworkInstantiate = 17,
    kOnDestroy = 18,
    kAudioFilterRead = 19,
    kScriptMethodCount = 20,
};
// The method name looked up for each fixed slot.
const char* GetScriptMethodName(int slot);

class MonoScript : public TextAsset
{
    ORVEX_DECLARE_OBJECT(MonoScript, TextAsset, 115)
public:
    // How the bound class can be used.
    enum ScriptType
    {
        kScriptTypeNotInitialized = -1,
        kScriptTypeMonoBehaviourDerived = 0,
        kScriptTypeScriptableObjectDerived = 1,
        kScriptTypeNothingDerived = 2,
        kScriptTypeClassNotFound = 4,
        kScriptTypeClassIsAbstract = 5,
    };
    // Searched by the caller's text as it is: a message names its method by
    // a C string, and most method names are too long to copy without an
    // allocation.
    using MethodMap = std::map<std::string, MonoMethod*, std::less<>>;
    // A method name hashed once by a caller that looks it up on several
    // scripts (a message walks every script of its receiver).
    struct HashedMethodName
    {
        std::string_view name;
        size_t hash;

        friend bool operator==(const std::string& key, const HashedMethodName& hashed) { return key == hashed.name; }
    };
    // The same methods by hashed name, for FindMethod: a message sent every
    // frame looks its method up on every script of the receiver, and the
    // map compares the name with a text at every level of its tree.
    struct MethodNameHash
    {
        using is_transparent = void;
        size_t operator()(std::string_view name) const { return std::hash<std::string_view>{}(name); }
        size_t operator()(const HashedMethodName& hashed) const { return hashed.hash; }
    };
    static HashedMethodName HashMethodName(const char* name)
    {
        const std::string_view text(name);
        return {text, MethodNameHash{}(text)};
    }
    // With the facts a one-argument call reads of the method, read at its
    // first message.
    struct IndexedMethod
    {
        MonoMethod* method = nullptr;
        mutable ScriptMethodFacts facts;
        mutable bool factsRead = false;
    };
    using MethodIndex = std::unordered_map<std::string, IndexedMethod, MethodNameHash, std::equal_to<>>;
    struct ScriptCacheEntry
    {
        MonoMethod* method;
        void* entryPoint;
    };

    MonoScript(MemoryLabel label, ObjectCreationMode mode);
    // Releases the managed instance of every script component that uses it first.
    ~MonoScript() override;

    template <class TransferFunction>
    void Transfer(TransferFunction& transfer);

    // Binds the class unless the mode has bit 1 (value 2) set.
    void OnAfterLoad(int mode) override;
    void OnAfterLoadThreaded(int mode) override;
    std::string GetScriptClassName() const override { return m_ClassName; }

    // Looks the class up by its three names, then SetClass.
    void Rebuild();
    // False when the class is missing, abstract, or derives from neither
    // script base class; the script type records which.
    bool SetClass(MonoClass* klass);

    // "Namespace.Class", or the class name alone without a namespace.
    std::string GetScriptFullClassName() const;
    // The first instance method of the name, from the class up to (not
    // including) MonoBehaviour; null without a class.
    MonoMethod* FindMethod(const char* name) const;
    // The same, with the method's call facts (null when there is no method).
    MonoMethod* FindMethod(const char* name, const ScriptMethodFacts*& facts) const;
    MonoMethod* FindMethod(const HashedMethodName& name, const ScriptMethodFacts*& facts) const;
    // Slot of the method table; a null method past the table's end.
    ScriptCacheEntry GetScriptCacheEntry(int slot) const;
    int GetMethodTableSize() const { return static_cast<int>(m_Methods.size()); }
    // The tables script components borrow.
    const std::vector<MonoMethod*>& GetMethodTable() const { return m_Methods; }
    const std::vector<void*>& GetEntryTable() const { return m_EntryPoints; }
    const std::vector<ScriptMethodFacts>& GetSlotFactsTable() const { return m_SlotFacts; }
    const MethodMap& GetMethodMap() const { return m_MethodMap; }

    MonoClass* GetClass() const { return m_Class; }
    int GetScriptType() const { return m_ScriptType; }
    int GetExecutionOrder() const { return m_ExecutionOrder; }
    bool IsEditorScript() const { return m_IsEditorScript; }
    unsigned GetPropertiesHash() const { return m_PropertiesHash; }
    const std::string& GetNamespace() const { return m_Namespace; }
    const std::string& GetAssemblyName() const { return m_AssemblyName; }
    // The three names a script is found by; the class is not rebound.
    void Init(const std::string& className, const std::string& nameSpace, const std::string& assemblyName);
    void SetExecutionOrder(int order) { m_ExecutionOrder = order; }

private:
    void BuildMethodMap();
    void BuildMethodTable();
    MonoMethod* CheckScriptMethod(int slot, MonoMethod* method);
    MonoMethod* CheckMessageMethod(int messageIndex, MonoMethod* method);
    void RegisterRPCMethods();
    void LogScriptError(const LogCallSite& site, const std::string& message);

    int m_ExecutionOrder = 0;
    unsigned m_PropertiesHash = 0;
    MonoClass* m_Class = nullptr;
    std::vector<MonoMethod*> m_Methods;
    std::vector<void*> m_EntryPoints;
    std::vector<ScriptMethodFacts> m_SlotFacts;
    MethodMap m_MethodMap;
    MethodIndex m_MethodIndex;
    // Kept empty; owned with the script.
    MethodMap m_SecondaryMethodMap;
    std::string m_ClassName;
    std::string m_Namespace;
    std::string m_AssemblyName;
    int m_ScriptType = kScriptTypeNotInitialized;
    bool m_IsEditorScript = false;
};

// A script asset made at run time for a managed class that has none: given an
// instance ID, registered with the script manager and bound.
MonoScript* CreateScriptForClass(MonoClass* klass);

// The networking unit is told the name of every method that carries the
// "RPC" attribute when a class is bound; null removes it.
using RPCMethodCallback = void (*)(const char* methodName);
void SetRPCMethodCallback(RPCMethodCallback callback);
