/*
 * Loads the script assemblies and turns them into lookup tables for the rest of the engine.
 * Loading the manager object reads the assembly names and starts a reload, which drops old managed
 * objects, opens the images, maps class IDs to managed classes and vtables, and then fills the
 * common class table. The order matters, since each step reads what the one before it produced.
 * The class ID tables live in member vectors, and global pointers mirror them for quick access, so
 * the two must change together. Most class and method searches go through the list of images,
 * whose positions match the list of names.
 */
#include "Runtime/Mono/MonoManager.h"

#include <algorithm>
#include <chrono>
#include <cstddef>
#include <cstring>

#include "Runtime/Logging/LogAssert.h"
#include "Runtime/Misc/GameObjectUtility.h"
#include "Runtime/Mono/MonoScript.h"
#include "Runtime/Mono/MonoScriptingHost.h"
#include "Runtime/Scripting/ScriptingUtility.h"
#include "Runtime/Serialize/TransferFunctions.h"
#include "Runtime/Utilities/FileUtilities.h"
#include "Runtime/Utilities/PathNameUtility.h"
#include "Runtime/Utilities/Word.h"

ORVEX_IMPLEMENT_OBJECT(MonoManager)

MonoClass** g_ClassIDToScriptingClass = nullptr;
// Points into the manager's own vector and is null while that is empty. It must be set again
// whenever the vector is refilled, because the storage may move.
MonoVTable** g_ClassIDToVTable = nullptr;
// Filled only for IDs whose managed class bears the native class's own name. An ID that borrows
// the class of a base has null here but an entry in the table above.
MonoVTable** g_ClassIDToOwnVTable = nullptr;
// Number of entries in the two vtable tables, which are always sized alike; an ID at or above it
// has no entry.
size_t g_ClassIDTableSize = 0;

namespace
{
constexpr const char* kEngineNamespace = "OrvexEngine";
// Used after a reload to look for script assets that exist already.
constexpr int kScriptAssetClassID = 115;

// The stream form of the script set: a "set" holding the references in
// instance-ID order.
struct ScriptReferenceSet
{
    ORVEX_DECLARE_SERIALIZE(set)
    std::vector<PPtr<MonoScript>> entries;
};

template <class TransferFunction>
void ScriptReferenceSet::Transfer(TransferFunction& transfer)
{
    transfer.TransferSTLStyleArray(entries);
}

// How each entry of the common class table is found.
enum CommonEntryKind
{
    kRequiredClass,  // engine class; logged when missing
    kOptionalClass,  // engine class; silent
    kLibraryClass,   // class library, by namespace and name
    kEngineMethod,   // logged when missing
    kFoundMethod,    // silent
    kEnumClass,
    kSingleArrayClass,
    kGameCenterClass, // any loaded assembly; silent
    kUnfilled,
};

// The subsystem whose managed classes a required entry names. Until that
// subsystem is in the build no script can use the entry, so it is looked up
// like an optional one, without the missing-class error.
enum CommonEntrySubsystem
{
    kSubsystemCore, // the script host and the core engine API: always in the build
    kSubsystemScreen,
    kSubsystemRendering,
    kSubsystemParticles,
    kSubsystemGUI,
    kSubsystemAnimation,
    kSubsystemAssetBundles, // the asset-bundle requests and the cache, for scripts
    kSubsystemLogCallback, // Application's log callback
    kSubsystemInspector,
    kCommonEntrySubsystemCount,
};

// A subsystem that lands with its managed classes turns its line on.
constexpr bool kSubsystemInBuild[] = {
    true,  // kSubsystemCore
    false, // kSubsystemScreen: Resolution
    true,  // kSubsystemRendering: Camera, RenderTexture, the image-effect attributes
    false, // kSubsystemParticles: Particle
    true,  // kSubsystemGUI: Event, GUIStyle, IDList, the keyboard control methods
    true,  // kSubsystemAnimation: AnimationEvent
    false, // kSubsystemAssetBundles: AssetBundleRequest, AssetBundleCreateRequest, CacheIndex
    false, // kSubsystemLogCallback: Application.CallLogCallback
    false, // kSubsystemInspector: HideInInspector
};
// The array takes its size from its initializer, so a forgotten line would otherwise show up only
// as a read past its end in RebuildCommonClasses.
static_assert(sizeof(kSubsystemInBuild) / sizeof(kSubsystemInBuild[0]) == kCommonEntrySubsystemCount,
              "one line per subsystem");

// One row of the table below: how to find a class or method, and which member of
// CommonScriptingClasses receives it. Names that a kind does not need are null.
struct CommonEntry
{
    CommonEntryKind kind;
    // Decides only whether a missing required class or engine method is logged; the lookup itself
    // is made either way.
    CommonEntrySubsystem subsystem;
    const char* nameSpace; // library classes only
    const char* className;
    const char* methodName;
    // Byte offset of the member to fill. As that struct holds nothing but pointers, offset 16 is
    // its third member where a pointer takes 8 bytes.
    size_t offset;
};

// Rows for the core leave out the subsystem. The member's name is turned into its offset here, so
// a misspelt member fails to compile.
#define ORVEX_COMMON(kind, nameSpace, className, methodName, member) \
    {kind, kSubsystemCore, nameSpace, className, methodName, offsetof(CommonScriptingClasses, member)}
// The same row for an entry that belongs to a named subsystem.
#define ORVEX_COMMON_OF(subsystem, kind, nameSpace, className, methodName, member) \
    {kind, subsystem, nameSpace, className, methodName, offsetof(CommonScriptingClasses, member)}

// In the order the table is filled, which is the order missing entries are logged in.
const CommonEntry kCommonEntries[] = {
    ORVEX_COMMON(kRequiredClass, nullptr, "MonoBehaviour", nullptr, monoBehaviour),
    ORVEX_COMMON(kRequiredClass, nullptr, "Component", nullptr, component),
    ORVEX_COMMON(kRequiredClass, nullptr, "ScriptableObject", nullptr, scriptableObject),
    ORVEX_COMMON(kRequiredClass, nullptr, "Vector2", nullptr, vector2),
    ORVEX_COMMON(kRequiredClass, nullptr, "Vector3", nullptr, vector3),
    ORVEX_COMMON(kRequiredClass, nullptr, "Vector4", nullptr, vector4),
    ORVEX_COMMON(kRequiredClass, nullptr, "Rect", nullptr, rect),
    ORVEX_COMMON(kRequiredClass, nullptr, "Quaternion", nullptr, quaternion),
    ORVEX_COMMON(kRequiredClass, nullptr, "Matrix4x4", nullptr, matrix4x4),
    ORVEX_COMMON(kRequiredClass, nullptr, "Bounds", nullptr, bounds),
    ORVEX_COMMON_OF(kSubsystemScreen, kRequiredClass, nullptr, "Resolution", nullptr, resolution),
    ORVEX_COMMON_OF(kSubsystemParticles, kRequiredClass, nullptr, "Particle", nullptr, particle),
    ORVEX_COMMON(kRequiredClass, nullptr, "Color", nullptr, color),
    ORVEX_COMMON(kRequiredClass, nullptr, "Color32", nullptr, color32),
    ORVEX_COMMON(kOptionalClass, nullptr, "RaycastHit", nullptr, raycastHit),
    ORVEX_COMMON(kOptionalClass, nullptr, "AnimationState", nullptr, animationState),
    ORVEX_COMMON(kOptionalClass, nullptr, "Collider", nullptr, collider),
    ORVEX_COMMON_OF(kSubsystemRendering, kRequiredClass, nullptr, "Camera", nullptr, camera),
    ORVEX_COMMON_OF(kSubsystemRendering, kRequiredClass, nullptr, "RenderTexture", nullptr, renderTexture),
    ORVEX_COMMON(kRequiredClass, nullptr, "LayerMask", nullptr, layerMask),
    ORVEX_COMMON(kRequiredClass, nullptr, "SerializeField", nullptr, serializeField),
    ORVEX_COMMON(kRequiredClass, nullptr, "WaitForSeconds", nullptr, waitForSeconds),
    ORVEX_COMMON(kRequiredClass, nullptr, "WaitForFixedUpdate", nullptr, waitForFixedUpdate),
    ORVEX_COMMON(kRequiredClass, nullptr, "WaitForEndOfFrame", nullptr, waitForEndOfFrame),
    ORVEX_COMMON(kOptionalClass, nullptr, "WWW", nullptr, www),
    ORVEX_COMMON(kOptionalClass, nullptr, "Mesh", nullptr, mesh),
    ORVEX_COMMON(kRequiredClass, nullptr, "Coroutine", nullptr, coroutine),
    ORVEX_COMMON(kOptionalClass, nullptr, "Collision", nullptr, collision),
    ORVEX_COMMON(kOptionalClass, nullptr, "ContactPoint", nullptr, contactPoint),
    ORVEX_COMMON(kOptionalClass, nullptr, "ControllerColliderHit", nullptr, controllerColliderHit),
    ORVEX_COMMON(kRequiredClass, nullptr, "Object", nullptr, engineObject),
    ORVEX_COMMON_OF(kSubsystemGUI, kRequiredClass, nullptr, "Event", nullptr, event),
    ORVEX_COMMON(kRequiredClass, nullptr, "SerializePrivateVariables", nullptr, serializePrivateVariables),
    ORVEX_COMMON_OF(kSubsystemInspector, kRequiredClass, nullptr, "HideInInspector", nullptr, hideInInspector),
    ORVEX_COMMON(kOptionalClass, nullptr, "RPC", nullptr, rpc),
    ORVEX_COMMON(kOptionalClass, nullptr, "HostData", nullptr, hostData),
    ORVEX_COMMON(kOptionalClass, nullptr, "BitStream", nullptr, bitStream),
    ORVEX_COMMON(kOptionalClass, nullptr, "NetworkPlayer", nullptr, networkPlayer),
    ORVEX_COMMON(kOptionalClass, nullptr, "NetworkViewID", nullptr, networkViewID),
    ORVEX_COMMON(kOptionalClass, nullptr, "NetworkMessageInfo", nullptr, networkMessageInfo),
    ORVEX_COMMON_OF(kSubsystemGUI, kRequiredClass, nullptr, "GUIStyle", nullptr, guiStyle),
    ORVEX_COMMON(kRequiredClass, nullptr, "AnimationCurve", nullptr, animationCurve),
    ORVEX_COMMON(kRequiredClass, nullptr, "BoneWeight", nullptr, boneWeight),
    ORVEX_COMMON(kOptionalClass, nullptr, "DetailPrototype", nullptr, detailPrototype),
    ORVEX_COMMON(kOptionalClass, nullptr, "TreePrototype", nullptr, treePrototype),
    ORVEX_COMMON(kOptionalClass, nullptr, "TreeInstance", nullptr, treeInstance),
    ORVEX_COMMON(kOptionalClass, nullptr, "SplatPrototype", nullptr, splatPrototype),
    ORVEX_COMMON_OF(kSubsystemAnimation, kRequiredClass, nullptr, "AnimationEvent", nullptr, animationEvent),
    ORVEX_COMMON_OF(kSubsystemAssetBundles, kRequiredClass, nullptr, "AssetBundleRequest", nullptr, assetBundleRequest),
    ORVEX_COMMON(kRequiredClass, nullptr, "AsyncOperation", nullptr, asyncOperation),
    ORVEX_COMMON_OF(kSubsystemAssetBundles, kRequiredClass,
                    nullptr, "AssetBundleCreateRequest", nullptr, assetBundleCreateRequest),
    ORVEX_COMMON_OF(kSubsystemAssetBundles, kRequiredClass, nullptr, "CacheIndex", nullptr, cacheIndex),
    ORVEX_COMMON(kOptionalClass, nullptr, "CachedFile", nullptr, cachedFile),
    ORVEX_COMMON(kRequiredClass, nullptr, "Keyframe", nullptr, keyframe),
    ORVEX_COMMON_OF(kSubsystemGUI, kRequiredClass, nullptr, "Event", nullptr, guiEvent),
    ORVEX_COMMON_OF(kSubsystemRendering, kRequiredClass, nullptr, "ImageEffectOpaque", nullptr, imageEffectOpaque),
    ORVEX_COMMON_OF(kSubsystemRendering, kRequiredClass,
                    nullptr, "ImageEffectTransformsToLDR", nullptr, imageEffectTransformsToLDR),
    ORVEX_COMMON_OF(kSubsystemGUI, kRequiredClass, nullptr, "IDList", nullptr, idList),
    ORVEX_COMMON(kLibraryClass, "System.Collections", "IEnumerator", nullptr, iEnumerator),
    ORVEX_COMMON(kLibraryClass, "System", "UInt16", nullptr, systemUInt16),
    ORVEX_COMMON(kLibraryClass, "System", "UInt32", nullptr, systemUInt32),
    ORVEX_COMMON(kLibraryClass, "System", "Int16", nullptr, systemInt16),
    ORVEX_COMMON(kLibraryClass, "System", "Int32", nullptr, systemInt32),
    ORVEX_COMMON(kLibraryClass, "System", "Byte", nullptr, systemByte),
    ORVEX_COMMON(kLibraryClass, "System", "String", nullptr, systemString),
    ORVEX_COMMON(kLibraryClass, "System", "Single", nullptr, systemSingle),
    ORVEX_COMMON(kLibraryClass, "System", "Double", nullptr, systemDouble),
    ORVEX_COMMON(kEngineMethod, nullptr, "SetupCoroutine", "InvokeMember", invokeMember),
    ORVEX_COMMON(kEngineMethod, nullptr, "SetupCoroutine", "InvokeStatic", invokeStatic),
    ORVEX_COMMON(kEngineMethod, nullptr, "AttributeHelperEngine", "GetRequiredComponents", getRequiredComponents),
    ORVEX_COMMON(kEngineMethod, nullptr, "AttributeHelperEngine", "CheckIsEditorScript", checkIsEditorScript),
    ORVEX_COMMON(kEngineMethod, nullptr, "StackTraceUtility", "ExtractStackTrace", extractStackTrace),
    ORVEX_COMMON(kEngineMethod, nullptr, "StackTraceUtility", "ExtractStringFromExceptionInternal",
                 extractStringFromExceptionInternal),
    ORVEX_COMMON(kEngineMethod, nullptr, "StackTraceUtility", "PostprocessStacktrace", postprocessStacktrace),
    ORVEX_COMMON(kFoundMethod, nullptr, "GUIUtility", "SetBeginGUIArguments", setBeginGUIArguments),
    ORVEX_COMMON(kFoundMethod, nullptr, "GUIUtility", "BeginGUI", beginGUI),
    ORVEX_COMMON(kFoundMethod, nullptr, "GUIUtility", "EndGUI", endGUI),
    ORVEX_COMMON(kFoundMethod, nullptr, "GUI", "BeginWindows", beginWindows),
    ORVEX_COMMON(kFoundMethod, nullptr, "GUIUtility", "BeginTabControlSearch", beginTabControlSearch),
    ORVEX_COMMON(kFoundMethod, nullptr, "GUIUtility", "EndTabControlSearch", endTabControlSearch),
    ORVEX_COMMON_OF(kSubsystemGUI, kEngineMethod,
                    nullptr, "GUIUtility", "Internal_GetKeyboardControl", getKeyboardControl),
    ORVEX_COMMON_OF(kSubsystemGUI, kEngineMethod,
                    nullptr, "GUIUtility", "Internal_SetKeyboardControl", setKeyboardControl),
    ORVEX_COMMON(kFoundMethod, nullptr, "GUI", "EndWindows", endWindows),
    ORVEX_COMMON(kFoundMethod, nullptr, "GUILayoutUtility", "ClearCachedLayouts", clearCachedLayouts),
    ORVEX_COMMON(kFoundMethod, nullptr, "Terrain", "CullAllTerrains", cullAllTerrains),
    ORVEX_COMMON(kFoundMethod, nullptr, "Terrain", "CullAllTerrainsShadowCaster", cullAllTerrainsShadowCaster),
    ORVEX_COMMON(kEnumClass, nullptr, nullptr, nullptr, systemEnum),
    ORVEX_COMMON_OF(kSubsystemLogCallback, kEngineMethod, nullptr, "Application", "CallLogCallback", callLogCallback),
    ORVEX_COMMON(kSingleArrayClass, nullptr, nullptr, nullptr, floatArray),
    ORVEX_COMMON(kGameCenterClass, nullptr, "GameCenterPlatform", nullptr, gameCenterPlatform),
    ORVEX_COMMON(kGameCenterClass, nullptr, "GcAchievementData", nullptr, gcAchievementData),
    ORVEX_COMMON(kGameCenterClass, nullptr, "GcAchievementDescriptionData", nullptr, gcAchievementDescriptionData),
    ORVEX_COMMON(kGameCenterClass, nullptr, "GcScoreData", nullptr, gcScoreData),
    ORVEX_COMMON(kGameCenterClass, nullptr, "GcUserProfileData", nullptr, gcUserProfileData),
    ORVEX_COMMON(kUnfilled, nullptr, nullptr, nullptr, preCollectionMethod),
};

#undef ORVEX_COMMON
#undef ORVEX_COMMON_OF

// A new member of the struct needs a row here, and the other way round. A member that no lookup
// fills still gets one, which is the purpose of kUnfilled.
static_assert(sizeof(kCommonEntries) / sizeof(kCommonEntries[0]) == kCommonScriptingClassCount,
              "every entry of the common class table is filled by one line");
// CommonEntrySlot writes each member as a bare pointer and ClearCommonClasses zeroes the whole
// struct at once; both depend on there being no other kind of member.
static_assert(sizeof(CommonScriptingClasses) == kCommonScriptingClassCount * sizeof(void*),
              "the common class table holds pointers only");

// Gives a reference to the member as an untyped pointer, so one loop can store classes and methods
// alike.
void*& CommonEntrySlot(CommonScriptingClasses& table, const CommonEntry& entry)
{
    return *reinterpret_cast<void**>(reinterpret_cast<char*>(&table) + entry.offset);
}

void LogManagerError(const LogCallSite& site, const std::string& message, int contextInstanceID = 0)
{
    ORVEX_LOG_FROM(site, message, kLogModeError, contextInstanceID);
}

// The steady clock does not jump when the system time is changed, so the measured span cannot turn
// negative.
double SecondsSince(std::chrono::steady_clock::time_point start)
{
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
}
} // namespace

// ScriptingManager ------------------------------------------------------------

ScriptingManager::ScriptingManager(MemoryLabel label, ObjectCreationMode mode)
    : GlobalGameManager(label, mode)
{
    // Derived managers register in this same slot through the base constructor, which is why
    // GetMonoManager and GetScriptingManager can both read it.
    SetGlobalManager(kScriptingManager, this);
}

ScriptingManager::~ScriptingManager()
{
    // Resets the global pointer before the vector it points into is destroyed.
    ClearClassIDTable();
}

template <class TransferFunction>
void ScriptingManager::Transfer(TransferFunction& transfer)
{
    Super::Transfer(transfer);
    ScriptReferenceSet scripts;
    // The members are copied into the stream form only for writing. When reading, the vector
    // starts empty and is filled by the transfer.
    if (!transfer.IsReading())
        scripts.entries.assign(m_Scripts.begin(), m_Scripts.end());
    transfer.Transfer(scripts, "m_Scripts");
    if (transfer.IsReading())
    {
        // What was read replaces the earlier set instead of being added to it.
        m_Scripts.clear();
        m_Scripts.insert(scripts.entries.begin(), scripts.entries.end());
    }
}

MonoClass* ScriptingManager::ClassIDToScriptingClass(int classID) const
{
    // Gives null both for an ID outside the table and for one inside it that has no managed class,
    // so callers have a single case to handle.
    if (classID < 0 || classID >= static_cast<int>(m_ClassIDToClass.size()))
        return nullptr;
    return m_ClassIDToClass[classID];
}

void ScriptingManager::SetClassIDTable(std::vector<MonoClass*> table)
{
    // The global pointer is taken after the move, since the old storage is gone by then. An empty
    // table gives null rather than whatever data() returns for an empty vector.
    m_ClassIDToClass = std::move(table);
    g_ClassIDToScriptingClass = m_ClassIDToClass.empty() ? nullptr : m_ClassIDToClass.data();
}

void ScriptingManager::ClearClassIDTable()
{
    SetClassIDTable({});
}

void ScriptingManager::RebuildClassIDToScriptingClass()
{
    std::vector<int> classIDs;
    Object::FindAllDerivedClasses(Object::kClassID, classIDs, false);
    int tableSize = 0;
    // The table is indexed by the ID itself, so it needs one entry more than the highest ID: for
    // 1, 4 and 114 that is 115 entries, and the unused ones stay null.
    for (int classID : classIDs)
        tableSize = std::max(tableSize, classID + 1);

    MonoClass* engineObject = FindClass("Object", kEngineNamespace);
    std::vector<MonoClass*> table(tableSize, nullptr);
    for (int classID : classIDs)
    {
        // Starts at the native class and climbs through its bases until one has a matching managed
        // class. A native class without a managed counterpart is thus represented by its nearest
        // base that has one.
        for (const Object::ClassInfo* info = Object::GetClassInfo(classID); info; info = info->base)
        {
            const char* name = info->name.c_str();
            // The engine's namespace goes first, so the editor's class of the same name is used
            // only when the engine has none.
            MonoClass* klass = FindClass(name, kEngineNamespace);
            if (!klass)
                klass = FindClass(name, "OrvexEditor");
            // A class that merely shares the name but does not derive from the engine's Object is
            // passed over and the climb goes on. If Object itself is not found, no ID gets a
            // class.
            if (klass && engineObject && mono_class_is_subclass_of(klass, engineObject, true))
            {
                table[classID] = klass;
                break;
            }
        }
    }
    SetClassIDTable(std::move(table));
}

// MonoManager -------------------------------------------------------------------

MonoManager::MonoManager(MemoryLabel label, ObjectCreationMode mode)
    : ScriptingManager(label, mode)
{
    // Zeroes the common table and resets the globals, so a lookup made before the first reload
    // finds null.
    ClearCommonClasses();
}

MonoManager::~MonoManager()
{
    // The handle is a root for the collector, and its wrapper would stay alive for good if it were
    // not freed. Zero means that none was made.
    if (m_GUIIDListHandle)
        mono_gchandle_free(m_GUIIDListHandle);
    ClearCommonClasses();
    SetLogRewriteHook(nullptr);
}

template <class TransferFunction>
void MonoManager::Transfer(TransferFunction& transfer)
{
    Super::Transfer(transfer);
    transfer.SetVersion(2);
    // The order of the names is significant: a name's position is the index used by the mask, by
    // the image list and by the constants for the engine and game assemblies.
    transfer.Transfer(m_AssemblyNames, "m_AssemblyNames");
}

void MonoManager::OnAfterLoad(int mode)
{
    // The base comes first; the reload then works from the assembly names the transfer has just
    // read.
    Super::OnAfterLoad(mode);
    ReloadAssemblies(GetPlayerAssemblyMask());
}

MonoManager::AssemblyMask MonoManager::GetPlayerAssemblyMask() const
{
    AssemblyMask mask(m_AssemblyNames.size(), false);
    for (size_t i = 0; i < mask.size(); ++i)
    {
        // The engine assembly is requested whether or not its file exists, so that its absence is
        // reported. A game assembly without a file is simply not requested and causes no error. An
        // index that is neither stays off.
        if (i == kEngineAssembly)
            mask[i] = true;
        else if (i >= kFirstGameAssembly)
            mask[i] = FileExists(GetAssemblyPath(static_cast<int>(i)));
    }
    return mask;
}

// Returns success, partial failure or a missing engine assembly. Only the last stops the work
// early; a game assembly that fails is logged and the rest is still set up.
int MonoManager::ReloadAssemblies(const AssemblyMask& mask)
{
    PrintConsole("Begin MonoManager ReloadAssembly\n");
    const auto start = std::chrono::steady_clock::now();
    // Only logs. The steps below still run and replace the earlier state.
    if (!m_AssemblyImages.empty())
        LogManagerError(ORVEX_CALL_SITE, "Reload Assembly may not be called multiple times in the player");

    // Instances and wrappers go first, while the tables and images that describe their classes are
    // still in place.
    ReleaseManagedObjects();
    ClearCommonClasses();
    InstallPlatformAssemblyCallback();
    LoadAssemblies(mask);

    int result = kReloadSucceeded;
    // Goes through all requested assemblies before deciding, so that every failure is logged and
    // not just the first.
    for (size_t i = 0; i < mask.size() && i < m_AssemblyNames.size(); ++i)
    {
        if (mask[i] && !GetAssemblyImage(static_cast<int>(i)))
        {
            const std::string message = "Loading script assembly \"" + m_AssemblyNames[i] + "\" failed!";
            ORVEX_LOG(message, 0x44, GetInstanceID());
            result = kReloadSomeAssembliesFailed;
        }
    }
    // A full collection, so the objects released above do not linger beside the newly loaded
    // assemblies.
    mono_gc_collect(mono_gc_max_generation());

    // Without the engine's classes every required lookup below would fail and log its own error,
    // so the tables are left empty. The image slots are nulled too, which keeps game assemblies
    // that did load from being found.
    if (!GetEngineImage())
    {
        std::fill(m_AssemblyImages.begin(), m_AssemblyImages.end(), nullptr);
        ClearCommonClasses();
        return kReloadEngineAssemblyMissing;
    }
    // The class ID tables come before the common classes, because filling the latter ends by
    // running managed code, which may already need the former.
    RebuildClassIDToScriptingClass();
    RebuildCommonClasses();
    // A diagnostic only: its answer is not used and does not change the result.
    CheckNoScriptObjectsExist();
    if (m_GUIIDListHandle)
        mono_gchandle_free(m_GUIIDListHandle);
    // Has to follow RebuildCommonClasses, which finds the class. When the class is missing, the
    // handle is 0, which the checks before mono_gchandle_free treat as nothing to free.
    m_GUIIDListHandle = CreatePinnedWrapper(nullptr, m_CommonClasses.idList);
    PrintConsole("- Completed reload, in %6.3f seconds\n", SecondsSince(start));
    return result;
}

void MonoManager::ReleaseManagedObjects()
{
    std::vector<Object*> objects;
    // Script components go through the scripting host, which owns the release of their instances.
    // The second pass then covers whatever managed objects remain on engine objects of any class.
    Object::FindObjectsDerivedFrom(kScriptComponentClassID, &objects, false);
    for (Object* scriptComponent : objects)
        GetMonoScriptingHost().ReleaseScriptInstance(static_cast<Component&>(*scriptComponent));
    // The list is gathered afresh instead of reused, so the second pass does not depend on
    // pointers collected before the releases.
    objects.clear();
    Object::FindObjectsDerivedFrom(Object::kClassID, &objects, false);
    for (Object* object : objects)
    {
        // Either the pointer or the handle is reason enough to clear, since an object may have one
        // without the other.
        if (object->GetManagedObject() || object->GetManagedHandle())
            SetCachedScriptingObject(*object, nullptr);
    }
}

bool MonoManager::CheckNoScriptObjectsExist()
{
    bool none = true;
    // With a null list the search only counts. Both kinds are checked even if the first already
    // failed, so both errors can appear.
    if (Object::FindObjectsDerivedFrom(kScriptComponentClassID, nullptr, false) != 0)
    {
        LogManagerError(ORVEX_CALL_SITE, "Object::FindAllDerivedObjects (ClassID(MonoBehaviour), NULL) != 0");
        none = false;
    }
    if (Object::FindObjectsDerivedFrom(kScriptAssetClassID, nullptr, false) != 0)
    {
        LogManagerError(ORVEX_CALL_SITE, "Object::FindAllDerivedObjects (ClassID(MonoScript), NULL) != 0");
        none = false;
    }
    return none;
}

void MonoManager::LoadAssemblies(const AssemblyMask& mask)
{
    for (size_t i = 0; i < m_AssemblyNames.size(); ++i)
    {
        if (i >= mask.size() || !mask[i])
        {
            // The image list grows only as far as the highest assembly requested. With five names
            // and a mask that selects 1 and 3 it ends with four slots, 0 and 2 being null, and
            // index 4 is answered by the range check in GetAssemblyImage.
            if (i < m_AssemblyImages.size())
                m_AssemblyImages[i] = nullptr;
            continue;
        }
        if (m_AssemblyImages.size() <= i)
            m_AssemblyImages.resize(i + 1, nullptr);
        // Cleared before the attempt, so each continue below leaves null behind. ReloadAssemblies
        // recognises a failed assembly by exactly that.
        m_AssemblyImages[i] = nullptr;

        const std::string path = PathToAbsolutePath(GetAssemblyPath(static_cast<int>(i)));
        std::string bytes;
        if (path.empty() || !ReadWholeFileToString(bytes, path))
            continue;
        MonoImageOpenStatus status = MONO_IMAGE_OK;
        // The first true makes the runtime copy the data, which it must, since bytes is destroyed
        // at the end of this pass. The false opens the image for running code and not just for
        // reflection.
        MonoImage* image = mono_image_open_from_data_with_name(bytes.data(), static_cast<uint32_t>(bytes.size()),
                                                               true, &status, false, path.c_str());
        if (!image)
        {
            PrintConsole("Failed loading assembly %s\n", m_AssemblyNames[i].c_str());
            continue;
        }
        PrintConsole("Loading %s into Orvex Child Domain\n", path.c_str());
        MonoAssembly* assembly = mono_assembly_load_from_full(image, path.c_str(), &status, false);
        if (!assembly)
        {
            PrintConsole("Failed loading assembly '%s'\n", m_AssemblyNames[i].c_str());
            // No assembly took the image over, so the reference opened above has to be given back
            // here.
            mono_image_close(image);
            continue;
        }
        // An assembly of that name loaded before keeps its image; the new one
        // is then already closed.
        m_AssemblyImages[i] = mono_assembly_get_image(assembly);
    }
}

int MonoManager::GetAssemblyIndex(const std::string& name) const
{
    // An exact comparison that respects case and includes any file extension in the stored name;
    // the first match counts.
    for (size_t i = 0; i < m_AssemblyNames.size(); ++i)
    {
        if (m_AssemblyNames[i] == name)
            return static_cast<int>(i);
    }
    return -1;
}

int MonoManager::GetAssemblyImageIndex(MonoImage* image) const
{
    // The test for a null image matters because the list itself holds nulls: without it, null
    // would match the first assembly that was not loaded.
    for (size_t i = 0; image && i < m_AssemblyImages.size(); ++i)
    {
        if (m_AssemblyImages[i] == image)
            return static_cast<int>(i);
    }
    return -1;
}

std::string MonoManager::GetAssemblyPath(int index) const
{
    // An index out of range gives an empty path, which LoadAssemblies treats like a file that
    // cannot be read.
    if (index < 0 || index >= static_cast<int>(m_AssemblyNames.size()))
        return std::string();
    return JoinPath("Managed", m_AssemblyNames[index]);
}

MonoImage* MonoManager::GetAssemblyImage(int index) const
{
    // Null can mean an index out of range, an assembly that was not requested or one that failed
    // to load.
    if (index < 0 || index >= static_cast<int>(m_AssemblyImages.size()))
        return nullptr;
    return m_AssemblyImages[index];
}

MonoClass* MonoManager::FindClass(const char* className, const char* nameSpace) const
{
    // Images are searched in the order of the assembly list, so the earliest assembly wins when
    // two define the same full name. Slots without an image are skipped.
    for (MonoImage* image : m_AssemblyImages)
    {
        if (!image)
            continue;
        if (MonoClass* klass = mono_class_from_name(image, nameSpace, className))
            return klass;
    }
    return nullptr;
}

MonoClass* MonoManager::GetScriptClass(const std::string& assemblyName, const std::string& nameSpace,
                                       const std::string& className) const
{
    MonoImage* image = nullptr;
    const int index = GetAssemblyIndex(assemblyName);
    // A listed assembly is answered from its own slot alone. If it did not load, the result is
    // null and the runtime is not asked for another of that name.
    if (index != -1)
    {
        image = GetAssemblyImage(index);
    }
    else if (MonoAssemblyName* name = mono_assembly_name_new(assemblyName.c_str()))
    {
        // For assemblies outside the list, such as the class library. This only finds what the
        // runtime has loaded already and does not load anything.
        MonoAssembly* assembly = mono_assembly_loaded(name);
        mono_assembly_name_free(name);
        image = assembly ? mono_assembly_get_image(assembly) : nullptr;
    }
    return image ? mono_class_from_name(image, nameSpace.c_str(), className.c_str()) : nullptr;
}

MonoClass* MonoManager::GetEngineClass(const char* className, bool optional) const
{
    // Looks in the engine's own image only, unlike FindEngineMethod, which goes through all the
    // images.
    MonoImage* image = GetEngineImage();
    MonoClass* klass = image ? mono_class_from_name(image, kEngineNamespace, className) : nullptr;
    if (!klass && !optional)
    {
        LogManagerError(
            ORVEX_CALL_SITE,
            FormatString("Mono Class %s couldn't be found! This might lead to random crashes later on!", className));
    }
    return klass;
}

MonoMethod* MonoManager::FindEngineMethod(const char* className, const char* methodName) const
{
    MonoClass* klass = FindClass(className, kEngineNamespace);
    // The -1 matches any number of parameters, so the name alone has to identify the method.
    return klass ? mono_class_get_method_from_name(klass, methodName, -1) : nullptr;
}

MonoMethod* MonoManager::GetEngineMethod(const char* className, const char* methodName) const
{
    // The same search as FindEngineMethod, for callers to whom a missing method is an error. It
    // still returns null after logging, so they have to check.
    MonoMethod* method = FindEngineMethod(className, methodName);
    if (!method)
    {
        LogManagerError(ORVEX_CALL_SITE,
                        FormatString("Mono Class %s and method %s couldn't be found! This might lead to random "
                                     "crashes later on!",
                                     className, methodName));
    }
    return method;
}

MonoMethod* MonoManager::FindMethodInAnyNamespace(const char* className, const char* methodName) const
{
    MonoClass* klass = nullptr;
    // The first namespace that has the class settles the search. If that class lacks the method,
    // the remaining namespaces are not tried.
    for (const char* nameSpace : {kEngineNamespace, "OrvexEditor", "OrvexEditorInternal"})
    {
        klass = FindClass(className, nameSpace);
        if (klass)
            break;
    }
    return klass ? mono_class_get_method_from_name(klass, methodName, -1) : nullptr;
}

MonoObject* MonoManager::CreateInstance(MonoClass* klass)
{
    // Allocates a zeroed object without running a constructor; a caller that needs one has to run
    // it, as CreatePinnedWrapper does.
    return klass ? mono_object_new(mono_domain_get(), klass) : nullptr;
}

MonoObject* MonoManager::NewScriptingObjectOfClassID(int classID) const
{
    if (classID < 0 || classID >= static_cast<int>(m_ClassIDToVTable.size()) || !m_ClassIDToVTable[classID])
        return nullptr;
    // Allocates straight from the stored vtable, which spares the lookup from class to vtable. No
    // constructor is run here either.
    return mono_object_new_specific(m_ClassIDToVTable[classID]);
}

uint32_t MonoManager::CreatePinnedWrapper(void* nativePointer, MonoClass* klass)
{
    MonoObject* wrapper = CreateInstance(klass);
    if (!wrapper)
        return 0;
    // The constructor runs before the pointer is written, so its own field initialisation cannot
    // overwrite the pointer.
    LogExceptionOfConstructor(wrapper);
    const int offset = GetFirstInstanceFieldOffset(klass);
    // The native pointer goes into the wrapper's first instance field, whatever that field is
    // called. A negative offset means there is no such field, and the wrapper stays as
    // constructed.
    if (offset >= 0)
        std::memcpy(reinterpret_cast<char*>(wrapper) + offset, &nativePointer, sizeof(nativePointer));
    // The handle keeps the wrapper alive and in place. The caller owns it and has to free it.
    return mono_gchandle_new(wrapper, true);
}

void MonoManager::RebuildClassIDToScriptingClass()
{
    // The base fills m_ClassIDToClass, from which both vtable lists below take their size and
    // contents.
    ScriptingManager::RebuildClassIDToScriptingClass();
    MonoDomain* domain = mono_domain_get();
    // Both lists are refilled with null at full size, so an ID without a class cannot keep a
    // vtable from an earlier run.
    m_ClassIDToVTable.assign(m_ClassIDToClass.size(), nullptr);
    m_ClassIDToOwnVTable.assign(m_ClassIDToClass.size(), nullptr);
    for (size_t i = 0; i < m_ClassIDToClass.size(); ++i)
    {
        if (!m_ClassIDToClass[i])
            continue;
        m_ClassIDToVTable[i] = mono_class_vtable(domain, m_ClassIDToClass[i]);
        const Object::ClassInfo* info = Object::GetClassInfo(static_cast<int>(i));
        // The names differ when the ID borrowed its class from a base. A native class with no
        // managed class of its own then keeps a null entry here, although objects can still be
        // created through the first table.
        if (info && info->name == mono_class_get_name(m_ClassIDToClass[i]))
            m_ClassIDToOwnVTable[i] = m_ClassIDToVTable[i];
    }
    // Taken only now that the vectors have their final size, because the assignments above may
    // have moved their storage.
    g_ClassIDToVTable = m_ClassIDToVTable.empty() ? nullptr : m_ClassIDToVTable.data();
    g_ClassIDToOwnVTable = m_ClassIDToOwnVTable.empty() ? nullptr : m_ClassIDToOwnVTable.data();
    g_ClassIDTableSize = m_ClassIDToOwnVTable.size();
}

void MonoManager::RebuildCommonClasses()
{
    for (const CommonEntry& entry : kCommonEntries)
    {
        void*& slot = CommonEntrySlot(m_CommonClasses, entry);
        // For an entry of a subsystem that is switched off, a missing class or method is expected.
        // Resolution, for example, belongs to kSubsystemScreen, which is false, so it is looked up
        // without an error.
        const bool inBuild = kSubsystemInBuild[entry.subsystem];
        switch (entry.kind)
        {
        // The second argument marks the class as optional, hence the negation. The class is still
        // stored if it happens to be there.
        case kRequiredClass: slot = GetEngineClass(entry.className, !inBuild); break;
        case kOptionalClass: slot = GetEngineClass(entry.className, true); break;
        case kLibraryClass: slot = GetClassFromCorlib(entry.nameSpace, entry.className); break;
        case kEngineMethod:
            slot = inBuild ? GetEngineMethod(entry.className, entry.methodName)
                           : FindEngineMethod(entry.className, entry.methodName);
            break;
        case kFoundMethod: slot = FindEngineMethod(entry.className, entry.methodName); break;
        case kEnumClass: slot = mono_get_enum_class(); break;
        // The array class of rank one over the single-precision type, which is float[] in a
        // script.
        case kSingleArrayClass: slot = mono_array_class_get(mono_get_single_class(), 1); break;
        case kGameCenterClass: slot = FindClass(entry.className, "OrvexEngine.SocialPlatforms.GameCenter"); break;
        // Keeps the null that ClearCommonClasses put there.
        case kUnfilled: break;
        }
    }
    // Works from the engine's Object class, so it has to wait until the loop has found it.
    RebuildScriptingObjectLayout(m_CommonClasses.engineObject);

    // A managed string is a reference, so it stands in the argument array itself and not by
    // address.
    void* projectFolder[] = {CreateScriptingString(GetScriptingProjectFolder())};
    InvokeEngineStatic("StackTraceUtility", "SetProjectFolder", projectFolder);
    // Routes the class library's console output to the engine console; the
    // player reloads its assemblies once, so this runs once.
    InvokeEngineStatic("ClassLibraryInitializer", "Init", nullptr);
}

void MonoManager::InvokeEngineStatic(const char* className, const char* methodName, void** arguments) const
{
    // A missing method has been logged by GetEngineMethod, and the reload carries on without it.
    MonoMethod* method = GetEngineMethod(className, methodName);
    if (!method)
        return;
    // An exception from the method is logged on the way and the return value is dropped, so a
    // failing initialiser does not stop the reload.
    CallStaticMonoMethod(method, arguments);
}

void MonoManager::ClearCommonClasses()
{
    // Every global is reset along with the vector it mirrors, so no lookup can read through a
    // pointer into emptied storage.
    ClearClassIDTable();
    m_ClassIDToVTable.clear();
    g_ClassIDToVTable = nullptr;
    g_ClassIDTableSize = 0;
    g_ClassIDToOwnVTable = nullptr;
    m_ClassIDToOwnVTable.clear();
    // Enough to null every entry, because the struct is asserted to hold pointers only.
    std::memset(&m_CommonClasses, 0, sizeof(m_CommonClasses));
}

MonoManager& GetMonoManager()
{
    // The cast is unchecked: whatever registers itself in this slot has to be a MonoManager.
    return static_cast<MonoManager&>(GetGlobalManager(kScriptingManager));
}

MonoManager* GetMonoManagerPtr()
{
    // For callers that can run while no manager is registered, such as the script calls, which
    // test the result for null.
    return static_cast<MonoManager*>(GetGlobalManagerPtr(kScriptingManager));
}

ScriptingManager& GetScriptingManager()
{
    return static_cast<ScriptingManager&>(GetGlobalManager(kScriptingManager));
}
