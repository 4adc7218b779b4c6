#pragma once
// What the plug-in files share to write their entries: the export mark, the
// row of an entry (its signature read off its C++ type), and recording a
// call in the hub with its arguments as text and answering with the hub's
// configured result.

#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <optional>
#include <string>

#include "Platform/Plugins/PluginEntries.h"
#include "Platform/Plugins/PluginHub.h"

// Kept and exported even when nothing in the executable calls it.
#define ORVEX_PLUGIN_ENTRY extern "C" __attribute__((visibility("default"), used))

// One row of a plug-in's table.
#define ORVEX_PLUGIN_ROW(entry) \
    ::Platform::PluginEntry { #entry, ::Platform::PluginSignature<decltype(entry)>::text, reinterpret_cast<void*>(&entry) }

namespace Platform
{
template <typename T>
constexpr char kPluginTypeCode = '?';
template <>
constexpr char kPluginTypeCode<void> = 'v';
template <>
constexpr char kPluginTypeCode<int32_t> = 'i';
template <>
constexpr char kPluginTypeCode<int64_t> = 'l';
template <>
constexpr char kPluginTypeCode<uint32_t> = 'u';
template <>
constexpr char kPluginTypeCode<float> = 'f';
template <>
constexpr char kPluginTypeCode<const char*> = 's';
template <>
constexpr char kPluginTypeCode<char*> = 'S';

template <typename Function>
struct PluginSignature;
template <typename Result, typename... Arguments>
struct PluginSignature<Result(Arguments...)>
{
    static_assert(kPluginTypeCode<Result> != '?' && kPluginTypeCode<Result> != 's',
                  "an entry returns nothing, a number or a malloc'd char*");
    static_assert(((kPluginTypeCode<Arguments> != '?' && kPluginTypeCode<Arguments> != 'S') && ...),
                  "an entry takes ints, int64_t, uint32_t colours, floats and const char* texts");
    static constexpr char text[] = {kPluginTypeCode<Result>, '(', kPluginTypeCode<Arguments>..., ')', '\0'};
};

namespace PluginEntryKit
{
inline std::string Argument(const char* text)
{
    return text ? text : "";
}
inline std::string Argument(int32_t value)
{
    return std::to_string(value);
}
inline std::string Argument(int64_t value)
{
    return std::to_string(value);
}
// Colours as eight hexadecimal digits, red first.
std::string Argument(uint32_t colour);
// The shortest text that reads back as the same float.
std::string Argument(float value);

// The call log's texts are made only while it is kept.
template <typename... Arguments>
void Record(const char* entry, Arguments... arguments)
{
    if (IsPluginCallLogging())
        RecordPluginCall(entry, {Argument(arguments)...});
}

// The configured result: "1" or "true" is 1, anything else 0; the
// fallback when none is configured.
int32_t BoolResult(const char* entry, int32_t fallback = 0);
// A configured whole number, else the fallback.
int32_t IntResult(const char* entry, int32_t fallback = 0);
// A malloc'd copy of the configured text, else of the fallback; null when
// there is neither.
char* TextResult(const char* entry, const std::optional<std::string>& fallback = std::nullopt);
// A malloc'd copy the runtime frees.
char* CopyText(const std::string& text);

template <typename... Arguments>
int32_t RecordBool(const char* entry, Arguments... arguments)
{
    Record(entry, arguments...);
    return BoolResult(entry);
}
template <typename... Arguments>
int32_t RecordInt(const char* entry, Arguments... arguments)
{
    Record(entry, arguments...);
    return IntResult(entry);
}
template <typename... Arguments>
char* RecordText(const char* entry, Arguments... arguments)
{
    Record(entry, arguments...);
    return TextResult(entry);
}
} // namespace PluginEntryKit
} // namespace Platform
