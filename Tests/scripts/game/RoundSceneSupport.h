#pragma once
// The first play scene built in code (GameScripts/RoundScene.cs) on the
// game's test host: a Bullet scene for the projectiles, an audio manager, a
// 640 x 1136 screen, the scene's projectile tags, a bitmap font for its texts
// and materials for its overlay and clock. Frames are 1/16 s of real time at
// the play speed of 2 (1/8 s of game time); touches and the accelerometer
// are fed through the shell as the device would.

#include <map>
#include <optional>
#include <string>
#include <vector>

#include "PlatformDependent/iPhonePlayer/iPhoneInputImpl.h"
#include "Tests/scripts/game/GameTestSupport.h"
#include "Tests/scripts/kits/KitTestSupport.h"
#include "Tests/scripts/kits/LabelFontFixture.h"

class PhysicsManager;
class RenderManager;

class RoundSceneTest : public GameTest
{
protected:
    static constexpr double kRealFrame = 0.0625;
    static constexpr int kScreenWidth = 640;
    static constexpr int kScreenHeight = 1136;
    // Flags of the scene (RoundScene.cs).
    static constexpr int kNoCommentator = 1;
    static constexpr int kNoMusic = 2;
    static constexpr int kSettingsOn = 4;
    static constexpr int kAdEdition = 8;

    static void SetUpTestSuite();
    void SetUp() override;
    void TearDown() override;

    // Builds the scene; its Start runs in the next frame.
    void Build(int flags = kSettingsOn);
    // Builds it and runs frames until play has begun.
    void BuildAndPlay(int flags = kSettingsOn);

    static std::string Read(const char* part, const char* fields);
    static void Write(const char* part, const char* field, const std::string& value);
    static std::string Call(const char* part, const char* method, const std::string& arguments = "");
    static std::string Scene(const char* method, std::vector<void*> arguments = {});
    static std::string Scene(const char* method, const char* argument);

    static std::string ListenerVolume();
    // The plug-in entries the bindings called since the last look,
    // "entry(argument,...)" each, space-separated.
    static std::string PluginCalls();

    // Frames of real time; the trace they wrote.
    std::string Frames(int count);
    std::string Seconds(double realSeconds) { return Frames(static_cast<int>(realSeconds / kRealFrame + 0.5)); }

    // A finger event at a pixel from the bottom left, delivered with the next frame.
    void Finger(int id, int phase, float x, float y);
    // An upward swipe of that many pixels: it begins in one frame and ends
    // in the next, at x.
    void Swipe(float pixels, float x = 320.0f, float fromY = 200.0f);
    void Accelerate(float x, float y, float z);

    // Errors and exceptions the scene logged; a test that expects some says
    // how many, the rest fail it.
    int expectedErrors = 0;
    // Everything the scene logged so far.
    const ScriptLogCapture& SceneLog() const { return *m_Log; }

    LabelFont font;
    Orvex::Material* overlay = nullptr;
    Orvex::Material* timerMaterial = nullptr;

private:
    PhysicsManager* m_Physics = nullptr;
    RenderManager* m_Render = nullptr;
    std::optional<KitAudio> m_Audio;
    std::optional<ScriptLogCapture> m_Log;
    std::map<int, PlatformTouch> m_Touches;
    std::vector<int> m_Pending;
    int m_NextFinger = 1;
};
