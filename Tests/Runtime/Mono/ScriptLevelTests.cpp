// Script components in level files: written with the data-folder writer,
// loaded through the persistent manager, their fields in place by Awake.

#include <gtest/gtest.h>

#include "Runtime/BaseClasses/GameObject.h"
#include "Runtime/GameCode/Behaviour.h"
#include "Runtime/GameCode/CallDelayed.h"
#include "Runtime/Graphics/Transform.h"
#include "Runtime/Input/TimeManager.h"
#include "Runtime/Misc/GameObjectUtility.h"
#include "Runtime/Mono/MonoBehaviour.h"
#include "Runtime/Mono/MonoScript.h"
#include "Tests/Runtime/Mono/ScriptFieldTestSupport.h"
#include "Tests/Support/ObjectModelTestEnvironment.h"
#include "Tests/Support/PersistentManagerFixture.h"
#include "Tools/DataFolderWriter/DataFolderWriter.h"

namespace
{
// Round-trips a script component through a level file and checks what the loaded copy holds.
// WriteLevel builds the objects in memory, fills the script's fields, writes a level and a shared
// assets file, and destroys the originals; LoadLevel then reads the files back and runs the queued
// Awake calls. Giving the script asset another class name between filling and writing makes the
// stored bytes disagree with the class that loads them. Results come from the text the managed
// reporter collects and from the log, so reports left by the writing half have to be dropped
// before loading.
[[maybe_unused]] const bool s_ScriptComponentClassesRegistered =
    AddObjectModelTestClass(&Behaviour::RegisterClass, &Behaviour::InitializeClass) &&
    AddObjectModelTestClass(&MonoBehaviour::RegisterClass, &MonoBehaviour::InitializeClass) &&
    AddObjectModelTestClass(&TimeManager::RegisterClass) &&
    AddObjectModelTestClass(&DelayedCallManager::RegisterClass);

// Matched with find, so the tests recognise the message by this opening sentence whatever object
// or byte counts follow it.
const std::string kLayoutMessagePrefix = "A script behaviour has a different serialization layout when loading.";

// Fetches the text collected on the managed side. The callers rely on a call also emptying it,
// which is why some of them ignore the result.
std::string DrainAwakeReports()
{
    MonoMethod* drain = GetTestMethod("ScriptFieldTests", "AwakeReporter", "Drain");
    MonoObject* result = drain ? mono_runtime_invoke(drain, nullptr, nullptr, nullptr) : nullptr;
    return MonoStringToCpp(reinterpret_cast<MonoString*>(result));
}

class ScriptLevelTest : public PersistentManagerFixture
{
protected:
    static void SetUpTestSuite()
    {
        // The managers sit in process-wide slots and are not destroyed here, so each one is made
        // only if its slot is still empty.
        if (!GetGlobalManagerPtr(kTimeManager))
            SetGlobalManager(kTimeManager, CreateObject<TimeManager>(kAfterLoadCreatedInCode, kMemBaseObject));
        if (!GetGlobalManagerPtr(kDelayedCallManager))
            SetGlobalManager(kDelayedCallManager,
                             CreateObject<DelayedCallManager>(kAfterLoadCreatedInCode, kMemBaseObject));
    }

    void SetUp() override
    {
        PersistentManagerFixture::SetUp();
        ASSERT_TRUE(ScriptingRuntimeStarted());
        // Calls queued by an earlier test would otherwise run in this test's LoadLevel, when it
        // updates the manager.
        GetDelayedCallManager().ClearAll();
        DrainAwakeReports();
    }

    // A level holding "Scripted" with a script component of the written
    // class, the target "Aim", and the script asset in the shared assets,
    // named for the loaded class.
    void WriteLevel(const char* writtenClass, const char* loadedClass)
    {
        // The component takes its class from the script, so writtenClass decides which fields
        // exist and how the data is laid out.
        MonoScript* script = CreateScriptForClass(FieldClass(writtenClass));
        ASSERT_NE(nullptr, script);
        GameObject* scripted = NewTestGameObject("Scripted");
        GameObject* aim = NewTestGameObject("Aim");
        // Being a child of "Scripted" brings "Aim" into the file through AddHierarchy, so the
        // target reference has something to resolve to after loading.
        aim->GetComponent<Transform>().SetParent(&scripted->GetComponent<Transform>(), 0);
        std::string error;
        auto* behaviour =
            static_cast<MonoBehaviour*>(AddComponentToGameObject(*scripted, MonoBehaviour::kClassID, script, &error));
        ASSERT_NE(nullptr, behaviour) << error;
        MonoObject* instance = behaviour->GetInstance();
        ASSERT_NE(nullptr, instance);
        FillFields(instance, aim->GetComponent<Transform>());
        // Drops whatever the component reported while it was built in memory; only reports from
        // the loaded copy should remain.
        DrainAwakeReports();

        // Renaming comes after the instance is made and filled but before the write. The
        // component's bytes keep the layout of writtenClass while the asset names loadedClass,
        // which is what sets up a mismatch when the two differ.
        script->Init(loadedClass, script->GetNamespace(), script->GetAssemblyName());
        {
            DataFolderWriter writer(Folder());
            writer.AddHierarchy(DataFolderWriter::LevelFileName(1), *scripted);
            m_ScriptPathID = writer.Add(DataFolderWriter::SharedAssetsFileName(1), *script);
            ASSERT_TRUE(writer.Write());
        }
        // With the originals gone, the objects LoadLevel returns can only have come from the
        // files.
        DestroyTestGameObject(scripted);
        DeleteObject(script);
        // Drops any stream still open under these names, so that loading opens the files just
        // written. They are the names LoadLevel uses for what was written with index 1.
        Manager().UnloadStream("level0");
        Manager().UnloadStream("sharedassets1.assets");
    }

    // Sets fields by name and skips those the class lacks, so one helper serves every script class
    // used here, with or without "added" or "outer".
    static void FillFields(MonoObject* instance, Transform& aim)
    {
        // A transfer makes the null nested objects.
        WriteScriptFields(instance);
        MonoClass* klass = mono_object_get_class(instance);
        // Mono wants the address of the data for a value type but the object itself for a
        // reference type, hence &count below but plain weights.
        auto set = [&](const char* name, void* value) {
            if (MonoClassField* field = mono_class_get_field_from_name(klass, name))
                mono_field_set_value(instance, field, value);
        };
        int count = 42;
        set("count", &count);
        MonoArray* weights = mono_array_new(mono_domain_get(), mono_get_single_class(), 2);
        mono_array_set(weights, float, 0, 0.25f);
        mono_array_set(weights, float, 1, 4.0f);
        set("weights", weights);
        set("target", ObjectToScriptingObject(&aim));
        set("label", CreateScriptingString("written"));
        set("added", CreateScriptingString("grown"));
        // Works only after WriteScriptFields has run: before that a fresh instance may still hold
        // null in "outer", and the nested label would be skipped.
        if (MonoClassField* outerField = mono_class_get_field_from_name(klass, "outer"))
        {
            MonoObject* outer = nullptr;
            mono_field_get_value(instance, outerField, &outer);
            if (outer)
            {
                MonoObject* inner = FieldObjectOf(outer, "inner");
                mono_field_set_value(inner, mono_class_get_field_from_name(mono_object_get_class(inner), "label"),
                                     CreateScriptingString("nested"));
            }
        }
    }

    // For fields of reference type only, since the field's content is stored into a single object
    // pointer. The named field must exist, as the lookup result is used unchecked.
    static MonoObject* FieldObjectOf(MonoObject* object, const char* name)
    {
        MonoObject* value = nullptr;
        mono_field_get_value(object, mono_class_get_field_from_name(mono_object_get_class(object), name), &value);
        return value;
    }

    // The script asset first, as a player has its scripts before a level;
    // then the level's root, its hierarchy and the deferred Awake calls.
    GameObject* LoadLevel()
    {
        // Needs the path ID that WriteLevel stored, so WriteLevel has to come first.
        const int scriptID = Manager().PathAndLocalIDToInstanceID("sharedassets1.assets", m_ScriptPathID);
        EXPECT_NE(nullptr, PPtr<MonoScript>::FromInstanceID(scriptID).Get());
        // Relies on the root of the written hierarchy having local ID 1 in the level file.
        auto* root = PPtr<GameObject>::FromInstanceID(Manager().PathAndLocalIDToInstanceID("level0", 1)).Get();
        // Loading only queues Awake. Without this update the reporter would have nothing to say
        // and the fields would be checked too early.
        GetDelayedCallManager().Update(kRunStartupFrame);
        return root;
    }

    // Local ID of the script asset within the shared assets file, handed from WriteLevel to
    // LoadLevel.
    int m_ScriptPathID = 0;
};
} // namespace

TEST_F(ScriptLevelTest, ALevelsScriptsSeeTheirFieldValuesInAwake)
{
    WriteLevel("AwakeReporter", "AwakeReporter");
    // Started after WriteLevel, so only messages from loading are examined.
    LogRecorder log;
    GameObject* root = LoadLevel();
    ASSERT_NE(nullptr, root);
    for (const LoggedMessage& message : log.Get())
        EXPECT_EQ(std::string::npos, message.text.find(kLayoutMessagePrefix)) << message.text;
    // One part per field set by FillFields: count 42, weights 0.25 and 4, the target's name, the
    // label, and the label of the inner object.
    EXPECT_EQ("42|0.25 4|Aim|written|nested", DrainAwakeReports());
}

TEST_F(ScriptLevelTest, DataOfAnotherLayoutIsReportedWithTheBytesReadAndExpected)
{
    // 4 (count) + 4 + 8 (weights) + 8 (target), then "grown": 4 + 5 + 3 padding.
    WriteLevel("WorkedExampleGrown", "WorkedExample");
    LogRecorder log;
    ASSERT_NE(nullptr, LoadLevel());
    int reports = 0;
    for (const LoggedMessage& message : log.Get())
    {
        if (message.text.find(kLayoutMessagePrefix) == std::string::npos)
            continue;
        ++reports;
        // The gap of 60 - 48 = 12 bytes is exactly the "grown" string, which the loading class has
        // no field for and leaves unread.
        EXPECT_NE(std::string::npos, message.text.find("Read 48 bytes but expected 60 bytes"));
        EXPECT_NE(std::string::npos, message.text.find("Did you #ifdef ORVEX_EDITOR a section of your serialized "
                                                       "properties in any of your scripts?"));
    }
    // One mismatched component must give one report, not one per field or per read.
    EXPECT_EQ(1, reports);
}

TEST_F(ScriptLevelTest, AFieldMissingFromTheDataKeepsItsDefault)
{
    // The reverse of the previous test: the data ends before the field that only the loading class
    // has.
    WriteLevel("WorkedExample", "WorkedExampleGrown");
    LogRecorder log;
    GameObject* root = LoadLevel();
    ASSERT_NE(nullptr, root);
    // The read runs past the object's bytes: the reader refuses the rest.
    bool reported = false;
    // Either message will do, because running out of data may be noticed by the layout check or by
    // the reader itself.
    for (const LoggedMessage& message : log.Get())
        reported |= message.text.find(kLayoutMessagePrefix) != std::string::npos ||
                    message.text.find("is corrupted!") != std::string::npos;
    EXPECT_TRUE(reported);
    MonoBehaviour* behaviour = nullptr;
    // Keeps the first script component found; the game object also carries a Transform, so its
    // index is not assumed.
    for (int i = 0; i < root->GetComponentCount(); ++i)
        behaviour = behaviour ? behaviour : AsMonoBehaviour(&root->GetComponentAtIndex(i));
    ASSERT_NE(nullptr, behaviour);
    ASSERT_NE(nullptr, behaviour->GetInstance());
    EXPECT_EQ("", MonoStringToCpp(reinterpret_cast<MonoString*>(FieldObjectOf(behaviour->GetInstance(), "added"))));
}
