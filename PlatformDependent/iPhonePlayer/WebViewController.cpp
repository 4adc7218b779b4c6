/*
 * Loads one page at a time through a web request and keeps the text a viewer would show. Load
 * drops the former page, starts a new request and registers PageEnded, which copies the body or
 * builds an error page from the error. The request is held until the next Load or the destructor;
 * Close changes only what is shown and lets the player run.
 */
#include "PlatformDependent/iPhonePlayer/WebViewController.h"

#include "Platform/SharedApplication.h"
#include "PlatformDependent/iPhonePlayer/iPhoneWWW.h"
#include "Runtime/Misc/Player.h"

namespace
{
// The description comes from the network: markup in it stays text.
std::string EscapedHTML(const std::string& text)
{
    std::string escaped;
    escaped.reserve(text.size());
    // One pass over the source text, so an ampersand written as part of an entity is never escaped
    // a second time.
    for (const char c : text)
    {
        switch (c)
        {
            case '&': escaped += "&amp;"; break;
            case '<': escaped += "&lt;"; break;
            case '>': escaped += "&gt;"; break;
            case '"': escaped += "&quot;"; break;
            case '\'': escaped += "&#39;"; break;
            default: escaped.push_back(c); break;
        }
    }
    return escaped;
}
} // namespace

std::string FormatWebViewErrorPage(const std::string& description)
{
    return "<html><center><font size=+5 color='red'>An error occurred:<br>" + EscapedHTML(description) +
           "</font></center></html>";
}

WebViewController::~WebViewController()
{
    m_Shown = false;
    ReleasePage();
}

void WebViewController::Load(const std::string& url)
{
    m_Shown = true;
    Platform::SetStatusBarHidden(false);
    ReleasePage();
    m_Content.clear();
    m_Page = new iPhoneWWW(url.c_str(), nullptr, -1, iPhoneWWW::Headers());
    m_Page->SetEndCallback(&WebViewController::PageEnded, this);
    // A page refused before it was sent has ended already.
    if (m_Page->IsDone())
        PageEnded(*m_Page, this);
}

void WebViewController::Close()
{
    m_Shown = false;
    Platform::SetStatusBarHidden(true);
    SetPlayerPause(kPlayerRunning);
}

void WebViewController::PageEnded(iPhoneWWW& page, void* controller)
{
    auto& self = *static_cast<WebViewController*>(controller);
    const std::string error = page.GetError();
    self.m_Content = error.empty() ? std::string(page.GetData(), page.GetSize()) : FormatWebViewErrorPage(error);
}

void WebViewController::ReleasePage()
{
    if (!m_Page)
        return;
    // The callback carries this controller as a bare pointer, so it is cleared before the release
    // and cannot reach a controller that is gone.
    m_Page->SetEndCallback(nullptr, nullptr);
    m_Page->Release();
    m_Page = nullptr;
}
