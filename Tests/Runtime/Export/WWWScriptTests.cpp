// The script side of web requests: OrvexEngine.WWW over the engine request
// against the test's own server (text and its charset, reads before the end,
// disposal, failures, forms and header pairs, the finaliser's release), and
// the managed encoders, forms and header parsing on their own; opening a URL
// from a script.

#include <gtest/gtest.h>

#include <initializer_list>
#include <string>
#include <vector>

#include "Platform/SharedApplication.h"
#include "PlatformDependent/iPhonePlayer/WebRequestLoader.h"
#include "PlatformDependent/iPhonePlayer/iPhoneWWW.h"
#include "Runtime/Export/WWW.h"
#include "Runtime/Graphics/Image.h"
#include "Runtime/Graphics/ImageDecoding.h"
#include "Runtime/Graphics/Texture2D.h"
#include "Runtime/Scripting/ScriptingUtility.h"
#include "Runtime/Threads/MainThreadReleaseQueue.h"
#include "Tests/Support/LogCapture.h"
#include "Tests/Support/ScriptingTestEnvironment.h"
#include "Tests/Support/TestHttpServer.h"

namespace
{
// An empty vector gives a managed array of length zero, not a null one. The empty form test relies
// on that.
MonoArray* Strings(const std::vector<std::string>& texts)
{
    MonoArray* array = mono_array_new(mono_domain_get(), mono_get_string_class(), texts.size());
    for (size_t i = 0; i < texts.size(); ++i)
        mono_array_setref(array, i, CreateScriptingString(texts[i]));
    return array;
}

// Invokes a static script method, hence the null instance. Following Mono's convention, reference
// arguments are passed as object pointers and value types as the address of the value. An
// exception is recorded as a test failure and turned into a null result, so callers have to cope
// with null.
MonoObject* Call(const char* className, const char* method, std::initializer_list<void*> arguments)
{
    // Mono wants a mutable array of pointers, while an initializer_list offers only const
    // elements, so they are copied first.
    std::vector<void*> list(arguments);
    MonoObject* exception = nullptr;
    MonoObject* result = mono_runtime_invoke(GetTestMethod("WWWTests", className, method), nullptr,
                                             list.empty() ? nullptr : list.data(), &exception);
    EXPECT_EQ(exception, nullptr) << method << " threw";
    return exception ? nullptr : result;
}

// The cast is unchecked: use this only for script methods that return a string. Script exceptions
// a test expects arrive as ordinary text starting with "threw", because one that escaped would
// fail the test in Call.
std::string CallForText(const char* className, const char* method, std::initializer_list<void*> arguments = {})
{
    return MonoStringToCpp(reinterpret_cast<MonoString*>(Call(className, method, arguments)));
}

// A test knows a request only by the int the script side gave it. The usual path is to add a
// route, call Start, pump until done, then Read by that number. Since gtest builds a new fixture
// for each test, routes and recorded requests do not carry over.
class WWWScriptTest : public testing::Test
{
protected:
    void SetUp() override
    {
        ASSERT_TRUE(ScriptingRuntimeStarted());
        ASSERT_TRUE(m_Server.IsListening());
        // Counts are compared with this baseline rather than with zero, so requests alive before
        // the test do not disturb the result.
        m_LiveBefore = GetLiveWWWCount();
    }

    void TearDown() override
    {
        // Disposal comes before the count, so a request that a test merely left open is not
        // reported as a leak, while one that outlives its handle is.
        Call("Requests", "DisposeAll", {});
        EXPECT_EQ(GetLiveWWWCount(), m_LiveBefore);
        m_Server.Stop();
    }

    int Start(const std::string& path)
    {
        return Unbox(Call("Requests", "Start", {CreateScriptingString(m_Server.URL(path))}));
    }

    // A null result, which is what Call returns after an exception, becomes -1. Anything else is
    // read as an int without a check.
    static int Unbox(MonoObject* boxed) { return boxed ? *static_cast<int*>(mono_object_unbox(boxed)) : -1; }

    // The address of the by-value parameter is enough, because the call finishes before this
    // function returns.
    std::string Read(const char* what, int index) { return CallForText("Requests", what, {&index}); }

    // Drives the engine by hand, since requests advance through UpdateWebRequests. It gives up
    // with false after 5000 turns, so callers assert the result before reading.
    bool PumpUntilDone(int index)
    {
        for (int i = 0; i < 5000; ++i)
        {
            // The count is taken before the update. A transfer that ends during the update or the
            // query has then already moved past the value given to the wait below, and is not
            // slept through.
            const uint64_t ended = GetEndedWebTransferCount();
            UpdateWebRequests();
            MonoObject* done = Call("Requests", "IsDone", {&index});
            if (done && *static_cast<MonoBoolean*>(mono_object_unbox(done)))
                return true;
            // Bounds each turn: 5000 waits of 0.002 add up to 10 at most, in the same unit.
            WaitForEndedWebTransfers(ended, 0.002);
        }
        return false;
    }

    TestHttpServer m_Server{"127.0.0.1"};
    int m_LiveBefore = 0;
};

// All four bodies spell the same word, so one expected UTF-8 string serves for every route and
// only the charset handling differs.
TEST_F(WWWScriptTest, TheTextIsReadInTheCharsetTheResponseNames)
{
    m_Server.Route("/latin1", [](HttpExchange& exchange) {
        // In ISO-8859-1 the single byte E9 is the accented e, which must come back as the UTF-8
        // pair C3 A9. The quotes around the charset name must not become part of it.
        exchange.Respond(200, "caf\xE9", {"Content-Type: text/plain; charset=\"ISO-8859-1\""});
    });
    m_Server.Route("/flowed", [](HttpExchange& exchange) {
        // A further parameter follows the charset, so the name has to end at the semicolon.
        exchange.Respond(200, "caf\xC3\xA9", {"Content-Type: text/plain; charset=utf-8; format=flowed"});
    });
    m_Server.Route("/unknown", [](HttpExchange& exchange) {
        // Lower-case header name, upper-case parameter, spaces around the equals sign and single
        // quotes must all still lead to the charset name, which then turns out to be unknown.
        exchange.Respond(200, "caf\xC3\xA9", {"content-type: text/plain; CHARSET = 'x-orvex-unknown'"});
    });
    // No charset is given here, and UTF-8 is expected without a log message, unlike the unknown
    // name above.
    m_Server.Route("/plain", [](HttpExchange& exchange) { exchange.Respond(200, "caf\xC3\xA9"); });
    for (const char* path : {"/latin1", "/flowed", "/unknown", "/plain"})
    {
        SCOPED_TRACE(path);
        // Created inside the loop so that each path is judged by its own messages only.
        LogCapture log;
        const int request = Start(path);
        ASSERT_TRUE(PumpUntilDone(request));
        EXPECT_EQ(Read("Text", request), "caf\xC3\xA9");
        const std::vector<std::string> expectedLog =
            std::string(path) == "/unknown"
                ? std::vector<std::string>{"Unsupported encoding: 'x-orvex-unknown'; the text is read as UTF-8."}
                : std::vector<std::string>{};
        EXPECT_EQ(log.Messages(), expectedLog);
    }
}

// UTF-8 text is decoded by the engine from the downloaded bytes; whatever
// the bytes, it reads as the class library reads them.
TEST_F(WWWScriptTest, UTF8TextReadsAsTheClassLibraryDecodesTheBytes)
{
    const std::vector<std::string> bodies = {
        "",
        "plain",
        "caf\xC3\xA9 \xE2\x82\xAC \xF0\x9F\x98\x80",  // two, three and four bytes
        "\xEF\xBB\xBFbom",                              // a byte order mark stays
        "\xC0\x80 \xE0\x80\x80 \xF0\x80\x80\x80",        // overlong forms
        "\xED\xA0\x80 \xED\xBF\xBF",                      // encoded surrogates
        "\x80\xBF lone \xFE\xFF\xF5",                      // continuations and bytes that never start
        "cut \xE2\x82",                                  // cut at the end
        "\xF4\x90\x80\x80 \xF4\x8F\xBF\xBF",                // past and at the last code point
        "\xE2\x28\xA1 \xF0\x9F\x98",                      // broken in the middle
    };
    for (size_t i = 0; i < bodies.size(); ++i)
    {
        SCOPED_TRACE(i);
        const std::string path = "/text" + std::to_string(i);
        const std::string body = bodies[i];
        // The body is captured by value because the server keeps the handler after this
        // iteration's locals are gone.
        m_Server.Route(path, [body](HttpExchange& exchange) { exchange.Respond(200, body); });
        const int request = Start(path);
        ASSERT_TRUE(PumpUntilDone(request));
        // The comparison runs on the script side, which holds both decodings. That way this test
        // need not spell out how many replacement characters a broken sequence gives.
        EXPECT_EQ(Read("TextAgainstClassLibrary", request), "same");
    }
}

TEST_F(WWWScriptTest, BeforeTheEndTheTextAndHeadersThrowAndTheBytesAreEmpty)
{
    m_Server.Route("/later", [](HttpExchange& exchange) {
        // The handler holds its answer until the gate opens, so the early reads below cannot race
        // with the response. If the wait reports false, nothing is sent.
        if (exchange.WaitAtGate("go"))
            exchange.Respond(200, "done", {"Content-Type: text/plain"});
    });
    const int request = Start("/later");
    EXPECT_EQ(Read("Text", request), "threw OrvexException: WWW is not ready downloading yet");
    EXPECT_EQ(Read("Headers", request), "threw OrvexException: WWW is not finished downloading yet");
    EXPECT_EQ(Read("Bytes", request), "bytes 0");
    EXPECT_EQ(Read("Error", request), "null");
    m_Server.OpenGate("go");
    ASSERT_TRUE(PumpUntilDone(request));
    EXPECT_EQ(Read("Text", request), "done");
    EXPECT_EQ(Read("Bytes", request), "bytes 4");
    // Names come back upper-cased and in alphabetical order, with the status line stored under
    // STATUS. The route sets no length, yet one of 4, the size of "done", is expected.
    EXPECT_EQ(Read("Headers", request), "CONTENT-LENGTH=4|CONTENT-TYPE=text/plain|STATUS=HTTP/1.1 200 OK");
}

TEST_F(WWWScriptTest, AFailedRequestNamesItsStatusAndKeepsItsBody)
{
    // No route is added for this path, so the server's own answer to an unknown page is what gets
    // tested.
    const int request = Start("/missing");
    ASSERT_TRUE(PumpUntilDone(request));
    EXPECT_EQ(Read("Error", request), "HTTP/1.1 404 Not Found");
    EXPECT_EQ(Read("Text", request), "no such page");
}

TEST_F(WWWScriptTest, ADisposedRequestRefusesEveryQuery)
{
    // The request is disposed without being pumped, so disposal must also work on one that has not
    // been seen to finish.
    const int request = Start("/missing");
    const std::string disposed = "threw NullReferenceException: WWW class has already been disposed.";
    EXPECT_EQ(Read("DisposeAndQuery", request), disposed + " / " + disposed + " / " + disposed + " / " + disposed);
    // Checked here as well as in TearDown, because DisposeAll runs there first and would hide a
    // disposal that released nothing.
    EXPECT_EQ(GetLiveWWWCount(), m_LiveBefore) << "the engine request went with the handle";
}

TEST_F(WWWScriptTest, AFormPostsItsFieldsAndAnEmptyFormIsABareGet)
{
    MonoString* url = CreateScriptingString(m_Server.URL("/form"));
    // The strings alternate between name and value. No route is needed, as only the request
    // recorded by the server matters.
    int fields = Unbox(Call("Requests", "PostFields", {url, Strings({"a b", "c&d", "x", "\xC3\xA9"})}));
    int empty = Unbox(Call("Requests", "PostFields", {url, Strings({})}));
    ASSERT_TRUE(PumpUntilDone(fields));
    ASSERT_TRUE(PumpUntilDone(empty));
    const std::vector<HttpRequest> seen = m_Server.GetRequests();
    ASSERT_EQ(seen.size(), 2u);
    // Both requests are under way together and may arrive in either order, so they are told apart
    // by method and not by position.
    const HttpRequest& post = seen[0].method == "POST" ? seen[0] : seen[1];
    const HttpRequest& get = seen[0].method == "POST" ? seen[1] : seen[0];
    // A space becomes a plus, the ampersand inside a value becomes %26 so that it cannot split the
    // field, and the accented letter is escaped as its two UTF-8 bytes.
    EXPECT_EQ(post.body, "a+b=c%26d&x=%C3%A9");
    EXPECT_EQ(post.Header("Content-Type"), "application/x-www-form-urlencoded");
    EXPECT_EQ(get.method, "GET");
    EXPECT_FALSE(get.HasHeader("Content-Type"));
}

TEST_F(WWWScriptTest, HeaderPairsKeepALaterValueOfANameAndIgnoreAnOddLastElement)
{
    MonoString* url = CreateScriptingString(m_Server.URL("/headers"));
    MonoString* body = CreateScriptingString("body");
    // Seven strings make three pairs and a leftover: A is 1, B is 2, then A is 3, which replaces
    // the first value. "Odd" has no partner and must not be sent as a header.
    const int request =
        Unbox(Call("Requests", "StartWithHeaderPairs", {url, body, Strings({"A", "1", "B", "2", "A", "3", "Odd"})}));
    ASSERT_TRUE(PumpUntilDone(request));
    const std::vector<HttpRequest> seen = m_Server.GetRequests();
    ASSERT_EQ(seen.size(), 1u);
    EXPECT_EQ(seen[0].Header("A"), "3");
    EXPECT_EQ(seen[0].Header("B"), "2");
    EXPECT_FALSE(seen[0].HasHeader("Odd"));
    EXPECT_EQ(seen[0].body, "body");
}

TEST_F(WWWScriptTest, AnAbandonedRequestIsReleasedThroughTheMainThreadAfterItsFinaliser)
{
    m_Server.Route("/abandoned", [](HttpExchange& exchange) { exchange.Respond(200, "nobody reads this"); });
    Call("Requests", "Abandon", {CreateScriptingString(m_Server.URL("/abandoned"))});
    // The script has dropped its handle, but this test drains the release queue only in the loop
    // below, so the engine request must still be counted.
    EXPECT_EQ(GetLiveWWWCount(), m_LiveBefore + 1);
    // The collector is conservative: a handle may survive a collection or two.
    for (int attempt = 0; attempt < 10 && GetLiveWWWCount() > m_LiveBefore; ++attempt)
    {
        // Collecting comes first because the finaliser only queues the release; draining the queue
        // afterwards on this thread carries it out.
        Call("Requests", "Collect", {});
        ProcessQueuedMainThreadReleases();
    }
    EXPECT_EQ(GetLiveWWWCount(), m_LiveBefore);
}

namespace
{
// A finished download of given bytes, of a kind and a policy no request
// of this platform reports.
class FinishedRequest : public WWW
{
public:
    FinishedRequest(std::string bytes, int kind, int policy) : m_Bytes(std::move(bytes)), m_Kind(kind), m_Policy(policy)
    {
    }
    // The pointer stays good for the life of the object, since the bytes are never changed after
    // construction.
    const char* GetData() const override { return m_Bytes.data(); }
    size_t GetSize() const override { return m_Bytes.size(); }
    bool IsDone() const override { return true; }
    std::string GetURL() const override { return "http://127.0.0.1/picture.png"; }
    int GetRequestKind() const override { return m_Kind; }
    int GetAccessPolicy() const override { return m_Policy; }

private:
    std::string m_Bytes;
    int m_Kind;
    int m_Policy;
};

// Four bytes per pixel and rows without padding: 5 by 3 gives a stride of 20 and 60 bytes in all.
std::string PNGOf(int width, int height)
{
    std::vector<uint8_t> pixels(static_cast<size_t>(width) * height * 4, 0x80);
    const ImageReference image(width, height, width * 4, kTexFormatRGBA32, pixels.data());
    std::string png;
    EXPECT_TRUE(ConvertImageToPNGString(image, png));
    return png;
}
} // namespace

// A PNG from the server becomes a texture of its size; a download served
// from the asset-bundle cache gives none, with the error; one that no
// policy lets scripts read still gives its texture, marked as not to be
// read, and raises nothing (its bytes raise).
TEST_F(WWWScriptTest, ATextureIsTheImageNoneFromTheCacheAndMarkedWithoutAPolicy)
{
    // Width and height differ so that swapped dimensions would be noticed.
    const std::string png = PNGOf(5, 3);
    m_Server.Route("/picture.png", [png](HttpExchange& exchange) {
        exchange.Respond(200, png, {"Content-Type: image/png"});
    });
    const int served = Start("/picture.png");
    ASSERT_TRUE(PumpUntilDone(served));
    auto textureOf = [](int index) {
        return ScriptingObjectToObject<Texture2D>(Call("Requests", "TextureOf", {&index}));
    };
    Texture2D* texture = textureOf(served);
    ASSERT_NE(texture, nullptr);
    EXPECT_EQ(texture->GetDataWidth(), 5);
    EXPECT_EQ(texture->GetDataHeight(), 3);
    EXPECT_TRUE(texture->IsReadAllowed());

    // The parameter type converts to the WWW base before the pointer loses its type, so the script
    // side receives the address of the base. The pointer is a value type for Mono, hence the
    // address of the local variable. The test itself never deletes the request.
    auto adopt = [](WWW* request) {
        void* pointer = request;
        return Unbox(Call("Requests", "Adopt", {&pointer}));
    };
    LogCapture log;
    // The image is valid and access is allowed, so the request kind alone can explain the missing
    // texture.
    const int cached = adopt(new FinishedRequest(png, kWWWCachedRequest, kWWWAccessAllowed));
    EXPECT_EQ(textureOf(cached), nullptr);
    EXPECT_EQ(log.Messages(),
              std::vector<std::string>{"WWWCached data can only be accessed using the assetBundle property!"});

    // Same bytes again with the plain kind, so only the policy differs from a request that scripts
    // may read.
    const int denied = adopt(new FinishedRequest(png, kWWWPlainRequest, kWWWAccessDenied));
    Texture2D* unreadable = textureOf(denied);
    ASSERT_NE(unreadable, nullptr);
    EXPECT_EQ(unreadable->GetDataWidth(), 5);
    EXPECT_FALSE(unreadable->IsReadAllowed());
    EXPECT_EQ(Read("Bytes", denied), "threw SecurityException: No valid crossdomain policy available to allow access");
}

TEST(WWWEncoderTest, URLAndQuotedPrintableEncodingEscapeWhatTheyMust)
{
    // The probe joins its results with bars. The tilde is escaped while the star, hyphen, dot and
    // underscore stay; an empty string stays empty, and null stays null instead of becoming empty.
    EXPECT_EQ(CallForText("Encoders", "EscapeURLs"), "a+b%26c%3Dd%2Fe|caf%C3%A9|%7E*-._%21|%7F%01||null|100%25%2B");
    // Here a space turns into an underscore, and the equals sign, as the escape character, must
    // itself be escaped to =3D.
    EXPECT_EQ(CallForText("Encoders", "QuotedPrintable"), "a_b=3Dc=3F=5F=22d=C3=A9");
}

TEST(WWWEncoderTest, FormsMakeTheirBodiesAndHeaders)
{
    EXPECT_EQ(CallForText("Encoders", "URLEncodedForm"),
              "a+b=c%26d%3D%C3%A9&second=2 as application/x-www-form-urlencoded");
    EXPECT_EQ(CallForText("Encoders", "EmptyForm"), "0 application/x-www-form-urlencoded");
    EXPECT_EQ(CallForText("Encoders", "BinaryDefaults"), "True True True True");
    EXPECT_EQ(CallForText("Encoders", "Boundaries"), "40 40 True True");
    EXPECT_EQ(CallForText("Encoders", "FlattenedHeaders"), "X-One,1 0 True");
}

TEST(WWWEncoderTest, AMultipartFormGivesItsGoldenBody)
{
    // Backslashes are doubled because the probe returns the body as escaped text: a line break
    // arrives as visible characters, and the zero byte in the image data as \x00. The text after
    // the hash is the content type, whose boundary must match the one in the body. Plain names
    // appear as they are, while those with quotes or accents are wrapped as encoded words.
    const std::string golden =
        "\\r\\n--BOUNDARY\\r\\n"
        "Content-Type: text/plain; charset=\"utf-8\"\\r\\n"
        "Content-Disposition: form-data; name=\"name\"\\r\\n\\r\\n"
        "Zo\\xC3\\xAB"
        "\\r\\n--BOUNDARY\\r\\n"
        "Content-Type: image/png\\r\\n"
        "Content-Disposition: form-data; name=\"image\"; filename=\"image.png\"\\r\\n\\r\\n"
        "\\x89PNG\\r\\n\\x1A\\n\\x00"
        "\\r\\n--BOUNDARY\\r\\n"
        "Content-Type: text/plain\\r\\n"
        "Content-Disposition: form-data; name=\"=?utf-8?Q?say_=22hi=22?=\"; "
        "filename=\"=?utf-8?Q?r=C3=A9sum=C3=A9=2Etxt?=\"\\r\\n\\r\\n"
        "AB"
        "\\r\\n--BOUNDARY--\\r\\n"
        "#multipart/form-data; boundary=\"BOUNDARY\"";
    EXPECT_EQ(CallForText("Encoders", "MultipartForm"), golden);
}

TEST(WWWEncoderTest, HeaderTextParsesIntoUpperCasedNames)
{
    struct Row
    {
        const char* text;
        const char* parsed;
    };
    // Only the first ": " separates name from value, so "Set: a: b" keeps "a: b" whole. "Y:3"
    // lacks the space and is skipped. A bare newline ends a line as well as the two-character form
    // does.
    const Row rows[] = {
        {"HTTP/1.1 200 OK\r\nContent-Type: text/html\r\n\r\n", "CONTENT-TYPE=text/html|STATUS=HTTP/1.1 200 OK"},
        // A status line that is not first has no separator; a later name in
        // any case replaces the value; a line without ": " is skipped.
        {"X: 1\r\nHTTP/1.1 200 OK\r\nx: 2\r\nNoSeparator\r\nY:3\r\n", "X=2"},
        {"Set: a: b\n", "SET=a: b"},
        {"", ""},
    };
    for (const Row& row : rows)
    {
        SCOPED_TRACE(row.text);
        EXPECT_EQ(CallForText("Encoders", "ParseHeaders", {CreateScriptingString(row.text)}), row.parsed);
    }
    // The braces hold one null argument, which is not the same as an empty list: the script method
    // is called with a null string.
    const std::string refused = CallForText("Encoders", "ParseHeaders", {nullptr});
    // Searching backwards from position 0 can match only at the start, so this is a prefix test
    // that leaves the rest of the exception text open.
    EXPECT_EQ(refused.rfind("threw ArgumentException: The header text to parse is null.", 0), 0u) << refused;
}

TEST(WWWEncoderTest, AScriptOpensAURLThroughTheSystem)
{
    // The list of opened URLs outlives a single test, so it is emptied before the exact comparison
    // below.
    Platform::ClearOpenedURLs();
    LogCapture log;
    Call("Encoders", "OpenURL", {CreateScriptingString("https://orvex.example/help")});
    EXPECT_EQ(Platform::GetOpenedURLs(), std::vector<std::string>{"https://orvex.example/help"});
    EXPECT_EQ(log.Messages(), std::vector<std::string>{"OpenURL: https://orvex.example/help"});
}
} // namespace
