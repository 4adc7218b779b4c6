#pragma once
// Touches and the accelerometer. The GL view's touch events arrive between
// frames and land in a fixed table of 16 slots with per-frame phases,
// positions in pixels from the bottom left, movement and time summed over
// the frame, and tap counts; a touch the platform forgot to end is
// cancelled; once per frame the touch frame is closed and the mouse is
// emulated from the touches (buttons, position, movement and GUI mouse
// events). Main thread only.
//
// Two counts, two meanings: GetTouchCount is the slots updated since the
// previous frame close (what scripts see as Input.touchCount);
// GetActiveTouchCount is the touches neither ended nor cancelled.

#include <functional>
#include <vector>

#include "math/Vector2.h"
#include "math/Vector3.h"

enum TouchPhase
{
    kTouchBegan = 0,
    kTouchMoved = 1,
    kTouchStationary = 2,
    kTouchEnded = 3,
    kTouchCancelled = 4,
};

// One platform touch as an event reports it: locations in the GL view's
// points from its top left. The id stands for the platform's touch object
// and is never 0.
struct PlatformTouch
{
    int id = 0;
    int phase = kTouchBegan;
    Vector2f location;
    Vector2f previousLocation;
    int tapCount = 1;
    double timestamp = 0.0;
};

// What scripts see of a touch (OrvexEngine.Touch), in its field order.
struct Touch
{
    int fingerId = 0;
    Vector2f position;
    Vector2f deltaPosition;
    float deltaTime = 0.0f;
    int tapCount = 0;
    int phase = kTouchCancelled;
};

// An emulated mouse event for the immediate-mode GUI's queue.
struct EmulatedMouseEvent
{
    enum Type
    {
        kMouseDown = 0,
        kMouseUp = 1,
        kMouseMove = 2,
        kMouseDrag = 3,
    };
    int type = kMouseMove;
    Vector2f position; // y from the top
    int button = 0;
    float pressure = 1.0f;
    int clickCount = 1;
};

constexpr int kTouchSlotCount = 16;

// The changed touches and the event's full set of touches.
void ProcessTouches(const std::vector<const PlatformTouch*>& changed, const std::vector<const PlatformTouch*>& all);
void CloseTouchFrame();
// A pointing device beside the touches (the events file's mouse lines):
// the position in points from the view's top left, the primary button, and
// a wheel turn for this frame.
void ProcessMouse(const Vector2f& location, bool buttonDown, float wheel);
int GetTouchCount();
bool GetTouch(int index, Touch& touch);
// The first touches GetTouch gives, in its order, at most capacity of them,
// in one pass over the slots; the number copied.
int CopyTouches(Touch* touches, int capacity);
int GetActiveTouchCount();

void AddAccelerometerSample(float x, float y, float z, double timestamp);
Vector3f GetAcceleration();

// The GL view's multiple-touch setting, reached through the window the
// shell remembers: it installs the view's setter when it makes the window
// and removes it (null) when the window goes. Without one, setting does
// nothing.
void SetTouchViewMultipleTouchSetter(void (*setter)(bool enabled));
void SetMultiTouchEnabled(bool enabled);

// Input frame counter 1, every slot free, no acceleration.
void ResetInput();
// As ResetInput, and the device's orientation notifications stop.
void ShutdownInput();
unsigned GetInputFrameCounter();

// Where emulated GUI mouse events go; none until set.
void SetEmulatedMouseEventSink(std::function<void(const EmulatedMouseEvent&)> sink);
