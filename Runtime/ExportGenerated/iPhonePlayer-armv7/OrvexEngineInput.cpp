// OrvexEngine.Input: keys, mouse buttons, pointer, axes and typed text from
// the input manager; touches, the accelerometer and the view's multi-touch
// setting from the shell.

#include "PlatformDependent/iPhonePlayer/iPhoneInputImpl.h"
#include "Runtime/Input/InputManager.h"
#include "Runtime/Scripting/ScriptingBinding.h"

namespace
{
// The manager keeps the pointer as two floats, but the script property is a three-component
// vector, so z is filled with 0. A pointer at (120, 45) reaches the script as (120, 45, 0).
Vector3f Input_Get_mousePosition()
{
    const Vector2f& position = GetInputManager().GetMousePosition();
    return Vector3f(position.x, position.y, 0.0f);
}

// The vector arrives by address, as the struct arguments of these bindings do, and is read during
// the call, so the pointer has to be valid on entry.
void Input_INTERNAL_set_compositionCursorPos(const Vector2f* position)
{
    GetInputManager().SetCompositionCursorPos(*position);
}

MonoString* Input_Get_inputString()
{
    return CreateScriptingString(GetInputManager().GetInputString());
}

MonoString* Input_Get_compositionString()
{
    return CreateScriptingString(GetInputManager().GetCompositionString());
}

// Key 0 is no key: false, not an error.
ScriptingBool Input_GetKeyDownInt(int key)
{
    if (key == 0)
        return false;
    // Codes from 1 to kKeyCodeCount - 1 get through. kKeyCodeCount is itself one past the last
    // code and is refused, so the manager is not asked about a key outside that range.
    if (key < 0 || key >= kKeyCodeCount)
    {
        RaiseMonoException("Invalid KeyCode enum.");
        return false;
    }
    return GetInputManager().GetKeyDown(key);
}

ScriptingBool Input_GetMouseButton(int button)
{
    // Mouse buttons share the key states: button 0 is kMouseButton0KeyCode and button 2 is the
    // code two above it. This reads the held state through GetKey, unlike Input_GetKeyDownInt,
    // which asks GetKeyDown.
    return GetInputManager().GetKey(kMouseButton0KeyCode + button);
}

ScriptingBool Input_GetButton(MonoString* buttonName)
{
    return GetInputManager().GetButton(MonoStringToCpp(buttonName));
}

float Input_GetAxis(MonoString* axisName)
{
    return GetInputManager().GetAxis(MonoStringToCpp(axisName));
}

int Input_Get_touchCount()
{
    return GetTouchCount();
}

// Input_INTERNAL_CopyTouches uses sizeof(Touch) as the element size of the managed array and has
// records written straight into it. A changed size would shift every touch after the first.
static_assert(sizeof(Touch) == 32, "the script Touch layout");

Touch Input_GetTouch(int index)
{
    Touch touch;
    // The range is tested before GetTouch is tried. With two touches, indices 0 and 1 go on and 2
    // raises the bounds exception; a valid index whose touch can't be read raises the other one.
    if (index < 0 || index >= GetTouchCount())
        RaiseMonoException("Index out of bounds.");
    else if (!GetTouch(index, touch))
        RaiseMonoException("Internal error.");
    return touch;
}

// Input.touches in one call: the array holds as many touches as touchCount
// said a moment before, each what GetTouch gives for its index.
void Input_INTERNAL_CopyTouches(MonoArray* touches)
{
    if (!touches)
        return;
    const int length = GetMonoArrayLength(touches);
    // An empty array has no element 0 whose address could be taken below.
    if (length == 0)
        return;
    // The touches go directly into the array's own storage, with no buffer between.
    auto* into = reinterpret_cast<Touch*>(mono_array_addr_with_size(touches, sizeof(Touch), 0));
    // The script sized the array from an earlier touchCount. If it holds three elements and only
    // two touches can be copied now, the call raises instead of handing back a stale third
    // element.
    if (CopyTouches(into, length) < length)
        RaiseMonoException("Index out of bounds.");
}

Vector3f Input_Get_acceleration()
{
    return GetAcceleration();
}

void Input_Set_multiTouchEnabled(ScriptingBool enabled)
{
    SetMultiTouchEnabled(enabled);
}

// Each entry pairs the full script method name with the function that answers it. The parameter
// and return types must agree with the script declaration, because the name alone ties the two
// together.
const InternalCallEntry kInputInternalCalls[] = {
    ORVEX_INTERNAL_CALL("OrvexEngine.Input::get_touchCount", Input_Get_touchCount),
    ORVEX_INTERNAL_CALL("OrvexEngine.Input::GetTouch", Input_GetTouch),
    ORVEX_INTERNAL_CALL("OrvexEngine.Input::INTERNAL_CopyTouches", Input_INTERNAL_CopyTouches),
    ORVEX_INTERNAL_CALL("OrvexEngine.Input::get_acceleration", Input_Get_acceleration),
    ORVEX_INTERNAL_CALL("OrvexEngine.Input::set_multiTouchEnabled", Input_Set_multiTouchEnabled),
    ORVEX_INTERNAL_CALL("OrvexEngine.Input::get_mousePosition", Input_Get_mousePosition),
    ORVEX_INTERNAL_CALL("OrvexEngine.Input::INTERNAL_set_compositionCursorPos", Input_INTERNAL_set_compositionCursorPos),
    ORVEX_INTERNAL_CALL("OrvexEngine.Input::get_inputString", Input_Get_inputString),
    ORVEX_INTERNAL_CALL("OrvexEngine.Input::get_compositionString", Input_Get_compositionString),
    ORVEX_INTERNAL_CALL("OrvexEngine.Input::GetKeyDownInt", Input_GetKeyDownInt),
    ORVEX_INTERNAL_CALL("OrvexEngine.Input::GetMouseButton", Input_GetMouseButton),
    ORVEX_INTERNAL_CALL("OrvexEngine.Input::GetButton", Input_GetButton),
    ORVEX_INTERNAL_CALL("OrvexEngine.Input::GetAxis", Input_GetAxis),
};
} // namespace

InternalCallTable GetInputInternalCalls()
{
    return MakeInternalCallTable(kInputInternalCalls);
}
