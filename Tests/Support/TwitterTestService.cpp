#include "Tests/Support/TwitterTestService.h"

#include <openssl/evp.h>
#include <openssl/hmac.h>

#include <algorithm>
#include <cctype>
#include <cstdlib>
#include <ctime>
#include <map>

namespace
{
using Fields = std::vector<std::pair<std::string, std::string>>;

std::string Encode(const std::string& text)
{
    std::string out;
    char escape[4];
    for (const unsigned char c : text)
    {
        if (std::isalnum(c) || c == '-' || c == '.' || c == '_' || c == '~')
            out += static_cast<char>(c);
        else
        {
            std::snprintf(escape, sizeof(escape), "%%%02X", c);
            out += escape;
        }
    }
    return out;
}

std::string Decode(const std::string& text)
{
    std::string out;
    for (size_t i = 0; i < text.size(); ++i)
    {
        if (text[i] == '+')
            out += ' ';
        else if (text[i] == '%' && i + 2 < text.size())
        {
            out += static_cast<char>(std::strtol(text.substr(i + 1, 2).c_str(), nullptr, 16));
            i += 2;
        }
        else
            out += text[i];
    }
    return out;
}

Fields SplitForm(const std::string& text)
{
    Fields fields;
    size_t start = 0;
    while (start < text.size())
    {
        size_t end = text.find('&', start);
        if (end == std::string::npos)
            end = text.size();
        const std::string field = text.substr(start, end - start);
        const size_t equals = field.find('=');
        if (equals != std::string::npos)
            fields.emplace_back(Decode(field.substr(0, equals)), Decode(field.substr(equals + 1)));
        start = end + 1;
    }
    return fields;
}

// The header's k="v" pairs.
bool SplitHeader(std::string header, Fields& fields)
{
    if (header.compare(0, 6, "OAuth ") != 0)
        return false;
    header = header.substr(6);
    size_t start = 0;
    while (start < header.size())
    {
        size_t end = header.find(", ", start);
        if (end == std::string::npos)
            end = header.size();
        const std::string pair = header.substr(start, end - start);
        const size_t equals = pair.find("=\"");
        if (equals == std::string::npos || pair.back() != '"')
            return false;
        fields.emplace_back(Decode(pair.substr(0, equals)), Decode(pair.substr(equals + 2, pair.size() - equals - 3)));
        start = end + 2;
    }
    return true;
}

std::string Value(const Fields& fields, const std::string& name)
{
    for (const auto& [key, value] : fields)
        if (key == name)
            return value;
    return std::string();
}

bool Has(const Fields& fields, const std::string& name)
{
    return std::any_of(fields.begin(), fields.end(), [&](const auto& field) { return field.first == name; });
}

std::string HmacSha1(const std::string& key, const std::string& text)
{
    unsigned char digest[EVP_MAX_MD_SIZE];
    unsigned int length = 0;
    HMAC(EVP_sha1(), key.data(), static_cast<int>(key.size()), reinterpret_cast<const unsigned char*>(text.data()),
         text.size(), digest, &length);
    unsigned char base64[64];
    const int written = EVP_EncodeBlock(base64, digest, static_cast<int>(length));
    return std::string(reinterpret_cast<char*>(base64), static_cast<size_t>(written));
}

Fields FormOf(const HttpRequest& request)
{
    if (request.Header("Content-Type").compare(0, 33, "application/x-www-form-urlencoded") != 0)
        return {};
    return SplitForm(request.body);
}
} // namespace

TwitterTestService::TwitterTestService(TestHttpServer& server)
    : m_Server(server)
{
    using namespace TwitterTestSecrets;
    Serve("/api/oauth/request_token", [](const HttpRequest& request) -> Answer {
        Fields header;
        SplitHeader(request.Header("Authorization"), header);
        if (Value(header, "oauth_callback") != kCallback)
            return {400, "Callback URL not approved"};
        return {200, std::string("oauth_token=") + kRequestToken + "&oauth_token_secret=" + kRequestTokenSecret +
                         "&oauth_callback_confirmed=true"};
    });
    Serve("/api/oauth/access_token", [this](const HttpRequest& request) { return AccessToken(request); });
    Serve("/api/1/statuses/update.json", [this](const HttpRequest&) {
        std::lock_guard<std::mutex> lock(m_Mutex);
        return m_PostAnswer;
    });
    Serve("/api/1/statuses/update_with_media.json", [this](const HttpRequest&) {
        std::lock_guard<std::mutex> lock(m_Mutex);
        return m_PostAnswer;
    });
    Serve("/api/1/statuses/home_timeline.json", [this](const HttpRequest&) {
        std::lock_guard<std::mutex> lock(m_Mutex);
        return m_TimelineAnswer;
    });
}

std::string TwitterTestService::AccessTokenAnswer()
{
    return std::string("oauth_token=") + TwitterTestSecrets::kAccessToken +
           "&oauth_token_secret=" + TwitterTestSecrets::kAccessTokenSecret + "&user_id=42&screen_name=" + kUser;
}

TwitterTestService::Answer TwitterTestService::AccessToken(const HttpRequest& request)
{
    using namespace TwitterTestSecrets;
    {
        std::lock_guard<std::mutex> lock(m_Mutex);
        if (m_LoginAnswerSet)
            return m_LoginAnswer;
    }
    Fields header;
    SplitHeader(request.Header("Authorization"), header);
    const Fields form = FormOf(request);
    const bool verified = Value(header, "oauth_token") == kRequestToken && Value(header, "oauth_verifier") == kVerifier;
    const bool password = Value(form, "x_auth_mode") == "client_auth" && Value(form, "x_auth_username") == kUser &&
                          Value(form, "x_auth_password") == kPassword;
    if (!verified && !password)
        return {401, "Invalid user name or password"};
    return {200, AccessTokenAnswer()};
}

void TwitterTestService::AnswerLogins(int status, std::string body)
{
    std::lock_guard<std::mutex> lock(m_Mutex);
    m_LoginAnswer = {status, std::move(body)};
    m_LoginAnswerSet = true;
}

void TwitterTestService::AnswerPosts(int status, std::string body)
{
    std::lock_guard<std::mutex> lock(m_Mutex);
    m_PostAnswer = {status, std::move(body)};
}

void TwitterTestService::AnswerTimeline(int status, std::string body)
{
    std::lock_guard<std::mutex> lock(m_Mutex);
    m_TimelineAnswer = {status, std::move(body)};
}

bool TwitterTestService::CheckSignature(const HttpRequest& request, std::string& why) const
{
    using namespace TwitterTestSecrets;
    Fields header;
    if (!SplitHeader(request.Header("Authorization"), header))
        return why = "no OAuth Authorization header", false;
    if (Value(header, "oauth_consumer_key") != kConsumerKey || Value(header, "oauth_signature_method") != "HMAC-SHA1" ||
        Value(header, "oauth_version") != "1.0" || Value(header, "oauth_nonce").size() < 16)
        return why = "the protocol parameters are not the consumer's", false;
    const long long stamp = std::atoll(Value(header, "oauth_timestamp").c_str());
    if (std::llabs(stamp - static_cast<long long>(std::time(nullptr))) > 300)
        return why = "the time stamp is off", false;
    std::string tokenSecret;
    const std::string token = Value(header, "oauth_token");
    if (token == kAccessToken)
        tokenSecret = kAccessTokenSecret;
    else if (token == kRequestToken)
        tokenSecret = kRequestTokenSecret;
    else if (Has(header, "oauth_token"))
        return why = "an unknown token", false;

    Fields parameters;
    for (const auto& field : header)
        if (field.first != "oauth_signature" && field.first != "realm")
            parameters.push_back(field);
    const size_t query = request.target.find('?');
    if (query != std::string::npos)
        for (const auto& field : SplitForm(request.target.substr(query + 1)))
            parameters.push_back(field);
    for (const auto& field : FormOf(request))
        parameters.push_back(field);
    for (auto& [name, value] : parameters)
    {
        name = Encode(name);
        value = Encode(value);
    }
    std::sort(parameters.begin(), parameters.end());
    std::string joined;
    for (const auto& [name, value] : parameters)
        joined += (joined.empty() ? "" : "&") + name + "=" + value;
    const std::string base = request.method + "&" + Encode(m_Server.URL(request.Path())) + "&" + Encode(joined);
    if (HmacSha1(Encode(kConsumerSecret) + "&" + Encode(tokenSecret), base) != Value(header, "oauth_signature"))
        return why = "Invalid signature", false;
    return true;
}

void TwitterTestService::RouteSigned(const std::string& path, std::function<void(HttpExchange&)> route)
{
    m_Server.Route(path, [this, path, route](HttpExchange& exchange) {
        std::string why;
        const bool signedWell = CheckSignature(exchange.Request(), why);
        {
            std::lock_guard<std::mutex> lock(m_Mutex);
            m_Seen.push_back((signedWell ? exchange.Request().method : std::string("401")) + " " + path);
            if (signedWell)
                m_Signed.push_back(exchange.Request());
        }
        if (!signedWell)
            exchange.Respond(401, why);
        else
            route(exchange);
    });
}

void TwitterTestService::Serve(const std::string& path, std::function<Answer(const HttpRequest&)> answer)
{
    RouteSigned(path, [answer](HttpExchange& exchange) {
        const Answer response = answer(exchange.Request());
        const bool json = !response.second.empty() && (response.second[0] == '{' || response.second[0] == '[');
        exchange.Respond(response.first, response.second,
                         {json ? "Content-Type: application/json" : "Content-Type: text/plain"});
    });
}

std::vector<std::string> TwitterTestService::TakeSeen()
{
    std::lock_guard<std::mutex> lock(m_Mutex);
    std::vector<std::string> seen;
    seen.swap(m_Seen);
    return seen;
}

std::vector<HttpRequest> TwitterTestService::TakeSigned()
{
    std::lock_guard<std::mutex> lock(m_Mutex);
    std::vector<HttpRequest> requests;
    requests.swap(m_Signed);
    return requests;
}
