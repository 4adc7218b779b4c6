// The internal-call table and the engine module's declarations, both ways:
// every method OrvexEngine.dll declares as an internal call has exactly one
// registered entry, and every registered name is declared.

#include <gtest/gtest.h>

#include <map>
#include <set>
#include <string>

#include <mono/metadata/tokentype.h>

#include "Runtime/Mono/MonoManager.h"
#include "Runtime/Scripting/InternalCalls.h"
#include "Tests/Support/ScriptingTestEnvironment.h"

namespace
{
// "OrvexEngine.Transform::get_parent": the namespace path, the class (nested
// classes after their outer class, joined by "/"), "::", the method.
std::string InternalCallName(MonoMethod* method)
{
    MonoClass* klass = mono_method_get_class(method);
    std::string className = mono_class_get_name(klass);
    MonoClass* outer = mono_class_get_nesting_type(klass);
    // Walks outwards until no outer class is left, and klass ends as the outermost one. That
    // matters for the next line, because metadata gives a nested class an empty namespace. A
    // method Run of Inner within Outer becomes "OrvexEngine.Outer/Inner::Run".
    for (; outer; klass = outer, outer = mono_class_get_nesting_type(outer))
        className = std::string(mono_class_get_name(outer)) + "/" + className;
    const char* nameSpace = mono_class_get_namespace(klass);
    // A class in the global namespace gets no leading dot.
    std::string name = nameSpace && *nameSpace ? std::string(nameSpace) + "." + className : className;
    return name + "::" + mono_method_get_name(method);
}

// Names carry no parameter types, so overloads of one method fall together into a single entry of
// the set.
std::set<std::string> DeclaredInternalCalls(MonoImage* image)
{
    std::set<std::string> declared;
    const int methodCount = mono_image_get_table_rows(image, MONO_TABLE_METHOD);
    // Metadata rows count from 1, and a token is the table's tag combined with the row: row 5
    // gives 0x06000005.
    for (int row = 1; row <= methodCount; ++row)
    {
        MonoMethod* method = mono_get_method(image, MONO_TOKEN_METHOD_DEF | row, nullptr);
        // A method that cannot be loaded is passed over, so a registration for it would be listed
        // as undeclared.
        if (!method)
            continue;
        uint32_t implementationFlags = 0;
        // The implementation flags come back through the pointer; the return value holds the
        // ordinary method flags and is not needed here.
        mono_method_get_flags(method, &implementationFlags);
        if (implementationFlags & MONO_METHOD_IMPL_ATTR_INTERNAL_CALL)
            declared.insert(InternalCallName(method));
    }
    return declared;
}

std::string Listed(const std::set<std::string>& names)
{
    std::string text;
    for (const std::string& name : names)
        text += "\n  " + name;
    return text;
}
} // namespace

TEST(InternalCallDeclarationTest, EveryDeclarationIsRegisteredAndEveryRegistrationDeclared)
{
    MonoImage* engineImage = GetMonoManager().GetEngineImage();
    ASSERT_NE(engineImage, nullptr);
    const std::set<std::string> declared = DeclaredInternalCalls(engineImage);
    // An empty set would mean that the scan found nothing, and comparing against it would say
    // little.
    ASSERT_FALSE(declared.empty());

    size_t count = 0;
    const InternalCallEntry* entries = GetInternalCalls(count);
    std::map<std::string, int> registrations;
    for (size_t i = 0; i < count; ++i)
    {
        EXPECT_NE(entries[i].function, nullptr) << entries[i].name;
        // Counting per name keeps duplicates visible, which a set would swallow. A name met for
        // the first time starts at 0.
        ++registrations[entries[i].name];
    }

    std::set<std::string> registeredTwice;
    std::set<std::string> registered;
    for (const auto& [name, times] : registrations)
    {
        registered.insert(name);
        if (times > 1)
            registeredTwice.insert(name);
    }
    // Both differences are collected in full before any check, so one run lists all mismatches by
    // name.
    std::set<std::string> undeclared;
    for (const std::string& name : registered)
    {
        if (!declared.count(name))
            undeclared.insert(name);
    }
    std::set<std::string> unregistered;
    for (const std::string& name : declared)
    {
        if (!registered.count(name))
            unregistered.insert(name);
    }
    EXPECT_TRUE(unregistered.empty()) << "declared in OrvexEngine.dll, not registered:" << Listed(unregistered);
    EXPECT_TRUE(undeclared.empty()) << "registered, not declared in OrvexEngine.dll:" << Listed(undeclared);
    EXPECT_TRUE(registeredTwice.empty()) << "registered more than once:" << Listed(registeredTwice);
    // Here count covers the raw table entries, duplicates included: 10 declared names against 11
    // entries, one of them repeated, fails here as well as in the check above.
    EXPECT_EQ(declared.size(), count);
}
