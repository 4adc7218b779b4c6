// Script assets: binding to their class, the message-method table and its
// refusals, the script registry of the script manager; and text assets.

#include <gtest/gtest.h>

#include "Runtime/BaseClasses/MessageHandler.h"
#include "Runtime/Mono/MonoScript.h"
#include "Runtime/Scripting/ScriptingUtility.h"
#include "Runtime/Scripting/TextAsset.h"
#include "Runtime/Serialize/TransferFunctions.h"
#include "Runtime/Serialize/TypeTree.h"
#include "Tests/Runtime/Mono/ScriptingTestSupport.h"

namespace
{
int MessageSlot(const char* messageName)
{
    return kScriptMethodCount + GetMessageHandler().MessageNameToID(messageName);
}

std::string RefusalOf(const std::string& message, const std::string& reason)
{
    return "Script error: " + message + "\n" + reason + "\nThe message will be ignored.";
}

std::string FunctionRefusalOf(const std::string& function, const std::string& reason)
{
    return "Script error: " + function + ".\n" + reason + "\nThe function will be ignored.";
}

int CountLogged(const CapturedOutput& output, const std::string& message)
{
    int count = 0;
    for (const CapturedLogEntry& entry : output.entries)
        count += entry.message == message ? 1 : 0;
    return count;
}
} // namespace

TEST(MonoScriptTests, BindingClassifiesTheClass)
{
    struct Case
    {
        const char* className;
        int scriptType;
        bool bound;
    };
    const Case cases[] = {
        {"PlainBehaviour", MonoScript::kScriptTypeMonoBehaviourDerived, true},
        {"PlainScriptable", MonoScript::kScriptTypeScriptableObjectDerived, true},
        {"NotAScript", MonoScript::kScriptTypeNothingDerived, false},
        {"AbstractBehaviour", MonoScript::kScriptTypeClassIsAbstract, false},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.className);
        ScopedScript script(ProbeClass(c.className));
        ASSERT_NE(nullptr, script.Get());
        EXPECT_EQ(c.scriptType, script->GetScriptType());
        EXPECT_EQ(c.bound, script->GetMethodTableSize() > 0);
        EXPECT_EQ(std::string("ScriptingTests.") + c.className, script->GetScriptFullClassName());
    }

    auto* missing =
        static_cast<MonoScript*>(Object::Produce(MonoScript::kClassID, 0, kMemBaseObject, kCreateObjectDefault));
    missing->Init("NoSuchScript", "ScriptingTests", GetTestAssemblyName());
    missing->OnAfterLoad(kAfterLoadFromDisk);
    EXPECT_EQ(MonoScript::kScriptTypeClassNotFound, missing->GetScriptType());
    EXPECT_EQ(nullptr, missing->GetClass());
    EXPECT_EQ("ScriptingTests.NoSuchScript", missing->GetScriptFullClassName());
    DeleteObject(missing);
}

TEST(MonoScriptTests, StartAndMainFillTheirPlainSlotOnlyWhenTheyAreNoCoroutines)
{
    ScopedScript plain(ProbeClass("PlainBehaviour"));
    EXPECT_NE(nullptr, plain->GetScriptCacheEntry(kUpdate).method);
    EXPECT_NE(nullptr, plain->GetScriptCacheEntry(kStart).method);
    EXPECT_EQ(plain->GetScriptCacheEntry(kStart).method, plain->GetScriptCacheEntry(kCoroutineStart).method);
    EXPECT_EQ(nullptr, plain->GetScriptCacheEntry(kLateUpdate).method);
    EXPECT_EQ(nullptr, plain->GetScriptCacheEntry(kScriptMethodCount + 1000).method);
    // Direct calls are off: no entry points.
    EXPECT_EQ(nullptr, plain->GetScriptCacheEntry(kUpdate).entryPoint);

    CapturedOutput output;
    output = CaptureOutput([] {
        ScopedScript coroutineStart(ProbeClass("CoroutineStart"));
        EXPECT_EQ(nullptr, coroutineStart->GetScriptCacheEntry(kStart).method);
        EXPECT_NE(nullptr, coroutineStart->GetScriptCacheEntry(kCoroutineStart).method);
    });
    EXPECT_TRUE(output.entries.empty());
}

TEST(MonoScriptTests, FixedMethodsWithTheWrongShapeAreRefusedOncePerSlot)
{
    CapturedOutput output = CaptureOutput([] {
        ScopedScript coroutineUpdate(ProbeClass("CoroutineUpdate"));
        EXPECT_EQ(nullptr, coroutineUpdate->GetScriptCacheEntry(kUpdate).method);
        ScopedScript startWithParameter(ProbeClass("StartWithParameter"));
        EXPECT_EQ(nullptr, startWithParameter->GetScriptCacheEntry(kStart).method);
        EXPECT_EQ(nullptr, startWithParameter->GetScriptCacheEntry(kCoroutineStart).method);
    });
    EXPECT_EQ(1, CountLogged(output, "Script error: Update() can not be a coroutine."));
    // Start has two slots, so it is refused twice.
    EXPECT_EQ(2, CountLogged(output, "Script error: Start() can not take parameters."));
    for (const CapturedLogEntry& entry : output.entries)
        EXPECT_EQ(kLogTypeError, entry.type);
}

TEST(MonoScriptTests, MethodsComeFromTheClassAndItsBasesBelowMonoBehaviour)
{
    ScopedScript derived(ProbeClass("DerivedBehaviour"));
    EXPECT_NE(nullptr, derived->FindMethod("Awake"));
    MonoMethod* lateUpdate = derived->FindMethod("LateUpdate");
    ASSERT_NE(nullptr, lateUpdate);
    EXPECT_EQ(ProbeClass("DerivedBehaviour"), mono_method_get_class(lateUpdate));
    EXPECT_EQ(lateUpdate, derived->GetScriptCacheEntry(kLateUpdate).method);
    // Component declares SendMessage; the script's own walk stops before it.
    EXPECT_EQ(nullptr, derived->FindMethod("SendMessage"));
    EXPECT_EQ(nullptr, derived->FindMethod("NoSuchMethod"));
}

TEST(MonoScriptTests, MessageMethodsAreCheckedAgainstTheirMessagesParameter)
{
    ScopedScript accepted(ProbeClass("AcceptedSignatures"));
    for (const char* message : {"OnParticleCollision", "OnLevelWasLoaded", "OnApplicationFocus", "OnApplicationPause",
                                "OnTriggerEnter", "OnBecameVisible"})
    {
        SCOPED_TRACE(message);
        EXPECT_NE(nullptr, accepted->GetScriptCacheEntry(MessageSlot(message)).method);
    }
    EXPECT_NE(nullptr, accepted->GetScriptCacheEntry(kRenderImageFilter).method);
    EXPECT_NE(nullptr, accepted->GetScriptCacheEntry(kAudioFilterRead).method);

    CapturedOutput output;
    MonoScript* refused = nullptr;
    output = CaptureOutput([&] { refused = CreateScriptForClass(ProbeClass("RefusedSignatures")); });
    ASSERT_NE(nullptr, refused);
    struct Case
    {
        int slot;
        std::string refusal;
    };
    const Case cases[] = {
        {MessageSlot("OnParticleCollision"),
         RefusalOf("OnParticleCollision", "This message parameter has to be of type: GameObject")},
        {MessageSlot("OnConnectedToServer"),
         RefusalOf("OnConnectedToServer", "The message may not have any parameters.")},
        {MessageSlot("OnTriggerEnter"), RefusalOf("OnTriggerEnter", "The message must have 0 or 1 parameters.")},
        {kRenderImageFilter, FunctionRefusalOf("OnRenderImage", "The function must have exactly 2 parameters.")},
        {kAudioFilterRead,
         FunctionRefusalOf("OnAudioFilterRead", "The function parameters have to be of type: Single[] and Int32.")},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.refusal);
        EXPECT_EQ(nullptr, refused->GetScriptCacheEntry(c.slot).method);
        EXPECT_EQ(1, CountLogged(output, c.refusal));
    }
    EXPECT_EQ(std::size(cases), output.entries.size());
    DeleteObject(refused);
}

TEST(MonoScriptTests, ScriptsMadeAtRunTimeJoinTheRegistryWhichForgetsDestroyedOnes)
{
    MonoClass* klass = ProbeClass("PlainBehaviour");
    MonoScript* script = CreateScriptForClass(klass);
    ASSERT_NE(nullptr, script);
    // Found again through the assembly's full display name.
    EXPECT_EQ(klass, script->GetClass());
    EXPECT_EQ(0u, script->GetAssemblyName().find("OrvexScriptingTests, Version="));
    EXPECT_EQ(0u, script->GetPropertiesHash());
    EXPECT_FALSE(script->IsEditorScript());

    ScriptingManager& manager = GetScriptingManager();
    EXPECT_EQ(script, manager.FindScriptByClass(klass));
    EXPECT_EQ(script, manager.FindScriptByClassName("PlainBehaviour"));
    // A search that finds nothing walks the whole set and drops what is gone.
    EXPECT_EQ(nullptr, manager.FindScriptByClassName("NoSuchScript"));
    const int count = manager.GetScriptCount();
    DeleteObject(script);
    EXPECT_EQ(nullptr, manager.FindScriptByClassName("PlainBehaviour"));
    EXPECT_EQ(count - 1, manager.GetScriptCount());
}

TEST(MonoScriptTests, AScriptSerializesItsNamesButNotItsText)
{
    ScopedScript script(ProbeClass("PlainBehaviour"));
    TypeTree tree;
    GenerateTypeTree(*script, tree);
    std::vector<std::string> names;
    for (const TypeTree& child : tree.m_Children)
        names.push_back(child.m_Name);
    EXPECT_EQ((std::vector<std::string>{"m_Name", "m_ExecutionOrder", "m_PropertiesHash", "m_ClassName", "m_Namespace",
                                        "m_AssemblyName", "m_IsEditorScript"}),
              names);
}

TEST(MonoScriptTests, TextKeepsOnlyItsSevenBitBytesWhenTheRuntimeCannotReadIt)
{
    auto* text = static_cast<TextAsset*>(Object::Produce(TextAsset::kClassID, 0, kMemBaseObject, kCreateObjectDefault));
    ASSERT_NE(nullptr, text);
    struct Case
    {
        std::string text;
        bool keepBytes;
        std::string stored;
    };
    const Case cases[] = {
        {"caf\xc3\xa9", false, "caf\xc3\xa9"},
        {"a\xff\x80z\x7f!", false, "az!"},
        {"a\xff\x80z\x7f!", true, "a\xff\x80z\x7f!"},
    };
    for (const Case& c : cases)
    {
        EXPECT_TRUE(text->SetScriptText(c.text, c.keepBytes));
        EXPECT_EQ(c.stored, text->GetText());
    }
    EXPECT_TRUE(text->SetScriptTextPlain("a\xff"));
    EXPECT_EQ("a", text->GetText());
    EXPECT_EQ("", text->GetScriptClassName());
    DeleteObject(text);
}
