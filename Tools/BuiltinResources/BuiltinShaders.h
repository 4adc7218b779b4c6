#pragma once
// The texts of the shaders in the built-in resources file: fixed-function,
// vertex-lit passes that every device here can run.

#include <span>

struct BuiltinShaderText
{
    // The file name and local identifier of the built-in resource table.
    const char* fileName;
    int localIdentifier;
    const char* text;
};

std::span<const BuiltinShaderText> GetBuiltinShaderTexts();
// The text stored under that file name, or null.
const char* FindBuiltinShaderText(const char* fileName);
