#pragma once
// The one keyboard delegate of the process: shows a text field inside a
// toolbar (one line) or a text view above a toolbar (several lines) over the
// GL view, places them from the keyboard's notices, and keeps the text and
// the active and done states that scripts read. Main thread only.
//
// The text is never logged: it may be a password.

#include <string>

#include "Platform/Keyboard.h"

struct KeyboardSettings
{
    int keyboardType = 0; // 0 to 7; anything else counts as 0
    bool autocorrection = false;
    bool multiline = false;
    bool secure = false;
    bool alert = false;
    std::string placeholder;
};

// What the lay-out reads of the screen, in points. The shell sets it when
// the run loop starts and after each rotation.
struct KeyboardScreen
{
    double viewWidth = 320.0, viewHeight = 480.0;
    float dpi = 163.0f;
    double applicationFrameWidth = 320.0, applicationFrameHeight = 480.0;
    double screenBoundsWidth = 320.0, screenBoundsHeight = 480.0;
    int deviceOrientation = 1;
};

void SetKeyboardScreen(const KeyboardScreen& screen);

// Creates the delegate and its views on first use.
void CreateKeyboardDelegate();
// Drops the delegate and every flag (tests).
void ResetKeyboardDelegate();

// Hides an active keyboard first.
void ShowKeyboard(const KeyboardSettings& settings);
void HideKeyboard();

bool IsKeyboardActive();
bool IsKeyboardDone();
bool IsKeyboardVisible();

// The delegate's text (kept as the next keyboard's starting text).
void SetKeyboardText(const std::string& text);
// The text of the input of this kind when there is one, taken into the
// delegate's text first.
std::string GetKeyboardInputText(bool multiline);
void SetKeyboardInputText(bool multiline, const std::string& text);

void SetKeyboardHideInput(bool hide);
// Kept, but no rule of the keyboard reads them; orientation 1 to 4.
void SetKeyboardAutorotation(int orientation, bool allowed);
bool GetKeyboardAutorotation(int orientation);

void HideKeyboardForRotation();
void ShowKeyboardAfterRotation();

// The player's keys: Return, the toolbar's Done, typing into the input
// holding the keys. Return in a text view types a line break.
void PressKeyboardReturn();
void PressKeyboardDone();
void TypeIntoKeyboard(const std::string& text);
// The events file's keyboard events by name ("type", "set", "return",
// "done", "dismiss", "frame"); "frame" moves the keyboard's top to y.
// Unknown names do nothing.
void PerformKeyboardEvent(const std::string& name, const std::string& text, double y);

// The delegate's views, for tests and the shell's drawing.
const Platform::TextInput& GetKeyboardTextField();
const Platform::TextInput& GetKeyboardTextView();
const Platform::Toolbar& GetKeyboardFieldToolbar();
const Platform::Toolbar& GetKeyboardViewToolbar();
