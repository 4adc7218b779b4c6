#pragma once
// The render state of one runtime pass, in the form the graphics device
// takes: blend, depth and raster state objects made once, colours and
// numbers kept as references that are read from the material's sheet each
// time the pass is applied, and the pass's vertex and fragment programs.
//
// Main thread only (device calls).

#include <vector>

#include "Runtime/GfxDevice/GfxDeviceTypes.h"
#include "Runtime/GfxDevice/ShaderProperties.h"

namespace ShaderLang
{
struct ParserShaderState;
struct ChannelAssigns;
class Program;
class PropertySheet;

// Property IDs without repeats; -1 is never added.
using UsedProperties = std::vector<int32_t>;
void AddUsedProperty(UsedProperties& used, int32_t id);
// The vector's own ID, or its four components' IDs when it has none.
void AddUsedProperties(UsedProperties& used, const VectorRef& ref);
// A reference as a pass keeps it: only the ID of a named vector, else the
// four components.
VectorRef CopyVectorRef(const VectorRef& ref);

// The fog mode the render settings applied for the frame (0 when the
// scene's fog is off), which passes with a global fog mode follow.
int GetAppliedFogMode();
void SetAppliedFogMode(int mode);

class ShaderState
{
public:
    enum ProgramSlot
    {
        kSlotUnused = 0,
        kSlotVertex = 1,
        kSlotFragment = 2,
        kSlotCount = 3,
    };

    ShaderState();
    ~ShaderState() { ReleasePrograms(); }
    ShaderState(const ShaderState&) = delete;
    ShaderState& operator=(const ShaderState&) = delete;

    // Converts the parsed state and records the properties it refers to.
    void Build(const ParserShaderState& parsed, UsedProperties& usedProperties);
    // Keeps a usable program (one more reference) and returns its channel
    // mask; an unusable one marks the state unsupported and gives 0.
    uint32_t SetProgram(int slot, Program* program);
    void ReleasePrograms();
    // Sets the device state; the selected vertex variant's channels, or null.
    const ChannelAssigns* Apply(const PropertySheet* sheet) const;
    // Whether the device can do the blend settings (and the programs were usable).
    bool IsSupported() const;

    Program* GetProgram(int slot) const { return programs[slot]; }
    bool HasVertexProgram() const { return programs[kSlotVertex] != nullptr; }
    bool HasFragmentProgram() const { return programs[kSlotFragment] != nullptr; }

    const DeviceBlendState* blendState = nullptr;
    const DeviceDepthState* depthState = nullptr;
    const DeviceRasterState* rasterState = nullptr;
    FloatRef alphaTestRef;
    FloatRef shininess;
    bool lighting = false;
    bool alphaToMask = false;
    VectorRef color, diffuse, ambient, specular, emission;
    bool separateSpecular = false;
    FloatRef fogStart, fogEnd, fogDensity;
    VectorRef fogColor;
    int fogMode = 0;
    int colorMaterial = 0;
    Program* programs[kSlotCount] = {};
    bool unsupported = false;
    // The descriptor the blend state was made from, for the support check.
    GfxBlendDesc blendDesc;
};
} // namespace ShaderLang
