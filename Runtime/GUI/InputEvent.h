#pragma once
// One immediate-mode GUI input event, in the layout the script side's Event
// object shares with the engine: every field at a fixed offset, the command
// name in a pointer-sized slot (48 bytes on a 64-bit build).

#include <cstddef>
#include <cstdint>

#include "math/Vector2.h"

struct InputEvent
{
    enum Type : int32_t
    {
        kMouseDown = 0,
        kMouseUp = 1,
        kMouseMove = 2,
        kMouseDrag = 3,
        kKeyDown = 4,
        kRepaint = 7,
        kLayout = 8,
        kIgnore = 11,
        kUsed = 12,
    };
    enum Modifier : int32_t
    {
        kShift = 1,
    };

    int32_t type = kIgnore;
    Vector2f mousePosition{0.0f, 0.0f};
    Vector2f delta{0.0f, 0.0f};
    int32_t button = 0;
    int32_t modifiers = 0;
    float pressure = 0.0f;
    int32_t clickCount = 0;
    uint16_t character = 0;
    uint16_t keyCode = 0;
    // Owned, zero-terminated, or null.
    char* commandName = nullptr;

    InputEvent() = default;
    InputEvent(const InputEvent& other);
    InputEvent& operator=(const InputEvent& other);
    ~InputEvent();

    const char* GetCommandName() const { return commandName; }
    // Copies name (null clears it).
    void SetCommandName(const char* name);
};

static_assert(sizeof(InputEvent) == 40 + sizeof(void*));
static_assert(offsetof(InputEvent, type) == 0);
static_assert(offsetof(InputEvent, mousePosition) == 4);
static_assert(offsetof(InputEvent, delta) == 12);
static_assert(offsetof(InputEvent, button) == 20);
static_assert(offsetof(InputEvent, modifiers) == 24);
static_assert(offsetof(InputEvent, pressure) == 28);
static_assert(offsetof(InputEvent, clickCount) == 32);
static_assert(offsetof(InputEvent, character) == 36);
static_assert(offsetof(InputEvent, keyCode) == 38);
static_assert(offsetof(InputEvent, commandName) == 40);
