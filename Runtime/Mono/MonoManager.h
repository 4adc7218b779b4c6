#pragma once
// The embedded runtime's start and stop, and the script manager: the global
// manager (slot 5) that loads the script assemblies from "Data/Managed",
// knows every script asset of the game, maps each engine class ID to the
// managed class that stands for it, and keeps the table of managed classes
// and methods the script host uses by pointer. Also the host's functions that
// call managed methods; none of them lets a managed exception out.
//
// Main thread only.

#include <cstdint>
#include <set>
#include <string>
#include <vector>

#include "Runtime/BaseClasses/GameManager.h"
#include "Runtime/Mono/MonoIncludes.h"

class MonoScript;

// Runtime start and stop -------------------------------------------------------

// Sets the runtime's folders (assemblies: the first folder; the search path:
// all of them), creates the root domain "Orvex Root Domain" and registers
// every internal call. False when the domain cannot be created. Once per
// process: the runtime cannot start again after a stop.
bool StartScriptRuntime(const std::vector<std::string>& assemblyFolders, const std::string& configFolder);
// The quit sequence's last word to the runtime, once the engine is cleaned
// up: no managed code may run afterwards, and the process is about to end.
void StopScriptRuntime();
bool IsScriptRuntimeStarted();
// Reports each assembly the runtime loads as a platform assembly (one from a
// folder given to StartScriptRuntime) or not; installed once, at the first reload.
void InstallPlatformAssemblyCallback();

// The common class table -------------------------------------------------------

// The engine assembly's classes and methods that the host and the bindings use
// by pointer, filled by name when the assemblies load. Optional entries and
// missing ones are null: users accept null.
struct CommonScriptingClasses
{
    MonoClass* monoBehaviour;
    MonoClass* component;
    MonoClass* scriptableObject;
    MonoClass* vector2;
    MonoClass* vector3;
    MonoClass* vector4;
    MonoClass* rect;
    MonoClass* quaternion;
    MonoClass* matrix4x4;
    MonoClass* bounds;
    MonoClass* resolution;
    MonoClass* particle;
    MonoClass* color;
    MonoClass* color32;
    MonoClass* raycastHit;
    MonoClass* animationState;
    MonoClass* collider;
    MonoClass* camera;
    MonoClass* renderTexture;
    MonoClass* layerMask;
    MonoClass* serializeField;
    MonoClass* waitForSeconds;
    MonoClass* waitForFixedUpdate;
    MonoClass* waitForEndOfFrame;
    MonoClass* www;
    MonoClass* mesh;
    MonoClass* coroutine;
    MonoClass* collision;
    MonoClass* contactPoint;
    MonoClass* controllerColliderHit;
    MonoClass* engineObject;
    MonoClass* event;
    MonoClass* serializePrivateVariables;
    MonoClass* hideInInspector;
    MonoClass* rpc;
    MonoClass* hostData;
    MonoClass* bitStream;
    MonoClass* networkPlayer;
    MonoClass* networkViewID;
    MonoClass* networkMessageInfo;
    MonoClass* guiStyle;
    MonoClass* animationCurve;
    MonoClass* boneWeight;
    MonoClass* detailPrototype;
    MonoClass* treePrototype;
    MonoClass* treeInstance;
    MonoClass* splatPrototype;
    MonoClass* animationEvent;
    MonoClass* assetBundleRequest;
    MonoClass* asyncOperation;
    MonoClass* assetBundleCreateRequest;
    MonoClass* cacheIndex;
    MonoClass* cachedFile;
    MonoClass* keyframe;
    MonoClass* guiEvent; // "Event" again: the class of the GUI's current event object
    MonoClass* imageEffectOpaque;
    MonoClass* imageEffectTransformsToLDR;
    MonoClass* idList;
    // Class library.
    MonoClass* iEnumerator;
    MonoClass* systemUInt16;
    MonoClass* systemUInt32;
    MonoClass* systemInt16;
    MonoClass* systemInt32;
    MonoClass* systemByte;
    MonoClass* systemString;
    MonoClass* systemSingle;
    MonoClass* systemDouble;
    // Engine methods.
    MonoMethod* invokeMember;
    MonoMethod* invokeStatic;
    MonoMethod* getRequiredComponents;
    MonoMethod* checkIsEditorScript;
    MonoMethod* extractStackTrace;
    MonoMethod* extractStringFromExceptionInternal;
    MonoMethod* postprocessStacktrace;
    MonoMethod* setBeginGUIArguments;
    MonoMethod* beginGUI;
    MonoMethod* endGUI;
    MonoMethod* beginWindows;
    MonoMethod* beginTabControlSearch;
    MonoMethod* endTabControlSearch;
    MonoMethod* getKeyboardControl;
    MonoMethod* setKeyboardControl;
    MonoMethod* endWindows;
    MonoMethod* clearCachedLayouts;
    MonoMethod* cullAllTerrains;
    MonoMethod* cullAllTerrainsShadowCaster;
    MonoClass* systemEnum;
    MonoMethod* callLogCallback;
    MonoClass* floatArray; // one-dimensional array of Single
    // Social platform record classes; silent when absent.
    MonoClass* gameCenterPlatform;
    MonoClass* gcAchievementData;
    MonoClass* gcAchievementDescriptionData;
    MonoClass* gcScoreData;
    MonoClass* gcUserProfileData;
    // Invoked, when set, before the unused-asset collector asks the runtime
    // for a collection. Nothing fills it in this player.
    MonoMethod* preCollectionMethod;
};
static constexpr int kCommonScriptingClassCount = 95;

// The script manager -------------------------------------------------------------

// The engine side of every managed-class question, independent of how
// assemblies are loaded.
class ScriptingManager : public GlobalGameManager
{
public:
    ScriptingManager(MemoryLabel label, ObjectCreationMode mode);
    ~ScriptingManager() override;

    template <class TransferFunction>
    void Transfer(TransferFunction& transfer);

    // Fills the class-ID table: each engine class gets the managed class of
    // its own name, or of its nearest ancestor that has one.
    virtual void RebuildClassIDToScriptingClass();
    virtual MonoObject* CreateInstance(MonoClass* klass) = 0;
    // The first loaded script assembly that has the class.
    virtual MonoClass* FindClass(const char* className, const char* nameSpace) const = 0;

    // Null for IDs past the table or without a managed class.
    MonoClass* ClassIDToScriptingClass(int classID) const;
    int GetClassIDTableSize() const { return static_cast<int>(m_ClassIDToClass.size()); }

    // Script assets, in instance-ID order.
    void AddScript(MonoScript& script);
    // Both forget references to scripts that no longer exist.
    MonoScript* FindScriptByClassName(const std::string& className);
    MonoScript* FindScriptByClass(MonoClass* klass);
    int GetScriptCount() const { return static_cast<int>(m_Scripts.size()); }

protected:
    struct ScriptOrder
    {
        bool operator()(const PPtr<MonoScript>& a, const PPtr<MonoScript>& b) const
        {
            return a.GetInstanceID() < b.GetInstanceID();
        }
    };
    using ScriptSet = std::set<PPtr<MonoScript>, ScriptOrder>;

    void SetClassIDTable(std::vector<MonoClass*> table);
    void ClearClassIDTable();

    ScriptSet m_Scripts;
    std::vector<MonoClass*> m_ClassIDToClass;
};

class MonoManager : public ScriptingManager
{
    ORVEX_DECLARE_OBJECT(MonoManager, ScriptingManager, 116)
public:
    // Results of ReloadAssemblies.
    enum
    {
        kReloadSucceeded = 0,
        kReloadSomeAssembliesFailed = 1,
        kReloadEngineAssemblyMissing = 2,
    };
    // Assembly indexes of m_AssemblyNames.
    enum
    {
        kEngineAssembly = 0,
        kEditorAssembly = 1, // never loaded by the player
        kFirstGameAssembly = 2,
    };
    // One bit per entry of m_AssemblyNames.
    using AssemblyMask = std::vector<bool>;

    MonoManager(MemoryLabel label, ObjectCreationMode mode);
    ~MonoManager() override;

    template <class TransferFunction>
    void Transfer(TransferFunction& transfer);

    // Loads the assemblies (ReloadAssemblies with the player's mask).
    void OnAfterLoad(int mode) override;

    const std::vector<std::string>& GetAssemblyNames() const { return m_AssemblyNames; }
    void SetAssemblyNames(const std::vector<std::string>& names) { m_AssemblyNames = names; }

    // The engine assembly, the game's assemblies whose files exist; never the
    // editor assembly.
    AssemblyMask GetPlayerAssemblyMask() const;
    int ReloadAssemblies(const AssemblyMask& mask);

    int GetAssemblyIndex(const std::string& name) const;
    int GetAssemblyImageIndex(MonoImage* image) const;
    // "Managed/<name>", relative to the data folder.
    std::string GetAssemblyPath(int index) const;
    // Null when not loaded.
    MonoImage* GetAssemblyImage(int index) const;
    MonoImage* GetEngineImage() const { return GetAssemblyImage(kEngineAssembly); }

    // Lookups over the loaded assemblies, in index order.
    MonoClass* FindClass(const char* className, const char* nameSpace) const override;
    MonoClass* GetScriptClass(const std::string& assemblyName, const std::string& nameSpace,
                              const std::string& className) const;
    // A class of namespace "OrvexEngine" in the engine assembly; a missing one
    // is logged unless optional.
    MonoClass* GetEngineClass(const char* className, bool optional = false) const;
    MonoMethod* GetEngineMethod(const char* className, const char* methodName) const;
    MonoMethod* FindEngineMethod(const char* className, const char* methodName) const;
    MonoMethod* FindMethodInAnyNamespace(const char* className, const char* methodName) const;
    // Runs a static engine method; its exception is logged, not raised.
    void InvokeEngineStatic(const char* className, const char* methodName, void** arguments) const;

    MonoObject* CreateInstance(MonoClass* klass) override;
    // A new, unbound managed object of the class that stands for the class ID.
    MonoObject* NewScriptingObjectOfClassID(int classID) const;
    // A new object of the class with its default constructor run and the
    // native pointer in its first field; returns a pinned GC handle (0 on failure).
    uint32_t CreatePinnedWrapper(void* nativePointer, MonoClass* klass);

    void RebuildClassIDToScriptingClass() override;
    virtual void RebuildCommonClasses();
    void ClearCommonClasses();
    const CommonScriptingClasses& GetCommonClasses() const { return m_CommonClasses; }

    // The pinned ID-list object made at each reload, until the GUI manager
    // that holds it exists; 0 when the engine assembly has no "IDList".
    uint32_t GetGUIIDListHandle() const { return m_GUIIDListHandle; }

private:
    void LoadAssemblies(const AssemblyMask& mask);
    void ReleaseManagedObjects();
    bool CheckNoScriptObjectsExist();

    std::vector<std::string> m_AssemblyNames;
    std::vector<MonoImage*> m_AssemblyImages;
    std::vector<MonoVTable*> m_ClassIDToVTable;
    std::vector<MonoVTable*> m_ClassIDToOwnVTable;
    CommonScriptingClasses m_CommonClasses;
    uint32_t m_GUIIDListHandle = 0;
};

// Slot 5 of the manager table; both names reach the same manager.
MonoManager& GetMonoManager();
MonoManager* GetMonoManagerPtr();
ScriptingManager& GetScriptingManager();

// The class-ID tables' first elements, published for fast reads; null while
// no assemblies are loaded.
extern MonoClass** g_ClassIDToScriptingClass;
extern MonoVTable** g_ClassIDToVTable;
// The same for the classes that have a managed class of their own name, null
// where a class borrows its base's (g_ClassIDTableSize entries): a wrapper
// with that vtable stands for an object of that class or of one derived from
// it, so binding checks need not read the engine object's class.
extern MonoVTable** g_ClassIDToOwnVTable;
extern size_t g_ClassIDTableSize;

// Calling managed methods ----------------------------------------------------------
// Each goes through InvokeScriptMethod (MonoCall.h).

// No instance. An exception is logged and null returned; the second form
// also hands the exception to the caller.
MonoObject* CallStaticMonoMethod(MonoMethod* method, void** arguments);
MonoObject* CallStaticMonoMethod(MonoMethod* method, void** arguments, MonoException** exception);
// The class's first method of that name.
MonoObject* CallStaticMonoMethodByName(MonoClass* klass, const char* methodName, void** arguments);
// The class in namespace "OrvexEngine", "OrvexEditor" or "OrvexEditorInternal".
MonoObject* CallStaticMethodAnywhere(const char* className, const char* methodName, void** arguments);
// One optional argument matched to the method's parameter as script messages
// match theirs; an exception is logged with the context object (else the
// engine object of the instance).
MonoObject* CallMethodWithArgument(MonoObject* instance, MonoMethod* method, MonoObject* argument,
                                   const Object* context);
MonoObject* CallMethodByName(MonoObject* instance, const char* methodName, MonoObject* argument,
                             const Object* context);

