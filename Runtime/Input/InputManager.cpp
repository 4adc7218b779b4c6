/*
 * Turns key, mouse, joystick and window movement state into named axes that callers query by name.
 * Device state comes in through setters such as SetKeyState and SetJoystickPosition, ProcessInput
 * then lets each InputAxis compute its value from that state, and GetAxis and GetButton read the
 * results. NextFrame drops what belongs to a single frame, so it has to run after ProcessInput and
 * after the readers of that frame. Several axes may share one name, and the queries combine them.
 */
#include "Runtime/Input/InputManager.h"

#include <algorithm>
#include <cmath>

#include "Runtime/Input/TimeManager.h"
#include "Runtime/Serialize/TransferFunctions.h"

ORVEX_IMPLEMENT_OBJECT(InputManager)

namespace
{
// Guards the indexing of the key tables. Code 0 is refused too, so a binding that holds 0 never
// reads as pressed.
bool IsKeyCodeInTable(int keyCode)
{
    return keyCode > 0 && keyCode < kKeyCodeCount;
}

// One number serves as both gravity and sensitivity, so the axis rises and falls at the same rate
// per second. With 3, a held key takes a third of a second to reach 1; with 1000, a frame of one
// millisecond is enough, which makes the axis act as an on/off button.
InputAxis MakeButtonAxis(const char* name, const char* positive, const char* negative, const char* altPositive,
                         const char* altNegative, float gravityAndSensitivity, bool snap)
{
    InputAxis axis;
    axis.m_Name = name;
    axis.type = kAxisButtons;
    axis.positiveButton = GetKeyCode(positive);
    axis.negativeButton = GetKeyCode(negative);
    axis.altPositiveButton = GetKeyCode(altPositive);
    axis.altNegativeButton = GetKeyCode(altNegative);
    axis.gravity = gravityAndSensitivity;
    axis.dead = 0.001f;
    axis.sensitivity = gravityAndSensitivity;
    axis.snap = snap;
    return axis;
}

InputAxis MakeAnalogAxis(const char* name, int type, int deviceAxis, float dead, float sensitivity, bool invert)
{
    InputAxis axis;
    axis.m_Name = name;
    axis.type = type;
    axis.axis = deviceAxis;
    axis.gravity = 0.0f;
    axis.dead = dead;
    axis.sensitivity = sensitivity;
    axis.invert = invert;
    return axis;
}
} // namespace

// InputAxis ---------------------------------------------------------------------

template <class TransferFunction>
void InputAxis::Transfer(TransferFunction& transfer)
{
    transfer.Transfer(m_Name, "m_Name");
    transfer.Transfer(descriptiveName, "descriptiveName");
    transfer.Transfer(descriptiveNegativeName, "descriptiveNegativeName");

    // Buttons are stored by key name, so a file reads the same whatever
    // numbering a build gives its keys.
    std::string negativeName, positiveName, altNegativeName, altPositiveName;
    // The names are locals that stand in for the key codes: filled from the codes before a write,
    // turned back into codes after a read.
    if (transfer.IsWriting())
    {
        negativeName = GetKeyName(negativeButton);
        positiveName = GetKeyName(positiveButton);
        altNegativeName = GetKeyName(altNegativeButton);
        altPositiveName = GetKeyName(altPositiveButton);
    }
    transfer.Transfer(negativeName, "negativeButton", 0x800);
    transfer.Transfer(positiveName, "positiveButton", 0x800);
    transfer.Transfer(altNegativeName, "altNegativeButton");
    transfer.Transfer(altPositiveName, "altPositiveButton");
    if (transfer.IsReading())
    {
        negativeButton = GetKeyCode(negativeName);
        positiveButton = GetKeyCode(positiveName);
        altNegativeButton = GetKeyCode(altNegativeName);
        altPositiveButton = GetKeyCode(altPositiveName);
    }

    transfer.Transfer(gravity, "gravity");
    transfer.Transfer(dead, "dead");
    transfer.Transfer(sensitivity, "sensitivity", 0x800);
    transfer.Transfer(snap, "snap");
    transfer.Transfer(invert, "invert");
    transfer.Align();
    transfer.TransferWithTypeString(type, "type", "int", 0x800);
    transfer.TransferWithTypeString(axis, "axis", "int");
    transfer.TransferWithTypeString(joyNum, "joyNum", "int");
}

// Button axes move step by step from their previous value, so this should run once per frame with
// that frame's duration.
void InputAxis::Update(const InputManager& input, float deltaTime)
{
    // The stored value is inverted; the rules below work on the plain one.
    if (invert)
        value = -value;

    switch (type)
    {
        case kAxisButtons:
            UpdateButtons(input, deltaTime);
            break;
        case kAxisMouseMovement:
        {
            const Vector3f& delta = input.GetMouseDelta();
            // Any axis number other than 0 and 1 selects z, which the default axes use for the
            // scroll wheel. The delta is already an amount per frame, so it is not multiplied by
            // deltaTime, and the result is not clamped to the range -1 to 1.
            rawValue = axis == 0 ? delta.x : (axis == 1 ? delta.y : delta.z);
            value = rawValue * sensitivity;
            break;
        }
        case kAxisJoystick:
            UpdateJoystick(input);
            break;
        case kAxisWindowMovement:
        {
            const Vector2f& movement = input.GetWindowMovement();
            rawValue = axis == 0 ? movement.x : movement.y;
            value = rawValue * sensitivity;
            break;
        }
        default:
            break;
    }

    // Goes back to the inverted form that GetAxis returns and that the next Update undoes first.
    if (invert)
    {
        value = -value;
        rawValue = -rawValue;
    }
}

void InputAxis::UpdateButtons(const InputManager& input, float deltaTime)
{
    const bool positive = input.GetKey(positiveButton) || input.GetKey(altPositiveButton);
    const bool negative = input.GetKey(negativeButton) || input.GetKey(altNegativeButton);

    // With both directions held, only rawValue becomes 0; value stays where it is, neither moving
    // nor falling back.
    if (positive && negative)
    {
        rawValue = 0.0f;
    }
    else if (positive)
    {
        rawValue = 1.0f;
        // Reversing a snapping axis starts from the centre at once.
        if (snap && value < 0.0f)
        {
            value = 0.0f;
        }
        else
        {
            // Without snap, a reversal takes sensitivity and gravity together. From -0.5, with
            // both at 3 and a frame of 0.02 s, value goes to -0.44 and then to -0.38.
            value += deltaTime * sensitivity;
            // Still on the other side: gravity pulls towards the centre too.
            if (value < 0.0f)
                value += deltaTime * gravity;
            value = std::min(value, 1.0f);
        }
    }
    else if (negative)
    {
        rawValue = -1.0f;
        if (snap && value > 0.0f)
        {
            value = 0.0f;
        }
        else
        {
            value -= deltaTime * sensitivity;
            if (value > 0.0f)
                value -= deltaTime * gravity;
            value = std::max(value, -1.0f);
        }
    }
    else
    {
        rawValue = 0.0f;
        // After release, value falls towards 0 and is clamped there, so it cannot swing past: 0.05
        // with a fall of 0.06 ends at 0. A gravity of 0 keeps the last value instead.
        if (gravity != 0.0f)
        {
            const float fall = deltaTime * gravity;
            if (value > 0.0f)
                value = std::max(value - fall, 0.0f);
            else if (value < 0.0f)
                value = std::min(value + fall, 0.0f);
        }
    }
}

// Sensitivity is applied before the dead zone, so dead is measured on the scaled value. With dead
// 0.19 and sensitivity 1, a position of 0.1 gives 0 and 0.595 gives 0.405 / 0.81 = 0.5.
void InputAxis::UpdateJoystick(const InputManager& input)
{
    rawValue = input.GetJoystickPosition(joyNum, axis);
    const float scaled = rawValue * sensitivity;
    if (scaled > 1.0f)
        value = 1.0f;
    else if (scaled < -1.0f)
        value = -1.0f;
    else if (scaled > -dead && scaled < dead)
        value = 0.0f;
    // Rescaled so that the output still starts at 0 at the edge of the dead zone.
    else
        value = (scaled > 0.0f ? 1.0f : -1.0f) * (std::fabs(scaled) - dead) / (1.0f - dead);
}

// InputManager --------------------------------------------------------------------

InputManager::InputManager(MemoryLabel label, ObjectCreationMode mode)
    : GlobalGameManager(label, mode)
    , m_JoystickPos(kJoystickCount, std::vector<float>(kJoystickAxisCount, 0.0f))
{
    MakeDefaultAxes();
}

template <class TransferFunction>
void InputManager::Transfer(TransferFunction& transfer)
{
    Super::Transfer(transfer);
    transfer.Transfer(m_Axes, "m_Axes");
}

// Axis values are not part of the transferred data, so they are put to 0 here along with the
// device state.
void InputManager::CheckConsistency()
{
    Super::CheckConsistency();
    ResetInputAxes();
}

void InputManager::ResetDefaults()
{
    Super::ResetDefaults();
    MakeDefaultAxes();
}

// Runs from the constructor and again from ResetDefaults; clearing first keeps the list from
// doubling.
void InputManager::MakeDefaultAxes()
{
    m_Axes.clear();
    m_CompositionString.clear();

    m_Axes.push_back(MakeButtonAxis("Horizontal", "right", "left", "d", "a", 3.0f, true));
    m_Axes.push_back(MakeButtonAxis("Vertical", "up", "down", "w", "s", 3.0f, true));
    m_Axes.push_back(MakeButtonAxis("Fire1", "left ctrl", "", "mouse 0", "", 1000.0f, false));
    m_Axes.push_back(MakeButtonAxis("Fire2", "left alt", "", "mouse 1", "", 1000.0f, false));
    m_Axes.push_back(MakeButtonAxis("Fire3", "left cmd", "", "mouse 2", "", 1000.0f, false));
    m_Axes.push_back(MakeButtonAxis("Jump", "space", "", "", "", 1000.0f, false));
    m_Axes.push_back(MakeAnalogAxis("Mouse X", kAxisMouseMovement, 0, 0.0f, 0.1f, false));
    m_Axes.push_back(MakeAnalogAxis("Mouse Y", kAxisMouseMovement, 1, 0.0f, 0.1f, false));
    m_Axes.push_back(MakeAnalogAxis("Mouse ScrollWheel", kAxisMouseMovement, 2, 0.0f, 0.1f, false));
    m_Axes.push_back(MakeAnalogAxis("Window Shake X", kAxisWindowMovement, 0, 0.0f, 0.1f, false));
    m_Axes.push_back(MakeAnalogAxis("Window Shake Y", kAxisWindowMovement, 1, 0.0f, 0.1f, false));
    // These repeat names used above, giving each action a joystick source beside its keys. GetAxis
    // and GetButton look through all entries of a name, so neither source replaces the other.
    m_Axes.push_back(MakeAnalogAxis("Horizontal", kAxisJoystick, 0, 0.19f, 1.0f, false));
    m_Axes.push_back(MakeAnalogAxis("Vertical", kAxisJoystick, 1, 0.19f, 1.0f, true));
    m_Axes.push_back(MakeButtonAxis("Fire1", "joystick button 0", "", "", "", 1000.0f, false));
    m_Axes.push_back(MakeButtonAxis("Fire2", "joystick button 1", "", "", "", 1000.0f, false));
    m_Axes.push_back(MakeButtonAxis("Fire3", "joystick button 2", "", "", "", 1000.0f, false));
    m_Axes.push_back(MakeButtonAxis("Jump", "joystick button 3", "", "", "", 1000.0f, false));
}

// The merge comes before the axis updates, because an axis whose joyNum is 0 reads the merged row.
void InputManager::ProcessInput()
{
    // The merge gives the same joystick 0 again until a position is set.
    if (m_JoystickMergeDue && !m_JoystickPos.empty())
    {
        m_JoystickMergeDue = false;
        // Joystick 0 reads whichever device is pushed furthest on each axis.
        std::vector<float>& all = m_JoystickPos[0];
        std::fill(all.begin(), all.end(), 0.0f);
        for (size_t joystick = 1; joystick < m_JoystickPos.size(); ++joystick)
        {
            const std::vector<float>& device = m_JoystickPos[joystick];
            const size_t axes = std::min(all.size(), device.size());
            for (size_t i = 0; i < axes; ++i)
            {
                // The sign is kept: positions 0.4 and -0.7 merge to -0.7. On equal distance the
                // lower-numbered joystick wins.
                if (std::fabs(device[i]) > std::fabs(all[i]))
                    all[i] = device[i];
            }
        }
    }

    const float deltaTime = GetTimeManager().GetDeltaTime();
    for (InputAxis& axis : m_Axes)
        axis.Update(*this, deltaTime);
}

// Held keys and joystick positions stay, since they last until the device reports a change. Only
// the press and release marks, movements and typed text are dropped.
void InputManager::NextFrame()
{
    m_ThisFrameKeyDown.reset();
    m_ThisFrameKeyUp.reset();
    m_MouseDelta = Vector3f::zero;
    m_WindowMovement = Vector2f();
    m_InputString.clear();
}

// Held keys are forgotten without a release mark, so GetKeyUp does not report them. If a key is
// then reported down again, it counts as a new press.
void InputManager::ResetInputAxes()
{
    for (InputAxis& axis : m_Axes)
    {
        axis.value = 0.0f;
        axis.rawValue = 0.0f;
    }
    m_CurrentKeyState.reset();
    m_ThisFrameKeyDown.reset();
    m_ThisFrameKeyUp.reset();
    for (std::vector<float>& joystick : m_JoystickPos)
        std::fill(joystick.begin(), joystick.end(), 0.0f);
    m_MouseDelta = Vector3f::zero;
    m_WindowMovement = Vector2f();
}

void InputManager::SetKeyState(int keyCode, bool down)
{
    if (!IsKeyCodeInTable(keyCode))
        return;
    // Only a change of state sets a mark, so repeated down reports for a held key give a single
    // GetKeyDown. The current state must be stored last, as both tests compare against the old
    // one.
    if (down && !m_CurrentKeyState[keyCode])
        m_ThisFrameKeyDown[keyCode] = true;
    if (!down && m_CurrentKeyState[keyCode])
        m_ThisFrameKeyUp[keyCode] = true;
    m_CurrentKeyState[keyCode] = down;
}

// The press mark counts as well, so a key pressed and released within one frame still reads as
// held until NextFrame.
bool InputManager::GetKey(int keyCode) const
{
    return IsKeyCodeInTable(keyCode) && (m_CurrentKeyState[keyCode] || m_ThisFrameKeyDown[keyCode]);
}

bool InputManager::GetKeyDown(int keyCode) const
{
    return IsKeyCodeInTable(keyCode) && m_ThisFrameKeyDown[keyCode];
}

bool InputManager::GetKeyUp(int keyCode) const
{
    return IsKeyCodeInTable(keyCode) && m_ThisFrameKeyUp[keyCode];
}

// Looks at the bound keys directly, not at the axis value, so gravity and sensitivity have no
// influence. The negative keys count as well.
bool InputManager::GetButton(const std::string& name) const
{
    for (const InputAxis& axis : m_Axes)
    {
        if (axis.m_Name == name && (GetKey(axis.positiveButton) || GetKey(axis.negativeButton) ||
                                    GetKey(axis.altPositiveButton) || GetKey(axis.altNegativeButton)))
            return true;
    }
    return false;
}

float InputManager::GetAxis(const std::string& name) const
{
    float result = 0.0f;
    for (const InputAxis& axis : m_Axes)
    {
        if (axis.m_Name == name && std::fabs(axis.value) > std::fabs(result))
            result = axis.value;
    }
    return result;
}

// The numbers come from stored axis settings, so one outside the table reads as a centred stick.
float InputManager::GetJoystickPosition(int joystick, int axis) const
{
    if (joystick < 0 || static_cast<size_t>(joystick) >= m_JoystickPos.size())
        return 0.0f;
    const std::vector<float>& axes = m_JoystickPos[joystick];
    if (axis < 0 || static_cast<size_t>(axis) >= axes.size())
        return 0.0f;
    return axes[axis];
}

// A position outside the table is dropped. One written to joystick 0 lasts only until the next
// ProcessInput, whose merge rebuilds that row from the others.
void InputManager::SetJoystickPosition(int joystick, int axis, float value)
{
    if (joystick < 0 || static_cast<size_t>(joystick) >= m_JoystickPos.size())
        return;
    std::vector<float>& axes = m_JoystickPos[joystick];
    if (axis < 0 || static_cast<size_t>(axis) >= axes.size())
        return;
    axes[axis] = value;
    m_JoystickMergeDue = true;
}

InputManager& GetInputManager()
{
    // The cast is unchecked and relies on the kInputManager slot holding an InputManager.
    return static_cast<InputManager&>(GetGlobalManager(kInputManager));
}
