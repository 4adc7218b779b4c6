/*
 * Holds the build's level list, version and class hashes, and answers level lookups by index or
 * name. Transfer moves the stored fields; OnAfterLoad then derives the level file names and the
 * packed version, which are not in the stream. The lookups by index return an empty string when
 * out of range, and the lookup by name returns -1 when nothing matches.
 */
#include "Runtime/Misc/BuildSettings.h"

#include "Runtime/Misc/Player.h"
#include "Runtime/Serialize/TransferFunctions.h"
#include "Runtime/Utilities/PackVersion.h"
#include "Runtime/Utilities/PathNameUtility.h"
#include "Runtime/Utilities/Word.h"

ORVEX_IMPLEMENT_OBJECT(BuildSettings)

namespace
{
constexpr const char* kDefaultBuildVersion = "1.6.0";
// Switches the format keeps room for; this player has no use for them.
constexpr const char* kReservedBuildFlagNames[] = {"m_Reserved0", "m_Reserved1", "m_Reserved2", "m_Reserved3",
                                                   "m_Reserved4", "m_Reserved5", "m_Reserved6", "m_Reserved7"};


// The stream form of the class hashes: a "map" of "pair" entries.
struct BuildClassHashEntry
{
    ORVEX_DECLARE_SERIALIZE(pair)
    int first = 0;
    unsigned int second = 0;
};

template <class TransferFunction>
void BuildClassHashEntry::Transfer(TransferFunction& transfer)
{
    transfer.TransferWithTypeString(first, "first", "int");
    transfer.TransferWithTypeString(second, "second", "unsigned int");
}

// Exists only during Transfer, which copies runtimeClassHashes into it for writing and out of it
// after reading.
struct BuildClassHashMap
{
    ORVEX_DECLARE_SERIALIZE(map)
    std::vector<BuildClassHashEntry> entries;
};

template <class TransferFunction>
void BuildClassHashMap::Transfer(TransferFunction& transfer)
{
    transfer.TransferSTLStyleArray(entries);
}
} // namespace

BuildSettings::BuildSettings(MemoryLabel label, ObjectCreationMode mode)
    : GlobalGameManager(label, mode)
    , m_NumericVersion(PackVersionString(kDefaultBuildVersion))
    , m_Version(kDefaultBuildVersion)
{
}

template <class TransferFunction>
void BuildSettings::Transfer(TransferFunction& transfer)
{
    Super::Transfer(transfer);
    transfer.Transfer(levels, "levels");

    // Each flag is written as false and dropped on reading, but must still be transferred to keep
    // the fields after it in place.
    for (const char* name : kReservedBuildFlagNames)
    {
        bool reserved = false;
        transfer.Transfer(reserved, name);
    }

    transfer.Transfer(enableDynamicBatching, "enableDynamicBatching");
    transfer.Transfer(isDebugBuild, "isDebugBuild");
    // Pads after the run of bools, before the version string.
    transfer.Align();
    transfer.Transfer(m_Version, "m_Version");
    std::string reservedText;
    transfer.Transfer(reservedText, "m_ReservedString");

    BuildClassHashMap hashes;
    if (transfer.IsWriting())
    {
        for (const auto& [classID, hash] : runtimeClassHashes)
            hashes.entries.push_back({classID, hash});
    }
    transfer.Transfer(hashes, "runtimeClassHashes");
    if (transfer.IsReading())
    {
        runtimeClassHashes.clear();
        // If a class ID occurs twice in the stream, the later entry wins.
        for (const BuildClassHashEntry& entry : hashes.entries)
            runtimeClassHashes[entry.first] = entry.second;
    }
}

// Three levels give "mainData", "level0" and "level1": the file number is one less than the level
// index. An empty list first gets one blank entry, without which the write to m_LevelFiles[0]
// would be out of bounds.
void BuildSettings::OnAfterLoad(int mode)
{
    Super::OnAfterLoad(mode);
    // Level 0 is "mainData" itself, even for a build that lists no scene.
    if (levels.empty())
        levels.emplace_back();
    m_LevelFiles.assign(levels.size(), std::string());
    m_LevelFiles[0] = "mainData";
    for (size_t level = 1; level < levels.size(); ++level)
        m_LevelFiles[level] = FormatString("level%d", static_cast<int>(level) - 1);
    // Repacked because the constructor's value belongs to the default version, while reading may
    // have replaced the text.
    m_NumericVersion = PackVersionString(m_Version);
}

std::string BuildSettings::GetLevelPathName(int index) const
{
    if (index < 0 || index >= static_cast<int>(m_LevelFiles.size()))
        return std::string();
    return m_LevelFiles[index];
}

// Only the last path component without its extension is returned, so scenes in different folders
// can share a name.
std::string BuildSettings::GetLevelName(int index) const
{
    if (index < 0 || index >= GetLevelCount())
        return std::string();
    return PathWithoutExtension(LastPathComponent(levels[index]));
}

int BuildSettings::GetLevelIndexByName(const std::string& name) const
{
    // The comparison reads up to a NUL: a name holding one names no level.
    if (name.find('\0') != std::string::npos)
        return -1;
    // Case is ignored, and among levels of the same name the lowest index wins.
    for (int index = 0; index < GetLevelCount(); ++index)
    {
        if (CompareIgnoreCase(GetLevelName(index), name) == 0)
            return index;
    }
    return -1;
}

// Wider than GetLevelIndexByName: a level in memory also counts, so true does not promise an
// index. The NUL test is repeated because a -1 from the index lookup would otherwise pass such a
// name on to IsLevelInMemory.
bool BuildSettings::CanStreamedLevelBeLoadedByName(const std::string& name) const
{
    if (name.find('\0') != std::string::npos)
        return false;
    if (GetLevelIndexByName(name) != -1)
        return true;
    return IsLevelInMemory(name);
}

// The cast is unchecked and relies on the kBuildSettings slot holding a BuildSettings.
BuildSettings& GetBuildSettings()
{
    return static_cast<BuildSettings&>(GetGlobalManager(kBuildSettings));
}

BuildSettings* GetBuildSettingsPtr()
{
    return static_cast<BuildSettings*>(GetGlobalManagerPtr(kBuildSettings));
}

