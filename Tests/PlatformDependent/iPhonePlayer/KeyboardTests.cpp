// The keyboard delegate over the stand-in keyboard: where the toolbar and
// inputs go, which keys finish, and the flags scripts read.

#include <gtest/gtest.h>

#include "Platform/Keyboard.h"
#include "Platform/TextLimits.h"
#include "PlatformDependent/iPhonePlayer/KeyboardDelegate.h"

namespace
{
using Platform::Rect;

class KeyboardTest : public ::testing::Test
{
protected:
    void SetUp() override { ResetKeyboardDelegate(); }
    void TearDown() override { ResetKeyboardDelegate(); }
};

KeyboardSettings SingleLine(int type = 0)
{
    KeyboardSettings settings;
    settings.keyboardType = type;
    return settings;
}

KeyboardSettings Multiline()
{
    KeyboardSettings settings;
    settings.multiline = true;
    return settings;
}

TEST_F(KeyboardTest, LaysOutTheToolbarAndInputsAboveThePortraitKeyboard)
{
    struct Case
    {
        const char* name;
        bool multiline;
        float dpi;
        Rect toolbar;
        double fieldWidth;
        Rect textView;
    };
    const Case cases[] = {
        {"one line", false, 163.0f, {0, 216, 320, 48}, 234, {0, 480, 480, 30}},
        {"several lines", true, 163.0f, {0, 216, 320, 48}, 480, {0, 116, 320, 100}},
        {"several lines, dense screen", true, 326.0f, {0, 216, 320, 48}, 480, {0, 141, 320, 75}},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        ResetKeyboardDelegate();
        KeyboardScreen screen;
        screen.dpi = c.dpi;
        SetKeyboardScreen(screen);
        ShowKeyboard(c.multiline ? Multiline() : SingleLine());
        const Platform::Toolbar& toolbar = c.multiline ? GetKeyboardViewToolbar() : GetKeyboardFieldToolbar();
        EXPECT_EQ(Platform::GetKeyboardFrame(), (Rect{0, 264, 320, 216}));
        EXPECT_EQ(toolbar.frame, c.toolbar);
        EXPECT_FALSE(toolbar.hidden);
        EXPECT_EQ(GetKeyboardTextField().frame.width, c.fieldWidth);
        EXPECT_EQ(GetKeyboardTextView().frame, c.textView);
        EXPECT_EQ(GetKeyboardTextView().hidden, !c.multiline);
        EXPECT_TRUE(IsKeyboardActive());
        EXPECT_TRUE(IsKeyboardVisible());
        EXPECT_FALSE(IsKeyboardDone());
    }
}

TEST_F(KeyboardTest, LandscapeKeyboardIsLowerAndTheToolbarFollowsTheApplicationFrame)
{
    KeyboardScreen screen;
    screen.viewWidth = screen.screenBoundsWidth = screen.applicationFrameWidth = 480;
    screen.viewHeight = screen.screenBoundsHeight = 320;
    screen.applicationFrameHeight = 300; // a status bar's 20 points
    screen.deviceOrientation = 3;
    SetKeyboardScreen(screen);
    ShowKeyboard(SingleLine());
    EXPECT_EQ(Platform::GetKeyboardFrame(), (Rect{0, 158, 480, 162}));
    EXPECT_EQ(GetKeyboardFieldToolbar().frame, (Rect{0, 130, 480, 48}));
    EXPECT_EQ(GetKeyboardTextField().frame.width, 394);
}

TEST_F(KeyboardTest, HideInputHidesTheToolbarOnlyForSomeKeyboardTypes)
{
    struct Case
    {
        int type;
        bool toolbarHidden;
        int returnKey;
    };
    // Types outside 0 to 7 count as 0.
    const Case cases[] = {{0, true, 9}, {3, true, 9}, {4, false, 0}, {6, false, 0}, {7, true, 9}, {-5, true, 9}, {99, true, 9}};
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.type);
        ResetKeyboardDelegate();
        SetKeyboardHideInput(true);
        ShowKeyboard(SingleLine(c.type));
        EXPECT_EQ(GetKeyboardFieldToolbar().hidden, c.toolbarHidden);
        EXPECT_EQ(GetKeyboardTextField().returnKeyType, c.returnKey);
        EXPECT_EQ(GetKeyboardTextField().keyboardType, c.type >= 0 && c.type <= 7 ? c.type : 0);
    }
    ResetKeyboardDelegate();
    SetKeyboardHideInput(true);
    ShowKeyboard(Multiline());
    EXPECT_FALSE(GetKeyboardViewToolbar().hidden) << "several lines always keep the toolbar";
}

TEST_F(KeyboardTest, ReturnAndDoneFinishWithTheTypedText)
{
    SetKeyboardText("hi ");
    ShowKeyboard(SingleLine());
    TypeIntoKeyboard("there");
    PressKeyboardReturn();
    EXPECT_TRUE(IsKeyboardDone());
    EXPECT_FALSE(IsKeyboardActive());
    EXPECT_FALSE(Platform::IsKeyboardUp());
    EXPECT_EQ(GetKeyboardInputText(false), "hi there");

    // In a text view Return is a line break; Done finishes.
    SetKeyboardText("");
    ShowKeyboard(Multiline());
    TypeIntoKeyboard("a");
    PressKeyboardReturn();
    TypeIntoKeyboard("b");
    EXPECT_FALSE(IsKeyboardDone());
    PressKeyboardDone();
    EXPECT_TRUE(IsKeyboardDone());
    EXPECT_FALSE(GetKeyboardTextView().inView);
    EXPECT_EQ(GetKeyboardInputText(true), "a\nb");
}

TEST_F(KeyboardTest, KeyboardMovedBelowTheViewIsNoLongerActive)
{
    ShowKeyboard(SingleLine());
    Platform::MoveKeyboard({0, 300, 320, 216});
    EXPECT_TRUE(IsKeyboardActive());
    EXPECT_EQ(GetKeyboardFieldToolbar().frame.y, 252);
    Platform::MoveKeyboard({0, 480, 320, 216});
    EXPECT_FALSE(IsKeyboardActive());
    EXPECT_FALSE(IsKeyboardVisible());
    EXPECT_TRUE(GetKeyboardFieldToolbar().hidden);
    EXPECT_FALSE(IsKeyboardDone());
}

TEST_F(KeyboardTest, SecondKeyboardHidesTheFirstBeforeShowing)
{
    ShowKeyboard(Multiline());
    TypeIntoKeyboard("draft");
    ShowKeyboard(SingleLine(2));
    EXPECT_FALSE(GetKeyboardTextView().inView);
    EXPECT_FALSE(GetKeyboardViewToolbar().inView);
    EXPECT_TRUE(GetKeyboardFieldToolbar().inView);
    EXPECT_TRUE(GetKeyboardTextField().firstResponder);
    EXPECT_FALSE(GetKeyboardTextView().firstResponder);
    EXPECT_EQ(GetKeyboardTextField().keyboardType, 2);
    EXPECT_TRUE(IsKeyboardActive());
}

TEST_F(KeyboardTest, RotationHidesAndRestoresTheViews)
{
    ShowKeyboard(Multiline());
    HideKeyboardForRotation();
    EXPECT_TRUE(GetKeyboardTextView().hidden);
    EXPECT_TRUE(GetKeyboardViewToolbar().hidden);
    KeyboardScreen landscape;
    landscape.viewWidth = landscape.screenBoundsWidth = landscape.applicationFrameWidth = 480;
    landscape.viewHeight = landscape.screenBoundsHeight = landscape.applicationFrameHeight = 320;
    landscape.deviceOrientation = 3;
    SetKeyboardScreen(landscape);
    ShowKeyboardAfterRotation();
    EXPECT_FALSE(GetKeyboardTextView().hidden);
    EXPECT_EQ(GetKeyboardViewToolbar().frame, (Rect{0, 110, 480, 48}));
    EXPECT_TRUE(IsKeyboardActive());
}

TEST_F(KeyboardTest, TextFromOutsideIsBounded)
{
    ShowKeyboard(SingleLine());
    const std::string big(Platform::kMaximumTextBytes - 1, 'x');
    TypeIntoKeyboard(big);
    TypeIntoKeyboard("\xC3\xA9"); // would split the last character
    EXPECT_EQ(GetKeyboardInputText(false).size(), Platform::kMaximumTextBytes - 1);
    SetKeyboardInputText(false, big + "abc");
    EXPECT_EQ(GetKeyboardInputText(false).size(), Platform::kMaximumTextBytes);
}

TEST(TextLimits, ChecksUTF8)
{
    const struct
    {
        const char* text;
        bool valid;
    } cases[] = {
        {"plain", true},          {"\xC3\xA9t\xC3\xA9", true}, {"\xF0\x9F\x98\x80", true}, {"\xC3", false},
        {"\xC0\xAF", false},      {"\xED\xA0\x80", false},     {"\xF4\x90\x80\x80", false}, {"\xFF", false},
        {"a\x80", false},         {"\xE2\x82", false},
    };
    for (const auto& c : cases)
        EXPECT_EQ(Platform::IsValidUTF8(c.text), c.valid) << c.text;
}
} // namespace
