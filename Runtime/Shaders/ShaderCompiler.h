#pragma once
// The one way a shader text becomes a runtime shader: parse it, refuse it
// when parsing reported errors, build the subshaders, passes, programs and
// pass states from the parsed model, then link the fallback and the
// dependencies and drop the subshaders the device cannot run.
//
// Main thread. A "UsePass" or fallback may make the shader name map parse
// another shader; that nested compile runs after the outer parse finished.

#include <cstddef>
#include <memory>

#include "External/shaderlang/Library/parsermodel.h"
#include "Runtime/Shaders/IntShader.h"

class ShaderErrors;

namespace ShaderLang
{
class Pass;
class Program;

// Null when parsing failed or reported errors (errors holds them), or when
// no subshader can run here. parsed receives the parsed model (or null).
std::unique_ptr<IntShader> CreateIntShader(const char* text, size_t length, std::unique_ptr<ParserShader>& parsed,
                                           ShaderErrors& errors, int renderer);

std::unique_ptr<IntShader> BuildIntShader(const ParserShader& parsed, ShaderErrors& errors);
// Null when a "UsePass" is malformed or brought in no pass.
std::unique_ptr<SubShader> BuildSubShader(const ParserSubShader& parsed, std::vector<int32_t>& referencedShaders,
                                          ShaderErrors& errors);
// Both hand over their reference.
Pass* BuildPass(const ParserPass& parsed, ShaderErrors& errors, UsedProperties& usedProperties);
Pass* BuildGrabPass(const ParserGrabPass& parsed);
// The caller owns the reference.
Program* CompileProgram(const ParserProgramArray& programs, ShaderErrors& errors);
} // namespace ShaderLang
