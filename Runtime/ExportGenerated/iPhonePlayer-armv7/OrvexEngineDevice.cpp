// OrvexEngine.iPhone, OrvexEngine.Handheld, OrvexEngine.TouchScreenKeyboard
// and OrvexEngine.iPhoneKeyboard. A keyboard object's first field holds the
// settings it was opened with; every object reports the one keyboard's text
// and flags, and an object without settings (never opened, or destroyed)
// answers "" and false and changes nothing. The text is never logged: it
// may be a password.

#include <cstdint>
#include <string>
#include <unordered_set>

#include "Platform/TextLimits.h"
#include "Runtime/ExportGenerated/iPhonePlayer-armv7/OrvexEngineDevice.h"
#include "PlatformDependent/iPhonePlayer/KeyboardDelegate.h"
#include "PlatformDependent/iPhonePlayer/iPhoneSystemInfo.h"
#include "Runtime/Logging/LogAssert.h"
#include "Runtime/Scripting/ScriptingBinding.h"
#include "Runtime/Threads/MainThreadReleaseQueue.h"

namespace
{
// The managed argument block, field for field.
struct KeyboardConstructorArguments
{
    MonoString* text;
    MonoString* textPlaceholder;
    uint32_t keyboardType;
    uint32_t autocorrection;
    uint32_t multiline;
    uint32_t secure;
    uint32_t alert;
};

KeyboardSettings** KeyboardSlot(MonoObject* self)
{
    // Both keyboard classes are sealed with the record as their one field;
    // each class has its own offset, found once per class.
    MonoClass* klass = mono_object_get_class(self);
    return reinterpret_cast<KeyboardSettings**>(reinterpret_cast<char*>(self) + GetFirstInstanceFieldOffset(klass));
}

KeyboardSettings* KeyboardOf(MonoObject* self)
{
    return self ? *KeyboardSlot(self) : nullptr;
}

// Scripts can hand in any string: over-long or broken text is cut or
// dropped, with a warning that never shows the text.
std::string CheckedScriptText(MonoString* string, const char* what)
{
    if (!string)
        return std::string();
    std::string text = MonoStringToCpp(string);
    if (!Platform::IsValidUTF8(text))
    {
        WarningString(std::string("TouchScreenKeyboard: the ") + what + " is not valid text and is ignored");
        return std::string();
    }
    if (text.size() > Platform::kMaximumTextBytes)
    {
        WarningString(std::string("TouchScreenKeyboard: the ") + what + " is longer than " +
                      std::to_string(Platform::kMaximumTextBytes) + " bytes and is cut");
        text = Platform::TruncateUTF8(text, Platform::kMaximumTextBytes);
    }
    return text;
}

// The records scripts hold, all made, released and freed on the main
// thread, so the runtime's stop can free those no finaliser will.
std::unordered_set<KeyboardSettings*> s_KeyboardRecords;

void DeleteKeyboardSettings(void* settings)
{
    s_KeyboardRecords.erase(static_cast<KeyboardSettings*>(settings));
    delete static_cast<KeyboardSettings*>(settings);
}

int iPhone_Get_generation()
{
    return GetDeviceGeneration();
}

void Handheld_Vibrate()
{
    Vibrate();
}

void TouchScreenKeyboard_InternalConstructorHelper(MonoObject* self, const KeyboardConstructorArguments* arguments)
{
    auto* settings = new KeyboardSettings();
    settings->keyboardType = arguments->keyboardType <= 7 ? static_cast<int>(arguments->keyboardType) : 0;
    settings->autocorrection = arguments->autocorrection != 0;
    settings->multiline = arguments->multiline != 0;
    settings->secure = arguments->secure != 0;
    settings->alert = arguments->alert != 0;
    settings->placeholder = CheckedScriptText(arguments->textPlaceholder, "placeholder");
    KeyboardSettings** slot = KeyboardSlot(self);
    if (*slot)
        DeleteKeyboardSettings(*slot);
    *slot = settings;
    s_KeyboardRecords.insert(settings);
    HideKeyboard();
    SetKeyboardText(CheckedScriptText(arguments->text, "text"));
    ShowKeyboard(*settings);
}

// Finalisers call this on the runtime's finaliser thread: the field is
// cleared at once, the record freed on the main thread.
void TouchScreenKeyboard_Destroy(MonoObject* self)
{
    KeyboardSettings** slot = KeyboardSlot(self);
    KeyboardSettings* settings = *slot;
    *slot = nullptr;
    if (settings)
        ReleaseOnMainThread(&DeleteKeyboardSettings, settings);
}

MonoString* TouchScreenKeyboard_Get_text(MonoObject* self)
{
    const KeyboardSettings* settings = KeyboardOf(self);
    return CreateScriptingString(settings ? GetKeyboardInputText(settings->multiline) : std::string());
}

void TouchScreenKeyboard_Set_text(MonoObject* self, MonoString* text)
{
    if (const KeyboardSettings* settings = KeyboardOf(self))
        SetKeyboardInputText(settings->multiline, CheckedScriptText(text, "text"));
}

bool TouchScreenKeyboard_Get_active(MonoObject* self)
{
    return KeyboardOf(self) && IsKeyboardActive();
}

void TouchScreenKeyboard_Set_active(MonoObject* self, bool value)
{
    const KeyboardSettings* settings = KeyboardOf(self);
    if (!settings)
        return;
    if (value)
        ShowKeyboard(*settings);
    else
        HideKeyboard();
}

bool TouchScreenKeyboard_Get_done(MonoObject* self)
{
    return KeyboardOf(self) && IsKeyboardDone();
}

void TouchScreenKeyboard_Set_hideInput(bool value)
{
    SetKeyboardHideInput(value);
}

void TouchScreenKeyboard_Set_autorotateToPortrait(bool value)
{
    SetKeyboardAutorotation(1, value);
}

void TouchScreenKeyboard_Set_autorotateToPortraitUpsideDown(bool value)
{
    SetKeyboardAutorotation(2, value);
}

void TouchScreenKeyboard_Set_autorotateToLandscapeLeft(bool value)
{
    SetKeyboardAutorotation(3, value);
}

void TouchScreenKeyboard_Set_autorotateToLandscapeRight(bool value)
{
    SetKeyboardAutorotation(4, value);
}

const InternalCallEntry kDeviceInternalCalls[] = {
    ORVEX_INTERNAL_CALL("OrvexEngine.iPhone::get_generation", iPhone_Get_generation),
    ORVEX_INTERNAL_CALL("OrvexEngine.Handheld::Vibrate", Handheld_Vibrate),
    ORVEX_INTERNAL_CALL("OrvexEngine.TouchScreenKeyboard::TouchScreenKeyboard_InternalConstructorHelper",
                        TouchScreenKeyboard_InternalConstructorHelper),
    ORVEX_INTERNAL_CALL("OrvexEngine.TouchScreenKeyboard::Destroy", TouchScreenKeyboard_Destroy),
    ORVEX_INTERNAL_CALL("OrvexEngine.iPhoneKeyboard::Destroy", TouchScreenKeyboard_Destroy),
    ORVEX_INTERNAL_CALL("OrvexEngine.TouchScreenKeyboard::get_text", TouchScreenKeyboard_Get_text),
    ORVEX_INTERNAL_CALL("OrvexEngine.TouchScreenKeyboard::set_text", TouchScreenKeyboard_Set_text),
    ORVEX_INTERNAL_CALL("OrvexEngine.TouchScreenKeyboard::get_active", TouchScreenKeyboard_Get_active),
    ORVEX_INTERNAL_CALL("OrvexEngine.TouchScreenKeyboard::set_active", TouchScreenKeyboard_Set_active),
    ORVEX_INTERNAL_CALL("OrvexEngine.TouchScreenKeyboard::get_done", TouchScreenKeyboard_Get_done),
    ORVEX_INTERNAL_CALL("OrvexEngine.TouchScreenKeyboard::set_hideInput", TouchScreenKeyboard_Set_hideInput),
    ORVEX_INTERNAL_CALL("OrvexEngine.TouchScreenKeyboard::set_autorotateToPortrait",
                        TouchScreenKeyboard_Set_autorotateToPortrait),
    ORVEX_INTERNAL_CALL("OrvexEngine.TouchScreenKeyboard::set_autorotateToPortraitUpsideDown",
                        TouchScreenKeyboard_Set_autorotateToPortraitUpsideDown),
    ORVEX_INTERNAL_CALL("OrvexEngine.TouchScreenKeyboard::set_autorotateToLandscapeLeft",
                        TouchScreenKeyboard_Set_autorotateToLandscapeLeft),
    ORVEX_INTERNAL_CALL("OrvexEngine.TouchScreenKeyboard::set_autorotateToLandscapeRight",
                        TouchScreenKeyboard_Set_autorotateToLandscapeRight),
};
} // namespace

InternalCallTable GetDeviceInternalCalls()
{
    return MakeInternalCallTable(kDeviceInternalCalls);
}

void FreeKeyboardRecordsLeftToScripts()
{
    for (KeyboardSettings* settings : s_KeyboardRecords)
        delete settings;
    s_KeyboardRecords.clear();
}
