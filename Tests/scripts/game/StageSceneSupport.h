#pragma once
// The third kind's play scene built in code (GameScripts/StageScene.cs) on
// the first play scene's host: the same screen, clock, touches and log
// check. The stage data files live in the resources as text assets made
// here: the configuration under kConfigPath, stage s alternative v under the
// loader's stage file path.

#include <string>
#include <vector>

#include "Tests/scripts/game/RoundSceneSupport.h"

class TextAsset;

// One entry of a stage file. By default it waits 300 s: a target that
// never takes off in a test, whose results the test reports itself.
struct StageEntry
{
    int pathCode = 1;
    float flightTime = 2.0f;
    float waitTime = 300.0f;
    int pathVariant = 1;
    const char* kind = "Kind0";
};

// The XML the stage loader reads, in the serializer's default form.
std::string ConfigXml(const std::vector<int>& variantCounts);
std::string StageFileXml(const std::vector<StageEntry>& entries);
// A stage file of that many entries of kind 0 that stay grounded.
std::string PlainStageXml(int entries);

class StageSceneTest : public RoundSceneTest
{
protected:
    static constexpr const char* kConfigPath = "stagetests/config";
    // Flags of the scene (StageScene.cs).
    static constexpr int kLoaderFirst = 1;
    static constexpr int kNoAnnouncer = 2;
    static constexpr int kNoMusic = 4;
    static constexpr int kStageSettingsOn = 8;
    static constexpr int kEffectsOff = 16;
    static constexpr int kNoController = 32;
    static constexpr int kFull = 64;

    void SetUp() override;
    void TearDown() override;

    // A text asset named as the last part of its path, in the resources in
    // place of any under the same path.
    void AddText(const std::string& path, const std::string& text);
    void AddConfig(const std::string& text) { AddText(kConfigPath, text); }
    void AddStageFile(int stage, int variant, const std::string& text);
    // A configuration with one alternative per stage and the stages' files.
    void AddStages(const std::vector<std::string>& stageFiles);

    // The three music tracks in the resources, named "Track1" to "Track3".
    void AddMusicTracks();
    // A clip of that length in the resources under the path, named as its last part.
    void AddClip(const std::string& path, float seconds);

    // Builds the scene; Start runs in the next frame.
    void BuildStage(int flags = kStageSettingsOn);
    // Runs frames until the controller is in the state, at most the
    // seconds; the frames it took, or -1.
    int FramesUntilState(const char* state, double seconds);
    // Runs frames until the fields of the part read so, at most the
    // seconds; the frames it took, or -1.
    int FramesUntil(const char* part, const char* fields, const std::string& value, double seconds);

    static std::string Read(const char* part, const char* fields);
    static void Write(const char* part, const char* field, const std::string& value);
    static std::string Call(const char* part, const char* method, const std::string& arguments = "");
    static std::string Stage(const char* method, std::vector<void*> arguments = {});
    static std::string Stage(const char* method, const char* argument);
    // Reports a hit or a miss of target index (0-based) of a stage, as the target does.
    static void Report(int stage, int index, bool hit);

private:
    void AddResource(const std::string& path, Object& asset);
    std::vector<int> m_Resources;
};
