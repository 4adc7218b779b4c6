#pragma once
// The levels of the build in order, the file each level is stored in, the
// build's data version and a few switches; a global manager of "mainData".
// Until it exists the engine has not started.

#include <map>
#include <string>
#include <vector>

#include "Runtime/BaseClasses/GameManager.h"

class BuildSettings : public GlobalGameManager
{
    ORVEX_DECLARE_OBJECT(BuildSettings, GlobalGameManager, 141)
public:
    BuildSettings(MemoryLabel label, ObjectCreationMode mode);

    template <class TransferFunction>
    void Transfer(TransferFunction& transfer);

    // Derives each level's file and the numeric data version.
    void OnAfterLoad(int mode) override;

    int GetLevelCount() const { return static_cast<int>(levels.size()); }
    // For the tools that build a data folder.
    void SetLevels(const std::vector<std::string>& levelPaths) { levels = levelPaths; }
    // "mainData" for level 0, "level<n-1>" for level n; empty out of range.
    std::string GetLevelPathName(int index) const;
    // The scene path without folder and extension; empty out of range.
    std::string GetLevelName(int index) const;
    // The first level whose name equals the name ignoring ASCII case; -1 when none.
    int GetLevelIndexByName(const std::string& name) const;

    // What scripts ask before loading a streamed level: in a player every
    // listed level is there in full.
    bool CanStreamedLevelBeLoaded(int index) const { return index >= 0 && index < GetLevelCount(); }
    float GetStreamProgressForLevel(int index) const { return CanStreamedLevelBeLoaded(index) ? 1.0f : 0.0f; }
    bool CanStreamedLevelBeLoadedByName(const std::string& name) const;

    // PackVersionString of the version text.
    int GetNumericVersion() const { return m_NumericVersion; }
    const std::string& GetVersion() const { return m_Version; }
    bool GetEnableDynamicBatching() const { return enableDynamicBatching; }
    void SetEnableDynamicBatching(bool enable) { enableDynamicBatching = enable; }
    bool GetIsDebugBuild() const { return isDebugBuild; }
    const std::map<int, unsigned int>& GetRuntimeClassHashes() const { return runtimeClassHashes; }

private:
    std::vector<std::string> levels;
    std::vector<std::string> m_LevelFiles;
    std::map<int, unsigned int> runtimeClassHashes;
    bool enableDynamicBatching = true;
    bool isDebugBuild = true;
    int m_NumericVersion = 0;
    std::string m_Version;
};

BuildSettings& GetBuildSettings();
// Null before start-up has loaded it.
BuildSettings* GetBuildSettingsPtr();
