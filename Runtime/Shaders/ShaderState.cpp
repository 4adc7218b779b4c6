/*
 * Turns a parsed pass state into device objects and property references, and sets all of it on the
 * device when the pass is applied. Build comes first and needs a graphics device; SetProgram
 * attaches the vertex and fragment programs, and IsSupported judges the blend descriptor that
 * Build kept. Apply hands the references to the device together with the sheet and depends on two
 * globals, the applied fog mode and the keyword mask, so both must be set before it runs.
 */
#include "Runtime/Shaders/ShaderState.h"

#include <algorithm>

#include "External/shaderlang/Library/parsermodel.h"
#include "External/shaderlang/Library/shaderglobals.h"
#include "Runtime/GfxDevice/GfxDevice.h"
#include "Runtime/GfxDevice/GraphicsCaps.h"
#include "Runtime/Shaders/ShaderProgram.h"

namespace ShaderLang
{
namespace
{
int s_AppliedFogMode = 0;

VectorRef OpaqueBlack()
{
    VectorRef value;
    value.w.val = 1.0f;
    return value;
}
} // namespace

int GetAppliedFogMode()
{
    return s_AppliedFogMode;
}

void SetAppliedFogMode(int mode)
{
    s_AppliedFogMode = mode;
}

void AddUsedProperty(UsedProperties& used, int32_t id)
{
    if (id != -1 && std::find(used.begin(), used.end(), id) == used.end())
        used.push_back(id);
}

void AddUsedProperties(UsedProperties& used, const VectorRef& ref)
{
    if (ref.name != -1)
    {
        // A named vector's components are left out because CopyVectorRef drops them too, so the
        // parsed reference and its copy record the same IDs.
        AddUsedProperty(used, ref.name);
        return;
    }
    for (const FloatRef* component : {&ref.x, &ref.y, &ref.z, &ref.w})
        AddUsedProperty(used, component->name);
}

VectorRef CopyVectorRef(const VectorRef& ref)
{
    if (ref.name == -1)
        return ref;
    VectorRef named;
    named.name = ref.name;
    return named;
}

ShaderState::ShaderState()
    : color(OpaqueBlack())
    , diffuse(OpaqueBlack())
    , ambient(OpaqueBlack())
    , specular(OpaqueBlack())
    , emission(OpaqueBlack())
{
    fogEnd.val = 1.0f;
    fogDensity.val = 1.0f;
}

void ShaderState::Build(const ParserShaderState& parsed, UsedProperties& usedProperties)
{
    alphaTestRef = parsed.alphaTestRef;
    shininess = parsed.shininess;
    lighting = parsed.lighting;
    alphaToMask = parsed.alphaToMask;
    separateSpecular = parsed.separateSpecular;
    color = CopyVectorRef(parsed.color);
    diffuse = CopyVectorRef(parsed.diffuse);
    ambient = CopyVectorRef(parsed.ambient);
    specular = CopyVectorRef(parsed.specular);
    emission = CopyVectorRef(parsed.emission);
    fogStart = parsed.fogStart;
    fogEnd = parsed.fogEnd;
    fogDensity = parsed.fogDensity;
    fogColor = CopyVectorRef(parsed.fogColor);
    fogMode = parsed.fogMode;
    colorMaterial = parsed.colorMaterial;

    for (const FloatRef* ref : {&alphaTestRef, &shininess, &fogStart, &fogEnd, &fogDensity})
        AddUsedProperty(usedProperties, ref->name);
    for (const VectorRef* ref : {&color, &diffuse, &ambient, &specular, &emission, &fogColor})
        AddUsedProperties(usedProperties, *ref);

    blendDesc.srcBlend = parsed.srcBlend;
    blendDesc.dstBlend = parsed.dstBlend;
    blendDesc.srcBlendAlpha = parsed.srcBlendAlpha;
    blendDesc.dstBlendAlpha = parsed.dstBlendAlpha;
    blendDesc.blendOp = parsed.blendOp;
    blendDesc.blendOpAlpha = parsed.blendOpAlpha;
    blendDesc.renderTargetWriteMask = parsed.colorMask;
    blendDesc.alphaTest = parsed.alphaTest;
    blendDesc.alphaToMask = parsed.alphaToMask;
    // The depth and raster descriptors are needed only to create their objects; the blend
    // descriptor is a member because IsSupported reads it later.
    GfxDepthDesc depth;
    depth.depthWrite = parsed.zWrite;
    depth.depthFunc = parsed.zTest;
    GfxRasterDesc raster;
    raster.cullMode = parsed.cull;
    // The units pass through an int, which drops any fraction toward zero: 1.75 gives 1 and -1.75
    // gives -1.
    raster.depthBias = static_cast<float>(static_cast<int>(parsed.offsetUnits));
    raster.slopeScaledDepthBias = parsed.offsetFactor;
    GfxDevice& device = GetGfxDevice();
    blendState = device.CreateBlendState(blendDesc);
    depthState = device.CreateDepthState(depth);
    rasterState = device.CreateRasterState(raster);
}

uint32_t ShaderState::SetProgram(int slot, Program* program)
{
    // A null program or a slot other than 1 and 2 is ignored and leaves the state supported,
    // unlike the unusable program below.
    if (!program || slot <= kSlotUnused || slot >= kSlotCount)
        return 0;
    if (!program->IsUsable())
    {
        // Attaching a usable program afterwards does not clear the flag, so one unusable program
        // rules out the whole pass state.
        unsupported = true;
        return 0;
    }
    // Taken before the old reference is released: if the slot already holds this same program by
    // its last reference, releasing first would destroy it.
    program->AddRef();
    if (programs[slot])
        programs[slot]->Release();
    programs[slot] = program;
    return program->GetChannelMask();
}

void ShaderState::ReleasePrograms()
{
    for (Program*& program : programs)
    {
        if (program)
            program->Release();
        // Cleared so that a second call, such as the destructor's, does not release the program
        // again.
        program = nullptr;
    }
}

const ChannelAssigns* ShaderState::Apply(const PropertySheet* sheet) const
{
    GfxDevice& device = GetGfxDevice();
    // A mode of -1 follows the frame: with mode 2 applied, a pass at -1 uses 2, while a pass at 0
    // turns fog off whatever the frame says.
    const int mode = fogMode == -1 ? GetAppliedFogMode() : fogMode;
    if (mode != 0)
        device.EnableFogFromProperties(static_cast<FogMode>(mode), fogStart, fogEnd, fogDensity, fogColor, sheet);
    else
        device.DisableFog();

    SubProgram* vertex = programs[kSlotVertex] ? programs[kSlotVertex]->GetMatchingSubProgram() : nullptr;
    SubProgram* fragment = programs[kSlotFragment] ? programs[kSlotFragment]->GetMatchingSubProgram() : nullptr;
    device.SetShaders(vertex, fragment, sheet);
    device.SetFixedFunctionLighting(lighting, separateSpecular, static_cast<ColorMaterialMode>(colorMaterial));
    if (lighting || programs[kSlotVertex])
        device.SetMaterialFromProperties(ambient, diffuse, specular, emission, shininess, sheet);
    device.SetColorFromProperties(color, sheet);
    device.SetBlendStateWithAlphaRef(blendState, alphaTestRef, sheet);
    device.SetDepthState(depthState);
    device.SetRasterState(rasterState);
    // The channels live inside the variant, so the pointer is good only while the program keeps
    // that variant.
    return vertex ? &vertex->GetChannels() : nullptr;
}

bool ShaderState::IsSupported() const
{
    if (unsupported)
        return false;
    const GraphicsCaps& caps = GetGraphicsCaps();
    // Only a source factor built on the source colour, or a destination factor built on the
    // destination colour, needs this capability. A destination-colour source factor with a
    // source-colour destination factor passes without it.
    const bool usesColorFactors = blendDesc.srcBlend == kBlendSrcColor ||
                                  blendDesc.srcBlend == kBlendOneMinusSrcColor ||
                                  blendDesc.dstBlend == kBlendDstColor || blendDesc.dstBlend == kBlendOneMinusDstColor;
    if (usesColorFactors && !caps.hasBlendSrcDstColor)
        return false;
    const bool separateAlpha = blendDesc.srcBlendAlpha != blendDesc.srcBlend ||
                               blendDesc.dstBlendAlpha != blendDesc.dstBlend ||
                               blendDesc.blendOpAlpha != blendDesc.blendOp;
    if (separateAlpha && !caps.hasSeparateAlphaBlend)
        return false;
    // Without blend operations only plain addition will do, and it must hold for both colour and
    // alpha.
    return caps.hasBlendOperations || (blendDesc.blendOp == kBlendOpAdd && blendDesc.blendOpAlpha == kBlendOpAdd);
}
} // namespace ShaderLang
