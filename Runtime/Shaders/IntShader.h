#pragma once
// A compiled shader: an ordered list of subshaders (alternatives, best
// first, then the ones inherited from the fallback shader), each an ordered
// list of passes. The runtime shader chooses one subshader per group of
// light modes, reads its render queue from the first subshader's tags, links
// its fallback and dependencies and drops the subshaders the device cannot
// run.
//
// Main thread only.

#include <cstdint>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "External/shaderlang/Library/parsermodel.h"
#include "Runtime/Shaders/ShaderState.h"

namespace ShaderLang
{
class Pass;
class PropertySheet;

enum LightModeGroup
{
    kGroupVertex = 0,
    kGroupVertexLightmap = 1,
    kGroupForward = 2,
    kGroupPrepass = 3,
    kGroupCount = 4,
};

class SubShader
{
public:
    SubShader() = default;
    ~SubShader();
    SubShader(const SubShader&) = delete;
    SubShader& operator=(const SubShader&) = delete;

    // Unsupported shadow passes leave the counted passes (they move behind
    // them) and unsupported "VertexLMRGBM" passes go; any other unsupported
    // pass fails the subshader.
    bool CheckSupported(const PropertySheet* sheet);
    void ComputeLightModeMask();
    uint32_t ComputeChannelMask(const PropertySheet* sheet);
    // Shares every pass; tags, channel mask and LOD copied.
    std::unique_ptr<SubShader> Clone() const;
    // Both take a reference of their own.
    void InsertPassFirst(Pass* pass);
    void AppendPass(Pass* pass);
    // Every pass of that (upper-cased) name, shared into target.
    void AppendPassesNamed(const std::string& name, SubShader& target) const;

    int GetPassCount() const { return passCount; }
    Pass* GetPass(int index) const { return passes[index]; }
    int32_t GetTag(int32_t tag) const;

    std::vector<Pass*> passes;
    int passCount = 0;
    ShaderTagMap tags;
    uint32_t channelMask = 0;
    UsedProperties usedProperties;
    int lod = 0;
    uint32_t lightModeGroups = 0;
    bool hasForwardAdd = false;
    bool forwardAddHasShadows = false;
};

// The queue of a "Queue" tag value ("Transparent-1" is 2999); false when
// it names no queue.
bool ParseRenderQueue(const char* value, int& queue);

class IntShader
{
public:
    IntShader() = default;
    ~IntShader();
    IntShader(const IntShader&) = delete;
    IntShader& operator=(const IntShader&) = delete;

    // A copy of the declared defaults, for a material's live sheet.
    PropertySheet* CreatePropertySheetCopy() const;
    void LinkFallback();
    void ResolveDependencies();
    void ChooseSubShaders();
    // The tag's value in the first subshader that has it (or only in the
    // first subshader); -1 when absent.
    int32_t GetTag(int32_t tag, bool firstSubShaderOnly) const;

    int GetSubShaderCount() const { return static_cast<int>(subShaders.size()); }
    SubShader& GetSubShader(int index) const { return *subShaders[index]; }
    int GetSubShaderForGroup(int group) const { return subShaderForGroup[group]; }

    std::vector<std::unique_ptr<SubShader>> subShaders;
    int subShaderForGroup[kGroupCount] = {-1, -1, -1, -1};
    int queue = 2000;
    int lod = -1;
    bool ignoreProjector = false;
    PropertySheet* defaultProperties = nullptr;
    std::string fallbackName;
    std::vector<std::pair<std::string, std::string>> dependencies;
    std::vector<int32_t> referencedShaders;
};

// The compiler's way to other shaders (fallbacks, dependencies, "UsePass"):
// the named shader's runtime shader, parsed first when it was dropped, and
// its instance ID. Null when no such shader is found, or when that shader
// is being compiled itself (a cycle; reported as a warning).
IntShader* FindShaderForCompiler(const std::string& name, int& instanceID);
} // namespace ShaderLang
