/*
 * Joins the plug-ins' separate entry rows into one table, checks such rows against the process's
 * exported symbols, and converts call arguments and configured results between C++ values and
 * text. The table is built on the first GetPluginEntries call and then shared. The result
 * functions ask the hub by entry name and use the caller's fallback when it has nothing
 * configured.
 */
#include "Platform/Plugins/PluginEntries.h"

#include <dlfcn.h>

#include <charconv>
#include <cstdio>
#include <vector>

#include "Platform/Plugins/PluginEntryKit.h"

namespace Platform
{
namespace
{
constexpr size_t kPluginEntryCount = 136;

std::vector<PluginEntry> BuildTable()
{
    using Rows = const PluginEntry* (*)(size_t&);
    // The registration order: plug-in by plug-in.
    const Rows plugins[] = {
        &GetSundrioPluginEntries,  &GetSundrioTwoPluginEntries, &GetFlurryPluginEntries,
        &GetGameCenterPluginEntries, &GetMoPubPluginEntries,    &GetFacebookPluginEntries,
        &GetTwitterPluginEntries,  &GetVunglePluginEntries,
    };
    std::vector<PluginEntry> table;
    // Only a capacity hint; the count reported to callers is the table's real size.
    table.reserve(kPluginEntryCount);
    for (Rows rows : plugins)
    {
        size_t count = 0;
        const PluginEntry* entries = rows(count);
        table.insert(table.end(), entries, entries + count);
    }
    return table;
}
} // namespace

const PluginEntry* GetPluginEntries(size_t& count)
{
    // Never changed after it is built, so the returned pointer stays valid until the program's
    // statics are destroyed.
    static const std::vector<PluginEntry> s_Table = BuildTable();
    count = s_Table.size();
    return s_Table.data();
}

std::string FindUnexportedPluginEntry(const PluginEntry* entries, size_t count)
{
    for (size_t i = 0; i < count; ++i)
    {
        // dlsym gives null for an unknown name and another address when a different definition is
        // found first, so one comparison catches both.
        if (dlsym(RTLD_DEFAULT, entries[i].name) != entries[i].function)
            return entries[i].name;
    }
    return {};
}

namespace PluginEntryKit
{
std::string Argument(uint32_t colour)
{
    // Eight digits and the terminating null; smaller values are padded, so 0xFF00 becomes
    // "0000FF00".
    char text[9];
    std::snprintf(text, sizeof(text), "%08X", colour);
    return text;
}

std::string Argument(float value)
{
    char text[32];
    const auto written = std::to_chars(text, text + sizeof(text), value);
    return std::string(text, written.ptr);
}

int32_t BoolResult(const char* entry, int32_t fallback)
{
    const std::optional<std::string> result = GetPluginResult(entry);
    if (!result)
        return fallback;
    return *result == "1" || *result == "true" ? 1 : 0;
}

int32_t IntResult(const char* entry, int32_t fallback)
{
    const std::optional<std::string> result = GetPluginResult(entry);
    if (!result)
        return fallback;
    int32_t value = 0;
    const char* end = result->data() + result->size();
    const auto parsed = std::from_chars(result->data(), end, value);
    // The whole text must be one number in range: "12" gives 12, while "12x", an empty text and
    // "99999999999" give the fallback.
    return parsed.ec == std::errc() && parsed.ptr == end ? value : fallback;
}

char* TextResult(const char* entry, const std::optional<std::string>& fallback)
{
    const std::optional<std::string> result = GetPluginResult(entry);
    // A configured empty text counts as a result and yields an allocated empty string, not null.
    if (result)
        return CopyText(*result);
    return fallback ? CopyText(*fallback) : nullptr;
}

char* CopyText(const std::string& text)
{
    char* copy = static_cast<char*>(std::malloc(text.size() + 1));
    if (copy)
        std::memcpy(copy, text.c_str(), text.size() + 1);
    return copy;
}
} // namespace PluginEntryKit
} // namespace Platform
