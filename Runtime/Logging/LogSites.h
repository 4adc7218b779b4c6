/*
 * Gives selected messages a fixed source name and line, independent of where the logging code
 * sits. A LogSite enumerator is the index of its row in kLogSites; GetLogSite returns the row's
 * LogCallSite, and ORVEX_LOG_SITE passes that to LogAt in place of the caller's own position. Two
 * compile-time checks keep enum and table in step, so the lookup needs no search.
 */
#pragma once
// The log call sites whose source file and line are part of the engine's
// published log lines. Tools and tests match these, so they stay what they
// are wherever the code that logs them lives or moves. Every other message
// logs at its own file and line (ORVEX_LOG and the macros of LogAssert.h).
//
//     ORVEX_LOG_SITE(kGameObjectLayerOutOfRange, text, kLogModeError, instanceID);

#include <cstddef>

#include "Runtime/Logging/LogAssert.h"

// The values are used as array indices, so the enumerators must stay consecutive from 0, without
// explicit values. A new site goes in before kCount, with its row at the same position in
// kLogSites; inserting in the middle is fine as long as both lists shift together.
enum class LogSite
{
    // Runtime/Allocator
    kMemoryManagerAllocationFailed,
    kStackAllocatorLostAllocation,
    // Runtime/Utilities
    kMemoryPoolRequestTooLarge,
    kMemoryPoolOutOfMemory,
    // Runtime/BaseClasses
    kClassRegisteredTwice,
    kMaximumClassIDTooLow,
    kGameObjectActivatePersistent,
    kGameObjectLayerOutOfRange,
    kGameObjectComponentNotLoadable,
    kGameObjectComponentOwnerFixed,
    kGameObjectComponentOfAnotherOwner,
    kGameObjectComponentUnresolved,
    kGameObjectTransformMissing,
    // Recorded under "Runtime/BaseClasses/GameObject" like the sites above it, although its name
    // does not start with kGameObject. The row, not the enumerator's name, decides the source that
    // is logged.
    kComponentNotReferenced,
    kMessageParameterConflict,
    kMessageScriptParameterConflict,
    kMessageOptionsConflict,
    kMessageHandlerParameterMismatch,
    kTagNameRegisteredTwice,
    kTagIDRegisteredTwice,
    kLayerNameRegisteredTwice,
    kLayerIndexRegisteredTwice,
    kLayerIndexOutOfBounds,
    // Runtime/Graphics
    kTransformChildNotLoadable,
    kTransformChildOfAnotherParent,
    // Runtime/Serialize
    kCacheWriterAddressOfMemory,
    // Runtime/Input
    kTimeScaleOutOfRange,
    // Runtime/Misc
    kLevelNotInBuildSettings,
    kPlayerLoopRecursive,
    kLevelManagerMissing,
    kLevelManagersMultiple,
    kAddComponentsFirstFailed,
    kAddComponentsLaterFailed,
    kRequiredComponentFailed,
    kRequiredComponentOfScriptFailed,
    kDestroyDuringPhysicsCallbacks,
    kDestroyScriptComponentTwice,
    kDestroyComponentOfDestroyedGameObject,
    kDestroyComponentRefused,
    kRemoveComponentFailed,
    kDestroyGameObjectTwice,
    kDestroyAssetBundle,
    // Runtime/Mono
    kUnsupportedScriptFieldEnum,
    // Unlike its neighbour it is recorded under a source name ending in "_Array", so the two
    // differ in file as well as line.
    kUnsupportedScriptArrayEnum,
    // Runtime/ExportGenerated
    kDebugLog,

    // Not a site but the number of sites, 45 here, because the values start at 0. It has no row
    // and must stay last.
    kCount
};

// Carries its own enumerator beside the position only so that the order of the table can be
// checked; the lookup never reads it.
struct LogSiteRecord
{
    LogSite site;
    LogCallSite where;
};

// Rows are found by position. The numbers are the published lines, so they are not to be updated
// when the logging code moves.
inline constexpr LogSiteRecord kLogSites[] = {
    {LogSite::kMemoryManagerAllocationFailed, {"Runtime/Allocator/MemoryManager", 611}},
    {LogSite::kStackAllocatorLostAllocation, {"Runtime/Allocator/StackAllocator", 223}},
    {LogSite::kMemoryPoolRequestTooLarge, {"Runtime/Utilities/MemoryPool", 123}},
    {LogSite::kMemoryPoolOutOfMemory, {"Runtime/Utilities/MemoryPool", 104}},
    {LogSite::kClassRegisteredTwice, {"Runtime/BaseClasses/BaseObject", 1098}},
    {LogSite::kMaximumClassIDTooLow, {"Runtime/BaseClasses/BaseObject", 810}},
    {LogSite::kGameObjectActivatePersistent, {"Runtime/BaseClasses/GameObject", 376}},
    {LogSite::kGameObjectLayerOutOfRange, {"Runtime/BaseClasses/GameObject", 528}},
    {LogSite::kGameObjectComponentNotLoadable, {"Runtime/BaseClasses/GameObject", 450}},
    {LogSite::kGameObjectComponentOwnerFixed, {"Runtime/BaseClasses/GameObject", 484}},
    {LogSite::kGameObjectComponentOfAnotherOwner, {"Runtime/BaseClasses/GameObject", 489}},
    {LogSite::kGameObjectComponentUnresolved, {"Runtime/BaseClasses/GameObject", 495}},
    {LogSite::kGameObjectTransformMissing, {"Runtime/BaseClasses/GameObject", 512}},
    {LogSite::kComponentNotReferenced, {"Runtime/BaseClasses/GameObject", 912}},
    {LogSite::kMessageParameterConflict, {"Runtime/BaseClasses/MessageIdentifier", 55}},
    {LogSite::kMessageScriptParameterConflict, {"Runtime/BaseClasses/MessageIdentifier", 63}},
    {LogSite::kMessageOptionsConflict, {"Runtime/BaseClasses/MessageIdentifier", 70}},
    {LogSite::kMessageHandlerParameterMismatch, {"Runtime/BaseClasses/MessageHandler", 153}},
    {LogSite::kTagNameRegisteredTwice, {"Runtime/BaseClasses/Tags", 55}},
    {LogSite::kTagIDRegisteredTwice, {"Runtime/BaseClasses/Tags", 58}},
    {LogSite::kLayerNameRegisteredTwice, {"Runtime/BaseClasses/Tags", 157}},
    {LogSite::kLayerIndexRegisteredTwice, {"Runtime/BaseClasses/Tags", 162}},
    {LogSite::kLayerIndexOutOfBounds, {"Runtime/BaseClasses/Tags", 138}},
    {LogSite::kTransformChildNotLoadable, {"Runtime/Graphics/Transform", 1257}},
    {LogSite::kTransformChildOfAnotherParent, {"Runtime/Graphics/Transform", 1279}},
    {LogSite::kCacheWriterAddressOfMemory, {"Runtime/Serialize/FileCache", 65}},
    {LogSite::kTimeScaleOutOfRange, {"Runtime/Input/TimeManager", 341}},
    {LogSite::kLevelNotInBuildSettings, {"Runtime/Misc/Player", 262}},
    {LogSite::kPlayerLoopRecursive, {"Runtime/Misc/Player", 1233}},
    {LogSite::kLevelManagerMissing, {"Runtime/Misc/SaveAndLoadHelper", 379}},
    {LogSite::kLevelManagersMultiple, {"Runtime/Misc/SaveAndLoadHelper", 407}},
    {LogSite::kAddComponentsFirstFailed, {"Runtime/Misc/GameObjectUtility", 375}},
    {LogSite::kAddComponentsLaterFailed, {"Runtime/Misc/GameObjectUtility", 383}},
    {LogSite::kRequiredComponentFailed, {"Runtime/Misc/GameObjectUtility", 176}},
    {LogSite::kRequiredComponentOfScriptFailed, {"Runtime/Misc/GameObjectUtility", 312}},
    {LogSite::kDestroyDuringPhysicsCallbacks, {"Runtime/Misc/GameObjectUtility", 940}},
    {LogSite::kDestroyScriptComponentTwice, {"Runtime/Misc/GameObjectUtility", 955}},
    {LogSite::kDestroyComponentOfDestroyedGameObject, {"Runtime/Misc/GameObjectUtility", 965}},
    {LogSite::kDestroyComponentRefused, {"Runtime/Misc/GameObjectUtility", 972}},
    {LogSite::kRemoveComponentFailed, {"Runtime/Misc/GameObjectUtility", 1010}},
    {LogSite::kDestroyGameObjectTwice, {"Runtime/Misc/GameObjectUtility", 1029}},
    {LogSite::kDestroyAssetBundle, {"Runtime/Misc/GameObjectUtility", 1041}},
    {LogSite::kUnsupportedScriptFieldEnum, {"Runtime/Mono/MonoBehaviourSerialization", 464}},
    {LogSite::kUnsupportedScriptArrayEnum, {"Runtime/Mono/MonoBehaviourSerialization_Array", 431}},
    {LogSite::kDebugLog, {"Runtime/ExportGenerated/iPhonePlayer-armv7/OrvexEngineDebug", 43}},
};

namespace LogSiteDetail
{
// Compares each row's enumerator with its index. If the rows for indices 2 and 3 were swapped, row
// 2 would hold the value 3, the result would be false and the build would stop. Being consteval,
// it costs nothing at run time.
consteval bool TableFollowsTheEnum()
{
    for (size_t i = 0; i < sizeof(kLogSites) / sizeof(kLogSites[0]); ++i)
    {
        if (static_cast<size_t>(kLogSites[i].site) != i)
            return false;
    }
    return true;
}
} // namespace LogSiteDetail

// Both checks are needed. The count alone would accept two swapped rows, and the order alone would
// accept a table whose last rows are absent, since it visits only the rows that exist.
static_assert(sizeof(kLogSites) / sizeof(kLogSites[0]) == static_cast<size_t>(LogSite::kCount),
              "every log site has one row");
static_assert(LogSiteDetail::TableFollowsTheEnum(), "rows are in the order of LogSite");

// Returns a reference into the constant table, valid for the whole run. The index is not range
// checked, so the argument must be a real site and never kCount.
constexpr const LogCallSite& GetLogSite(LogSite site)
{
    return kLogSites[static_cast<size_t>(site)].where;
}

// The first argument is pasted behind LogSite::, so callers write the bare enumerator, and a
// misspelt one fails to compile. LogAt's overloads accept a C string or a std::string and log with
// error number 0.
#define ORVEX_LOG_SITE(site, message, mode, instanceID)                                                                \
    LogAt(GetLogSite(LogSite::site), (message), (mode), (instanceID))
