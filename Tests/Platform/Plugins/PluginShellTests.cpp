// The fakes' screens over the game: they appear at the shell's next turn,
// pausing the player unless something else paused it, close with the
// user's choice or, after their wait, their default, and resume only the
// pause they made.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "Platform/Plugins/PluginHub.h"
#include "Platform/Plugins/PluginShell.h"

namespace
{
// Stands for the player as the shell's hooks see it.
struct FakePlayer
{
    bool paused = false;
    bool active = true;
    // Holds the pauses and resumes the shell asked for. A test that sets paused itself adds
    // nothing here, which tells the two apart.
    std::vector<bool> calls;
};
// The hooks capture nothing and reach the running test's player through this pointer.
FakePlayer* s_Player = nullptr;

class PluginShellTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        Platform::ResetPlugins();
        s_Player = &m_Player;
        Platform::SetPluginShellHooks({[](bool paused) {
                                           s_Player->calls.push_back(paused);
                                           s_Player->paused = paused;
                                       },
                                       [] { return s_Player->paused; }, [] { return s_Player->active; }, nullptr});
        // A short wait, so that a test can run past it in a few turns.
        Platform::SetPluginScreenTurns(3);
    }
    void TearDown() override
    {
        // The shell is emptied while its hooks still work; clearing the pointer first would leave
        // them a null player to use.
        Platform::ResetPlugins();
        Platform::SetPluginShellHooks({});
        s_Player = nullptr;
    }

    // A screen whose close appends "kind=choice" to the answers.
    void Show(const char* kind, const char* defaultChoice)
    {
        // There is no poll function here, so such a screen closes by a choice or at the end of its
        // wait.
        Platform::ShowPluginScreen(
            {kind, defaultChoice, nullptr, [this, kind](const std::string& choice) {
                 m_Answers.push_back(std::string(kind) + "=" + choice);
             }});
    }
    void Turns(int count)
    {
        for (int i = 0; i < count; ++i)
            Platform::StepPluginShell();
    }

    FakePlayer m_Player;
    std::vector<std::string> m_Answers;
};

// Makes the two kinds known before the tests run. PerformPluginAction accepts a known name even
// with no screen up, and refuses one like "test.none".
const bool s_Kinds = Platform::AddPluginAction("test.alert", nullptr) && Platform::AddPluginAction("test.sheet", nullptr);

// Turn 1 shows the screen and pauses, turns 2 to 4 are its wait of three, and turn 5 closes it
// with "OK" and resumes.
TEST_F(PluginShellTest, AScreenPausesAtTheNextTurnAndTakesItsDefaultAfterItsWait)
{
    Show("test.alert", "OK");
    EXPECT_FALSE(m_Player.paused) << "nothing happens inside the entry's call";
    Turns(1);
    EXPECT_TRUE(m_Player.paused);
    EXPECT_TRUE(Platform::IsPluginScreenShown("test.alert"));
    Turns(3);
    EXPECT_TRUE(m_Answers.empty());
    Turns(1);
    EXPECT_EQ(m_Answers, (std::vector<std::string>{"test.alert=OK"}));
    EXPECT_EQ(m_Player.calls, (std::vector<bool>{true, false}));
    EXPECT_EQ(Platform::GetPluginScreenCount(), 0u);
}

TEST_F(PluginShellTest, AChoiceAnswersTheShownScreenOrWaitsForTheNextOfItsKind)
{
    ASSERT_TRUE(s_Kinds);
    // Kept for the next alert, which then closes with "Later" instead of its default "OK".
    EXPECT_TRUE(Platform::PerformPluginAction("test.alert", "Later")); // before any alert
    EXPECT_FALSE(Platform::PerformPluginAction("test.none", "x"));
    Show("test.alert", "OK");
    Show("test.sheet", "Cancelled");
    Turns(1);
    Platform::PerformPluginAction("test.sheet", "Sent");
    Turns(1);
    EXPECT_EQ(m_Answers, (std::vector<std::string>{"test.alert=Later", "test.sheet=Sent"}));
    EXPECT_EQ(m_Player.calls, (std::vector<bool>{true, false})) << "two screens, one pause";
}

TEST_F(PluginShellTest, OnlyThePauseTheScreensMadeIsUndone)
{
    // Paused by the system before the screen: it stays paused after.
    m_Player.paused = true;
    Show("test.alert", "OK");
    // One turn to show, three to wait and one to close.
    Turns(5);
    EXPECT_EQ(m_Answers.size(), 1u);
    EXPECT_TRUE(m_Player.paused);
    EXPECT_TRUE(m_Player.calls.empty());

    // The application went inactive while the screen showed: becoming
    // active resumes, not the screen.
    m_Player.paused = false;
    Show("test.alert", "OK");
    Turns(1);
    // The pause was the screen's own, yet it isn't undone while the application is inactive.
    m_Player.active = false;
    Turns(4);
    EXPECT_EQ(m_Answers.size(), 2u);
    EXPECT_EQ(m_Player.calls, (std::vector<bool>{true}));
}

TEST_F(PluginShellTest, APolledScreenClosesByItselfAndNeverTimesOut)
{
    bool ended = false;
    // The poll returns nullopt to stay open and a text to close with it. Ten turns, well past the
    // wait of three, must not bring the default "never".
    Platform::ShowPluginScreen({"test.sheet", "never",
                                [&ended]() -> std::optional<std::string> {
                                    if (ended)
                                        return std::string("ended");
                                    return std::nullopt;
                                },
                                [this](const std::string& choice) { m_Answers.push_back(choice); }});
    Turns(10);
    EXPECT_TRUE(m_Answers.empty());
    ended = true;
    Turns(1);
    EXPECT_EQ(m_Answers, (std::vector<std::string>{"ended"}));
    EXPECT_FALSE(m_Player.paused);
}
} // namespace
