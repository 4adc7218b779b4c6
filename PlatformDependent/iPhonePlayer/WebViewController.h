#pragma once
// A simple page viewer over the game: a web view with a "Close" button
// under it, laid out for a 320 x 480 point screen. Headless here: the view
// keeps what it would show (the page's text, or an error page when the page
// fails to load) instead of drawing it. No script call makes one.
//
// Main thread.

#include <string>

class iPhoneWWW;

class WebViewController
{
public:
    struct Frame
    {
        float x;
        float y;
        float width;
        float height;
    };
    static constexpr Frame kWebViewFrame{0.0f, 16.0f, 320.0f, 432.0f};
    static constexpr Frame kCloseButtonFrame{0.0f, 448.0f, 320.0f, 32.0f};
    static constexpr const char* kCloseButtonTitle = "Close";

    WebViewController() = default;
    ~WebViewController();
    WebViewController(const WebViewController&) = delete;
    WebViewController& operator=(const WebViewController&) = delete;

    // Shows the view and its button over the game with the status bar, and
    // loads the page through the web requests.
    void Load(const std::string& url);
    // The Close button: hides the view, the button and the status bar, and
    // lets the player run again.
    void Close();

    bool IsShown() const { return m_Shown; }
    // Empty while the page loads.
    const std::string& GetContent() const { return m_Content; }

private:
    static void PageEnded(iPhoneWWW& page, void* controller);
    void ReleasePage();

    iPhoneWWW* m_Page = nullptr;
    bool m_Shown = false;
    std::string m_Content;
};

// The page shown when loading fails, with the description as text.
std::string FormatWebViewErrorPage(const std::string& description);
