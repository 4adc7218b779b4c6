/*
 * Merges the platform's touch events into per-frame touch state and emulates a mouse from it.
 * Events that arrive between two closes go through ProcessTouches into a fixed slot table, each
 * slot stamped with the current frame number. CloseTouchFrame settles the slots that got no event,
 * advances the counter and then runs the mouse emulation, so the touch list is the slots stamped
 * with the counter minus one. All of this state sits in one static object without a lock.
 * ResetInput has to run before the first touch, because it gives the slots their finger ids.
 */
#include "PlatformDependent/iPhonePlayer/iPhoneInputImpl.h"

#include <algorithm>
#include <array>

#include "Platform/Notifications.h"
#include "PlatformDependent/iPhonePlayer/iPhoneSystemInfo.h"
#include "Runtime/Graphics/ScreenManager.h"
#include "Runtime/Input/InputManager.h"
#include "Runtime/Input/KeyCodes.h"
#include "Runtime/Logging/LogAssert.h"

namespace
{
struct TouchSlot
{
    Touch visible;
    // The platform touch that owns the slot; 0 when free.
    int touch = 0;
    // Frame of the last update. CloseTouchFrame stamps resting touches too, so a held finger stays
    // in the touch list.
    unsigned frame = 0;
    float timestamp = 0.0f;
    // 0, or an end or cancel that came in the frame of the touch's begin.
    int pendingEnd = 0;
};

struct InputState
{
    std::array<TouchSlot, kTouchSlotCount> slots;
    // Starts at 1 so that unused slots, stamped 0, count as last updated in an earlier frame.
    unsigned frame = 1;
    Vector3f acceleration;
    int previousActiveTouches = 0;
    // The mouse buttons as the emulation set them.
    bool buttonDown[3] = {};
    // Mean touch position at the last close that had touches, kept apart from the input manager's
    // position, which ProcessMouse moves as well.
    Vector2f previousMousePosition;
    bool emulatedButtonDown[2] = {};
    std::function<void(const EmulatedMouseEvent&)> sink;
};

InputState s_Input;

bool IsOver(int phase)
{
    return phase == kTouchEnded || phase == kTouchCancelled;
}

// Points from the top left to pixels from the bottom left.
Vector2f ToPixels(const Vector2f& points)
{
    // With scale 2 and a screen 960 pixels high, the point (10, 20) becomes (20, 920).
    const float scale = GetScreenScaleFactor();
    const float height = IsScreenManager() ? static_cast<float>(GetScreenManager().GetHeight()) : 0.0f;
    return Vector2f(points.x * scale, height - points.y * scale);
}

// Finds the slot a touch already owns, or claims the first free one; null when all slots are
// taken, and the caller then drops the event. A slot whose touch ended in this frame, or whose end
// is still pending, does not match, so an id that begins again at once gets a slot of its own and
// the earlier end is still seen.
TouchSlot* FindSlot(int touch)
{
    const unsigned now = s_Input.frame;
    for (TouchSlot& slot : s_Input.slots)
    {
        if (slot.touch == touch && slot.pendingEnd == 0 && !(slot.frame >= now && IsOver(slot.visible.phase)))
            return &slot;
    }
    for (TouchSlot& slot : s_Input.slots)
    {
        if (slot.touch == 0)
        {
            slot.touch = touch;
            return &slot;
        }
    }
    return nullptr;
}

void UpdateSlot(TouchSlot& slot, const PlatformTouch& touch)
{
    const unsigned now = s_Input.frame;
    Touch& visible = slot.visible;
    if (touch.phase == kTouchBegan)
    {
        slot.timestamp = static_cast<float>(touch.timestamp);
        visible.deltaPosition = Vector2f(0.0f, 0.0f);
        visible.deltaTime = 0.0f;
        visible.tapCount = 0;
        visible.phase = kTouchBegan;
        slot.pendingEnd = 0;
    }
    else if (slot.frame < now)
    {
        // The first event of a frame starts the sums again; later events of the same frame add to
        // them.
        visible.deltaPosition = Vector2f(0.0f, 0.0f);
        visible.deltaTime = 0.0f;
        visible.tapCount = 0;
        visible.phase = touch.phase;
        slot.pendingEnd = 0;
    }
    else if (IsOver(touch.phase))
    {
        // A begin stays visible for one frame; the end follows at the close.
        if (visible.phase == kTouchBegan)
            slot.pendingEnd = touch.phase;
        else
            visible.phase = touch.phase;
    }
    else if (touch.phase == kTouchMoved && visible.phase == kTouchStationary)
    {
        // Movement outranks rest within a frame, but a touch that began in this frame still shows
        // its begin.
        visible.phase = kTouchMoved;
    }
    const Vector2f position = ToPixels(touch.location);
    const Vector2f previous = ToPixels(touch.previousLocation);
    visible.position = position;
    visible.deltaPosition = visible.deltaPosition + (position - previous);
    visible.tapCount = touch.tapCount;
    // Time runs from the touch's previous event. After an event at 1.00 s, moves at 1.01 and 1.03
    // in one frame add 0.01 and 0.02, so deltaTime is about 0.03.
    const float elapsed = static_cast<float>(touch.timestamp - slot.timestamp);
    visible.deltaTime += std::max(elapsed, 0.0f);
    slot.frame = now;
    slot.timestamp = std::max(static_cast<float>(touch.timestamp), 0.0f);
    visible.deltaTime = std::max(visible.deltaTime, 0.0f);
}

void ResetSlots()
{
    for (int i = 0; i < kTouchSlotCount; ++i)
    {
        TouchSlot& slot = s_Input.slots[i];
        slot = TouchSlot();
        // The finger id is the slot's index. UpdateSlot never writes it, so it has to be restored
        // after the slot is cleared.
        slot.visible.fingerId = i;
    }
}

void QueueMouseEvent(int type, int button, int clickCount)
{
    if (!s_Input.sink)
        return;
    EmulatedMouseEvent event;
    event.type = type;
    const Vector2f& mouse = GetInputManager().GetMousePosition();
    const float height = IsScreenManager() ? static_cast<float>(GetScreenManager().GetHeight()) : 0.0f;
    // The input manager counts y from the bottom and the GUI from the top: at height 960, y 920
    // becomes 40.
    event.position = Vector2f(mouse.x, height - mouse.y);
    event.button = button;
    event.clickCount = clickCount;
    s_Input.sink(event);
}

// Runs after the frame counter has advanced, so GetTouchCount and GetTouch give the frame just
// closed.
void EmulateMouse()
{
    InputManager& input = GetInputManager();
    const int active = GetActiveTouchCount();
    for (int button = 0; button < 3; ++button)
    {
        // One button per active touch. If two touches drop to none, buttons 0 and 1 are released,
        // while button 2, not held by a touch now or before, is left alone. That keeps a press set
        // by ProcessMouse from being overwritten when no touch is involved.
        if (button < active)
            s_Input.buttonDown[button] = true;
        else if (button < s_Input.previousActiveTouches)
            s_Input.buttonDown[button] = false;
        else
            continue;
        input.SetKeyState(kMouseButton0KeyCode + button, s_Input.buttonDown[button]);
    }
    s_Input.previousActiveTouches = active;

    // Touches that ended in this frame still count towards the mean: (100, 200) and (300, 400)
    // give (200, 300). Without touches the mouse stays where it was.
    const int count = GetTouchCount();
    if (count > 0)
    {
        Vector2f sum(0.0f, 0.0f);
        Touch touch;
        for (int i = 0; i < count; ++i)
        {
            GetTouch(i, touch);
            sum = sum + touch.position;
        }
        const Vector2f mean(sum.x / count, sum.y / count);
        input.SetMousePosition(mean);
        input.SetMouseDelta(Vector3f(mean.x - s_Input.previousMousePosition.x,
                                     mean.y - s_Input.previousMousePosition.y, 0.0f));
        s_Input.previousMousePosition = mean;
    }

    int clickCount = 1;
    Touch touch;
    for (int i = 0; i < active && GetTouch(i, touch); ++i)
        clickCount = std::max(clickCount, touch.tapCount);

    const bool* down = s_Input.buttonDown;
    const Vector3f& delta = input.GetMouseDelta();
    // The squared length is compared, so movement above 0.001 pixels passes. A wheel turn, carried
    // in z, also counts.
    if (delta.x * delta.x + delta.y * delta.y + delta.z * delta.z > 0.000001f)
    {
        int type = down[0] ? EmulatedMouseEvent::kMouseDrag : EmulatedMouseEvent::kMouseMove;
        int button = 0;
        // With two fingers down the drag is reported for button 1, although button 0 is down as
        // well.
        if (down[1])
            type = EmulatedMouseEvent::kMouseDrag, button |= 1;
        QueueMouseEvent(type, button, clickCount);
    }
    for (int button = 0; button < 2; ++button)
    {
        // Only changes are sent, so a held finger gives one press and later one release. The state
        // is recorded even without a sink; one installed during a touch does not get the missed
        // press.
        if (down[button] == s_Input.emulatedButtonDown[button])
            continue;
        s_Input.emulatedButtonDown[button] = down[button];
        QueueMouseEvent(down[button] ? EmulatedMouseEvent::kMouseDown : EmulatedMouseEvent::kMouseUp, button,
                        clickCount);
    }
}
} // namespace

void ProcessTouches(const std::vector<const PlatformTouch*>& changed, const std::vector<const PlatformTouch*>& all)
{
    const unsigned now = s_Input.frame;
    // Ended slots are freed only in a later frame than their last update, so that the end survives
    // the close and can be read.
    for (TouchSlot& slot : s_Input.slots)
    {
        if (slot.frame < now && (slot.touch == 0 || IsOver(slot.visible.phase)))
            slot.touch = 0;
    }
    for (const PlatformTouch* touch : changed)
    {
        if (!touch || touch->id == 0)
            continue;
        if (TouchSlot* slot = FindSlot(touch->id))
            UpdateSlot(*slot, *touch);
    }
    for (TouchSlot& slot : s_Input.slots)
    {
        // A touch whose end has arrived may rightly be missing from the full set, so only touches
        // still thought to be down are checked.
        if (slot.touch == 0 || IsOver(slot.visible.phase) || slot.pendingEnd != 0)
            continue;
        const bool present = std::any_of(all.begin(), all.end(),
                                         [&slot](const PlatformTouch* t) { return t && t->id == slot.touch; });
        if (present)
            continue;
        // Takes the touch out of the active count, so a lost end cannot hold an emulated button
        // down.
        slot.visible.phase = kTouchCancelled;
        LogMessage("Stale touch detected!", 0, "PlatformDependent/iPhonePlayer/iPhoneInputImpl", 238,
                   kLogModeError);
    }
}

void CloseTouchFrame()
{
    const unsigned now = s_Input.frame;
    // Delayed ends go first. A tap that begins and ends in frame 5 shows its begin after that
    // close and its end after the close of frame 6. With the loops swapped, the slot would be
    // stamped as resting at each close and its end would never be applied.
    for (TouchSlot& slot : s_Input.slots)
    {
        if (slot.frame < now && slot.touch != 0 && !IsOver(slot.visible.phase) && slot.pendingEnd != 0)
        {
            slot.visible.phase = slot.pendingEnd;
            slot.pendingEnd = 0;
            slot.frame = now;
            slot.visible.deltaPosition = Vector2f(0.0f, 0.0f);
        }
    }
    for (TouchSlot& slot : s_Input.slots)
    {
        if (slot.frame < now && slot.touch != 0 && !IsOver(slot.visible.phase))
        {
            slot.frame = now;
            slot.visible.phase = kTouchStationary;
            slot.visible.deltaPosition = Vector2f(0.0f, 0.0f);
        }
    }
    // Has to come before the emulation, which reads slots stamped with the counter minus one.
    ++s_Input.frame;
    EmulateMouse();
}

void ProcessMouse(const Vector2f& location, bool buttonDown, float wheel)
{
    InputManager& input = GetInputManager();
    const Vector2f position = ToPixels(location);
    const Vector2f& previous = input.GetMousePosition();
    // The delta is set before the position, since previous may refer to the manager's own value.
    input.SetMouseDelta(Vector3f(position.x - previous.x, position.y - previous.y, wheel));
    input.SetMousePosition(position);
    input.SetKeyState(kMouseButton0KeyCode, buttonDown);
}

int GetTouchCount()
{
    int count = 0;
    // The owner test is needed besides the stamp: in frame 1 a free slot's stamp of 0 equals the
    // counter minus one.
    for (const TouchSlot& slot : s_Input.slots)
        count += slot.touch != 0 && slot.frame == s_Input.frame - 1;
    return count;
}

// The index counts listed touches, not slots: if only slots 0 and 3 are listed, index 1 gives slot
// 3. On false, touch is left unchanged.
bool GetTouch(int index, Touch& touch)
{
    if (index < 0)
        return false;
    for (const TouchSlot& slot : s_Input.slots)
    {
        if (slot.touch == 0 || slot.frame != s_Input.frame - 1)
            continue;
        if (index-- == 0)
        {
            touch = slot.visible;
            return true;
        }
    }
    return false;
}

int CopyTouches(Touch* touches, int capacity)
{
    int count = 0;
    for (const TouchSlot& slot : s_Input.slots)
    {
        if (count >= capacity)
            break;
        if (slot.touch != 0 && slot.frame == s_Input.frame - 1)
            touches[count++] = slot.visible;
    }
    return count;
}

// Ignores the frame stamp, and a touch with a pending end still counts until a close applies that
// end.
int GetActiveTouchCount()
{
    int count = 0;
    for (const TouchSlot& slot : s_Input.slots)
        count += slot.touch != 0 && !IsOver(slot.visible.phase);
    return count;
}

void AddAccelerometerSample(float x, float y, float z, double)
{
    // The last sample wins, within a frame and across frames.
    s_Input.acceleration = Vector3f(x, y, z);
}

Vector3f GetAcceleration()
{
    return s_Input.acceleration;
}

namespace
{
void (*s_SetViewMultipleTouch)(bool) = nullptr;
} // namespace

void SetTouchViewMultipleTouchSetter(void (*setter)(bool enabled))
{
    s_SetViewMultipleTouch = setter;
}

// The setting is not remembered, so a setter installed later does not receive an earlier value.
void SetMultiTouchEnabled(bool enabled)
{
    if (s_SetViewMultipleTouch)
        s_SetViewMultipleTouch(enabled);
}

// The mouse event sink and the view's setter stay installed.
void ResetInput()
{
    s_Input.frame = 1;
    ResetSlots();
    s_Input.acceleration = Vector3f(0.0f, 0.0f, 0.0f);
    s_Input.previousActiveTouches = 0;
    s_Input.previousMousePosition = Vector2f(0.0f, 0.0f);
    s_Input.emulatedButtonDown[0] = s_Input.emulatedButtonDown[1] = false;
    for (bool& down : s_Input.buttonDown)
        down = false;
}

// The frame counter and the emulated button state keep their values.
void ShutdownInput()
{
    ResetSlots();
    s_Input.acceleration = Vector3f(0.0f, 0.0f, 0.0f);
    if (Platform::IsGeneratingDeviceOrientationNotifications())
        Platform::EndGeneratingDeviceOrientationNotifications();
}

unsigned GetInputFrameCounter()
{
    return s_Input.frame;
}

void SetEmulatedMouseEventSink(std::function<void(const EmulatedMouseEvent&)> sink)
{
    s_Input.sink = std::move(sink);
}
