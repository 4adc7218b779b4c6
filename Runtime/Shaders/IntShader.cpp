/*
 * Turns a parsed shader into one the renderer can use: it joins in the fallback's subshaders,
 * drops those that cannot run and picks one subshader per light-mode group. LinkFallback has to
 * run before ResolveDependencies, so that the cloned subshaders are checked too, and
 * ChooseSubShaders last, because it stores indices into the list that remains. Passes are shared
 * between subshaders by reference count. In a subshader the first passCount passes are the ones
 * that draw; unsupported shadow passes may follow them.
 */
#include "Runtime/Shaders/IntShader.h"

#include <cctype>
#include <cstdlib>
#include <cstring>

#include "External/shaderlang/Library/properties.h"
#include "External/shaderlang/Library/shaderglobals.h"
#include "External/shaderlang/Library/shaderparser.h"
#include "External/shaderlang/Library/shadertags.h"
#include "Runtime/Logging/LogAssert.h"
#include "Runtime/Shaders/Pass.h"
#include "Runtime/Shaders/ShaderProgram.h"

namespace ShaderLang
{
namespace
{
struct QueueName
{
    const char* name;
    int queue;
};
constexpr QueueName kQueueNames[] = {
    {"BACKGROUND", 1000}, {"GEOMETRY", 2000}, {"ALPHATEST", 2450}, {"TRANSPARENT", 3000}, {"OVERLAY", 4000},
};

// The light-mode group bit of each light mode; forward add and the shadow
// passes belong to none.
constexpr uint32_t kGroupBitOfLightMode[kLightModeCount] = {
    0, 1u << kGroupVertex, 1u << kGroupVertexLightmap, 1u << kGroupVertexLightmap, 1u << kGroupForward,
    0, 1u << kGroupPrepass, 1u << kGroupPrepass, 0, 0,
};
} // namespace

// Walks the whole vector rather than passCount, since the shadow passes behind the counted ones
// hold references too.
SubShader::~SubShader()
{
    for (Pass* pass : passes)
        pass->Release();
}

int32_t SubShader::GetTag(int32_t tag) const
{
    auto it = tags.find(tag);
    return it == tags.end() ? -1 : it->second;
}

// Sorts out the passes that fail their check; false means that the whole subshader is unusable.
// The index advances only past a supported pass, because removing one moves the next into its
// place. With passes A, S, B and an unsupported shadow pass S, the order becomes A, B, S and
// passCount drops from 3 to 2, which also keeps the loop from meeting S again.
bool SubShader::CheckSupported(const PropertySheet* sheet)
{
    const int32_t lightModeTag = GetShaderTagID("LIGHTMODE");
    const int32_t rgbmValue = GetShaderTagID("VertexLMRGBM");
    int index = 0;
    while (index < passCount)
    {
        Pass* pass = passes[index];
        if (pass->CheckSupported(sheet))
        {
            ++index;
            continue;
        }
        if (pass->IsShadowPass())
        {
            // Kept for the shadow code, but behind every counted pass, so the
            // count still covers exactly the passes that draw.
            passes.erase(passes.begin() + index);
            passes.push_back(pass);
            --passCount;
        }
        else if (pass->GetTag(lightModeTag) == rgbmValue)
        {
            passes.erase(passes.begin() + index);
            // The pass has left the vector, so the destructor would no longer release this
            // reference.
            pass->Release();
            --passCount;
        }
        else
        {
            return false;
        }
    }
    return true;
}

void SubShader::ComputeLightModeMask()
{
    lightModeGroups = 0;
    hasForwardAdd = false;
    forwardAddHasShadows = false;
    bool hasAlways = false;
    for (int i = 0; i < passCount; ++i)
    {
        Pass* pass = passes[i];
        const int lightMode = pass->ComputeLightMode();
        lightModeGroups |= kGroupBitOfLightMode[lightMode];
        hasAlways |= lightMode == kLightModeAlways;
        if (lightMode == kLightModeForwardAdd)
        {
            hasForwardAdd = true;
            for (Program* program : pass->state.programs)
            {
                if (program)
                {
                    // The variants are computed first because the next line asks for the result.
                    program->ComputeShadowVariants();
                    forwardAddHasShadows |= program->HasShadowVariants();
                }
            }
        }
    }
    // Passes marked as always drawn count only when no pass gave a group: such a subshader then
    // serves vertex and forward rendering. Beside a prepass pass, for example, they add no group.
    if (lightModeGroups == 0 && hasAlways)
        lightModeGroups = (1u << kGroupVertex) | (1u << kGroupForward);
}

uint32_t SubShader::ComputeChannelMask(const PropertySheet* sheet)
{
    channelMask = 0;
    for (int i = 0; i < passCount; ++i)
        channelMask |= passes[i]->GetChannelMask(sheet);
    return channelMask;
}

// The copy shares the passes and takes a reference to each, uncounted shadow passes included. The
// light-mode results stay at their defaults until ChooseSubShaders computes them.
std::unique_ptr<SubShader> SubShader::Clone() const
{
    auto copy = std::make_unique<SubShader>();
    copy->passes = passes;
    for (Pass* pass : passes)
        pass->AddRef();
    copy->passCount = passCount;
    copy->tags = tags;
    copy->channelMask = channelMask;
    copy->lod = lod;
    return copy;
}

void SubShader::InsertPassFirst(Pass* pass)
{
    // The subshader takes its own reference; the caller's is untouched.
    pass->AddRef();
    passes.insert(passes.begin(), pass);
    ++passCount;
}

void SubShader::AppendPass(Pass* pass)
{
    pass->AddRef();
    // Behind the counted passes, in front of shadow passes moved out of them.
    passes.insert(passes.begin() + passCount, pass);
    ++passCount;
}

void SubShader::AppendPassesNamed(const std::string& name, SubShader& target) const
{
    for (int i = 0; i < passCount; ++i)
    {
        if (passes[i]->name == name)
            target.AppendPass(passes[i]);
    }
}

// Accepts a queue name in any case, alone or with an offset: "Geometry" gives 2000,
// "Transparent+100" gives 3100 and "Geometry-10" gives 1990. On failure the queue is left as it
// was.
bool ParseRenderQueue(const char* value, int& queue)
{
    std::string upper = value;
    for (char& c : upper)
        c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    for (const QueueName& entry : kQueueNames)
    {
        const size_t length = std::strlen(entry.name);
        if (upper.compare(0, length, entry.name) != 0)
            continue;
        if (upper.size() == length)
        {
            queue = entry.queue;
            return true;
        }
        const char* rest = upper.c_str() + length;
        char* end = nullptr;
        const long offset = std::strtol(rest, &end, 10);
        // strtol takes white space and a sign; digits must follow.
        const char* digits = rest;
        while (*digits == ' ' || *digits == '\t' || *digits == '+' || *digits == '-')
            ++digits;
        // strtol leaves end at rest when it finds no number, so "GeometryX" is not taken for a
        // queue with offset 0.
        if (end != rest && std::isdigit(static_cast<unsigned char>(*digits)))
        {
            queue = entry.queue + static_cast<int>(offset);
            return true;
        }
    }
    return false;
}

IntShader::~IntShader()
{
    if (defaultProperties)
        defaultProperties->Release();
}

// Returns a new sheet on every call, an empty one when there are no defaults, so the result is
// never null.
PropertySheet* IntShader::CreatePropertySheetCopy() const
{
    return defaultProperties ? new PropertySheet(*defaultProperties) : new PropertySheet();
}

int32_t IntShader::GetTag(int32_t tag, bool firstSubShaderOnly) const
{
    for (const auto& subShader : subShaders)
    {
        const int32_t value = subShader->GetTag(tag);
        // With firstSubShaderOnly the first subshader's answer is final, even when it is -1.
        if (value != -1 || firstSubShaderOnly)
            return value;
    }
    return -1;
}

void IntShader::LinkFallback()
{
    if (fallbackName.empty())
        return;
    int instanceID = 0;
    IntShader* fallback = FindShaderForCompiler(fallbackName, instanceID);
    if (!fallback)
    {
        PrintConsole("Shader '%s': fallback shader '%s' not found\n", GetCurrentShaderName().c_str(),
                     fallbackName.c_str());
        return;
    }
    subShaders.reserve(subShaders.size() + fallback->subShaders.size());
    // Clones go behind the shader's own subshaders, and ChooseSubShaders takes the lowest suitable
    // index, so the fallback serves only groups that the shader itself does not cover.
    for (const auto& subShader : fallback->subShaders)
        subShaders.push_back(subShader->Clone());
    if (instanceID != 0)
        referencedShaders.push_back(instanceID);
}

void IntShader::ResolveDependencies()
{
    for (const auto& [dependency, shaderName] : dependencies)
    {
        int instanceID = 0;
        if (FindShaderForCompiler(shaderName, instanceID))
        {
            if (instanceID != 0)
                referencedShaders.push_back(instanceID);
        }
        else
        {
            PrintConsole("Shader '%s': dependency '%s' shader '%s' not found\n", GetCurrentShaderName().c_str(),
                         dependency.c_str(), shaderName.c_str());
        }
    }
    // Going backwards, an erase shifts only subshaders that have already been checked.
    for (size_t i = subShaders.size(); i-- > 0;)
    {
        if (!subShaders[i]->CheckSupported(defaultProperties))
            subShaders.erase(subShaders.begin() + static_cast<long>(i));
    }
    // Done after the check so that the masks leave out the passes it removed or moved behind the
    // count.
    for (const auto& subShader : subShaders)
        subShader->ComputeChannelMask(defaultProperties);
}

void IntShader::ChooseSubShaders()
{
    for (const auto& subShader : subShaders)
        subShader->ComputeLightModeMask();
    // A shader's own limit replaces the global one; -1 means it has none.
    const int maximumLOD = lod == -1 ? GlobalMaximumShaderLOD : lod;
    for (int group = 0; group < kGroupCount; ++group)
    {
        subShaderForGroup[group] = -1;
        // The first subshader within the limit that has the group's bit wins; the group stays at
        // -1 if there is none.
        for (size_t i = 0; i < subShaders.size(); ++i)
        {
            if (subShaders[i]->lod <= maximumLOD && (subShaders[i]->lightModeGroups & (1u << group)))
            {
                subShaderForGroup[group] = static_cast<int>(i);
                break;
            }
        }
    }
    auto earlier = [this](int group, int than) {
        return subShaderForGroup[group] != -1 && subShaderForGroup[group] < than;
    };
    // A richer path is given up when a simpler one was found in an earlier subshader, so the order
    // in the shader decides. With vertex at 0 and forward at 1, forward becomes -1; with both at 0
    // it stays, as the comparison is strict.
    int& forward = subShaderForGroup[kGroupForward];
    if (forward != -1 && (earlier(kGroupVertex, forward) || earlier(kGroupVertexLightmap, forward)))
        forward = -1;
    // Compared after forward is settled, so a forward choice that was just dropped no longer
    // counts against prepass.
    int& prepass = subShaderForGroup[kGroupPrepass];
    if (prepass != -1 &&
        (earlier(kGroupVertex, prepass) || earlier(kGroupVertexLightmap, prepass) || earlier(kGroupForward, prepass)))
        prepass = -1;

    queue = 2000;
    const int32_t queueTag = GetShaderTagID("QUEUE");
    // Queue and projector tags come from the first remaining subshader, which may be a fallback's
    // clone if the shader's own were removed.
    const int32_t queueValue = subShaders.empty() ? -1 : subShaders[0]->GetTag(queueTag);
    if (queueValue != -1 && !ParseRenderQueue(GetShaderTagName(queueValue), queue))
    {
        ErrorString(std::string("Undefined Queue: '") + GetShaderTagName(queueValue) + "'");
        queue = 2000;
    }
    const int32_t ignoreProjectorTag = GetShaderTagID("IGNOREPROJECTOR");
    const int32_t trueValue = GetShaderTagID("true");
    ignoreProjector = !subShaders.empty() && subShaders[0]->GetTag(ignoreProjectorTag) == trueValue;
}
} // namespace ShaderLang
