#pragma once
// The native plug-in packages' entry points: the 136 extern "C" functions
// that scripts reach through [DllImport("__Internal")], in the order they
// are registered at start-up, grouped by plug-in.
//
// The runtime here offers no way to register a native symbol by name, so a
// declaration resolves through the executable's own exported symbols: every
// program linking this library exports its symbols (see CMakeLists.txt),
// and registration looks each entry up in the process, failing start-up on
// the first one that is missing. The table refers to every entry, which
// also keeps the plug-ins' objects in a static link.

#include <cstddef>
#include <string>

namespace Platform
{
struct PluginEntry
{
    const char* name;
    // Result, then arguments in brackets: v void, i 32-bit int (booleans
    // too, as 0 or 1), l 64-bit int, u 32-bit colour, f float, s text
    // (UTF-8, null as empty), S a text result the caller frees.
    const char* signature;
    void* function;
};

// Every entry, in registration order.
const PluginEntry* GetPluginEntries(size_t& count);

// The first entry the process does not export under its name (or exports
// as another function); empty when every one resolves.
std::string FindUnexportedPluginEntry(const PluginEntry* entries, size_t count);

// Each plug-in's rows, in its own order.
const PluginEntry* GetSundrioPluginEntries(size_t& count);
const PluginEntry* GetSundrioTwoPluginEntries(size_t& count);
const PluginEntry* GetFlurryPluginEntries(size_t& count);
const PluginEntry* GetGameCenterPluginEntries(size_t& count);
const PluginEntry* GetMoPubPluginEntries(size_t& count);
const PluginEntry* GetFacebookPluginEntries(size_t& count);
const PluginEntry* GetTwitterPluginEntries(size_t& count);
const PluginEntry* GetVunglePluginEntries(size_t& count);

// What the fakes keep that scripts cannot ask for, one "key=value" a line
// (tests).
std::string DescribeSundrioFake();
std::string DescribeSundrioTwoFake();
std::string DescribeFlurryFake();
std::string DescribeFacebookFake();
std::string DescribeVungleFake();
} // namespace Platform
