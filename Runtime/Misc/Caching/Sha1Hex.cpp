/*
 * Hashes the bytes with OpenSSL's one-shot digest call and writes each byte high half first, so
 * 0x3f becomes "3f"; a failed hash gives an empty string.
 */
#include "Runtime/Misc/Caching/Sha1Hex.h"

#include <openssl/evp.h>

std::string Sha1Hex(const void* bytes, size_t length)
{
    unsigned char digest[EVP_MAX_MD_SIZE];
    unsigned int digestLength = 0;
    if (EVP_Digest(bytes, length, digest, &digestLength, EVP_sha1(), nullptr) != 1)
        return std::string();
    static const char kDigits[] = "0123456789abcdef";
    std::string text;
    text.reserve(digestLength * 2);
    for (unsigned int i = 0; i < digestLength; ++i)
    {
        text.push_back(kDigits[digest[i] >> 4]);
        text.push_back(kDigits[digest[i] & 15]);
    }
    return text;
}
