// Level loads through the preload manager, the levels that cannot load, the
// unused-asset pass, the native message queue, and property and frame
// animations running across a load.

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <thread>

#include "Classes/ScriptMessageQueue.h"
#include "Runtime/Graphics/Transform.h"
#include "Runtime/Misc/GameObjectUtility.h"
#include "Runtime/Misc/GarbageCollectSharedAssets.h"
#include "Runtime/Misc/Player.h"
#include "Runtime/Misc/PreloadData.h"
#include "Runtime/Misc/PreloadManager.h"
#include "Runtime/Threads/Thread.h"
#include "Tests/Classes/PlayerTestEnvironment.h"

namespace
{
// Frames at a real pace, so the loading thread gets its turns.
void RunPacedFrame()
{
    RunTestFrames(1);
    // At five milliseconds a frame, the loops of up to 600 frames below give the loading thread at
    // least 3 seconds before a test gives up.
    Thread::SleepSeconds(0.005);
}

// Turns a level name into its file paths and index, then queues a plain load. Returns null, with
// nothing queued, when the name does not resolve; otherwise the caller must release the operation.
PreloadLevelOperation* QueueLevel(const char* name, bool mustCompleteNextFrame)
{
    std::string levelPath;
    std::string sharedAssetsPath;
    int index = -1;
    if (!PlayerGetLevelAndAssetPath(name, -1, levelPath, sharedAssetsPath, index))
        return nullptr;
    return LoadLevelAsync(levelPath, sharedAssetsPath, index, kLoadLevel, mustCompleteNextFrame);
}

// Back to level 0 for the next test, within one frame.
void ReloadFirstLevel()
{
    // Asking for completion in the next frame is what makes the single frame below enough, with no
    // paced waiting.
    PreloadLevelOperation* operation = QueueLevel("First", true);
    ASSERT_NE(operation, nullptr);
    RunTestFrames(1);
    EXPECT_TRUE(operation->IsDone());
    operation->Release();
}

// Loads the second level the slow way, frame by frame, and checks the operation, the scene that
// results and the state of the preload manager, then returns to the first level.
TEST(LevelLoadingTest, AsyncLoadReportsProgressAndSwitchesLevels)
{
    ASSERT_TRUE(PlayerTestEngineStarted());
    RunTestFrames(1);
    ASSERT_NE(FindTransformByPath("Keeper"), nullptr);

    PreloadLevelOperation* operation = QueueLevel("second", false);
    ASSERT_NE(operation, nullptr) << "level names match ignoring case";
    // Queuing alone does no loading that could finish the operation; it takes frames, and the loop
    // below counts on at least one.
    EXPECT_FALSE(operation->IsDone());
    std::vector<float> progress;
    for (int frame = 0; frame < 600 && !operation->IsDone(); ++frame)
    {
        RunPacedFrame();
        // Read after the frame, so the last entry is the value at completion, which must be 1.
        progress.push_back(operation->GetProgress());
    }
    ASSERT_TRUE(operation->IsDone());
    EXPECT_TRUE(std::is_sorted(progress.begin(), progress.end())) << "progress never goes back";
    EXPECT_FLOAT_EQ(progress.back(), 1.0f);
    EXPECT_FALSE(operation->LoadFailed());
    operation->Release();

    EXPECT_EQ(GetLoadedLevelIndex(), 1);
    EXPECT_EQ(GetLoadedLevelName(), "Second");
    EXPECT_NE(FindTransformByPath("Arrival"), nullptr);
    EXPECT_EQ(FindTransformByPath("Root"), nullptr) << "a plain load replaces the scene";
    EXPECT_NE(FindTransformByPath("Keeper"), nullptr) << "DontDestroyOnLoad keeps the object";
    // The loading thread still holds the operation until it wakes from the
    // main-thread part's signal, which a busy machine can put off for frames.
    for (int frame = 0; frame < 600 && GetPreloadManager().IsLoadingOrQueued(); ++frame)
        RunPacedFrame();
    // An operation that is done can still count as loading for a while, which is why this is
    // checked after a wait and not right after IsDone.
    EXPECT_FALSE(GetPreloadManager().IsLoadingOrQueued());

    ReloadFirstLevel();
    EXPECT_EQ(GetLoadedLevelIndex(), 0);
    EXPECT_NE(FindTransformByPath("Root/Child"), nullptr);
}

// The same load started by a script. Keeper survives level changes, so its coroutine is still
// there to resume in the new level.
TEST(LevelLoadingTest, CoroutineYieldingTheLoadResumesOnceItIsDone)
{
    ASSERT_TRUE(PlayerTestEngineStarted());
    LogRecorder log;
    NativeSendMessage("Keeper", "LoadAndWait", "Second");
    RunTestFrames(1);
    // The message is delivered and the coroutine runs to its yield within this one frame; without
    // that line the wait below would have nothing to wait for.
    ASSERT_TRUE(log.Contains("Keeper waits for Second"));
    for (int frame = 0; frame < 600 && !log.Contains("Keeper resumed"); ++frame)
        RunPacedFrame();
    // The script reads the level and the operation when it resumes.
    EXPECT_TRUE(log.Contains("Keeper resumed in Second, done True"));
    EXPECT_EQ(GetLoadedLevelIndex(), 1);
    ReloadFirstLevel();
}

// The load goes on without its waiter: stopping the coroutine neither cancels the level change nor
// leaves something that tries to continue it.
TEST(LevelLoadingTest, CoroutineStoppedWhileWaitingForTheLoadNeverResumes)
{
    ASSERT_TRUE(PlayerTestEngineStarted());
    LogRecorder log;
    NativeSendMessage("Keeper", "LoadAndStop", "Second");
    // The stopped coroutine logs nothing at the end, so the level index is the sign that the load
    // is over.
    for (int frame = 0; frame < 600 && GetLoadedLevelIndex() != 1; ++frame)
        RunPacedFrame();
    // Two more frames give a coroutine that was wrongly kept the chance to resume and be caught by
    // the log checks.
    RunTestFrames(2);
    EXPECT_EQ(GetLoadedLevelIndex(), 1);
    EXPECT_TRUE(log.Contains("Keeper waits for Second"));
    EXPECT_FALSE(log.Contains("Keeper resumed"));
    EXPECT_FALSE(log.Contains("Coroutine continue failure"));
    ReloadFirstLevel();
}

TEST(LevelLoadingTest, PropertyAnimationsRunOnAcrossALoadAndThoseOfLostObjectsCompleteOnce)
{
    ASSERT_TRUE(PlayerTestEngineStarted());
    LogRecorder log;
    NativeSendMessage("Keeper", "AnimateAndLoad", "Second");
    RunTestFrames(45);
    EXPECT_EQ(GetLoadedLevelIndex(), 1);
    // The kept object's move ran to its end after the load; Root's went with Root.
    EXPECT_TRUE(log.Contains("Keeper's move completed at x 1"));
    // Counted rather than just looked up: a completion callback that ran twice, once for the lost
    // object and once at the end of the move, would also satisfy Contains.
    EXPECT_EQ(std::count_if(log.Lines().begin(), log.Lines().end(),
                            [](const std::string& line) { return line.find("Root's move completed") != std::string::npos; }),
              1);
    ReloadFirstLevel();
}

TEST(LevelLoadingTest, AKeptSpriteAnimatesOnAfterALoadAndALostOneLeavesThePump)
{
    ASSERT_TRUE(PlayerTestEngineStarted());
    LogRecorder log;
    NativeSendMessage("Keeper", "WalkAndLoad", "Second");
    // 29 frames of 1/30 second make about 0.97 seconds of game time, just short of the second that
    // bounds the count below.
    RunTestFrames(29, 1.0 / 30.0);
    EXPECT_EQ(GetLoadedLevelIndex(), 1);
    // The message waits for the next frame, the thirtieth, so the report is made at about 30/30 =
    // 1 second; the other frame of the two only follows it.
    NativeSendMessage("Keeper", "ReportWalker", "");
    RunTestFrames(2, 1.0 / 30.0);
    std::string report;
    // Cuts away whatever the log puts before the report, since sscanf matches from the first
    // character. If several lines match, the last one counts.
    for (const std::string& line : log.Lines())
        report = line.find("Kept walker: ") != std::string::npos ? line.substr(line.find("Kept walker: ")) : report;
    int frames = -1;
    // sscanf returns 1 only if the number was read, so a report that never came, an empty string,
    // stops the test here.
    ASSERT_EQ(std::sscanf(report.c_str(), "Kept walker: %d frames", &frames), 1) << report;
    // Ten frames a second for the second or less since the load.
    EXPECT_GE(frames, 8);
    // Ten frames a second for at most one second gives no more than 10; the lower limit of 8
    // leaves room for the time before the load.
    EXPECT_LE(frames, 10);
    EXPECT_NE(report.find("animating True, lost walker gone True"), std::string::npos) << report;
    EXPECT_FALSE(log.Contains("NullReferenceException"));
    ReloadFirstLevel();
}

// The check sits in the helper: it queues the load, runs a single frame and expects the operation
// to be done.
TEST(LevelLoadingTest, MustCompleteLoadFinishesInTheFrameThatSeesIt)
{
    ASSERT_TRUE(PlayerTestEngineStarted());
    ReloadFirstLevel();
}

TEST(LevelLoadingTest, LevelOutsideTheBuildIsReportedAndNothingQueued)
{
    ASSERT_TRUE(PlayerTestEngineStarted());
    LogRecorder log;
    // The lookup by name fails, so there is no operation to wait for or release. The -1 in the
    // message is the index the name was looked up with.
    EXPECT_EQ(QueueLevel("Nowhere", false), nullptr);
    EXPECT_TRUE(log.Contains("Level 'Nowhere' (-1) couldn't be loaded because it has not been added to the build "
                             "settings."));
    EXPECT_FALSE(GetPreloadManager().IsLoadingOrQueued());
}

// A level that is listed but unreadable differs from an unknown one: the load is queued and fails
// later, when the file is read.
TEST(LevelLoadingTest, UnreadableLevelFileKeepsTheCurrentLevelRunning)
{
    ASSERT_TRUE(PlayerTestEngineStarted());
    const int levelBefore = GetLoadedLevelIndex();
    LogRecorder log;
    PreloadLevelOperation* operation = QueueLevel("Broken", true);
    ASSERT_NE(operation, nullptr) << "the file is there, it just does not read";
    RunTestFrames(2);
    EXPECT_TRUE(log.Contains("could not be read; the current level keeps running."));
    // A failed load is also done, so code that waits on IsDone must ask LoadFailed before it
    // relies on the new level.
    EXPECT_TRUE(operation->IsDone());
    EXPECT_TRUE(operation->LoadFailed());
    operation->Release();
    EXPECT_EQ(GetLoadedLevelIndex(), levelBefore);
    EXPECT_NE(FindTransformByPath("Root"), nullptr);
    // One more frame on the old scene, to show that the failed load left it able to run.
    RunTestFrames(1);
}

// Two objects are made alike and referenced by nothing; only the flag on the second differs, so
// the flag alone decides which one survives.
TEST(UnloadUnusedAssetsTest, UnreferencedAssetGoesAndDontSaveAssetStays)
{
    ASSERT_TRUE(PlayerTestEngineStarted());
    auto* unused = static_cast<PreloadData*>(
        Object::Produce(PreloadData::kClassID, 0, kMemBaseObject, kCreateObjectDefault));
    auto* dontSave = static_cast<PreloadData*>(
        Object::Produce(PreloadData::kClassID, 0, kMemBaseObject, kCreateObjectDefault));
    dontSave->SetObjectFlags(kHideFlagsDontSave);
    // The IDs are taken before the pass because the unused object is freed by it: its pointer must
    // not be touched afterwards, while an ID can still be looked up.
    const int unusedID = unused->GetInstanceID();
    const int dontSaveID = dontSave->GetInstanceID();

    UnloadUnusedAssetsOperation* operation = UnloadUnusedAssets();
    for (int frame = 0; frame < 600 && !operation->IsDone(); ++frame)
        RunPacedFrame();
    EXPECT_TRUE(operation->IsDone());
    operation->Release();

    EXPECT_EQ(Object::InstanceIDToLoadedObject(unusedID), nullptr);
    EXPECT_NE(Object::InstanceIDToLoadedObject(dontSaveID), nullptr);
    EXPECT_NE(FindTransformByPath("Root/Child"), nullptr) << "the scene is reachable";
    // The pass leaves this object alone, so the test has to delete it itself.
    DeleteObject(dontSave);
}

// A file can list an asset's transform among a scene transform's children.
// The unused-asset pass keeps it while it is listed, so the list never names
// a freed transform.
TEST(UnloadUnusedAssetsTest, AnAssetTransformListedUnderASceneTransformStays)
{
    ASSERT_TRUE(PlayerTestEngineStarted());
    Transform* root = FindTransformByPath("Root");
    ASSERT_NE(root, nullptr);
    const int childrenBefore = root->GetChildrenCount();
    GameObject* asset = CreateGameObjectWithComponents("Asset", "Transform", nullptr);
    Transform& assetTransform = asset->GetComponent<Transform>();
    // Both the game object and its transform are marked persistent, which makes them assets, while
    // Root stays a scene object.
    asset->SetIsPersistent(true);
    assetTransform.SetIsPersistent(true);
    ASSERT_TRUE(assetTransform.SetParent(root, 0));
    const int assetID = asset->GetInstanceID();
    const int transformID = assetTransform.GetInstanceID();

    // This runs the pass directly, without an operation to wait for, so the results can be checked
    // on the next line.
    GarbageCollectSharedAssets(false);

    // Must stop the test on failure: the checks below compare and use the transform, which would
    // be freed memory.
    ASSERT_NE(Object::InstanceIDToLoadedObject(transformID), nullptr);
    EXPECT_NE(Object::InstanceIDToLoadedObject(assetID), nullptr) << "its game object is reached through it";
    ASSERT_EQ(root->GetChildrenCount(), childrenBefore + 1);
    // The new child went to the end of the list, so its index is the old number of children.
    EXPECT_EQ(root->GetChildPtr(childrenBefore), &assetTransform);

    // Detached first, so Root's list no longer names the transform when its game object is
    // destroyed; the count afterwards confirms that Root is as it was.
    assetTransform.SetParent(nullptr, 0);
    DestroyGameObjectHierarchy(*asset);
    EXPECT_EQ(root->GetChildrenCount(), childrenBefore);
}

TEST(UnloadUnusedAssetsTest, ScriptYieldsThePassAndResumesWhenItIsDone)
{
    ASSERT_TRUE(PlayerTestEngineStarted());
    // Nothing refers to this object from the moment it is made, so the pass the script starts must
    // free it.
    auto* unused = static_cast<PreloadData*>(
        Object::Produce(PreloadData::kClassID, 0, kMemBaseObject, kCreateObjectDefault));
    const int unusedID = unused->GetInstanceID();
    LogRecorder log;
    NativeSendMessage("Keeper", "UnloadUnusedAndWait", "");
    for (int frame = 0; frame < 600 && !log.Contains("Keeper saw"); ++frame)
        RunPacedFrame();
    EXPECT_TRUE(log.Contains("Keeper saw the unused assets go, done True"));
    EXPECT_EQ(Object::InstanceIDToLoadedObject(unusedID), nullptr);
}

// Native messages -------------------------------------------------------------------

std::string CapturedFrame()
{
    // Messages must be queued before this is called; the frame inside the capture delivers them
    // and their reports land in the returned text.
    testing::internal::CaptureStdout();
    RunTestFrames(1);
    return testing::internal::GetCapturedStdout();
}

TEST(ScriptMessageQueueTest, MessageFromAnotherThreadReachesThePathInTheNextFrame)
{
    ASSERT_TRUE(PlayerTestEngineStarted());
    std::thread sender([] {
        NativeSendMessage("Root/Child", "OnNativeMessage", "first");
        NativeSendMessage("Root/Child", "OnNativeMessage", "second");
        // A null text is allowed and reaches the script as an empty string.
        NativeSendMessage("Root", "OnNativeMessage", nullptr);
    });
    // Joining first means all three messages are in the queue, so the count below is exact and
    // does not depend on timing.
    sender.join();
    EXPECT_EQ(GetScriptMessageQueue().GetMessageCount(), 3u) << "nothing is delivered outside a frame";

    LogRecorder log;
    RunTestFrames(1);
    EXPECT_EQ(GetScriptMessageQueue().GetMessageCount(), 0u);
    std::vector<std::string> received;
    for (const std::string& line : log.Lines())
    {
        // rfind with position 0 can match only at the start, so it tests for a prefix and passes
        // over lines that other code logged.
        if (line.rfind("received", 0) == 0)
            received.push_back(line);
    }
    const std::vector<std::string> expected = {"received 'first' on Child", "received 'second' on Child",
                                               "received '' on Root"};
    EXPECT_EQ(received, expected);
}

// The queue keeps a frame's names and texts in buffers it reuses: many
// messages, long texts, an empty one, and a message of another argument kind
// among them, arrive whole and in order, frame after frame.
TEST(ScriptMessageQueueTest, ManyMessagesOfEveryLengthArriveWholeInOrderFrameAfterFrame)
{
    ASSERT_TRUE(PlayerTestEngineStarted());
    const std::string padding(40, 'x');
    // The second round goes through buffers the first one filled. Its numbers start at 1000, so
    // text left from the first round would show up as a mismatch.
    for (int frame = 0; frame < 2; ++frame)
    {
        std::vector<std::string> expected;
        std::thread sender([&] {
            for (int i = 0; i < 300; ++i)
            {
                // Odd messages carry 40 extra characters, so short and long texts alternate. In
                // round 1, message 5 is "1005" followed by the padding and goes to Root/Child, as
                // 5 % 3 is not 0.
                const std::string text = std::to_string(frame * 1000 + i) + (i % 2 ? padding : "");
                // The string dies at the end of each pass of the loop, long before the frame, so
                // the queue has to hold its own copy.
                NativeSendMessage(i % 3 ? "Root/Child" : "Root", "OnNativeMessage", i == 7 ? "" : text.c_str());
            }
        });
        sender.join();
        QueuedScriptMessage number{"Root", "TakesInt", {}};
        number.argument.kind = ScriptMessageArgument::kInteger;
        number.argument.integerValue = 40 + frame;
        // Added after the sender has finished, so it is last in the queue and its line is expected
        // last.
        GetScriptMessageQueue().Add(std::move(number));
        for (int i = 0; i < 300; ++i)
        {
            // Repeats the sender's rule for text and target; the two must be changed together.
            const std::string text = i == 7 ? "" : std::to_string(frame * 1000 + i) + (i % 2 ? padding : "");
            expected.push_back("received '" + text + "' on " + (i % 3 ? "Child" : "Root"));
        }
        expected.push_back("TakesInt got " + std::to_string(40 + frame) + " on Root");

        LogRecorder log;
        RunTestFrames(1);
        std::vector<std::string> received;
        for (const std::string& line : log.Lines())
        {
            if (line.rfind("received", 0) == 0 || line.rfind("TakesInt got", 0) == 0)
                received.push_back(line);
        }
        EXPECT_EQ(received, expected) << "frame " << frame;
    }
}

TEST(ScriptMessageQueueTest, MissingObjectAndMissingReceiverAreReported)
{
    ASSERT_TRUE(PlayerTestEngineStarted());
    // Three ways to miss: no such object, an object without the method, and Root, which does
    // receive OnNativeMessage but has no method of this name. Each is reported, and one does not
    // stop the next.
    NativeSendMessage("Nobody", "OnNativeMessage", "x");
    NativeSendMessage("Silent", "OnNativeMessage", "x");
    NativeSendMessage("Root", "NoSuchMethod", "x");
    const std::string console = CapturedFrame();
    EXPECT_NE(console.find("SendMessage: object Nobody not found!\n"), std::string::npos) << console;
    EXPECT_NE(console.find("SendMessage: object Silent does not have receiver for function OnNativeMessage!\n"),
              std::string::npos)
        << console;
    EXPECT_NE(console.find("SendMessage: object Root does not have receiver for function NoSuchMethod!\n"),
              std::string::npos)
        << console;
}

// Depth of nested object arrays until a null element.
int ManagedNesting(MonoObject* value)
{
    int depth = 0;
    // Counts a level only when the value is exactly a one-dimensional object array, so a boxed
    // integer ends the walk as a null does.
    while (value && mono_object_get_class(value) == mono_array_class_get(mono_get_object_class(), 1))
    {
        ++depth;
        MonoArray* array = reinterpret_cast<MonoArray*>(value);
        // Follows the first element only, which is enough for the single-element chains built
        // below; an empty array is counted and ends the walk.
        value = mono_array_length(array) ? mono_array_get(array, MonoObject*, 0) : nullptr;
    }
    return depth;
}

TEST(ScriptMessageArgumentTest, ConvertsAtMostTenLevels)
{
    ASSERT_TRUE(PlayerTestEngineStarted());
    struct Case
    {
        int levels;
        int converted;
    };
    // Below, at and above the limit: 12 nested arrays come out as 10, with the two inner arrays
    // and the integer cut off.
    for (const Case& c : {Case{3, 3}, Case{10, 10}, Case{12, 10}})
    {
        SCOPED_TRACE(c.levels);
        ScriptMessageArgument argument;
        ScriptMessageArgument* innermost = &argument;
        for (int level = 0; level < c.levels; ++level)
        {
            innermost->kind = ScriptMessageArgument::kArray;
            innermost->elements.resize(1);
            // The pointer moves into the element just made. It stays valid because that vector is
            // not resized again; the next pass resizes the element's own.
            innermost = &innermost->elements[0];
        }
        // The integer sits inside the last array and is not a level itself, so 3 arrays around it
        // count as 3.
        innermost->kind = ScriptMessageArgument::kInteger;
        innermost->integerValue = 7;
        EXPECT_EQ(ManagedNesting(ScriptMessageArgument::ToManaged(argument)), c.converted);
    }
}
} // namespace
