#pragma once
// A strict reader of one flat JSON object: the keys map to numbers, strings,
// true/false or arrays of strings, nothing nested deeper. The shell's
// configuration and events files are written in it. Both are outside input:
// anything else (a duplicate key, a trailing comma, a control character, a
// number that is not finite) is refused with a message, never half-read.

#include <string>
#include <string_view>
#include <vector>

namespace Platform
{
struct FlatJsonValue
{
    enum Kind
    {
        kNumber,
        kString,
        kBool,
        kStringList,
    };
    Kind kind = kNumber;
    double number = 0.0;
    bool boolean = false;
    std::string text;
    std::vector<std::string> list;
};

struct FlatJsonObject
{
    std::vector<std::pair<std::string, FlatJsonValue>> members;

    // Null when the key is absent.
    const FlatJsonValue* Find(std::string_view key) const;
};

// The whole text must be one object (blanks around it allowed). False with
// the reason in error, which names the line and column (lines counted from
// firstLine); the object is then empty.
bool ParseFlatJsonObject(std::string_view text, FlatJsonObject& object, std::string& error, int firstLine = 1);
} // namespace Platform
