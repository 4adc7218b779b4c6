#pragma once
// The state of keys, buttons, the pointer and joysticks for the current
// frame, and the named virtual axes that turn them into smoothed values in
// [-1, 1]. One global manager, stored in "mainData".
//
// Per frame: the application shell feeds key states (touches arrive as the
// mouse buttons "mouse 0" to "mouse 2"), the pointer position and its
// movement before the player loop; the player loop then runs ProcessInput,
// scripts read during the frame, and NextFrame clears what belonged to it.

#include <bitset>
#include <string>
#include <vector>

#include "Runtime/BaseClasses/GameManager.h"
#include "Runtime/Input/KeyCodes.h"
#include "Runtime/Serialize/SerializeTraits.h"
#include "math/Vector2.h"
#include "math/Vector3.h"

class InputManager;

enum InputAxisType
{
    kAxisButtons = 0,
    kAxisMouseMovement = 1,
    kAxisJoystick = 2,
    kAxisWindowMovement = 3,
};

// One virtual axis. Several axes may share a name: queries by name combine them.
class InputAxis
{
public:
    ORVEX_DECLARE_SERIALIZE(InputAxis)

    InputAxis() = default;
    InputAxis(const InputAxis&) = default;
    InputAxis& operator=(const InputAxis&) = default;
    virtual ~InputAxis() = default;

    // Moves the value by one frame of deltaTime seconds from the input's
    // current state.
    virtual void Update(const InputManager& input, float deltaTime);

    std::string m_Name;
    std::string descriptiveName;
    std::string descriptiveNegativeName;
    int positiveButton = 0;
    int negativeButton = 0;
    int altPositiveButton = 0;
    int altNegativeButton = 0;
    // 0 reads all joysticks together.
    int joyNum = 0;
    int type = kAxisButtons;
    // The output, with the inversion already applied.
    float value = 0.0f;
    // This frame's input before smoothing (inverted too).
    float rawValue = 0.0f;
    // Mouse: 0 x, 1 y, 2 scroll wheel; window: 0 x, 1 y; joystick: its axis.
    int axis = 0;
    float gravity = 0.0f;
    float dead = 0.001f;
    float sensitivity = 0.1f;
    bool snap = false;
    bool invert = false;

private:
    void UpdateButtons(const InputManager& input, float deltaTime);
    void UpdateJoystick(const InputManager& input);
};

class InputManager : public GlobalGameManager
{
    ORVEX_DECLARE_OBJECT(InputManager, GlobalGameManager, 13)
public:
    // Joystick 0 stands for all joysticks; 1 to 11 are the devices.
    static constexpr int kJoystickCount = 12;
    static constexpr int kJoystickAxisCount = 20;

    InputManager(MemoryLabel label, ObjectCreationMode mode);

    template <class TransferFunction>
    void Transfer(TransferFunction& transfer);

    // After a load nothing of the previous state survives.
    void CheckConsistency() override;
    // The default axes, and no composition text.
    void ResetDefaults() override;

    // The frame -----------------------------------------------------------------
    // Merges the joysticks into joystick 0, then updates every axis in list
    // order by the active delta time of the time manager.
    void ProcessInput();
    // End of frame: presses, releases, pointer and window movement, typed text.
    void NextFrame();
    // Drops all input: axis values, keys held, joystick values, movements.
    void ResetInputAxes();

    // Keys by code --------------------------------------------------------------
    // The shell's entry for keys and for the mouse buttons of touches. Code 0
    // (no key) and codes outside the table are ignored.
    void SetKeyState(int keyCode, bool down);
    // Held now, or pressed this frame (a press and release within one frame
    // reads as held for that frame).
    bool GetKey(int keyCode) const;
    bool GetKeyDown(int keyCode) const;
    bool GetKeyUp(int keyCode) const;

    // Axes by name (case matters) ---------------------------------------------
    // Any axis of that name has any of its buttons held.
    bool GetButton(const std::string& name) const;
    // Of the axes of that name, the value of largest magnitude (the first on a
    // tie); 0 when there is none.
    float GetAxis(const std::string& name) const;
    std::vector<InputAxis>& GetAxes() { return m_Axes; }
    const std::vector<InputAxis>& GetAxes() const { return m_Axes; }

    // Joysticks: 0 outside the table; setting outside it does nothing.
    float GetJoystickPosition(int joystick, int axis) const;
    void SetJoystickPosition(int joystick, int axis, float value);

    // Pointer, window and text, as the shell sets them --------------------------
    const Vector2f& GetMousePosition() const { return m_MousePos; }
    void SetMousePosition(const Vector2f& position) { m_MousePos = position; }
    // x, y and the scroll wheel in z.
    const Vector3f& GetMouseDelta() const { return m_MouseDelta; }
    void SetMouseDelta(const Vector3f& delta) { m_MouseDelta = delta; }
    const Vector2f& GetWindowMovement() const { return m_WindowMovement; }
    void SetWindowMovement(const Vector2f& movement) { m_WindowMovement = movement; }
    const std::string& GetInputString() const { return m_InputString; }
    void SetInputString(const std::string& text) { m_InputString = text; }
    const std::string& GetCompositionString() const { return m_CompositionString; }
    void SetCompositionString(const std::string& text) { m_CompositionString = text; }
    const Vector2f& GetCompositionCursorPos() const { return m_CompositionCursorPos; }
    void SetCompositionCursorPos(const Vector2f& position) { m_CompositionCursorPos = position; }

    // An immediate-mode GUI text field is taking keyboard input.
    bool GetTextFieldInput() const { return m_TextFieldInput; }
    void SetTextFieldInput(bool textFieldInput) { m_TextFieldInput = textFieldInput; }
    // A script asked the application to quit; the shell quits at the end of
    // the frame.
    bool GetShouldQuit() const { return m_ShouldQuit; }
    void SetShouldQuit(bool shouldQuit) { m_ShouldQuit = shouldQuit; }

private:
    void MakeDefaultAxes();

    std::vector<InputAxis> m_Axes;
    std::bitset<kKeyCodeCount> m_CurrentKeyState;
    std::bitset<kKeyCodeCount> m_ThisFrameKeyDown;
    std::bitset<kKeyCodeCount> m_ThisFrameKeyUp;
    Vector3f m_MouseDelta;
    Vector2f m_MousePos;
    Vector2f m_WindowMovement;
    std::vector<std::vector<float>> m_JoystickPos;
    // A position was set since joystick 0 was last merged.
    bool m_JoystickMergeDue = true;
    std::string m_InputString;
    std::string m_CompositionString;
    Vector2f m_CompositionCursorPos;
    bool m_TextFieldInput = false;
    bool m_ShouldQuit = false;
};

InputManager& GetInputManager();
