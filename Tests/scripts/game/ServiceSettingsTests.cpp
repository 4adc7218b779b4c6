// The services' settings file: values read by name, malformed lines and a
// missing file each one warning, a missing setting or an address that is
// neither https nor loopback http one warning for the run, and no value
// ever in the log.

#include <fstream>
#include <string>

#include "Tests/Support/ScratchFolder.h"
#include "Tests/scripts/game/GameTestSupport.h"

namespace
{
class ServiceSettingsTest : public GameTest
{
protected:
    // The stream is a temporary, so the file is flushed and closed at the end of that statement,
    // before LoadFrom opens it. Binary mode keeps "\r\n" and "\n" exactly as each test wrote them.
    // A second Load in the same test overwrites the first file.
    void Load(const std::string& text)
    {
        const std::string path = m_Folder / "services.txt";
        std::ofstream(path, std::ios::binary) << text;
        CallStatic("SettingsProbe", "LoadFrom", {Text(path.c_str())});
    }
    ScratchFolder m_Folder;
};

TEST_F(ServiceSettingsTest, ValuesAreReadByNameAndAMalformedLineIsNamedByItsNumberOnly)
{
    ScriptLogCapture log;
    // Comment and blank lines count towards the line numbers but give no warning: the line without
    // "=" is the fifth and "bad name" the eighth. The latter has an "=", but a space inside its
    // name makes it malformed.
    Load("# comment\r\n"
         "\n"
         "  twitterConsumerKey = key one  \r\n"
         "facebookAppId=12=34\n"
         "SECRET-in-a-bad-line\n"
         "pushKeyPhone =\n"
         "twitterConsumerKey = key two\n"
         "bad name = SECRET-value\n");
    // The later of two lines with the same name wins, and a value starts after the first "=", so
    // "12=34" stays whole. An empty value reads as "-", just like a name that is not in the file.
    EXPECT_EQ(Probe("SettingsProbe", "Values", {Text("twitterConsumerKey facebookAppId pushKeyPhone absent")}),
              "twitterConsumerKey=key two facebookAppId=12=34 pushKeyPhone=- absent=-");
    EXPECT_EQ(LogMessages(log), (std::vector<std::string>{
                                    "ServiceSettings: services.txt line 5 is not \"name = value\"; ignored",
                                    "ServiceSettings: services.txt line 8 is not \"name = value\"; ignored",
                                }));
}

TEST_F(ServiceSettingsTest, AMissingSettingOrUnsafeAddressWarnsOnceForTheRunWithoutItsValue)
{
    Load("pushKeyPhone = SECRET-key\n"
         "shareTextAddressPhone = https://share.example/phone.txt\n"
         "shareTextAddressTablet = http://127.0.0.1:8080/tablet.txt\n"
         "shareTextAddressPhoneAd = http://share.example/SECRET-plain.txt\n"
         "linkAddress = ftp://127.0.0.1/link\n"
         "analyticsKeyPhone = not an address\n"
         "linkHosts = Www.Example.com, ,shop.example.com\n");
    // The capture starts after Load, so the list below holds only what asking for settings logs.
    ScriptLogCapture log;
    // The second pass must give the same answers and add no log lines, which is how the once-only
    // warning is checked.
    for (int asked = 0; asked < 2; ++asked)
    {
        EXPECT_EQ(Probe("SettingsProbe", "Required", {Text("pushKeyPhone pushSecretPhone")}),
                  "pushKeyPhone=SECRET-key pushSecretPhone=-");
        // A pair with one half missing yields neither value, even though pushKeyPhone is set.
        EXPECT_EQ(Probe("SettingsProbe", "Pair", {Text("pushKeyPhone"), Text("pushSecretPhone")}), "False - -");
        EXPECT_EQ(Probe("SettingsProbe", "Addresses",
                        {Text("shareTextAddressPhone shareTextAddressTablet shareTextAddressPhoneAd linkAddress "
                              "analyticsKeyPhone")}),
                  "shareTextAddressPhone=https://share.example/phone.txt "
                  "shareTextAddressTablet=http://127.0.0.1:8080/tablet.txt shareTextAddressPhoneAd=- linkAddress=- "
                  "analyticsKeyPhone=-");
    }
    // Hosts come back in lower case and trimmed, and the empty entry between the two commas is
    // dropped.
    EXPECT_EQ(Probe("SettingsProbe", "LinkHosts"), "www.example.com|shop.example.com");
    // The lines follow the order of first asking. Pair adds none, because Required has already
    // reported pushSecretPhone.
    EXPECT_EQ(LogMessages(log),
              (std::vector<std::string>{
                  "ServiceSettings: pushSecretPhone is not set; no test service",
                  "ServiceSettings: shareTextAddressPhoneAd is not an https address (plain http only on loopback); "
                  "no test download",
                  "ServiceSettings: linkAddress is not an https address (plain http only on loopback); no test "
                  "download",
                  "ServiceSettings: analyticsKeyPhone is not an https address (plain http only on loopback); no "
                  "test download",
              }));
    for (const std::string& line : LogMessages(log))
        EXPECT_EQ(line.find("SECRET"), std::string::npos) << line;
}

TEST_F(ServiceSettingsTest, WithoutAFileOfSettingsNothingIsSetAndTheBundleCarriesDummies)
{
    ScriptLogCapture log;
    CallStatic("SettingsProbe", "LoadFrom", {Text((m_Folder / "absent.txt").c_str())});
    EXPECT_EQ(Probe("SettingsProbe", "Values", {Text("twitterConsumerKey")}), "twitterConsumerKey=-");
    EXPECT_EQ(LogMessages(log),
              std::vector<std::string>{"ServiceSettings: no services.txt in the data folder; no service starts"});
    {
        // A capture of its own keeps this message apart from the missing file's. The line is well
        // formed, but its 71680-byte value alone exceeds the 65536-byte limit, and the whole file
        // is refused rather than cut short.
        ScriptLogCapture oversized;
        Load("twitterConsumerKey = " + std::string(70 * 1024, 'k') + "\n");
        EXPECT_EQ(Probe("SettingsProbe", "Values", {Text("twitterConsumerKey")}), "twitterConsumerKey=-");
        EXPECT_EQ(LogMessages(oversized),
                  std::vector<std::string>{
                      "ServiceSettings: services.txt cannot be read or is over 64 KB; no service starts"});
    }

    // First asked, the settings come from the data folder's file.
    CallStatic("GameProbe", "ResetStatics");
    // No LoadFrom follows the reset, so this question itself has to trigger the loading.
    EXPECT_EQ(Probe("SettingsProbe", "Values", {Text("twitterConsumerKey linkHosts")}),
              "twitterConsumerKey=dummy-twitter-key linkHosts=www.example.invalid");
}
} // namespace
