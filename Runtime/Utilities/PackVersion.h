#pragma once
// Engine version texts such as "4.8.1f3" packed into one comparable integer.

#include <string>

// Major (one digit, or two when the second is '0' to '8'), minor and fix (one
// digit each after a '.'), a release letter and a number of up to three
// digits, as nibbles: major tens and units in bits 28-31 and 24-27, minor
// 20-23, fix 16-19, the letter's code 12-15 (a 4, b 6, d 2, f and r 8, others
// 0) and the number's three decimal digits in bits 0-11. A text that ends
// before its letter counts as release 'r' 0; an empty text gives 0.
int PackVersionString(const std::string& text);
