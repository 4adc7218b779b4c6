#pragma once
// The parsed model as stable text, one field to a line, for golden dumps
// and for reading what a shader text turns into. Property and tag IDs are
// written as their names (IDs change from run to run), floats in their
// shortest exact form, combiner words and masks in hexadecimal.

#include <string>

class ShaderErrors;

namespace ShaderLang
{
struct ParserShader;

std::string DumpParserShader(const ParserShader& shader);
// What one parse gave: the model ("(no shader)" for null), then each
// message as "error line N: text" or "warning line N: text".
std::string DumpParseResult(const ParserShader* shader, const ShaderErrors& errors);
} // namespace ShaderLang
