#pragma once
// OAuth 1.0 request signing (HMAC-SHA1) for the plug-in packages that talk
// to a service themselves: the percent-encoding the protocol uses, the
// signature base string of a request, and the Authorization header that
// carries the signature. The secrets go only into the signing key: nothing
// here logs, and the header holds the consumer key and token but never a
// secret. Any thread.

#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace Platform
{
using OAuthParameters = std::vector<std::pair<std::string, std::string>>;

struct OAuthCredentials
{
    std::string consumerKey;
    std::string consumerSecret;
    // Empty before the user has a token (request-token and x_auth requests).
    std::string token;
    std::string tokenSecret;
};

// Every byte but the unreserved letters, digits and "-._~" as %XX, upper case.
std::string OAuthPercentEncode(std::string_view text);
// A form field's text back: %XX and "+" for a blank; false on a broken escape.
bool OAuthPercentDecode(std::string_view text, std::string& decoded);
// "name=value" pairs joined by "&", both sides percent-encoded.
std::string OAuthFormEncode(const OAuthParameters& parameters);
// The fields of a form text separated by "&"; a field without exactly one
// "=" is skipped, and so is one whose escapes are broken.
OAuthParameters OAuthFormDecode(std::string_view text);

// The address as the base string takes it: scheme and host in lower case,
// the scheme's default port left out, no query or fragment.
std::string OAuthBaseAddress(std::string_view url);
// METHOD&address&parameters: the parameters (the query's, the form body's
// and the protocol's, without oauth_signature) encoded, sorted by name and
// then value, and joined.
std::string OAuthSignatureBaseString(std::string_view method, std::string_view url, OAuthParameters parameters);
// Base64 of HMAC-SHA1 of the text under the key.
std::string OAuthHmacSha1(std::string_view key, std::string_view text);

struct OAuthRequest
{
    std::string method;
    // With its query, if it has one: those parameters are signed too.
    std::string url;
    // The form body's fields (none for a query-only or multipart request).
    OAuthParameters formParameters;
    // Protocol parameters beside the standard ones (oauth_callback,
    // oauth_verifier).
    OAuthParameters protocolExtras;
};
// The Authorization header's value, "OAuth " and the protocol parameters
// with the signature. The nonce and time stamp are given so that a
// signature can be checked against a known one.
std::string OAuthAuthorization(const OAuthRequest& request, const OAuthCredentials& credentials,
                               const std::string& nonce, const std::string& timestamp);
// A fresh nonce (32 hexadecimal digits from the system's random source)
// and the current time, then the header.
std::string OAuthAuthorizationNow(const OAuthRequest& request, const OAuthCredentials& credentials);
} // namespace Platform
