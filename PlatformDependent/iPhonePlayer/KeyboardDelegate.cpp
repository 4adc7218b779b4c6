#include "PlatformDependent/iPhonePlayer/KeyboardDelegate.h"

#include <memory>

#include "Platform/TextLimits.h"

namespace
{
constexpr double kToolbarHeight = 48.0;
constexpr double kFieldMargins = 36.0 + 50.0;
constexpr float kDenseScreenDPI = 300.0f;
constexpr double kTextViewHeight = 100.0;
constexpr double kDenseTextViewHeight = 75.0;
constexpr int kReturnKeyDone = 9;

// Hide-input on a single line hides the toolbar for these keyboard types
// and keeps it for the others.
constexpr bool kToolbarHiddenForType[] = {true, true, true, true, false, false, false, true};

struct Delegate
{
    std::string text;
    Platform::TextInput textView;
    Platform::TextInput textField;
    Platform::TextInput* inputView = nullptr;
    Platform::Toolbar viewToolbar;
    Platform::Toolbar fieldToolbar;
    Platform::Toolbar* toolbar = nullptr;
    bool multiline = false;
    bool active = false;
    bool done = false;
    bool visible = false;
    bool toolbarHidden = false;
};

struct KeyboardShared
{
    std::unique_ptr<Delegate> delegate;
    KeyboardScreen screen;
    bool hideInput = false;
    bool autorotate[4] = {true, true, true, true};
};

KeyboardShared s_Keyboard;

int CheckedKeyboardType(int type)
{
    return type >= 0 && type <= 7 ? type : 0;
}

void LayOut(Delegate& d, const Platform::Rect& keyboard)
{
    const KeyboardScreen& screen = s_Keyboard.screen;
    double y = keyboard.y - kToolbarHeight;
    if (d.multiline)
    {
        d.toolbar->frame = {0.0, y, keyboard.width, kToolbarHeight};
        const double h = screen.dpi > kDenseScreenDPI ? kDenseTextViewHeight : kTextViewHeight;
        d.textView.frame = {0.0, y - h, keyboard.width, h};
        d.textView.hidden = false;
        return;
    }
    if (screen.deviceOrientation == 1 || screen.deviceOrientation == 2)
        y -= screen.applicationFrameWidth - screen.screenBoundsWidth;
    else
        y -= screen.applicationFrameHeight - screen.screenBoundsHeight;
    d.toolbar->frame = {0.0, y, keyboard.width, kToolbarHeight};
    d.textField.frame.width = keyboard.width - kFieldMargins;
}

void KeyboardDidShow(const Platform::Rect& keyboard)
{
    Delegate& d = *s_Keyboard.delegate;
    if (!d.inputView)
        return;
    // The phone gives the end centre and the bounds; the origin follows.
    const double centreX = keyboard.x + keyboard.width / 2.0, centreY = keyboard.y + keyboard.height / 2.0;
    const Platform::Rect rectangle = {centreX - keyboard.width / 2.0, centreY - keyboard.height / 2.0, keyboard.width,
                                      keyboard.height};
    LayOut(d, rectangle);
    d.toolbar->hidden = d.toolbarHidden;
    d.active = d.visible = true;
}

void KeyboardWillHide()
{
    Delegate& d = *s_Keyboard.delegate;
    if (!d.inputView)
        return;
    d.toolbar->hidden = true;
    d.active = d.visible = false;
}

void KeyboardDidChangeFrame(const Platform::Rect& keyboard)
{
    Delegate& d = *s_Keyboard.delegate;
    if (!d.toolbar)
        return;
    d.toolbar->hidden = d.toolbarHidden;
    d.active = d.visible = true;
    if (keyboard.y >= s_Keyboard.screen.viewHeight)
    {
        d.active = d.visible = false;
        d.toolbar->hidden = true;
        return;
    }
    if (d.inputView)
        LayOut(d, keyboard);
}

void OnKeyboardNotice(const Platform::KeyboardNotice& notice)
{
    if (!s_Keyboard.delegate)
        return;
    switch (notice.kind)
    {
    case Platform::KeyboardNotice::kDidShow:
        KeyboardDidShow(notice.frame);
        return;
    case Platform::KeyboardNotice::kWillHide:
        KeyboardWillHide();
        return;
    case Platform::KeyboardNotice::kDidChangeFrame:
        KeyboardDidChangeFrame(notice.frame);
        return;
    }
}

void ApplySettings(Platform::TextInput& input, const KeyboardSettings& settings, const std::string& text)
{
    input.text = text;
    input.keyboardType = CheckedKeyboardType(settings.keyboardType);
    input.autocorrectionType = settings.autocorrection ? 0 : 1;
    input.secure = settings.secure;
    input.keyboardAppearance = settings.alert ? 1 : 0;
}

Platform::TextInput& InputOfKind(Delegate& d, bool multiline)
{
    return multiline ? d.textView : d.textField;
}

void FinishEditing()
{
    Delegate& d = *s_Keyboard.delegate;
    if (!d.inputView)
        return;
    d.text = d.inputView->text;
    HideKeyboard();
}
} // namespace

void SetKeyboardScreen(const KeyboardScreen& screen)
{
    s_Keyboard.screen = screen;
    Platform::SetKeyboardScreenSize(screen.viewWidth, screen.viewHeight);
}

void CreateKeyboardDelegate()
{
    if (s_Keyboard.delegate)
        return;
    auto d = std::make_unique<Delegate>();
    d->textView.frame = {0.0, 480.0, 480.0, 30.0};
    d->textView.hidden = true;
    d->textField.frame = {0.0, 0.0, 480.0, 30.0};
    d->viewToolbar.frame = d->fieldToolbar.frame = {0.0, 160.0, 320.0, 64.0};
    s_Keyboard.delegate = std::move(d);
    Platform::SetKeyboardObserver(&OnKeyboardNotice);
    Platform::SetKeyboardScreenSize(s_Keyboard.screen.viewWidth, s_Keyboard.screen.viewHeight);
}

void ResetKeyboardDelegate()
{
    if (s_Keyboard.delegate && s_Keyboard.delegate->inputView)
        Platform::ResignFirstResponder(*s_Keyboard.delegate->inputView);
    Platform::SetKeyboardObserver(nullptr);
    s_Keyboard = KeyboardShared();
    Platform::SetKeyboardScreenSize(s_Keyboard.screen.viewWidth, s_Keyboard.screen.viewHeight);
}

void ShowKeyboard(const KeyboardSettings& settings)
{
    CreateKeyboardDelegate();
    Delegate& d = *s_Keyboard.delegate;
    if (d.active)
        HideKeyboard();
    d.multiline = settings.multiline;
    d.toolbarHidden = s_Keyboard.hideInput && !settings.multiline
                          ? kToolbarHiddenForType[CheckedKeyboardType(settings.keyboardType)]
                          : false;
    if (!settings.multiline)
    {
        d.textField.placeholder = settings.placeholder;
        ApplySettings(d.textField, settings, d.text);
        d.textField.returnKeyType = d.toolbarHidden ? kReturnKeyDone : 0;
        d.inputView = &d.textField;
        d.toolbar = &d.fieldToolbar;
        d.toolbar->inView = true;
    }
    else
    {
        ApplySettings(d.textView, settings, d.text);
        d.inputView = &d.textView;
        d.toolbar = &d.viewToolbar;
        d.textView.inView = true;
        d.toolbar->inView = true;
    }
    d.done = false;
    Platform::MakeFirstResponder(*d.inputView);
    d.active = true;
}

void HideKeyboard()
{
    if (!s_Keyboard.delegate)
        return;
    Delegate& d = *s_Keyboard.delegate;
    KeyboardWillHide();
    if (d.inputView)
    {
        Platform::ResignFirstResponder(*d.inputView);
        if (d.multiline)
            d.inputView->inView = false;
    }
    if (d.toolbar)
        d.toolbar->inView = false;
    d.done = true;
}

bool IsKeyboardActive()
{
    return s_Keyboard.delegate && s_Keyboard.delegate->active;
}

bool IsKeyboardDone()
{
    return s_Keyboard.delegate && s_Keyboard.delegate->done;
}

bool IsKeyboardVisible()
{
    return s_Keyboard.delegate && s_Keyboard.delegate->visible;
}

void SetKeyboardText(const std::string& text)
{
    CreateKeyboardDelegate();
    s_Keyboard.delegate->text = Platform::TruncateUTF8(text, Platform::kMaximumTextBytes);
}

std::string GetKeyboardInputText(bool multiline)
{
    CreateKeyboardDelegate();
    Delegate& d = *s_Keyboard.delegate;
    if (d.inputView)
        d.text = InputOfKind(d, multiline).text;
    return d.text;
}

void SetKeyboardInputText(bool multiline, const std::string& text)
{
    CreateKeyboardDelegate();
    Delegate& d = *s_Keyboard.delegate;
    d.text = Platform::TruncateUTF8(text, Platform::kMaximumTextBytes);
    InputOfKind(d, multiline).text = d.text;
}

void SetKeyboardHideInput(bool hide)
{
    s_Keyboard.hideInput = hide;
}

void SetKeyboardAutorotation(int orientation, bool allowed)
{
    if (orientation >= 1 && orientation <= 4)
        s_Keyboard.autorotate[orientation - 1] = allowed;
}

bool GetKeyboardAutorotation(int orientation)
{
    return orientation >= 1 && orientation <= 4 && s_Keyboard.autorotate[orientation - 1];
}

void HideKeyboardForRotation()
{
    if (!s_Keyboard.delegate || !s_Keyboard.delegate->visible)
        return;
    Delegate& d = *s_Keyboard.delegate;
    if (d.multiline)
        d.inputView->hidden = true;
    d.toolbar->hidden = true;
}

void ShowKeyboardAfterRotation()
{
    if (!s_Keyboard.delegate || !s_Keyboard.delegate->visible)
        return;
    Delegate& d = *s_Keyboard.delegate;
    if (d.multiline)
        d.inputView->hidden = false;
    d.toolbar->hidden = false;
    // Resigning and taking the keys again brings the keyboard up in the
    // new orientation.
    Platform::ResignFirstResponder(*d.inputView);
    Platform::MakeFirstResponder(*d.inputView);
}

void PressKeyboardReturn()
{
    if (!s_Keyboard.delegate || !s_Keyboard.delegate->inputView || !s_Keyboard.delegate->inputView->firstResponder)
        return;
    if (s_Keyboard.delegate->multiline)
        TypeIntoKeyboard("\n");
    else
        FinishEditing(); // the text field should return
}

void PressKeyboardDone()
{
    if (s_Keyboard.delegate && s_Keyboard.delegate->toolbar && s_Keyboard.delegate->toolbar->inView)
        FinishEditing();
}

void TypeIntoKeyboard(const std::string& text)
{
    Platform::TextInput* input = Platform::GetFirstResponder();
    if (!input)
        return;
    if (input->text.size() + text.size() > Platform::kMaximumTextBytes)
        input->text = Platform::TruncateUTF8(input->text + text, Platform::kMaximumTextBytes);
    else
        input->text += text;
}

void PerformKeyboardEvent(const std::string& name, const std::string& text, double y)
{
    static const struct
    {
        const char* name;
        void (*perform)(const std::string& text, double y);
    } kEvents[] = {
        {"type", [](const std::string& text, double) { TypeIntoKeyboard(text); }},
        {"set",
         [](const std::string& text, double) {
             if (Platform::TextInput* input = Platform::GetFirstResponder())
                 input->text = Platform::TruncateUTF8(text, Platform::kMaximumTextBytes);
         }},
        {"return", [](const std::string&, double) { PressKeyboardReturn(); }},
        {"done", [](const std::string&, double) { PressKeyboardDone(); }},
        {"dismiss", [](const std::string&, double) { Platform::DismissKeyboard(); }},
        {"frame",
         [](const std::string&, double y) {
             Platform::Rect frame = Platform::GetKeyboardFrame();
             frame.y = y;
             Platform::MoveKeyboard(frame);
         }},
    };
    for (const auto& row : kEvents)
    {
        if (name == row.name)
            row.perform(text, y);
    }
}

const Platform::TextInput& GetKeyboardTextField()
{
    CreateKeyboardDelegate();
    return s_Keyboard.delegate->textField;
}

const Platform::TextInput& GetKeyboardTextView()
{
    CreateKeyboardDelegate();
    return s_Keyboard.delegate->textView;
}

const Platform::Toolbar& GetKeyboardFieldToolbar()
{
    CreateKeyboardDelegate();
    return s_Keyboard.delegate->fieldToolbar;
}

const Platform::Toolbar& GetKeyboardViewToolbar()
{
    CreateKeyboardDelegate();
    return s_Keyboard.delegate->viewToolbar;
}
