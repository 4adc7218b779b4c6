#pragma once
// The front-end scene built in code (GameScripts/MenuScene.cs) over the
// services' fakes: an audio manager, a label font for its texts, the music
// track and the prefabs of the social helper and the ad edition's service
// objects in the resources, the preferences empty, frames of 1/30 s of real
// time at the time scale the test sets, and a log check (an error or
// exception the scene logs fails the test unless the test expects it).
// Scene loads are made as the player makes them: what was kept across loads
// stays, every other scene object goes.

#include <optional>
#include <string>
#include <vector>

#include "Tests/scripts/game/ServicesTestSupport.h"
#include "Tests/scripts/kits/KitTestSupport.h"
#include "Tests/scripts/kits/LabelFontFixture.h"

class MenuSceneTest : public GameServicesTest
{
protected:
    static constexpr double kRealFrame = 1.0 / 30.0;
    // Flags of the scene (MenuScene.cs).
    static constexpr int kAdEdition = 1;
    static constexpr int kVoiceOn = 2;
    static constexpr int kReturn = 4;
    static constexpr int kFirstRunZero = 8;
    static constexpr int kFirstRunDone = 16;
    static constexpr int kOptional1 = 32;
    static constexpr int kOptional2 = 64;
    static constexpr int kFresh = 128;

    void SetUp() override;
    void TearDown() override;

    // Builds the scene at the time scale given; its controller has woken,
    // its Start runs in the next frame, and the clock of Until starts.
    void Build(int flags, float timeScale = 1.0f);
    // Frames until that many real seconds have passed since Build; the
    // trace they wrote.
    std::string Until(double realSeconds);
    std::string Frames(int count);
    double Elapsed() const { return m_Elapsed; }

    static std::string Scene(const char* method, std::vector<void*> arguments = {});
    static std::string Scene(const char* method, const char* argument) { return Scene(method, {Text(argument)}); }
    // A method of the controller by name, as a button or tween calls it.
    static void Call(const char* method);
    // The clips played once through the controller's audio source, in order.
    static std::string OneShots();
    // The menu's plug-in calls since the last look (TakeCalls).
    std::string Calls() { return TakeCalls(); }

    // A scene load: objects kept across loads stay, the rest is destroyed.
    static void LoadScene();
    // A resource taken out (lower case, as the table keeps paths).
    static void RemoveResource(const std::string& path);

    int expectedErrors = 0;
    const ScriptLogCapture& SceneLog() const { return *m_Log; }

    LabelFont font;

    // An asset in the resources under its path (lower case), taken out again
    // when the test ends.
    void AddResource(const std::string& path, Object& asset);

private:
    std::optional<KitAudio> m_Audio;
    std::optional<ScriptLogCapture> m_Log;
    std::vector<int> m_Resources;
    double m_Elapsed = 0.0;
};
