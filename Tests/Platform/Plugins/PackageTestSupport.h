#pragma once
// What the package tests share: the hub's answers collected as
// "target.method:text" lines, frames that step the game service, the
// shell's turn and the hub, and the player's pause as the shell sees it.

#include <gtest/gtest.h>

#include <mutex>
#include <string>
#include <vector>

#include "Platform/DeviceConfiguration.h"
#include "Platform/Folders.h"
#include "Platform/Plugins/PluginHub.h"
#include "Platform/Plugins/PluginShell.h"
#include "Platform/SocialService.h"
#include "Tests/Support/ScratchFolder.h"

class PackageTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        s_Answers.clear();
        s_Paused = false;
        s_Pauses.clear();
        s_ApplicationActive = true;
        Platform::ResetPlugins();
        Platform::SetPluginAnswerSink(&Collect);
        Platform::SetPluginShellHooks({&Pause, [] { return s_Paused; }, [] { return s_ApplicationActive; }, nullptr});
        Platform::SetDeviceConfiguration(Platform::DeviceConfiguration());
        Platform::SetUserRoot(m_Folder / "home");
        std::string error;
        Platform::ConfigureSocialService({}, error);
    }

    void TearDown() override
    {
        Platform::WaitForPluginAnswersHandedOver();
        Platform::SetPluginAnswerSink(nullptr);
        Platform::SetPluginShellHooks({});
        Platform::ResetPlugins();
        Platform::SetUserRoot("");
        Platform::SetDeviceConfiguration(Platform::DeviceConfiguration());
        std::string error;
        Platform::ConfigureSocialService({}, error);
    }

    // Frames as far as the packages see them: the shell's turn, the
    // service's completions, then the hub's due answers.
    static void Frames(int count = 1)
    {
        for (int i = 0; i < count; ++i)
        {
            Platform::StepPluginShell();
            Platform::AdvanceSocialFrame();
            Platform::StepPluginFrame();
        }
        Platform::WaitForPluginAnswersHandedOver();
    }

    // Runs enough frames for every chain of requests, then the answers that came.
    static std::vector<std::string> Settle()
    {
        for (int i = 0; i < 20; ++i)
            Frames();
        return TakeAnswers();
    }

    static std::vector<std::string> TakeAnswers()
    {
        std::lock_guard<std::mutex> lock(s_Mutex);
        std::vector<std::string> answers;
        answers.swap(s_Answers);
        return answers;
    }

    static void Pause(bool paused)
    {
        s_Paused = paused;
        s_Pauses.push_back(paused);
    }

    ScratchFolder m_Folder;
    static inline bool s_Paused = false;
    static inline bool s_ApplicationActive = true;
    // Every call of the shell's pause entry, in order.
    static inline std::vector<bool> s_Pauses;

private:
    static void Collect(const char* target, const char* method, const char* text)
    {
        std::lock_guard<std::mutex> lock(s_Mutex);
        s_Answers.push_back(std::string(target) + "." + method + ":" + text);
    }

    static inline std::mutex s_Mutex;
    static inline std::vector<std::string> s_Answers;
};
