#include "Tests/PlatformDependent/iPhonePlayer/WebRequestTestSupport.h"

#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>

#include "PlatformDependent/iPhonePlayer/WebRequestLoader.h"
#include "Runtime/Export/WWW.h"

void WebRequestTest::SetUp()
{
    ASSERT_TRUE(m_Server.IsListening());
    m_SettingsBefore = GetWebRequestSettings();
    m_LiveBefore = GetLiveWWWCount();
}

void WebRequestTest::TearDown()
{
    for (iPhoneWWW* request : m_Requests)
        request->Release();
    m_Requests.clear();
    SetWebRequestSettings(m_SettingsBefore);
    if (m_RefusingSocket >= 0)
        close(m_RefusingSocket);
    EXPECT_EQ(GetLiveWWWCount(), m_LiveBefore) << "a request was not released";
    m_Server.Stop();
}

iPhoneWWW& WebRequestTest::Get(const std::string& url)
{
    m_Requests.push_back(new iPhoneWWW(url.c_str(), nullptr, -1, iPhoneWWW::Headers()));
    return *m_Requests.back();
}

iPhoneWWW& WebRequestTest::Post(const std::string& url, const std::string& body, const iPhoneWWW::Headers& headers)
{
    m_Requests.push_back(new iPhoneWWW(url.c_str(), body.data(), static_cast<int64_t>(body.size()), headers));
    return *m_Requests.back();
}

void WebRequestTest::Release(iPhoneWWW& request)
{
    m_Requests.erase(std::find(m_Requests.begin(), m_Requests.end(), &request));
    request.Release();
}

bool WebRequestTest::PumpUntil(const std::function<bool()>& condition, double seconds)
{
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::duration<double>(seconds);
    while (true)
    {
        const uint64_t ended = GetEndedWebTransferCount();
        UpdateWebRequests();
        if (condition())
            return true;
        if (std::chrono::steady_clock::now() > deadline)
            return false;
        // Woken at once by an end; progress within a transfer is polled.
        WaitForEndedWebTransfers(ended, 0.002);
    }
}

bool WebRequestTest::PumpUntilDone(iPhoneWWW& request, double seconds)
{
    return PumpUntil([&] { return request.IsDone(); }, seconds);
}

std::string WebRequestTest::Received(iPhoneWWW& request)
{
    request.LockPartialData();
    std::string bytes(request.GetData(), request.GetSize());
    request.UnlockPartialData();
    return bytes;
}

int WebRequestTest::RefusingPort()
{
    if (m_RefusingSocket < 0)
    {
        m_RefusingSocket = socket(AF_INET, SOCK_STREAM, 0);
        sockaddr_in local{};
        local.sin_family = AF_INET;
        local.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        bind(m_RefusingSocket, reinterpret_cast<sockaddr*>(&local), sizeof(local));
    }
    sockaddr_in bound{};
    socklen_t length = sizeof(bound);
    getsockname(m_RefusingSocket, reinterpret_cast<sockaddr*>(&bound), &length);
    return ntohs(bound.sin_port);
}
