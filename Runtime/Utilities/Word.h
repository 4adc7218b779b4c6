#pragma once
// Text helpers over the standard string: formatting, ASCII case, prefix and
// number parsing, replacement and splitting. A null text counts as empty.

#include <cstdarg>
#include <cstddef>
#include <string>
#include <vector>

// printf-style formatting into a buffer of 10240 bytes; longer output is cut
// at 10239 characters and the cut is logged.
std::string FormatString(const char* format, ...) __attribute__((format(printf, 1, 2)));
std::string FormatStringV(const char* format, va_list arguments);

// Only 'A' to 'Z' (respectively 'a' to 'z') change: the result does not
// depend on the process locale.
inline char ToLowerAscii(char c)
{
    return (c >= 'A' && c <= 'Z') ? static_cast<char>(c + ('a' - 'A')) : c;
}

inline char ToUpperAscii(char c)
{
    return (c >= 'a' && c <= 'z') ? static_cast<char>(c - ('a' - 'A')) : c;
}

// The difference of the first differing lowered characters, as signed
// characters; 0 when the texts are equal but for case.
int CompareIgnoreCase(const char* a, const char* b);
inline int CompareIgnoreCase(const std::string& a, const std::string& b)
{
    return CompareIgnoreCase(a.c_str(), b.c_str());
}

bool StartsWith(const char* string, const char* prefix);
inline bool StartsWith(const std::string& string, const std::string& prefix)
{
    return StartsWith(string.c_str(), prefix.c_str());
}

// Decimal text to int, as atol reads it.
int ParseInt(const char* text);

// An optional sign, digits, and optionally '.' and more digits; no exponent.
// The count of characters read goes to outConsumed when given (a '.' without
// digits after it is read too).
float SimpleStringToFloat(const char* text, int* outConsumed = nullptr);

std::string IntToDecimalString(int value);
std::string ConcatStrings(const std::string& a, const std::string& b);

// Every occurrence, left to right; the search goes on after each inserted
// replacement, so a replacement holding the text found is not replaced again.
void ReplaceAll(std::string& text, const std::string& find, const std::string& replacement);

// The pieces between separators; empty pieces are skipped.
std::vector<std::string> SplitString(const char* text, size_t length, char separator);
