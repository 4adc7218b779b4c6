#pragma once
// The game's services over the plug-ins' fakes: the user-domain folders in
// a scratch folder, the fakes on the fixed clock, the game service with a
// signed-up local player, the services' settings of the test
// (GameTestSettings.h: its secrets must never reach a log or the call log),
// and the device the test poses as.

#include <string>
#include <vector>

#include "Tests/Support/ScratchFolder.h"
#include "Tests/scripts/game/GameTestSupport.h"

class GameServicesTest : public GameTest
{
protected:
    void SetUp() override;
    void TearDown() override;

    // The device from now on, with the game's statics reset (the class is
    // computed anew).
    static void Pose(int platform, int width, int height, const char* model);
    // The settings file of the test, with these lines after its own.
    void LoadSettings(const std::string& extraLines = std::string());
    // The entries called since the last look, "entry(argument,...)" each,
    // space-separated; each is also kept for the secret scan.
    std::string TakeCalls();
    // Frames of the services: the game service's completions, the fakes'
    // due answers, and their delivery to the scene objects they name.
    // The answers delivered, "target.method(text)" each.
    std::string DeliverAnswers(int frames = 3);
    // Turns of the shell: the fakes' screens appear and close.
    static void Turns(int count = 1);
    // Frames (with the web requests stepped) until no web request is live.
    void AwaitDownloads();
    // A scene-held manager of the bindings, on an object of its own.
    MonoBehaviour& PlaceManager(const char* className);
    // Fails the test when a secret of the settings shows in the log entries
    // or in any call taken so far.
    void ExpectNoSecretIn(const ScriptLogCapture& log);

    ScratchFolder m_Folder;

private:
    std::string m_SavedUserRoot;
    std::vector<std::string> m_Calls;
};
