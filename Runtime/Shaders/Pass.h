#pragma once
// One rendering pass of a subshader: its render state, the fixed-function
// texture stages, the GPU programs and its tags. The render loops ask it for
// its light mode, the subshader asks which mesh channels it reads and
// whether the device can run it, and a material applies it before each
// draw. A grab pass copies the screen area under the camera into a
// temporary texture instead of drawing. Passes are shared by reference
// count between the subshaders that use them ("UsePass", fallback copies).
//
// Main thread only; the grab textures are process-wide.

#include <cstdint>
#include <string>
#include <vector>

#include "External/shaderlang/Library/parsermodel.h"
#include "Runtime/Shaders/ChannelAssigns.h"
#include "Runtime/Shaders/ShaderState.h"
#include "Runtime/Threads/ThreadSharedObject.h"

struct TextureCombiners;

namespace ShaderLang
{
class PropertySheet;

enum LightMode
{
    kLightModeAlways = 0,
    kLightModeVertex = 1,
    kLightModeVertexLM = 2,
    kLightModeVertexLMRGBM = 3,
    kLightModeForwardBase = 4,
    kLightModeForwardAdd = 5,
    kLightModePrepassBase = 6,
    kLightModePrepassFinal = 7,
    kLightModeShadowCaster = 8,
    kLightModeShadowCollector = 9,
    kLightModeCount = 10,
};
// "ALWAYS" ... "SHADOWCOLLECTOR".
const char* GetLightModeName(int lightMode);

// Every texture stage binds texture coordinates to target stage + 5, so
// passes with more stages than this would reach past the last target.
constexpr int kMaxTextureStages = 24;

class Pass : public ThreadSharedObject
{
public:
    enum Kind
    {
        kNormal = 0,
        kUsePass = 1,
        kGrab = 2,
    };

    explicit Pass(int kind);

    int ComputeLightMode();
    int GetLightMode() const { return static_cast<int>(lightModeAndOptions >> 16); }
    uint32_t GetChannelMask(const PropertySheet* sheet);
    bool CheckSupported(const PropertySheet* sheet);
    // The channels to draw with, or null when nothing is to be drawn.
    const ChannelAssigns* Apply(const PropertySheet* sheet);

    // The tag's value ID, or -1.
    int32_t GetTag(int32_t tag) const;
    bool IsShadowPass() const;

    ShaderState state;
    ChannelAssigns channels;
    uint32_t programChannelMask = 0;
    std::string name;
    int kind;
    std::vector<TexStage> stages;
    TextureCombiners* combiners = nullptr;
    uint32_t lightModeAndOptions = 0;
    ShaderTagMap tags;
    int32_t grabTextureName = -1;
    // More stages or texture parameters than there are binding targets: the
    // compiler refused the pass, which stays unsupported.
    bool refused = false;

protected:
    ~Pass() override;

private:
    void ApplyGrab();
};

// The render loop, when it gives back its temporary buffers after rendering:
// every grab texture returns to the pool.
void ReleaseGrabPassTextures();
// When the pool already discarded its textures.
void ForgetGrabPassTextures();
// The default grab texture and the named ones held now (tests).
int GetHeldGrabTextureCount();
} // namespace ShaderLang
