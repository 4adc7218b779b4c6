// The utility plug-in from script code over its stand-in: every wrapper's
// default away from the phone, its screens answering as the user chose
// with the player paused meanwhile, the image files it reads and writes
// inside the application's folders only, and push registration that never
// shows the token.

#include <filesystem>

#include "Platform/DeviceConfiguration.h"
#include "Platform/Plugins/PluginEntries.h"
#include "Platform/Plugins/PluginHub.h"
#include "Platform/Plugins/PluginImages.h"
#include "Platform/Plugins/PluginShell.h"
#include "Platform/UserDefaults.h"
#include "PlatformDependent/iPhonePlayer/iPhoneNotifications.h"
#include "Runtime/ExportGenerated/iPhonePlayer-armv7/OrvexEngineApplication.h"
#include "Tests/scripts/bindings/BindingTestSupport.h"

// The entries, called as the bindings call them.
extern "C" {
// Names with C linkage carry no parameter types, so a declaration here that differs from its
// definition would still link and then pass wrong arguments. Change both together.
void _sundrioShowPromptWithOneField(const char*, const char*, const char*, int32_t);
void _sundrioShowPromptWithTwoFields(const char*, const char*, const char*, const char*, int32_t);
void _sundrioShowMailComposer(const char*, const char*, const char*, int32_t);
void _sundrioShowMailComposerWithAttachment(const char*, const char*, const char*, const char*, const char*,
                                            const char*, int32_t);
void _sundrioShowSMSComposer(const char*, const char*);
void _sundrioPromptForPhoto(float, int32_t, float, int32_t);
void _sundrioResizeImageAtPath(const char*, float, float);
void _sundrioSaveImageToPhotoAlbum(const char*);
void _sundrioSetUrbanAirshipCredentials(const char*, const char*, const char*);
void _sundrioRegisterForRemoteNotifications(int32_t);
}

namespace
{
// A screen goes through fixed steps: an entry asks for it, the next turn shows it, an answer
// closes it after another turn, and only then are the messages delivered to the scripts, which
// write the trace.
class SundrioTest : public PluginFakeTest
{
protected:
    void SetUp() override
    {
        PluginFakeTest::SetUp();
        CallStatic("FakeProbe", "Subscribe");
        // Whatever subscribing traced must not show up in a test's first comparison.
        DrainTrace();
    }
    // The user answers the screen that shows: one turn to close it, then
    // its answers reach the scripts.
    std::string Answer(const char* kind, const char* choice)
    {
        // An expectation and not an assertion, because an assertion cannot leave a function that
        // returns a value.
        EXPECT_TRUE(Platform::IsPluginScreenShown(kind)) << kind;
        Platform::PerformPluginAction(kind, choice);
        Turns(1);
        DeliverAnswers();
        return DrainTrace();
    }
};

TEST_F(SundrioTest, AwayFromThePhoneEveryWrapperGivesItsDefaultAndCallsNothing)
{
    // From here on the wrappers take the player to be off the phone, so each must answer by itself
    // without reaching a native entry.
    SetReportedPlatform(2);
    EXPECT_EQ(Probe("FakeProbe", "Defaults"),
              "canOpen=False language=en localized= email=False sms=False size=(0.0, 0.0) types=0 badge=0 "
              "orientation=1 device= global= skipBackup=False adAvailable=False");
    EXPECT_EQ(TakeCalls(), "");
    EXPECT_EQ(Probe("FakeProbe", "SweepEveryWrapper"), "") << "these wrappers threw away from the phone";
    EXPECT_EQ(TakeCalls(), "");
    // Screens appear only on a turn, so one that had been asked for by mistake would show now and
    // be counted.
    Turns(1);
    EXPECT_EQ(Platform::GetPluginScreenCount(), 0u);
}

TEST_F(SundrioTest, AnAlertPausesThePlayerUntilTheChosenButtonIsClicked)
{
    CallStatic("FakeProbe", "Alert", {Text("OK,Later")});
    EXPECT_EQ(TakeCalls(), "_sundrioShowAlertWithTitleMessageAndButtons(Title,Message,[\"OK\",\"Later\"])");
    // The request alone does not pause; the pause begins when the screen appears on the next turn.
    EXPECT_FALSE(PlayerPaused());
    Turns(1);
    EXPECT_TRUE(PlayerPaused());
    EXPECT_EQ(Answer("sundrio.alert", "Later"), "clicked[Later]");
    EXPECT_FALSE(PlayerPaused());

    // Nobody answers: the first button, after the screen's wait.
    Platform::SetPluginScreenTurns(2);
    CallStatic("FakeProbe", "Alert", {Text("OK,Later")});
    // One turn shows the alert and two more are its wait, so after three it is still up. The
    // fourth closes it with the first button.
    Turns(3);
    EXPECT_TRUE(PlayerPaused());
    Turns(1);
    EXPECT_EQ(DeliverAnswers(), "SundrioManager.alertViewClickedButton(OK)");
    EXPECT_EQ(DrainTrace(), "clicked[OK]");
}

TEST_F(SundrioTest, PromptAnswersSplitIntoOneOrTwoTexts)
{
    // What follows "enter:" is the typed text. An empty first field must survive as an empty text,
    // so |||b gives [][b] and not a single b.
    const struct
    {
        const char* show;
        const char* choice;
        const char* trace;
    } kCases[] = {
        {"ShowPromptWithTwoFields", "enter:|||b", "entered[][b]"},
        {"ShowPromptWithTwoFields", "enter:a|||b", "entered[a][b]"},
        {"ShowPromptWithOneField", "enter:typed", "entered[typed]"},
        {"ShowPromptWithOneField", "cancel", "promptCancelled"},
    };
    for (const auto& row : kCases)
    {
        SCOPED_TRACE(row.choice);
        // The two entries differ in their parameters, so the row can only name which one to call.
        if (std::string(row.show) == "ShowPromptWithOneField")
            _sundrioShowPromptWithOneField("t", "m", "p", 0);
        else
            _sundrioShowPromptWithTwoFields("t", "m", "p1", "p2", 1);
        Turns(1);
        EXPECT_EQ(Answer("sundrio.prompt", row.choice), row.trace);
    }
}

TEST_F(SundrioTest, ComposersCloseBeforeTheyReportAndAMissingAttachmentShowsNone)
{
    _sundrioShowMailComposer("a@b.c", "s", "b", 0);
    Turns(1);
    // The dismissing event has to come before the result in the trace.
    EXPECT_EQ(Answer("sundrio.mail", "Cancelled"), "dismissing mail[Cancelled]");
    _sundrioShowSMSComposer("[\"123\"]", "hi");
    Turns(1);
    EXPECT_EQ(Answer("sundrio.sms", "Sent"), "dismissing sms[Sent]");
    _sundrioShowMailComposer("a@b.c", "s", "b", 0);
    Turns(1);
    EXPECT_EQ(Answer("sundrio.mail", "Exploded"), "dismissing mail[]") << "an unknown outcome is empty";

    const std::string attachment = DocumentsFolder() + "/a.png";
    // Nothing has written a.png, so the first path names no file; the second climbs out of the
    // application's folders and the third is not absolute. Each must show no composer at all, not
    // one lacking its attachment.
    for (const std::string& path : {attachment, DocumentsFolder() + "/../../etc/passwd", std::string("relative.png")})
    {
        SCOPED_TRACE(path);
        _sundrioShowMailComposerWithAttachment(path.c_str(), "image/png", "a.png", "", "s", "b", 0);
        Turns(1);
        EXPECT_EQ(Platform::GetPluginScreenCount(), 0u);
    }
    // Without mail there is no composer either.
    Platform::SetPluginResult("_sundrioIsEmailAvailable", "0");
    _sundrioShowMailComposer("a@b.c", "s", "b", 0);
    EXPECT_EQ(Platform::GetPluginScreenCount(), 0u);
}

TEST_F(SundrioTest, ThePickerWritesTheConfiguredPictureIntoDocumentsScaledDown)
{
    // A 40 by 20 picture as the device's photo library.
    Platform::PluginImage picture;
    picture.width = 40;
    picture.height = 20;
    // Three bytes per pixel, all of one grey: 2400 bytes.
    picture.rgb.assign(40 * 20 * 3, 200);
    const std::string library = DocumentsFolder() + "/../library.jpg";
    std::string error;
    // The library path climbs up from Documents, which the file system can only follow if that
    // folder exists.
    std::filesystem::create_directories(DocumentsFolder());
    ASSERT_TRUE(Platform::WritePluginJpeg(library, picture, 0.9f, error)) << error;
    Platform::DeviceConfiguration configuration = Platform::GetDeviceConfiguration();
    configuration.pluginPhoto = library;
    Platform::SetDeviceConfiguration(configuration);

    _sundrioPromptForPhoto(10.0f, 1, 0.5f, 0);
    Turns(1);
    const std::string saved = DocumentsFolder() + "/photo-1.jpg";
    // The trace gives the path of the file written into Documents, not that of the library
    // picture.
    EXPECT_EQ(Answer("sundrio.photo", "pick"), "saved[" + saved + "]");
    // 40 by 20 becomes 10 by 5, so the picker keeps the proportions. The resize below does not: it
    // rewrites the same file at the 3 by 4 it was asked for.
    EXPECT_EQ(Probe("FakeProbe", "ImageSize", {Text(saved.c_str())}), "10x5");
    _sundrioResizeImageAtPath(saved.c_str(), 3, 4);
    EXPECT_EQ(Probe("FakeProbe", "ImageSize", {Text(saved.c_str())}), "3x4");
    _sundrioSaveImageToPhotoAlbum(saved.c_str());
    DeliverAnswers();
    EXPECT_EQ(DrainTrace(), "album");

    _sundrioPromptForPhoto(10.0f, 2, 0.8f, 0);
    Turns(1);
    EXPECT_EQ(Answer("sundrio.photo", "cancel"), "pickerCancelled");
    // The configuration is set through a global call, so the library picture is taken out again
    // before later tests.
    configuration.pluginPhoto.clear();
    Platform::SetDeviceConfiguration(configuration);
}

TEST_F(SundrioTest, ImageSizesComeFromTheNativeTextAndFilesOutsideTheApplicationAreNone)
{
    // Only two whole numbers joined by one comma make a size. One part, three parts or letters all
    // fall back to 0x0 instead of throwing.
    const struct
    {
        const char* native;
        const char* size;
    } kCases[] = {{"12,34", "12x34"}, {"0,0", "0x0"}, {"1,2,3", "0x0"}, {"12", "0x0"}, {"a,b", "0x0"}};
    for (const auto& row : kCases)
    {
        SCOPED_TRACE(row.native);
        Platform::SetPluginResult("_sundrioGetImageSize", row.native);
        EXPECT_EQ(Probe("FakeProbe", "ImageSize", {Text("/x")}), row.size);
    }
    // Takes the scripted answer away, so the entry itself now has to judge the paths. The first
    // lies outside the application and the second starts inside but climbs out.
    Platform::SetPluginResult("_sundrioGetImageSize", std::nullopt);
    EXPECT_EQ(Probe("FakeProbe", "ImageSize", {Text("/etc/hostname")}), "0x0");
    EXPECT_EQ(Probe("FakeProbe", "ImageSize", {Text((DocumentsFolder() + "/../../x").c_str())}), "0x0");
}

TEST_F(SundrioTest, PushRegistrationHandsOnTheTokenAsHexAndLogsNoneOfIt)
{
    MonoBehaviour& listener = PlaceManager("SundrioEventListener");
    (void)listener;
    ScriptLogCapture log;
    _sundrioSetUrbanAirshipCredentials("key", "secret", "");
    _sundrioRegisterForRemoteNotifications(7);
    // Each byte becomes two lower-case digits and keeps its leading zero, so 0a bc de f0 reads
    // 0abcdef0.
    DidRegisterForRemoteNotifications(std::string("\x0a\xbc\xde\xf0", 4));
    DeliverAnswers();
    EXPECT_EQ(DrainTrace(), "token[0abcdef0] airship");
    EXPECT_EQ(Probe("FakeProbe", "EnabledTypes"), "7");
    EXPECT_EQ(TakeCalls().find("secret"), std::string::npos) << "the secret is masked in the call log";
    // The token went to the subscribers above, so it is the log alone that must not hold it.
    for (const std::string& line : LogMessages(log))
        EXPECT_EQ(line.find("0abcdef0"), std::string::npos) << line;

    _sundrioRegisterForRemoteNotifications(1);
    DidFailToRegisterForRemoteNotifications("no network");
    std::string error;
    // Only what is inside aps reaches the event; the extra key beside it does not appear in the
    // trace. The failure and the push are delivered together, in the order they came.
    ASSERT_TRUE(DidReceiveRemoteNotification(R"({"aps": {"alert": "Hi", "badge": 2}, "extra": 1})", error));
    DeliverAnswers();
    EXPECT_EQ(DrainTrace(), "tokenFailed[no network] push{alert=Hi,badge=2}");
}
} // namespace
