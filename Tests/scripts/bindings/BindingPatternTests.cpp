// A binding in the plugins' manner over entries of the executable itself
// ([DllImport("__Internal")]): texts cross as UTF-8 with null as empty,
// booleans as ints, text results as malloc copies the runtime frees; off
// the iPhone player nothing is called and the defaults come back.

#include <cstdlib>
#include <cstring>

#include "Platform/Plugins/PluginHub.h"
#include "Runtime/ExportGenerated/iPhonePlayer-armv7/OrvexEngineApplication.h"
#include "Tests/scripts/bindings/BindingTestSupport.h"

extern "C" __attribute__((visibility("default"))) int _probeIsReady(const char* name)
{
    Platform::RecordPluginCall("_probeIsReady", {name ? name : ""});
    return Platform::GetPluginResult("_probeIsReady").value_or("0") == "1";
}

extern "C" __attribute__((visibility("default"))) char* _probeEcho(const char* text)
{
    Platform::RecordPluginCall("_probeEcho", {text ? text : ""});
    const std::string echoed = std::string("echo ") + (text ? text : "");
    char* copy = static_cast<char*>(std::malloc(echoed.size() + 1));
    std::memcpy(copy, echoed.c_str(), echoed.size() + 1);
    return copy;
}

namespace
{
class BindingPatternTest : public BindingTest
{
protected:
    void SetUp() override
    {
        BindingTest::SetUp();
        Platform::ResetPlugins();
    }
};

TEST_F(BindingPatternTest, OnThePhoneTheEntryIsCalledAndElsewhereNothingIs)
{
    Platform::SetPluginResult("_probeIsReady", "1");
    EXPECT_EQ(Probe("ProbeBinding", "Both", {Text("caf\xc3\xa9")}), "True echo caf\xc3\xa9");
    EXPECT_EQ(Probe("ProbeBinding", "Both", {nullptr}), "True echo ");
    const std::vector<Platform::PluginCall> calls = Platform::TakePluginCalls();
    ASSERT_EQ(calls.size(), 4u);
    EXPECT_EQ(calls[0].entry, "_probeIsReady");
    EXPECT_EQ(calls[0].arguments[0], "caf\xc3\xa9");
    EXPECT_EQ(calls[2].arguments[0], ""); // null reaches the entry as no text

    SetReportedPlatform(2);
    EXPECT_EQ(Probe("ProbeBinding", "Both", {Text("x")}), "False null");
    EXPECT_TRUE(Platform::TakePluginCalls().empty());
}
} // namespace
