/*
 * Translates between key codes and key names through one pair of tables, an array indexed by code
 * and a map from name to code. Both are filled together, entry by entry, so each lookup direction
 * mirrors the other. The first lookup that needs the tables builds them, and they are read-only
 * from then on.
 */
#include "Runtime/Input/KeyCodes.h"

#include <map>
#include <string>
#include <vector>

#include "Runtime/Utilities/Word.h"

namespace
{
struct KeyNameTables
{
    std::vector<std::string> names; // by code; empty where a code has no name
    std::map<std::string, int> codes;

    // The array must have its full size before Build runs, because Add writes by index and never
    // grows it.
    KeyNameTables() : names(kKeyCodeCount) { Build(); }

    // Expects a code from 0 to 569, unchecked. Reusing a name would redirect it to the later code
    // while the earlier code still reported it.
    void Add(int code, const std::string& name)
    {
        names[code] = name;
        codes[name] = code;
    }

    void AddSequence(int firstCode, const char* const* sequence, int count)
    {
        for (int i = 0; i < count; ++i)
            Add(firstCode + i, sequence[i]);
    }

    void Build()
    {
        Add(8, "backspace");
        Add(9, "tab");
        Add(12, "clear");
        Add(13, "return");
        Add(19, "pause");
        Add(27, "escape");
        Add(32, "space");
        // Printable characters name themselves; "%" and the capitals do not
        // (a key has one code whatever the shift state).
        for (int code = 33; code <= 64; ++code)
        {
            if (code != '%')
                Add(code, std::string(1, static_cast<char>(code)));
        }
        // Starting at 91 skips the capitals 65 to 90, so looking up "A" gives 0 while "a" gives
        // 97.
        for (int code = '['; code <= 'z'; ++code)
            Add(code, std::string(1, static_cast<char>(code)));
        Add(127, "delete");
        for (int i = 0; i < 96; ++i)
            Add(160 + i, FormatString("world %d", i));
        for (int i = 0; i < 10; ++i)
            Add(256 + i, FormatString("[%d]", i));

        static const char* const kKeypad[] = {"[.]", "[/]", "[*]", "[-]", "[+]"};
        AddSequence(266, kKeypad, 5);
        static const char* const kNavigation[] = {"enter", "equals", "up",  "down",    "right",    "left",
                                                  "insert", "home",  "end", "page up", "page down"};
        AddSequence(271, kNavigation, 11);
        for (int i = 0; i < 15; ++i)
            Add(282 + i, FormatString("f%d", i + 1));
        static const char* const kModifiers[] = {
            "numlock",  "caps lock", "scroll lock", "right shift",  "left shift", "right ctrl",
            "left ctrl", "right alt", "left alt",   "right cmd",    "left cmd",   "left super",
            "right super", "alt gr",  "compose",    "help",         "print screen", "sys req",
            "break",    "menu",      "power",       "euro",         "undo"};
        // Fills 300 to 322, ending just below the first mouse button at 323.
        AddSequence(300, kModifiers, 23);
        for (int i = 0; i < 7; ++i)
            Add(kMouseButton0KeyCode + i, FormatString("mouse %d", i));
        for (int button = 0; button < 20; ++button)
            Add(kJoystickButton0KeyCode + button, FormatString("joystick button %d", button));
        for (int joystick = 1; joystick <= 11; ++joystick)
        {
            // Joystick 2 button 3 gets 330 + 40 + 3 = 373; joystick 11 button 19 gets 569, the
            // last slot, so more joysticks or buttons need a larger kKeyCodeCount.
            for (int button = 0; button < 20; ++button)
                Add(kJoystickButton0KeyCode + 20 * joystick + button,
                    FormatString("joystick %d button %d", joystick, button));
        }
    }
};

const KeyNameTables& Tables()
{
    // Initialisation of a local static runs once even when threads race to the first call.
    static const KeyNameTables tables;
    return tables;
}
} // namespace

std::string GetKeyName(int keyCode)
{
    if (keyCode < 0 || keyCode >= kKeyCodeCount)
        return std::string();
    return Tables().names[keyCode];
}

int GetKeyCode(const std::string& name)
{
    if (name.empty())
        return 0;
    // The match is exact, including case and spaces.
    const auto found = Tables().codes.find(name);
    return found == Tables().codes.end() ? 0 : found->second;
}
