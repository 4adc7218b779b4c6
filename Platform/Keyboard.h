#pragma once
// The on-screen keyboard and the text inputs that bring it up. The keyboard
// rises when an input becomes first responder and falls when it resigns;
// each move is told to the one observer as the phone's keyboard notices are
// ("did show", "will hide", "did change frame"), with the keyboard's frame in
// screen points. It is 216 points high over a portrait screen and 162 over a
// landscape one. Tests and the events file type, press Return or Done, or
// move the keyboard. Main thread only.

#include <functional>
#include <string>

namespace Platform
{
struct Rect
{
    double x = 0.0, y = 0.0, width = 0.0, height = 0.0;
    bool operator==(const Rect&) const = default;
};

// A text field or a text view.
struct TextInput
{
    std::string text;
    std::string placeholder;
    int keyboardType = 0;
    int autocorrectionType = 0; // 0 default, 1 off
    int keyboardAppearance = 0; // 0 default, 1 alert
    int returnKeyType = 0;      // 0 default, 9 Done
    bool secure = false;
    Rect frame;
    bool hidden = false;
    bool inView = false;
    bool firstResponder = false;
};

struct Toolbar
{
    Rect frame;
    bool hidden = true;
    bool inView = false;
};

struct KeyboardNotice
{
    enum Kind
    {
        kDidShow,
        kWillHide,
        kDidChangeFrame,
    };
    Kind kind = kDidShow;
    Rect frame;
};
using KeyboardObserver = std::function<void(const KeyboardNotice&)>;

constexpr double kKeyboardPortraitHeight = 216.0;
constexpr double kKeyboardLandscapeHeight = 162.0;

void SetKeyboardObserver(KeyboardObserver observer);

// The screen the keyboard rises over, in points (its width and height as
// the view is turned).
void SetKeyboardScreenSize(double width, double height);

// The input takes the keys: the keyboard rises (did change frame, then did
// show) unless it is up already.
void MakeFirstResponder(TextInput& input);
// The input lets go: the keyboard falls (will hide, then did change frame
// below the screen).
void ResignFirstResponder(TextInput& input);
// The input holding the keys, or null.
TextInput* GetFirstResponder();

bool IsKeyboardUp();
Rect GetKeyboardFrame();
// The system moves the keyboard (did change frame).
void MoveKeyboard(const Rect& frame);
// The system closes the keyboard without the input's doing (will hide, did
// change frame below the screen); the input keeps the keys.
void DismissKeyboard();
} // namespace Platform
