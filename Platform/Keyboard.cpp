/*
 * One static state holds the observer, the input with the keys and the keyboard's frame. Gaining
 * or losing the keys goes through Rise and Fall, which do nothing when the keyboard is already
 * where they would put it, so moving from one input to another sends no notice.
 */
#include "Platform/Keyboard.h"

namespace Platform
{
namespace
{
struct KeyboardState
{
    KeyboardObserver observer;
    TextInput* firstResponder = nullptr;
    bool up = false;
    Rect frame;
    double screenWidth = 320.0;
    double screenHeight = 480.0;
};

KeyboardState& State()
{
    static KeyboardState state;
    return state;
}

void Tell(KeyboardNotice::Kind kind)
{
    KeyboardState& state = State();
    if (state.observer)
        state.observer({kind, state.frame});
}

double KeyboardHeight()
{
    const KeyboardState& state = State();
    // A square screen counts as landscape.
    return state.screenHeight > state.screenWidth ? kKeyboardPortraitHeight : kKeyboardLandscapeHeight;
}

void Rise()
{
    KeyboardState& state = State();
    if (state.up)
        return;
    state.up = true;
    const double height = KeyboardHeight();
    // On a 320 x 480 screen the top edge is at 480 - 216 = 264.
    state.frame = {0.0, state.screenHeight - height, state.screenWidth, height};
    Tell(KeyboardNotice::kDidChangeFrame);
    Tell(KeyboardNotice::kDidShow);
}

void Fall()
{
    KeyboardState& state = State();
    if (!state.up)
        return;
    state.up = false;
    // Sent while the frame still shows the raised position; only the next notice carries the
    // lowered one.
    Tell(KeyboardNotice::kWillHide);
    state.frame.y = state.screenHeight;
    Tell(KeyboardNotice::kDidChangeFrame);
}
} // namespace

void SetKeyboardObserver(KeyboardObserver observer)
{
    State().observer = std::move(observer);
}

void SetKeyboardScreenSize(double width, double height)
{
    State().screenWidth = width;
    State().screenHeight = height;
}

void MakeFirstResponder(TextInput& input)
{
    KeyboardState& state = State();
    if (state.firstResponder && state.firstResponder != &input)
        state.firstResponder->firstResponder = false;
    // Only the address is kept, so an input must resign before it is destroyed.
    state.firstResponder = &input;
    input.firstResponder = true;
    Rise();
}

void ResignFirstResponder(TextInput& input)
{
    KeyboardState& state = State();
    input.firstResponder = false;
    // An input without the keys only has its own flag cleared; the keyboard stays up for the real
    // holder.
    if (state.firstResponder != &input)
        return;
    state.firstResponder = nullptr;
    Fall();
}

TextInput* GetFirstResponder()
{
    return State().firstResponder;
}

bool IsKeyboardUp()
{
    return State().up;
}

Rect GetKeyboardFrame()
{
    return State().frame;
}

void MoveKeyboard(const Rect& frame)
{
    State().frame = frame;
    Tell(KeyboardNotice::kDidChangeFrame);
}

void DismissKeyboard()
{
    Fall();
}
} // namespace Platform
