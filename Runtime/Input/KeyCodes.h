#pragma once
// Key codes: 0 means no key, 1 to 569 are keys, mouse buttons and joystick
// buttons. Each named code has one name and each name one code; the table
// is fixed and built once, on first use.

#include <string>

enum
{
    kKeyCodeCount = 570,
    kMouseButton0KeyCode = 323,
    kJoystickButton0KeyCode = 330,
};

// Empty for a code without a name (or outside the table).
std::string GetKeyName(int keyCode);
// 0 for a name that is not in the table, and for the empty name.
int GetKeyCode(const std::string& name);
