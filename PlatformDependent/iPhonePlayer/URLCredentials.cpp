#include "PlatformDependent/iPhonePlayer/URLCredentials.h"

#include <algorithm>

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

std::string PercentDecoded(const std::string& text)
{
    std::string decoded;
    decoded.reserve(text.size());
    for (size_t i = 0; i < text.size(); ++i)
    {
        if (text[i] == '%' && i + 2 < text.size() && HexValue(text[i + 1]) >= 0 && HexValue(text[i + 2]) >= 0)
        {
            decoded.push_back(static_cast<char>(HexValue(text[i + 1]) * 16 + HexValue(text[i + 2])));
            i += 2;
        }
        else
        {
            decoded.push_back(text[i]);
        }
    }
    return decoded;
}
} // namespace

URLWithoutCredentials TakeCredentialsFromURL(const std::string& url)
{
    URLWithoutCredentials result;
    result.url = url;
    const size_t scheme = url.find("://");
    const size_t authorityStart = scheme == std::string::npos ? 0 : scheme + 3;
    const size_t authorityEnd = std::min(url.find_first_of("/?#", authorityStart), url.size());
    const size_t at = url.rfind('@', authorityEnd == 0 ? 0 : authorityEnd - 1);
    if (at == std::string::npos || at < authorityStart || at >= authorityEnd)
        return result;
    const std::string userInfo = url.substr(authorityStart, at - authorityStart);
    const size_t colon = userInfo.find(':');
    result.user = PercentDecoded(userInfo.substr(0, colon));
    result.password = colon == std::string::npos ? std::string() : PercentDecoded(userInfo.substr(colon + 1));
    result.hasCredentials = true;
    result.url = url.substr(0, authorityStart) + url.substr(at + 1);
    return result;
}
