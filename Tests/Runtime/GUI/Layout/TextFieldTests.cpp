// Text and password fields on the on-screen keyboard: presses and repaints
// through the managed GUI's frame calls, typing through the keyboard's
// stand-in.
#include <gtest/gtest.h>

#include "PlatformDependent/iPhonePlayer/KeyboardDelegate.h"
#include "Runtime/GUI/InputEvent.h"
#include "Tests/Runtime/GUI/Layout/GUILayoutTestSupport.h"

namespace
{
// Field A (cut to 4) at y 0..30, field B at 40..70, the password at 80..110.
class TextFieldTest : public GUILayoutScriptTest
{
protected:
    void SetUp() override
    {
        GUILayoutScriptTest::SetUp();
        ResetKeyboardDelegate();
        Probe("TextFieldProbe", "Reset");
        m_Fields = &AddScript(NewGameObject("Fields"), "TextFieldProbe");
    }
    void TearDown() override
    {
        ResetKeyboardDelegate();
        GUILayoutScriptTest::TearDown();
    }
    void Tap(float x, float y)
    {
        RunGUIEvent(*m_Fields, InputEvent::kMouseDown, Vector2f(x, y));
        RunGUIEvent(*m_Fields, InputEvent::kMouseUp, Vector2f(x, y));
    }
    std::string Repaint()
    {
        RunGUIEvent(*m_Fields, InputEvent::kRepaint);
        return Probe("TextFieldProbe", "State");
    }

    MonoBehaviour* m_Fields = nullptr;
};

TEST_F(TextFieldTest, ATapOpensTheKeyboardForThatFieldWhoseTextFollowsItCutToItsLength)
{
    Tap(200, 300);
    EXPECT_FALSE(IsKeyboardActive()) << "a tap outside every field opens no keyboard";

    Tap(50, 15);
    ASSERT_TRUE(IsKeyboardActive());
    EXPECT_EQ(GetKeyboardTextField().text, "A");
    EXPECT_FALSE(GetKeyboardTextField().secure);
    TypeIntoKeyboard("123456");
    EXPECT_EQ(Repaint(), "A123|B|pw|-") << "cut to 4 after the keyboard's text is read";

    // Tapping B drops A's keyboard: A keeps its text, B follows the keys.
    Tap(50, 55);
    EXPECT_EQ(GetKeyboardTextField().text, "B");
    TypeIntoKeyboard("2");
    EXPECT_EQ(Repaint(), "A123|B2|pw|-");
    PressKeyboardDone();
    EXPECT_EQ(Repaint(), "A123|B2|pw|changed") << "done raises GUI.changed once";
    TypeIntoKeyboard("9");
    EXPECT_EQ(Repaint(), "A123|B2|pw|changed") << "a closed field no longer follows the keyboard";
}

TEST_F(TextFieldTest, APasswordGoesToASecureKeyboardAndComesBackWhenEditingIsDone)
{
    Tap(50, 95);
    ASSERT_TRUE(IsKeyboardActive());
    EXPECT_EQ(GetKeyboardTextField().text, "pw") << "the keyboard edits the real password, not the mask";
    EXPECT_TRUE(GetKeyboardTextField().secure);
    TypeIntoKeyboard("x");
    EXPECT_EQ(Repaint(), "A|B|pw|-") << "the password changes only when editing is done";
    PressKeyboardDone();
    EXPECT_EQ(Repaint(), "A|B|pwx|changed");
}
} // namespace
