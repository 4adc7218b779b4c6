#pragma once
// Globally unique identifiers as four 32-bit words, and their text form.

#include <cstdint>
#include <string>

// 32 lowercase hexadecimal digits: for each word in order, its eight nibbles
// from the lowest to the highest.
std::string GUIDToString(const uint32_t words[4]);

// Fills the four words from the sixteen bytes of a fresh system UUID.
void NewGUID(uint32_t words[4]);
