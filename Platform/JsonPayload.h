#pragma once
// A reader of the JSON documents services carry (a push payload: at most
// 4 KiB, nested at most 8 deep; a service's data file: its own bounds), of
// valid UTF-8. Outside input: anything else is refused with a message, never
// half-read.

#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace Platform
{
struct JsonValue
{
    enum Kind
    {
        kNull,
        kBool,
        kNumber,
        kString,
        kArray,
        kObject,
    };
    Kind kind = kNull;
    bool boolean = false;
    double number = 0.0;
    std::string text;
    std::vector<JsonValue> items;
    std::vector<std::pair<std::string, JsonValue>> members;

    // Null when this is no object or the key is absent.
    const JsonValue* Find(std::string_view key) const;
    bool operator==(const JsonValue&) const = default;
};

bool ParseJsonPayload(std::string_view text, JsonValue& value, std::string& error);

bool ParseJsonDocument(std::string_view text, size_t maximumBytes, int maximumDepth, JsonValue& value,
                       std::string& error);
// Compact JSON text of the value; numbers in their shortest form.
std::string WriteJsonPayload(const JsonValue& value);
// The text as one JSON string, quotes included; control characters are
// escaped, so the readers above take back whatever was written.
void AppendJsonString(std::string& out, std::string_view text);
std::string QuoteJson(std::string_view text);
} // namespace Platform
