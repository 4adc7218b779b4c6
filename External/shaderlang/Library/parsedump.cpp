/*
 * Renders a parsed shader as indented text by walking its tree from the top: properties, then
 * subshaders with their passes, then the fallback and the dependencies. One string in the dumper
 * collects the output through Line, so the order of calls is the order of the text. The static
 * helpers turn a single value into a string and leave that shared text alone. A pass leads on to
 * its state, texture stages and programs, each printed a level deeper than its parent.
 * DumpParseResult puts the parser's messages after the model.
 */
#include "External/shaderlang/Library/parsedump.h"

#include <charconv>
#include <cstdio>
#include <iterator>

#include "External/shaderlang/Library/fastpropertyname.h"
#include "External/shaderlang/Library/parsermodel.h"
#include "External/shaderlang/Library/shadererrors.h"

namespace ShaderLang
{
namespace
{
// Indexed by ParserPropertyKind, so the order must follow that enum: kind 4 gives "Texture". The
// array's length is also the upper bound that Properties checks against.
constexpr const char* kPropertyKinds[] = {"Color", "Vector", "Float", "Range", "Texture"};
// Indexed by ParserPass::ProgramSlot. A slot added to the enum without a name here would leave a
// null pointer, which Pass would then append to a string.
constexpr const char* kProgramSlots[ParserPass::kProgramSlotCount] = {"unused", "vp", "fp"};

// Holds the output of one dump. Methods that write take the depth of their first line and pass
// larger depths down; nothing about nesting is stored between calls.
class Dumper
{
public:
    std::string text;

    // The depth must not be negative: the cast to size_t would turn it into a huge number of
    // spaces. Depth 2 indents by four spaces.
    void Line(int depth, const std::string& line)
    {
        text.append(static_cast<size_t>(depth) * 2, ' ');
        text += line;
        text += '\n';
    }

    // Without a format argument, to_chars gives the shortest text that reads back as the same
    // float and ignores the locale: 0.1f prints as 0.1 and 1.0f as 1.
    static std::string Number(float value)
    {
        char buffer[32];
        // to_chars writes no terminating null, so the string must end at result.ptr. The shortest
        // form of a float fits easily in 32 characters.
        const auto result = std::to_chars(buffer, buffer + sizeof(buffer), value);
        return std::string(buffer, result.ptr);
    }

    // Pads to eight digits but does not cut longer values: 31 gives 0x0000001F, and a value above
    // 32 bits simply takes more digits. The longest result is 18 characters and the null, which
    // fits the buffer.
    static std::string Hex(uint64_t value)
    {
        char buffer[24];
        // The cast makes the argument match %llX on platforms where uint64_t is another integer
        // type.
        std::snprintf(buffer, sizeof(buffer), "0x%08llX", static_cast<unsigned long long>(value));
        return buffer;
    }

    // Line breaks and quotes escaped, so one text stays on one line.
    static std::string Quoted(const std::string& value)
    {
        std::string result = "\"";
        for (char c : value)
        {
            // The backslash is escaped as well as the quote, so a backslash followed by n in the
            // source cannot be mistaken for an escaped line break.
            if (c == '\n')
                result += "\\n";
            else if (c == '\r')
                result += "\\r";
            else if (c == '\t')
                result += "\\t";
            else if (c == '"' || c == '\\')
                (result += '\\') += c;
            else
                result += c;
        }
        return result + "\"";
    }

    // The ID -1 means that no property is referenced and prints as a dash. The brackets set a
    // reference apart from a literal number.
    static std::string Property(int32_t id) { return id == -1 ? "-" : std::string("[") + FastPropertyName::GetName(id) + "]"; }

    // A name other than -1 takes precedence, and the literal val is then left out of the dump.
    static std::string Float(const FloatRef& ref) { return ref.name == -1 ? Number(ref.val) : Property(ref.name); }

    // A reference can stand at two levels: one property for the whole vector, or one for a single
    // component, as in (1, [_X], 0, 1).
    static std::string Vector(const VectorRef& ref)
    {
        if (ref.name != -1)
            return Property(ref.name);
        return "(" + Float(ref.x) + ", " + Float(ref.y) + ", " + Float(ref.z) + ", " + Float(ref.w) + ")";
    }

    static std::string OnOff(bool value) { return value ? "On" : "Off"; }

    static std::string Tags(const ShaderTagMap& tags)
    {
        std::string result = "{";
        for (const auto& [key, value] : tags)
        {
            // The opening brace alone has length 1, so the separator appears from the second pair
            // on.
            if (result.size() > 1)
                result += ", ";
            result += Quoted(GetShaderTagName(key)) + "=" + Quoted(GetShaderTagName(value));
        }
        return result + "}";
    }

    // Writes pairs as source->target, then both masks. With only source 0 bound to target 1 the
    // result is {0->1} targets 0x00000002 sources 0x00000001.
    static std::string Bindings(const ParserBindChannels& bindings)
    {
        std::string result = "{";
        for (int target = 0; target < ParserBindChannels::kTargetCount; ++target)
        {
            // The mask decides whether a target is bound, so a freshly initialised record prints
            // as empty braces.
            if (!(bindings.targetMask & (1u << target)))
                continue;
            if (result.size() > 1)
                result += ", ";
            result += std::to_string(bindings.sources[target]) + "->" + std::to_string(target);
        }
        return result + "} targets " + Hex(bindings.targetMask) + " sources " + Hex(bindings.sourceMask);
    }

    // Enumerated settings are printed as their raw numbers; the comments in ParserShaderState give
    // the meanings. Values that may name a property go through Float or Vector.
    void State(int depth, const ParserShaderState& state)
    {
        Line(depth, "name " + Quoted(state.name));
        Line(depth, "lod " + std::to_string(state.lod) + " tags " + Tags(state.tags));
        Line(depth, "zTest " + std::to_string(state.zTest) + " zWrite " + OnOff(state.zWrite) + " cull " +
                        std::to_string(state.cull) + " colorMask " + std::to_string(state.colorMask));
        Line(depth, "alphaTest " + std::to_string(state.alphaTest) + " " + Float(state.alphaTestRef) + " alphaToMask " +
                        OnOff(state.alphaToMask));
        Line(depth, "blend " + std::to_string(state.srcBlend) + " " + std::to_string(state.dstBlend) + ", " +
                        std::to_string(state.srcBlendAlpha) + " " + std::to_string(state.dstBlendAlpha) + " op " +
                        std::to_string(state.blendOp) + ", " + std::to_string(state.blendOpAlpha));
        // The offsets are plain floats and cannot refer to a property, hence Number rather than
        // Float.
        Line(depth, "offset " + Number(state.offsetFactor) + ", " + Number(state.offsetUnits));
        Line(depth, "lighting " + OnOff(state.lighting) + " separateSpecular " + OnOff(state.separateSpecular) +
                        " colorMaterial " + std::to_string(state.colorMaterial));
        Line(depth, "color " + Vector(state.color));
        Line(depth, "material ambient " + Vector(state.ambient) + " diffuse " + Vector(state.diffuse) + " specular " +
                        Vector(state.specular) + " emission " + Vector(state.emission) + " shininess " +
                        Float(state.shininess));
        // Fog values may print as property names, since the outermost state refers to the global
        // fog properties. Mode -1 means global.
        Line(depth, "fog mode " + std::to_string(state.fogMode) + " color " + Vector(state.fogColor) + " density " +
                        Float(state.fogDensity) + " range " + Float(state.fogStart) + ", " + Float(state.fogEnd));
        Line(depth, "bindings " + Bindings(state.bindings));
    }

    // Parameters keep the order of their vectors; nothing is sorted. The whole program source goes
    // on one line, with its line breaks escaped.
    void Program(int depth, const ParserProgram& program)
    {
        Line(depth, "SubProgram");
        Line(depth + 1, "source " + Quoted(program.source));
        Line(depth + 1, "keywords " + Hex(program.keywords));
        Line(depth + 1, "bindings " + Bindings(program.bindings));
        for (const ParserFloatParam& param : program.floatParams)
            Line(depth + 1, "float " + Quoted(param.name) + " index " + std::to_string(param.index) + " dimension " +
                                std::to_string(param.dimension));
        for (const ParserMatrixParam& param : program.matrixParams)
            Line(depth + 1, "matrix " + Quoted(param.name) + " index " + std::to_string(param.index) + " rows " +
                                std::to_string(param.rows));
        for (const ParserTextureParam& param : program.textureParams)
            Line(depth + 1, "texture " + Quoted(param.name) + " unit " + std::to_string(param.unit) + " dimension " +
                                std::to_string(param.dimension));
        for (const ParserConstBuffer& buffer : program.constBuffers)
        {
            // The buffer's own parameters go one level deeper, which tells them apart from the
            // parameters that belong directly to the program.
            Line(depth + 1, "constBuffer " + Quoted(buffer.name) + " size " + std::to_string(buffer.size));
            for (const ParserFloatParam& param : buffer.vectorParams)
                Line(depth + 2, "vector " + Quoted(param.name) + " index " + std::to_string(param.index) +
                                    " dimension " + std::to_string(param.dimension));
            for (const ParserMatrixParam& param : buffer.matrixParams)
                Line(depth + 2, "matrix " + Quoted(param.name) + " index " + std::to_string(param.index) + " rows " +
                                    std::to_string(param.rows));
        }
        for (const ParserBufferBinding& binding : program.bufferBindings)
            Line(depth + 1, "bindCB " + Quoted(binding.name) + " index " + std::to_string(binding.index));
    }

    // The kind field selects the cast. Each derived type's constructor sets it, and static_cast
    // checks nothing, so kind must keep matching the real type.
    void Pass(int depth, const ParserBasePass& base)
    {
        if (base.kind == kParserPassUse)
        {
            Line(depth, "UsePass " + Quoted(static_cast<const ParserUsePass&>(base).passName));
            return;
        }
        if (base.kind == kParserPassGrab)
        {
            const ParserGrabPass& grab = static_cast<const ParserGrabPass&>(base);
            Line(depth, "GrabPass name " + Quoted(grab.name) + " texture " + Quoted(grab.textureName) + " tags " +
                            Tags(grab.tags));
            return;
        }
        // Whatever is neither a use pass nor a grab pass is taken for a ParserPass. A new pass
        // kind needs its own branch before this cast.
        const ParserPass& pass = static_cast<const ParserPass&>(base);
        Line(depth, "Pass");
        State(depth + 1, pass.state);
        for (const ParserTexStage& stage : pass.textureStages)
            Line(depth + 1, "SetTexture " + Property(stage.textureName) + " matrix " + Property(stage.matrixName) +
                                " combine " + Hex(stage.colorCombiner) + ", " + Hex(stage.alphaCombiner) +
                                (stage.hasConstantColor ? " constantColor " + Vector(stage.constantColor) : ""));
        for (int slot = 0; slot < ParserPass::kProgramSlotCount; ++slot)
        {
            // A null slot prints nothing, while a slot with an empty array still prints its
            // heading with 0 sub-programs.
            if (!pass.programs[slot])
                continue;
            Line(depth + 1, std::string("Program ") + kProgramSlots[slot] + " (" +
                                std::to_string(pass.programs[slot]->size()) + " sub-programs)");
            for (const std::unique_ptr<ParserProgram>& program : *pass.programs[slot])
                Program(depth + 2, *program);
        }
    }

    void Properties(const ParserShader& shader)
    {
        for (const ParserProperty& property : shader.properties)
        {
            // The kind is a plain int, so it is checked before it indexes the name table. An
            // unknown kind prints as a question mark and then takes the branch with four numbers.
            std::string line = property.name + " " + Quoted(property.description) + " " +
                               (property.kind >= 0 && property.kind < static_cast<int>(std::size(kPropertyKinds))
                                    ? kPropertyKinds[property.kind]
                                    : "?");
            // Only textures have environment options to show. Other kinds print all four values,
            // used or not: a range from 0 to 1 set to 0.5 gives (0.5, 0, 1, 0) when the last value
            // keeps its default.
            if (property.kind == kParserPropertyTexture)
                line += " dimension " + std::to_string(property.texEnv.dimension) + " default " +
                        Quoted(property.texEnv.defaultTextureName) + " texGen " +
                        std::to_string(property.texEnv.texGen) + " matrix " + Quoted(property.texEnv.matrixName);
            else
                line += " (" + Number(property.values[0]) + ", " + Number(property.values[1]) + ", " +
                        Number(property.values[2]) + ", " + Number(property.values[3]) + ")";
            Line(1, line);
        }
    }
};
} // namespace

std::string DumpParserShader(const ParserShader& shader)
{
    Dumper dumper;
    dumper.Line(0, "Shader " + Dumper::Quoted(shader.name));
    dumper.Properties(shader);
    for (const std::unique_ptr<ParserSubShader>& subShader : shader.subShaders)
    {
        dumper.Line(1, "SubShader lod " + std::to_string(subShader->lod) + " tags " + Dumper::Tags(subShader->tags));
        for (const std::unique_ptr<ParserBasePass>& pass : subShader->passes)
            dumper.Pass(2, *pass);
    }
    // The fallback name and the off flag are tested separately, so a shader can print both lines,
    // one or neither.
    if (!shader.fallbackName.empty())
        dumper.Line(1, "Fallback " + Dumper::Quoted(shader.fallbackName));
    if (shader.fallbackOff)
        dumper.Line(1, "Fallback Off");
    for (const auto& [name, target] : shader.dependencies)
        dumper.Line(1, "Dependency " + Dumper::Quoted(name) + " = " + Dumper::Quoted(target));
    return dumper.text;
}

std::string DumpParseResult(const ParserShader* shader, const ShaderErrors& errors)
{
    // Both alternatives end with a line break, so the first message starts on a line of its own.
    std::string text = shader ? DumpParserShader(*shader) : "(no shader)\n";
    for (const ShaderErrors::ShaderError& error : errors.GetErrors())
        text += std::string(error.warning ? "warning" : "error") + " line " + std::to_string(error.line) + ": " +
                error.message + "\n";
    return text;
}
} // namespace ShaderLang
