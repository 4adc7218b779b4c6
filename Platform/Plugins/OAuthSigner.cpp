/*
 * Signs an HTTP request with HMAC-SHA1 and renders the result as an Authorization header value.
 * OAuthAuthorizationNow supplies a nonce and the clock time, then OAuthAuthorization gathers the
 * protocol parameters, has OAuthSignatureBaseString bring the request into its canonical form and
 * has OAuthHmacSha1 sign that text. Header, signing key and base string all go through
 * OAuthPercentEncode, so a change there alters the three together. No call leaves state behind for
 * the next.
 */
#include "Platform/Plugins/OAuthSigner.h"

#include <openssl/evp.h>
#include <openssl/hmac.h>
#include <sys/random.h>

#include <algorithm>
#include <cerrno>
#include <cctype>
#include <cstdint>
#include <ctime>

namespace Platform
{
namespace
{
int HexValue(char c)
{
    if (c >= '0' && c <= '9')
        return c - '0';
    if (c >= 'a' && c <= 'f')
        return c - 'a' + 10;
    if (c >= 'A' && c <= 'F')
        return c - 'A' + 10;
    return -1;
}

std::string Lower(std::string_view text)
{
    std::string lowered(text);
    for (char& c : lowered)
        c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return lowered;
}
} // namespace

std::string OAuthPercentEncode(std::string_view text)
{
    static const char kDigits[] = "0123456789ABCDEF";
    std::string encoded;
    encoded.reserve(text.size());
    for (const char c : text)
    {
        // Unsigned, so that a byte above 127 gives a table index of 8 to 15 from the shift and not
        // a negative one: 0xE9 becomes %E9.
        const auto byte = static_cast<unsigned char>(c);
        if (std::isalnum(byte) || c == '-' || c == '.' || c == '_' || c == '~')
            encoded += c;
        else
        {
            encoded += '%';
            encoded += kDigits[byte >> 4];
            encoded += kDigits[byte & 15];
        }
    }
    return encoded;
}

// After a false return decoded holds the part read before the broken escape, so callers use it
// only on true.
bool OAuthPercentDecode(std::string_view text, std::string& decoded)
{
    decoded.clear();
    for (size_t i = 0; i < text.size(); ++i)
    {
        if (text[i] == '+')
            decoded += ' ';
        else if (text[i] != '%')
            decoded += text[i];
        else
        {
            // Both digits must lie within the text. For "%2F" at index 0, 2 < 3 holds and the byte
            // is 2 * 16 + 15 = 47, a slash; "%2" gives -1 and fails.
            const int high = i + 2 < text.size() ? HexValue(text[i + 1]) : -1;
            const int low = i + 2 < text.size() ? HexValue(text[i + 2]) : -1;
            if (high < 0 || low < 0)
                return false;
            decoded += static_cast<char>(high * 16 + low);
            i += 2;
        }
    }
    return true;
}

std::string OAuthFormEncode(const OAuthParameters& parameters)
{
    std::string form;
    for (const auto& [name, value] : parameters)
        form += (form.empty() ? "" : "&") + OAuthPercentEncode(name) + "=" + OAuthPercentEncode(value);
    return form;
}

OAuthParameters OAuthFormDecode(std::string_view text)
{
    OAuthParameters fields;
    while (!text.empty())
    {
        // Without a further "&" find returns npos, which min turns into the end of the text.
        // Dropping end + 1 characters takes the separator too, clamped so that the last field
        // leaves an empty view and the loop ends.
        const size_t end = std::min(text.find('&'), text.size());
        const std::string_view field = text.substr(0, end);
        text.remove_prefix(std::min(end + 1, text.size()));
        const size_t equals = field.find('=');
        if (equals == std::string_view::npos || field.find('=', equals + 1) != std::string_view::npos)
            continue;
        std::string name, value;
        if (OAuthPercentDecode(field.substr(0, equals), name) && OAuthPercentDecode(field.substr(equals + 1), value))
            fields.emplace_back(std::move(name), std::move(value));
    }
    return fields;
}

std::string OAuthBaseAddress(std::string_view url)
{
    url = url.substr(0, std::min(url.find_first_of("?#"), url.size()));
    const size_t schemeEnd = url.find("://");
    if (schemeEnd == std::string_view::npos)
        return std::string(url);
    const std::string scheme = Lower(url.substr(0, schemeEnd));
    const std::string_view rest = url.substr(schemeEnd + 3);
    const size_t pathStart = std::min(rest.find('/'), rest.size());
    std::string authority = Lower(rest.substr(0, pathStart));
    const std::string defaultPort = scheme == "http" ? ":80" : scheme == "https" ? ":443" : "";
    if (!defaultPort.empty() && authority.size() > defaultPort.size() &&
        authority.compare(authority.size() - defaultPort.size(), defaultPort.size(), defaultPort) == 0)
        authority.resize(authority.size() - defaultPort.size());
    const std::string_view path = rest.substr(pathStart);
    return scheme + "://" + authority + (path.empty() ? "/" : std::string(path));
}

std::string OAuthSignatureBaseString(std::string_view method, std::string_view url, OAuthParameters parameters)
{
    const size_t query = url.find('?');
    if (query != std::string_view::npos)
    {
        // With no "#" the subtraction from npos still leaves a count far past the end, which
        // substr clamps to the rest of the text.
        const std::string_view text = url.substr(query + 1, url.find('#', query) - query - 1);
        for (auto& field : OAuthFormDecode(text))
            parameters.push_back(std::move(field));
    }
    // Encoding comes before sorting because the order is that of the encoded bytes: a raw "["
    // sorts after "A", but its "%5B" sorts before it.
    for (auto& [name, value] : parameters)
    {
        name = OAuthPercentEncode(name);
        value = OAuthPercentEncode(value);
    }
    std::sort(parameters.begin(), parameters.end());
    std::string joined;
    for (const auto& [name, value] : parameters)
        joined += (joined.empty() ? "" : "&") + name + "=" + value;
    std::string upperMethod(method);
    for (char& c : upperMethod)
        c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    return upperMethod + "&" + OAuthPercentEncode(OAuthBaseAddress(url)) + "&" + OAuthPercentEncode(joined);
}

std::string OAuthHmacSha1(std::string_view key, std::string_view text)
{
    unsigned char digest[EVP_MAX_MD_SIZE];
    unsigned int length = 0;
    HMAC(EVP_sha1(), key.data(), static_cast<int>(key.size()), reinterpret_cast<const unsigned char*>(text.data()),
         text.size(), digest, &length);
    // EVP_EncodeBlock writes four characters for each started group of three bytes and then a
    // null, hence the size. A SHA-1 digest of 20 bytes makes 7 groups, so 28 characters.
    unsigned char base64[4 * ((EVP_MAX_MD_SIZE + 2) / 3) + 1];
    const int written = EVP_EncodeBlock(base64, digest, static_cast<int>(length));
    return std::string(reinterpret_cast<const char*>(base64), static_cast<size_t>(written));
}

std::string OAuthAuthorization(const OAuthRequest& request, const OAuthCredentials& credentials,
                               const std::string& nonce, const std::string& timestamp)
{
    OAuthParameters protocol = {{"oauth_consumer_key", credentials.consumerKey},
                                {"oauth_nonce", nonce},
                                {"oauth_signature_method", "HMAC-SHA1"},
                                {"oauth_timestamp", timestamp},
                                {"oauth_version", "1.0"}};
    if (!credentials.token.empty())
        protocol.emplace_back("oauth_token", credentials.token);
    protocol.insert(protocol.end(), request.protocolExtras.begin(), request.protocolExtras.end());
    // The signature covers this copy, which gains the form fields. protocol goes on without them,
    // because the form fields are not part of the header.
    OAuthParameters signedParameters = protocol;
    signedParameters.insert(signedParameters.end(), request.formParameters.begin(), request.formParameters.end());
    // The "&" stays when tokenSecret is empty, so a request made before there is a token is signed
    // with the encoded consumer secret and a trailing "&".
    const std::string key = OAuthPercentEncode(credentials.consumerSecret) + "&" + OAuthPercentEncode(credentials.tokenSecret);
    protocol.emplace_back("oauth_signature",
                          OAuthHmacSha1(key, OAuthSignatureBaseString(request.method, request.url, signedParameters)));
    std::sort(protocol.begin(), protocol.end());
    std::string header = "OAuth ";
    for (size_t i = 0; i < protocol.size(); ++i)
        header += (i ? ", " : "") + OAuthPercentEncode(protocol[i].first) + "=\"" +
                  OAuthPercentEncode(protocol[i].second) + "\"";
    return header;
}

std::string OAuthAuthorizationNow(const OAuthRequest& request, const OAuthCredentials& credentials)
{
    uint8_t random[16] = {};
    size_t filled = 0;
    // getrandom may deliver fewer bytes than asked for or be interrupted by a signal, so the loop
    // asks again for the remainder.
    while (filled < sizeof(random))
    {
        const ssize_t got = getrandom(random + filled, sizeof(random) - filled, 0);
        if (got > 0)
            filled += static_cast<size_t>(got);
        else if (errno != EINTR)
            break;
    }
    static const char kDigits[] = "0123456789abcdef";
    std::string nonce;
    for (const uint8_t byte : random)
    {
        nonce += kDigits[byte >> 4];
        nonce += kDigits[byte & 15];
    }
    return OAuthAuthorization(request, credentials, nonce, std::to_string(static_cast<long long>(std::time(nullptr))));
}
} // namespace Platform
