#pragma once
// The SHA-1 digest of bytes as 40 lower-case hexadecimal digits, in digest
// order: the names of the asset-bundle cache's folders.

#include <cstddef>
#include <string>

std::string Sha1Hex(const void* bytes, size_t length);
