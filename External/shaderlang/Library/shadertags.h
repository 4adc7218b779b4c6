#pragma once
// Shader tags: the keys and values of "Tags" blocks ("LIGHTMODE",
// "QUEUE", ...) interned into dense integers. Texts compare without regard
// to case; a text gets the number of texts interned before it, so IDs depend
// on the order of first use, and the stored text is the one first seen.
//
// The table exists from program start (tags may be interned before the
// shader language is initialised) and is used from the main thread only.

#include <cstdint>
#include <string_view>

using ShaderTagID = int32_t;

ShaderTagID GetShaderTagID(std::string_view text);
// The text as first interned, or "<unknown tag>".
const char* GetShaderTagName(ShaderTagID id);
// Empties the table; IDs count from 0 again.
void CleanupShaderTags();
