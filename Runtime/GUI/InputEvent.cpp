/*
 * Gives every InputEvent its own heap copy of the command name, so that copying, assigning and
 * destroying events never share or free another's buffer; the other fields are copied as they are.
 */
#include "Runtime/GUI/InputEvent.h"

#include <cstring>

namespace
{
char* CopyName(const char* name)
{
    // Null stays null, while an empty name gets a one-byte buffer of its own.
    if (!name)
        return nullptr;
    const size_t length = std::strlen(name);
    char* copy = new char[length + 1];
    std::memcpy(copy, name, length + 1);
    return copy;
}
} // namespace

InputEvent::InputEvent(const InputEvent& other)
    : type(other.type), mousePosition(other.mousePosition), delta(other.delta), button(other.button),
      modifiers(other.modifiers), pressure(other.pressure), clickCount(other.clickCount),
      character(other.character), keyCode(other.keyCode), commandName(CopyName(other.commandName))
{
}

InputEvent& InputEvent::operator=(const InputEvent& other)
{
    if (this == &other)
        return *this;
    // Copy first: other's name may be freed along with ours otherwise.
    char* name = CopyName(other.commandName);
    delete[] commandName;
    type = other.type;
    mousePosition = other.mousePosition;
    delta = other.delta;
    button = other.button;
    modifiers = other.modifiers;
    pressure = other.pressure;
    clickCount = other.clickCount;
    character = other.character;
    keyCode = other.keyCode;
    commandName = name;
    return *this;
}

InputEvent::~InputEvent()
{
    delete[] commandName;
}

void InputEvent::SetCommandName(const char* name)
{
    // Copied before the old buffer is freed, so the event's own current name may be passed in.
    char* copy = CopyName(name);
    delete[] commandName;
    commandName = copy;
}
