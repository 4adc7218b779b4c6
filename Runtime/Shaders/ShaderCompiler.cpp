/*
 * Turns shader text into a runtime shader: the parser builds a tree, and the Build functions walk
 * it from shader to subshader to pass to program variant. Problems are collected in one
 * ShaderErrors on the way. Parse errors stop the compile; an error added while building does not
 * by itself, and the result is then null when no subshader is left. UsePass can re-enter the
 * compiler through FindShaderForCompiler. Failures act at different levels: a failed UsePass drops
 * its subshader, while too many stages or texture parameters mark the pass or the program.
 */
#include "Runtime/Shaders/ShaderCompiler.h"

#include "External/shaderlang/Library/properties.h"
#include "External/shaderlang/Library/shadererrors.h"
#include "External/shaderlang/Library/shaderparser.h"
#include "Runtime/GfxDevice/GraphicsCaps.h"
#include "Runtime/Shaders/Pass.h"
#include "Runtime/Shaders/ShaderProgram.h"
#include "Runtime/Utilities/Word.h"

namespace ShaderLang
{
namespace
{
// The shader-name part of a "UsePass" is kept in a name buffer of this size.
constexpr size_t kMaxUsePassShaderName = 255;

std::string Format(const char* format, const std::string& value)
{
    return FormatString(format, value.c_str());
}

// Null when the device cannot use the text (the variant is skipped) or the
// variant has more texture parameters than there are vertex inputs for them.
SubProgram* CompileSubProgram(const ParserProgram& parsed, ShaderErrors& errors, bool& refused)
{
    // Null with refused still false means a variant to skip; past the limit below, refused makes
    // CompileProgram reject the whole program.
    if (!IsProgramSourceSupported(parsed.source))
        return nullptr;
    if (parsed.textureParams.size() > static_cast<size_t>(kMaxTextureStages))
    {
        errors.AddShaderError(FormatString("Too many texture parameters (%d): at most %d fit the vertex inputs",
                                           static_cast<int>(parsed.textureParams.size()), kMaxTextureStages),
                              0, false);
        refused = true;
        return nullptr;
    }
    auto* subProgram = new SubProgram(parsed, errors);
    ChannelAssigns& channels = subProgram->GetChannels();
    // Channels set by the constructor win, then the bindings in the text; with neither, the vertex
    // channel is bound to target 1.
    if (channels.IsEmpty())
    {
        channels = ChannelAssigns(parsed.bindings);
        if (channels.IsEmpty())
            channels.Bind(kShaderChannelVertex, 1);
    }
    GpuProgramParameters& params = subProgram->GetParams(0);
    // Each call closes one group with FinishGroup, so the loose parameters and those of the first
    // constant buffer form separate groups, in this order.
    auto addVectorsAndMatrices = [&params](const std::vector<ParserFloatParam>& vectors,
                                           const std::vector<ParserMatrixParam>& matrices) {
        for (const ParserFloatParam& param : vectors)
            params.AddVector(param.index, param.dimension, param.name);
        for (const ParserMatrixParam& param : matrices)
            params.AddMatrix(param.index, param.name, param.rows, 4);
        params.FinishGroup();
    };
    addVectorsAndMatrices(parsed.floatParams, parsed.matrixParams);
    if (!parsed.constBuffers.empty())
        addVectorsAndMatrices(parsed.constBuffers[0].vectorParams, parsed.constBuffers[0].matrixParams);
    for (const ParserTextureParam& param : parsed.textureParams)
        params.AddTexture(param.unit, param.name, param.dimension);
    GpuProgram* gpuProgram = subProgram->GetGpuProgram();
    // The device's own limit, after the fixed one: with maxTexUnits at 16, 20 textures pass the
    // check against 24 but mark the GPU program unsupported here. The variant is still returned.
    if (gpuProgram && params.GetTextureParamCount() > GetGraphicsCaps().maxTexUnits)
        gpuProgram->SetNotSupported();
    return subProgram;
}

void BuildDefaultProperties(const ParserShader& parsed, IntShader& shader)
{
    auto* sheet = new PropertySheet();
    for (const ParserProperty& property : parsed.properties)
    {
        const FastPropertyName name(property.name);
        const Vector4f vector(property.values[0], property.values[1], property.values[2], property.values[3]);
        switch (property.kind)
        {
        case kParserPropertyColor:
            sheet->MarkColorProperty(name);
            sheet->SetVector(name, vector);
            break;
        case kParserPropertyVector:
            sheet->SetVector(name, vector);
            break;
        case kParserPropertyFloat:
        case kParserPropertyRange:
            sheet->SetFloat(name, property.values[0]);
            break;
        case kParserPropertyTexture:
            sheet->AddTextureProperty(name, std::make_unique<TexEnv>(property.texEnv));
            break;
        default:
            break;
        }
    }
    shader.defaultProperties = sheet;
}

// False when the text is malformed (reported) or brought in no pass.
bool AddUsePass(const ParserUsePass& usePass, SubShader& subShader, std::vector<int32_t>& referencedShaders,
                ShaderErrors& errors)
{
    const std::string& text = usePass.passName;
    // The last slash splits the text, as shader names may hold slashes: "Custom/Glow/BASE" splits
    // at 11 into "Custom/Glow" and "BASE". A missing slash, an empty shader name or one over 255
    // characters is refused.
    const size_t slash = text.rfind('/');
    if (slash == std::string::npos || slash == 0 || slash > kMaxUsePassShaderName)
    {
        errors.AddShaderError("UsePass: unable to separate shader/passname part in '" + text + "'", -1, false);
        return false;
    }
    // Comparing the count before and after tells whether a pass came in; an unknown shader, one
    // without subshaders and a pass name without a match give false alike.
    const int before = subShader.GetPassCount();
    int instanceID = 0;
    IntShader* other = FindShaderForCompiler(text.substr(0, slash), instanceID);
    if (other)
    {
        if (instanceID != 0)
            referencedShaders.push_back(instanceID);
        if (other->GetSubShaderCount() > 0)
            other->GetSubShader(0).AppendPassesNamed(text.substr(slash + 1), subShader);
    }
    return subShader.GetPassCount() != before;
}
} // namespace

std::unique_ptr<IntShader> CreateIntShader(const char* text, size_t length, std::unique_ptr<ParserShader>& parsed,
                                           ShaderErrors& errors, int renderer)
{
    errors.Clear();
    parsed = ParseShader(text, length, renderer, errors);
    if (!parsed || errors.HasErrors())
        return nullptr;
    std::unique_ptr<IntShader> shader = BuildIntShader(*parsed, errors);
    // Counted after BuildIntShader has linked the fallback. Errors added while building are not
    // tested again, so a shader that has them is still returned if it has a subshader.
    if (shader->GetSubShaderCount() == 0)
    {
        if (!parsed->fallbackOff)
            errors.AddShaderError("No subshaders can run on this graphics card", -1, true);
        return nullptr;
    }
    return shader;
}

std::unique_ptr<IntShader> BuildIntShader(const ParserShader& parsed, ShaderErrors& errors)
{
    auto shader = std::make_unique<IntShader>();
    // Two empty names compare equal, so the test for an empty fallback comes first; otherwise a
    // nameless shader without a fallback would be reported as naming itself.
    if (parsed.fallbackName.empty() || parsed.fallbackName != parsed.name)
        shader->fallbackName = parsed.fallbackName;
    else
        errors.AddShaderError(Format("can't fallback to the same shader name '%s'", parsed.name), 0, true);
    shader->dependencies = parsed.dependencies;
    BuildDefaultProperties(parsed, *shader);
    for (const auto& parsedSubShader : parsed.subShaders)
    {
        // A null subshader is left out and later ones move down: if the first of three fails, the
        // second becomes index 0.
        if (std::unique_ptr<SubShader> subShader = BuildSubShader(*parsedSubShader, shader->referencedShaders, errors))
            shader->subShaders.push_back(std::move(subShader));
    }
    // Needs fallbackName from above, and runs once the shader's own subshaders are in the list.
    shader->LinkFallback();
    shader->ResolveDependencies();
    return shader;
}

std::unique_ptr<SubShader> BuildSubShader(const ParserSubShader& parsed, std::vector<int32_t>& referencedShaders,
                                          ShaderErrors& errors)
{
    auto subShader = std::make_unique<SubShader>();
    subShader->passes.reserve(parsed.passes.size());
    for (const auto& parsedPass : parsed.passes)
    {
        Pass* pass = nullptr;
        switch (parsedPass->kind)
        {
        case kParserPassUse:
            // Passes taken over are appended straight to subShader, which keeps the text's order.
            // If none comes in, the whole subshader is given up, not just this entry.
            if (!AddUsePass(static_cast<const ParserUsePass&>(*parsedPass), *subShader, referencedShaders, errors))
                return nullptr;
            continue;
        case kParserPassGrab:
            pass = BuildGrabPass(static_cast<const ParserGrabPass&>(*parsedPass));
            break;
        default:
            pass = BuildPass(static_cast<const ParserPass&>(*parsedPass), errors, subShader->usedProperties);
            break;
        }
        subShader->AppendPass(pass);
        // Drops the reference held since new; the subshader keeps the pass alive through the one
        // taken in AppendPass.
        pass->Release();
    }
    subShader->tags = parsed.tags;
    subShader->lod = parsed.lod;
    return subShader;
}

Pass* BuildGrabPass(const ParserGrabPass& parsed)
{
    auto* pass = new Pass(Pass::kGrab);
    pass->name = parsed.name;
    pass->tags = parsed.tags;
    if (!parsed.textureName.empty())
        pass->grabTextureName = FastPropertyName(parsed.textureName).index;
    return pass;
}

Pass* BuildPass(const ParserPass& parsed, ShaderErrors& errors, UsedProperties& usedProperties)
{
    auto* pass = new Pass(Pass::kNormal);
    pass->state.Build(parsed.state, usedProperties);
    pass->channels = ChannelAssigns(parsed.state.bindings);
    pass->tags = parsed.state.tags;
    pass->name = parsed.state.name;
    for (int slot = 0; slot < ParserPass::kProgramSlotCount; ++slot)
    {
        // An empty slot is skipped and adds nothing to programChannelMask, which gathers the bits
        // of each program set.
        if (!parsed.programs[slot])
            continue;
        Program* program = CompileProgram(*parsed.programs[slot], errors);
        pass->programChannelMask |= pass->state.SetProgram(slot, program);
        program->Release();
    }
    if (parsed.textureStages.size() > static_cast<size_t>(kMaxTextureStages))
    {
        // Each stage feeds its own vertex input; past the last one there are
        // no inputs left to bind.
        errors.AddShaderError(FormatString("Too many texture stages (%d): at most %d fit the vertex inputs",
                                           static_cast<int>(parsed.textureStages.size()), kMaxTextureStages),
                              0, false);
        // Returned rather than null, because the caller appends the result without a test; the
        // flag marks the pass, and its stages are not built.
        pass->refused = true;
        return pass;
    }
    pass->stages.reserve(parsed.textureStages.size());
    for (const ParserTexStage& parsedStage : parsed.textureStages)
    {
        TexStage stage;
        stage.textureName = parsedStage.textureName;
        stage.matrixName = parsedStage.matrixName;
        // Matrix and constant colour names go into the subshader's usedProperties, a set shared by
        // the passes built for it.
        AddUsedProperty(usedProperties, parsedStage.matrixName);
        stage.colorCombiner = parsedStage.colorCombiner;
        stage.alphaCombiner = parsedStage.alphaCombiner;
        if (parsedStage.hasConstantColor)
        {
            stage.constantColor = CopyVectorRef(parsedStage.constantColor);
            stage.hasConstantColor = true;
            AddUsedProperties(usedProperties, stage.constantColor);
        }
        pass->stages.push_back(stage);
    }
    return pass;
}

Program* CompileProgram(const ParserProgramArray& programs, ShaderErrors& errors)
{
    auto* program = new Program(static_cast<int>(programs.size()));
    for (const auto& parsed : programs)
    {
        bool refused = false;
        SubProgram* subProgram = CompileSubProgram(*parsed, errors, refused);
        // One refused variant marks the whole program: with 30 texture parameters in one of three
        // variants, the other two are still compiled, but the program is rejected.
        if (refused)
            program->MarkRejected();
        // subProgram is null for a skipped or refused variant, and is still handed over with its
        // keywords.
        program->AddSubProgram(subProgram, parsed->keywords);
    }
    return program;
}
} // namespace ShaderLang
