#pragma once
// Requests against the test's own server on 127.0.0.1, with the main-thread
// step run by hand the way the player loop runs it each frame.

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "PlatformDependent/iPhonePlayer/WebTransfer.h"
#include "PlatformDependent/iPhonePlayer/iPhoneWWW.h"
#include "Tests/Support/TestHttpServer.h"

class WebRequestTest : public testing::Test
{
protected:
    void SetUp() override;
    void TearDown() override;

    // Requests the fixture releases at the end.
    iPhoneWWW& Get(const std::string& url);
    iPhoneWWW& Post(const std::string& url, const std::string& body, const iPhoneWWW::Headers& headers = {});
    // Releases it now instead.
    void Release(iPhoneWWW& request);

    // The web-streams step, until the condition holds; false when it did
    // not within the seconds.
    static bool PumpUntil(const std::function<bool()>& condition, double seconds = 10.0);
    static bool PumpUntilDone(iPhoneWWW& request, double seconds = 10.0);
    // The bytes so far, read under the request's data lock.
    static std::string Received(iPhoneWWW& request);

    // A port on 127.0.0.1 that refuses connections: bound by the fixture
    // and never listened on, so no other program can take it meanwhile.
    int RefusingPort();

    TestHttpServer m_Server{"127.0.0.1"};

private:
    std::vector<iPhoneWWW*> m_Requests;
    int m_RefusingSocket = -1;
    WebRequestSettings m_SettingsBefore;
    int m_LiveBefore = 0;
};
