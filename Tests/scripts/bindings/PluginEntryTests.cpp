// The native plug-in entries and the bindings' declarations, both ways:
// every [DllImport] of the bindings assembly names an entry of the table,
// with the same signature, that this program exports; and every entry of
// the table is exported as its own function.

#include <dlfcn.h>

#include <map>
#include <set>
#include <sstream>
#include <string>

#include "Platform/Plugins/PluginEntries.h"
#include "Tests/scripts/bindings/BindingTestSupport.h"

namespace
{
using PluginEntryTest = BindingTest;

// A repeated name fails the test here and keeps its first entry. The map holds pointers into the
// table itself, not copies of the entries.
std::map<std::string, const Platform::PluginEntry*> EntriesByName()
{
    size_t count = 0;
    const Platform::PluginEntry* entries = Platform::GetPluginEntries(count);
    std::map<std::string, const Platform::PluginEntry*> byName;
    for (size_t i = 0; i < count; ++i)
        EXPECT_TRUE(byName.emplace(entries[i].name, &entries[i]).second) << entries[i].name << " is listed twice";
    return byName;
}

TEST_F(PluginEntryTest, EveryDeclarationIsAnExportedEntryOfTheSameSignature)
{
    const std::map<std::string, const Platform::PluginEntry*> entries = EntriesByName();
    std::istringstream lines(Probe("EntryProbe", "Declarations"));
    std::string library, name, signature;
    int declared = 0;
    // The report is read as three words per declaration, so a signature must hold no space; one
    // that did would shift every word after it.
    while (lines >> library >> name >> signature)
    {
        SCOPED_TRACE(name);
        ++declared;
        // Mono looks up "__Internal" in the running program itself, which is why the symbol is
        // sought below through the default scope and not in a library.
        EXPECT_EQ(library, "__Internal");
        auto found = entries.find(name);
        // Has to stop the test, because the next line reads through the iterator.
        ASSERT_NE(found, entries.end()) << "declared but not in the entry table";
        EXPECT_EQ(signature, found->second->signature);
        EXPECT_NE(dlsym(RTLD_DEFAULT, name.c_str()), nullptr);
    }
    // An empty or cut-off report would let the loop pass with little or nothing checked. The lower
    // bound of 63 rules that out and still leaves room for new declarations.
    EXPECT_GE(declared, 36 + 8 + 19) << "the bindings assembly's declarations were not all read";
}

TEST_F(PluginEntryTest, EveryEntryOfTheTableIsExportedAsItself)
{
    size_t count = 0;
    const Platform::PluginEntry* entries = Platform::GetPluginEntries(count);
    // Pinned on purpose: adding or removing an entry must change this number too.
    EXPECT_EQ(count, 136u);
    EXPECT_EQ(EntriesByName().size(), count);
    // Comparing addresses, not just presence, catches a name that resolves to some other function.
    for (size_t i = 0; i < count; ++i)
        EXPECT_EQ(dlsym(RTLD_DEFAULT, entries[i].name), entries[i].function) << entries[i].name;
    EXPECT_EQ(Platform::FindUnexportedPluginEntry(entries, count), "");
}

TEST_F(PluginEntryTest, TheFirstEntryMissingOrExportedAsAnotherFunctionIsNamed)
{
    size_t count = 0;
    const Platform::PluginEntry* entries = Platform::GetPluginEntries(count);
    // The made-up name carries a real function, so only the failed lookup can give it away. It
    // stands between two good entries to show that the search passes the first and names the
    // culprit.
    const Platform::PluginEntry missing[] = {entries[0], {"_sundrioNoSuchEntry", "v()", entries[1].function}, entries[2]};
    EXPECT_EQ(Platform::FindUnexportedPluginEntry(missing, 3), "_sundrioNoSuchEntry");
    // Here the name does resolve, but to its own function and not to the third entry's, so only
    // the address comparison can find it.
    const Platform::PluginEntry swapped[] = {entries[0], {entries[1].name, entries[1].signature, entries[2].function}};
    EXPECT_EQ(Platform::FindUnexportedPluginEntry(swapped, 2), entries[1].name);
}
} // namespace
