/*
 * Resolves shader names through two maps: the serialized one from shader to name, and a multimap
 * from name to shader derived from it. Reading a file or adding a shader rebuilds the second from
 * the first, and removal edits both, so they must change together. FindShader searches the
 * multimap and turns to the rename table only when that search finds nothing.
 */
#include "Runtime/Graphics/ScriptMapper.h"

#include <iterator>

#include "Runtime/Serialize/TransferFunctions.h"

ORVEX_IMPLEMENT_OBJECT(ScriptMapper)

namespace
{
// Hidden engine-made objects carry all of these flags.
constexpr int kHiddenEngineFlags = 1 | 4 | 8;

struct ShaderRename
{
    const char* oldName;
    const char* currentName;
};

// Tried in order; the first old name that matches decides. The leading
// blanks are part of the old names.
constexpr ShaderRename kShaderRenames[] = {
    {" VertexLit", "VertexLit"},
    {" Diffuse", "Diffuse"},
    {" Glossy", "Specular"},
    {" Bumped", "Bumped Diffuse"},
    {" BumpedSpecular", "Bumped Specular"},
    {"ParallaxBump/Diffuse", "Parallax Diffuse"},
    {"ParallaxBump/Specular", "Parallax Specular"},
    {"Alpha/VertexLit", "Transparent/VertexLit"},
    {"Alpha/Diffuse", "Transparent/Diffuse"},
    {"Alpha/Glossy", "Transparent/Specular"},
    {"Alpha/Bumped", "Transparent/Bumped Diffuse"},
    {"Alpha/BumpedSpecular", "Transparent/Bumped Specular"},
    {"ParallaxBump/AlphaDiffuse", "Transparent/Parallax Diffuse"},
    {"ParallaxBump/AlphaSpecular", "Transparent/Parallax Specular"},
    {"Reflective/Glossy", "Reflective/Specular"},
    {"Reflective/Bumped", "Reflective/Bumped Diffuse"},
    {"Reflective/BumpedSpecular", "Reflective/Bumped Specular"},
    {"ParallaxBump/ReflectDiffuse", "Reflective/Parallax Diffuse"},
    {"ParallaxBump/ReflectSpecular", "Reflective/Parallax Specular"},
    {"Lightmapped/Glossy", "Legacy Shaders/Lightmapped/Specular"},
    {"Lightmapped/Bumped", "Legacy Shaders/Lightmapped/Bumped Diffuse"},
    {"Lightmapped/BumpedSpecular", "Legacy Shaders/Lightmapped/Bumped Specular"},
    {"Lightmapped/VertexLit", "Legacy Shaders/Lightmapped/VertexLit"},
    {"Lightmapped/Diffuse", "Legacy Shaders/Lightmapped/Diffuse"},
    {"Lightmapped/Specular", "Legacy Shaders/Lightmapped/Specular"},
    {"Lightmapped/Bumped Diffuse", "Legacy Shaders/Lightmapped/Bumped Diffuse"},
    {"Lightmapped/Bumped Specular", "Legacy Shaders/Lightmapped/Bumped Specular"},
    {"Diffuse Fast", "Legacy Shaders/Diffuse Fast"},
    {"Self-Illumin/Glossy", "Self-Illumin/Specular"},
    {"Self-Illumin/Bumped", "Self-Illumin/Bumped Diffuse"},
    {"Self-Illumin/BumpedSpecular", "Self-Illumin/Bumped Specular"},
    {"ParallaxBump/IlluminDiffuse", "Self-Illumin/Parallax Diffuse"},
    {"ParallaxBump/IlluminSpecular", "Self-Illumin/Parallax Specular"},
    {" DiffuseDetail", "Diffuse Detail"},
    {" Diffuse (fast)", "Legacy Shaders/Diffuse Fast"},
    {" Decal", "Decal"},
};
} // namespace

ScriptMapper& GetScriptMapper()
{
    // The cast is unchecked and relies on the kScriptMapper slot holding a ScriptMapper.
    return static_cast<ScriptMapper&>(GetGlobalManager(kScriptMapper));
}

ScriptMapper* GetScriptMapperIfExists()
{
    return static_cast<ScriptMapper*>(GetGlobalManagerIfExists(kScriptMapper));
}

template <class TransferFunction>
void NameToObjectMap::Transfer(TransferFunction& transfer)
{
    transfer.Transfer(m_ObjectToName, "m_ObjectToName");
}

template <class TransferFunction>
void ScriptMapper::Transfer(TransferFunction& transfer)
{
    Super::Transfer(transfer);
    transfer.Transfer(m_Shaders, "m_Shaders");
    // The name map is not serialized, so a read has to derive it again; other transfers leave the
    // stored map as it was.
    if constexpr (std::is_same_v<TransferFunction, ReadTransfer>)
        RebuildNameMap();
}

void ScriptMapper::RebuildNameMap()
{
    // Walks the stored map in instance-ID order, and a multimap appends equal keys at the end of
    // their range. Shaders that share a name therefore come out in instance-ID order, whatever
    // order they were added in.
    m_NameToObject.clear();
    for (const auto& [shader, name] : m_Shaders.m_ObjectToName)
        m_NameToObject.emplace(name, shader);
}

void ScriptMapper::AddShader(Shader* shader, const std::string& name)
{
    // Equal names stay in instance-ID order, as after a read.
    if (m_Shaders.m_ObjectToName.emplace(PPtr<Shader>(shader), name).second)
        RebuildNameMap();
}

Shader* ScriptMapper::FindInNameMap(const std::string& name)
{
    Shader* result = nullptr;
    auto [first, last] = m_NameToObject.equal_range(name);
    for (auto it = first; it != last; ++it)
    {
        // An entry whose shader does not resolve is passed over, so it cannot block another shader
        // of the same name.
        Shader* shader = it->second.Get();
        if (!shader)
            continue;
        // All three flags must be set: flags of 13 count as hidden, flags of 5 do not.
        const bool hidden = (shader->GetObjectFlags() & kHiddenEngineFlags) == kHiddenEngineFlags;
        // A shader that is not hidden replaces any earlier result, while a hidden one is taken
        // only when there is none yet. For hidden A, visible B, hidden C, visible D the result
        // goes A, B, B, D; with hidden ones only, the first stays.
        if (!hidden || !result)
            result = shader;
    }
    return result;
}

Shader* ScriptMapper::FindShader(const std::string& name)
{
    // A shader stored under the requested name wins over the rename table, even if that name is
    // also an old one.
    if (Shader* shader = FindInNameMap(name))
        return shader;
    for (const ShaderRename& rename : kShaderRenames)
    {
        // The comparison is exact, so " Glossy" with its blank leads to "Specular" and "Glossy"
        // matches no row. The result is returned even when null; no later row is tried.
        if (name == rename.oldName)
            return FindInNameMap(rename.currentName);
    }
    return nullptr;
}

bool ScriptMapper::RemoveShader(int shaderInstanceID)
{
    // This map is keyed by name, so finding a shader by ID takes a full scan. Erasing returns the
    // following iterator, which keeps the loop valid.
    for (auto it = m_NameToObject.begin(); it != m_NameToObject.end();)
        it = it->second.GetInstanceID() == shaderInstanceID ? m_NameToObject.erase(it) : std::next(it);
    return m_Shaders.m_ObjectToName.erase(PPtr<Shader>::FromInstanceID(shaderInstanceID)) != 0;
}
