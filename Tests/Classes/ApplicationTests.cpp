// What scripts read from OrvexEngine.Application in the started player, its
// log callback, user authorization, and native messages whose text does not
// fit the receiving method.

#include <gtest/gtest.h>

#include <string>

#include "Classes/ScriptMessageQueue.h"
#include "PlatformDependent/iPhonePlayer/iPhoneSystemInfo.h"
#include "Runtime/Misc/AsyncOperation.h"
#include "Runtime/Graphics/Transform.h"
#include "Runtime/Misc/BuildSettings.h"
#include "Runtime/Misc/GameObjectUtility.h"
#include "Runtime/Misc/UserAuthorizationManager.h"
#include "Runtime/Utilities/PackVersion.h"
#include "Runtime/Utilities/StandardFolders.h"
#include "Tests/Classes/PlayerTestEnvironment.h"

namespace
{
// The console output of one frame that delivers the native message.
std::string ConsoleOfMessageFrame(const char* method)
{
    // The message is queued before the capture starts and is delivered only while a frame runs, so
    // the captured text is the output of that one frame.
    NativeSendMessage("Root", method, "");
    testing::internal::CaptureStdout();
    RunTestFrames(1);
    return testing::internal::GetCapturedStdout();
}

// The game's stage files are XML: the class library's serializer starts in
// the player's script domain and reads them.
TEST(ApplicationTest, ScriptsReadXmlThroughTheClassLibrarysSerializer)
{
    ASSERT_TRUE(PlayerTestEngineStarted());
    LogRecorder log;
    NativeSendMessage("Root", "ReadStageXml",
                      "<XmlStage><name>dunes</name><waves><int>3</int><int>5</int></waves></XmlStage>");
    RunTestFrames(1);
    // The XML lists the ints 3 and 5, so a correct read gives 2 waves with 5 as the last.
    EXPECT_TRUE(log.Contains("Stage dunes with 2 waves, the last 5"));
    // A passing summary line is not enough: a logged line containing "threw" also fails the test
    // and is shown.
    for (const std::string& line : log.Lines())
        EXPECT_EQ(line.find("threw"), std::string::npos) << line;
}

// One message makes the script log its view of the engine, one line per answer. The expected lines
// take paths, language and reachability from the same native getters, so they hold on whatever
// device runs the test, while fixed answers are spelled out.
TEST(ApplicationTest, ScriptsReadTheEngineAnswers)
{
    ASSERT_TRUE(PlayerTestEngineStarted());
    LogRecorder log;
    NativeSendMessage("Root", "ReportApplication", "");
    RunTestFrames(1);
    const std::string numericVersion = std::to_string(PackVersionString("3.5.2f1"));
    const std::string buildVersion = std::to_string(GetBuildSettings().GetNumericVersion());
    const std::string rows[] = {
        "dataPath: " + GetDataPath(),
        "streamingAssetsPath: " + GetStreamingAssetsPath(),
        "persistentDataPath: " + GetPersistentDataPath(),
        "temporaryCachePath: " + GetTemporaryCachePath(),
        "platform: 8",
        "isPlaying: True",
        "isEditor: False",
        "isRuntimePlayer: True",
        "isWebPlayer: False",
        "systemLanguage: " + std::to_string(GetSystemLanguage()),
        "internetReachability: " + std::to_string(GetInternetReachability()),
        "orvexVersion: 4.8.1q3",
        "buildVersion: " + buildVersion,
        "numericVersion: " + numericVersion,
        "streamedBytes: 0",
        "streamProgress: 1/0/1/0",
        // By index, by name in any case; an unknown name and one with a NUL are not levels.
        "canStream: False/True/True/False/False",
        "absoluteURL: ||",
        "webSecurity: False|",
        "authorized: True/0",
        // The page's call as text: strings quoted and escaped, lists bracketed.
        "External Call: f(1,\"a\\\"b\",2.5,null,[\"q\",7]);",
        "External Call: g();",
        "External Call: h();",
    };
    // Each row is looked up on its own, so the order of the script's lines does not matter and a
    // failure names the row that is absent.
    for (const std::string& row : rows)
        EXPECT_TRUE(log.Contains(row)) << row;
}

// The expected text ends with a line break straight after the second entry, so an entry heard
// after the removal and added to the list would break the match.
TEST(ApplicationTest, TheLogCallbackHearsEntriesUntilItIsRemoved)
{
    ASSERT_TRUE(PlayerTestEngineStarted());
    const std::string console = ConsoleOfMessageFrame("CheckLogCallback");
    EXPECT_NE(console.find("the log callback heard: Log first line, Warning second line\n"), std::string::npos)
        << console;
}

// A string for an int parameter: the class library's conversion refuses it
// and the engine logs the exception; the frame goes on.
TEST(ApplicationTest, ANativeMessageThatDoesNotFitItsMethodIsLogged)
{
    ASSERT_TRUE(PlayerTestEngineStarted());
    LogRecorder log;
    // The text is all digits, yet it is still a string argument: nothing parses it into the int
    // the method takes.
    NativeSendMessage("Root", "TakesInt", "12");
    // The second frame shows that the player keeps running after the exception of the first.
    RunTestFrames(2);
    EXPECT_TRUE(log.Contains("MissingMethodException"));
    EXPECT_FALSE(log.Contains("TakesInt got"));
}

// Takes one manager through a request already granted, a pending one, a second one beside it, an
// accepted reply and a refused reply. Rights are bits of an int, and a query for several bits
// needs all of them.
TEST(UserAuthorizationTest, RequestsWaitForTheReplyAndOnlyOneAtATime)
{
    ASSERT_TRUE(PlayerTestEngineStarted());
    UserAuthorizationManager manager;
    EXPECT_TRUE(manager.HasUserAuthorization(0));
    EXPECT_TRUE(manager.HasUserAuthorization(3)) << "both rights are granted from the start";

    // Bit 1 is part of the starting rights 3, so the operation comes back already done and the
    // request mode stays 0.
    AsyncOperation* granted = manager.RequestUserAuthorization(1);
    EXPECT_TRUE(granted->IsDone()) << "nothing to ask";
    EXPECT_EQ(manager.GetAuthorizationRequestMode(), 0);
    // The caller holds a reference to every operation it is given, finished or not, and must
    // release it.
    granted->Release();

    // Bit 4 is not among the rights 3, so this one has to wait for a reply and the mode reports
    // the bits being asked for.
    AsyncOperation* pending = manager.RequestUserAuthorization(4);
    EXPECT_FALSE(pending->IsDone());
    EXPECT_EQ(manager.GetAuthorizationRequestMode(), 4);
    {
        LogRecorder log;
        // A request made while another waits still returns an operation, already done, so a script
        // yielding it would not hang. Done therefore does not mean granted.
        AsyncOperation* second = manager.RequestUserAuthorization(4);
        EXPECT_TRUE(second->IsDone());
        EXPECT_TRUE(log.Contains("A RequestUserAuthorization is already pending."));
        second->Release();
    }
    manager.ReplyToUserAuthorizationRequest(true);
    EXPECT_TRUE(pending->IsDone());
    // The accepted bit is added to the rights held: 3 | 4 = 7.
    EXPECT_TRUE(manager.HasUserAuthorization(7));
    EXPECT_EQ(manager.GetAuthorizationRequestMode(), 0);

    // A refusal completes the operation just as a grant does; only the query for bit 8 tells the
    // two apart.
    AsyncOperation* refused = manager.RequestUserAuthorization(8);
    manager.ReplyToUserAuthorizationRequest(false);
    EXPECT_TRUE(refused->IsDone());
    EXPECT_FALSE(manager.HasUserAuthorization(8));
    refused->Release();
    pending->Release();
}

// Each row gives a fresh manager its starting rights and one request. With start 2, request 1 and
// an accepting reply the rights become 2 | 1 = 3. With start 1 and request 3, one bit is already
// held, but the other is not, so the manager still asks.
TEST(UserAuthorizationTest, RequestsAgainstTheStartRights)
{
    ASSERT_TRUE(PlayerTestEngineStarted());
    const struct
    {
        int startRights;
        int request;
        bool reply;
        bool doneAtOnce;
        int grantedAfter; // -1: no reply made
    } cases[] = {
        {3, 1, false, true, -1}, {3, 2, false, true, -1}, {3, 3, false, true, -1},
        {0, 1, true, false, 1},  {0, 3, false, false, 0}, {2, 1, true, false, 3},
        {1, 3, true, false, 3},  {1, 1, false, true, -1},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(testing::Message() << "start " << c.startRights << ", request " << c.request);
        UserAuthorizationManager manager;
        manager.SetStartRights(c.startRights);
        EXPECT_TRUE(manager.HasUserAuthorization(0));
        EXPECT_EQ(manager.HasUserAuthorization(3), c.startRights == 3);
        AsyncOperation* operation = manager.RequestUserAuthorization(c.request);
        EXPECT_EQ(operation->IsDone(), c.doneAtOnce);
        // While asking, the mode is the whole request and not just the bits that are new: start 1
        // with request 3 gives 3.
        EXPECT_EQ(manager.GetAuthorizationRequestMode(), c.doneAtOnce ? 0 : c.request);
        {
            LogRecorder quiet;
            // The result is dropped because the call matters for its effect: it makes the dialog
            // if a request is pending, and the object ID checked next shows whether it did.
            manager.GetAuthorizationDialog();
        }
        EXPECT_EQ(manager.GetAuthorizationDialogObject() != 0, !c.doneAtOnce) << "a dialog only while asking";
        if (c.grantedAfter >= 0)
        {
            manager.ReplyToUserAuthorizationRequest(c.reply);
            EXPECT_TRUE(operation->IsDone());
            EXPECT_EQ(manager.GetAuthorizationRequestMode(), 0);
            EXPECT_TRUE(manager.HasUserAuthorization(c.grantedAfter));
            // Tells a partial grant from a full one: after start 0, request 1 and a grant, the
            // query for 3 must still fail.
            EXPECT_EQ(manager.HasUserAuthorization(3), c.grantedAfter == 3);
            EXPECT_EQ(manager.GetAuthorizationDialog(), nullptr);
            EXPECT_EQ(manager.GetAuthorizationDialogObject(), 0);
        }
        manager.Reset();
        operation->Release();
    }
}

// Follows one dialog from the first query, through its destruction from outside and its
// replacement, to the reply that removes it.
TEST(UserAuthorizationTest, TheDialogIsMadeOnceAndAgainAfterALevelLoadDestroyedIt)
{
    ASSERT_TRUE(PlayerTestEngineStarted());
    UserAuthorizationManager manager;
    // With no rights at the start, the request for 1 stays pending, and a dialog exists only while
    // a request does.
    manager.SetStartRights(0);
    AsyncOperation* operation = manager.RequestUserAuthorization(1);
    Component* dialog = manager.GetAuthorizationDialog();
    ASSERT_NE(dialog, nullptr);
    EXPECT_EQ(dialog->GetClassIDVirtual(), kScriptComponentClassID);
    const int firstID = manager.GetAuthorizationDialogObject();
    // The manager hands out the component but stores the ID of its game object, so the object is
    // looked up through the registry.
    auto* dialogObject = static_cast<GameObject*>(Object::InstanceIDToLoadedObject(firstID));
    ASSERT_NE(dialogObject, nullptr);
    EXPECT_EQ(dialogObject->GetObjectFlags(), 1);
    EXPECT_NE(dialogObject->QueryComponentExact<Transform>(), nullptr);
    EXPECT_EQ(manager.GetAuthorizationDialog(), dialog) << "the same component on later calls";
    EXPECT_EQ(manager.GetAuthorizationDialogObject(), firstID);

    // A level load destroys every object of the scene, the dialog's too;
    // the query asks the registry rather than trust the stored ID.
    DestroyObjectImmediate(dialogObject, true);
    EXPECT_NE(manager.GetAuthorizationDialog(), nullptr);
    const int secondID = manager.GetAuthorizationDialogObject();
    // The dialog query above made a new object with an ID of its own, so an ID read before the
    // load must not be kept.
    EXPECT_NE(secondID, firstID);
    ASSERT_NE(Object::InstanceIDToLoadedObject(secondID), nullptr);

    manager.ReplyToUserAuthorizationRequest(true);
    EXPECT_EQ(Object::InstanceIDToLoadedObject(secondID), nullptr) << "the reply destroys the dialog";
    EXPECT_TRUE(manager.HasUserAuthorization(1));
    EXPECT_TRUE(operation->IsDone());
    operation->Release();
}
} // namespace
