// The user-authorization dialog from the GUI event queue: made on demand
// while a request waits, the only receiver while it shows, answered by a
// tap on one of its buttons, and made again when a level load destroyed it.

#include "Tests/Runtime/Mono/ScriptedGUI/ScriptedGUITestSupport.h"

#include "Runtime/GUI/GUIEventManager.h"
#include "Runtime/Misc/AsyncOperation.h"
#include "Runtime/Misc/GameObjectUtility.h"
#include "Runtime/Misc/UserAuthorizationManager.h"

namespace
{
// The dialog on the 320 x 480 test screen: 280 x 150, centred; its buttons
// 120 x 40 at 12 from its lower corners.
constexpr float kButtonsY = 283;
constexpr float kDenyX = 92;
constexpr float kAllowX = 228;
constexpr float kCameraRight = 1;

class AuthorizationDialogTest : public ScriptedGUITest
{
protected:
    void SetUp() override
    {
        ScriptedGUITest::SetUp();
        GetUserAuthorizationManager().SetStartRights(0);
    }

    void TearDown() override
    {
        GetUserAuthorizationManager().SetStartRights(3);
        ScriptedGUITest::TearDown();
    }

    AsyncOperation* RequestCamera() { return GetUserAuthorizationManager().RequestUserAuthorization(1); }

    void Tap(float x, float y)
    {
        Press(x, y);
        Release(x, y);
    }

    static Object* DialogObject()
    {
        return Object::InstanceIDToLoadedObject(GetUserAuthorizationManager().GetAuthorizationDialogObject());
    }
};

TEST_F(AuthorizationDialogTest, ATapOnAButtonAnswersTheRequestAndTakesTheDialogDown)
{
    struct Case
    {
        const char* name;
        float x, y;
        bool answered;
        bool granted;
    };
    const Case cases[] = {
        {"allow", kAllowX, kButtonsY, true, true},
        {"don't allow", kDenyX, kButtonsY, true, false},
        {"beside the buttons", 160, kButtonsY, false, false},
        {"outside the dialog", 5, 5, false, false},
    };
    for (const Case& c : cases)
    {
        GUILogCapture log;
        AsyncOperation* operation = RequestCamera();
        Repaint();
        Object* dialog = DialogObject();
        ASSERT_NE(dialog, nullptr) << c.name << ": the first GUI event makes the dialog";
        EXPECT_EQ(dialog->GetObjectFlags(), 1) << c.name;
        Tap(c.x, c.y);
        EXPECT_EQ(operation->IsDone(), c.answered) << c.name;
        EXPECT_EQ(GetUserAuthorizationManager().HasUserAuthorization(kCameraRight), c.granted) << c.name;
        EXPECT_EQ(DialogObject() == nullptr, c.answered) << c.name;
        EXPECT_EQ(GetUserAuthorizationManager().GetAuthorizationRequestMode(), c.answered ? 0 : 1) << c.name;
        // Nothing the dialog does may throw: its text, its styles, its own end
        // inside its OnGUI. (This fixture has no font or skin: those log.)
        EXPECT_EQ(log.Count("Exception"), 0) << c.name;
        EXPECT_EQ(log.Count("destroyed"), 0) << c.name;
        GetUserAuthorizationManager().SetStartRights(0);
        operation->Release();
    }
}

TEST_F(AuthorizationDialogTest, WhileTheDialogShowsTheGameGUIHearsNothing)
{
    AddGUIScript("QuietProbe");
    Press(kAllowX, kButtonsY);
    EXPECT_EQ(DrainTrace(), "quiet-called") << "no request: the game's GUI has the events";

    AsyncOperation* operation = RequestCamera();
    Press(5, 5);
    Release(5, 5);
    Repaint();
    EXPECT_EQ(DrainTrace(), "") << "the dialog is the only receiver";

    Tap(kAllowX, kButtonsY);
    EXPECT_TRUE(operation->IsDone());
    Press(5, 5);
    EXPECT_EQ(DrainTrace(), "quiet-called") << "answered: the game's GUI hears again";
    operation->Release();
}

// A level load destroys every scene object, the dialog's too: the next GUI
// event makes a new dialog rather than trust the old ID, and its buttons
// still answer.
TEST_F(AuthorizationDialogTest, TheDialogComesBackAfterALevelLoadDestroyedIt)
{
    AsyncOperation* operation = RequestCamera();
    Repaint();
    Object* first = DialogObject();
    ASSERT_NE(first, nullptr);
    const int firstID = first->GetInstanceID();
    DestroyObjectImmediate(first, true);

    Repaint();
    Object* second = DialogObject();
    ASSERT_NE(second, nullptr);
    EXPECT_NE(second->GetInstanceID(), firstID);
    Tap(kAllowX, kButtonsY);
    EXPECT_TRUE(operation->IsDone());
    EXPECT_TRUE(GetUserAuthorizationManager().HasUserAuthorization(kCameraRight));
    EXPECT_EQ(DialogObject(), nullptr);
    operation->Release();
}
} // namespace
