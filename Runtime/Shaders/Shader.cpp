/*
 * Compiles shader text into a runtime shader and keeps one shared default runtime shader for text
 * that cannot be used. Loading, SetScript and ReloadAllShaders take the same path: Parse replaces
 * m_Runtime, then PostParse chooses subshaders and finds the shadow passes. A shader owns its
 * m_Runtime unless the pointer equals s_DefaultRuntimeShader, and the same comparison decides
 * IsSupported. Compiling can re-enter through FindShaderForCompiler when one text names another
 * shader; m_NeedsParse and m_BeingParsed steer that recursion.
 */
#include "Runtime/Shaders/Shader.h"

#include <strings.h>

#include <memory>
#include <vector>

#include "External/shaderlang/Library/shadererrors.h"
#include "External/shaderlang/Library/shaderglobals.h"
#include "External/shaderlang/Library/shaderparser.h"
#include "External/shaderlang/Library/shadertags.h"
#include "Runtime/GfxDevice/GfxDevice.h"
#include "Runtime/Graphics/ScriptMapper.h"
#include "Runtime/Logging/LogAssert.h"
#include "Runtime/Serialize/TransferFunctions.h"
#include "Runtime/Shaders/IntShader.h"
#include "Runtime/Shaders/Material.h"
#include "Runtime/Shaders/Pass.h"
#include "Runtime/Shaders/ShaderCompiler.h"
#include "Runtime/Utilities/Word.h"

ORVEX_IMPLEMENT_OBJECT(Shader)

const char kDefaultShaderSource[] = "Shader \"Default\" {\tSubShader { Tags { \"ForceSupported\" = \"True\" } "
                                    "Pass{ Cull Off SetTexture[_Dummy] { constantColor (1,0,1,1) combine constant "
                                    "}}}\t \n}";

namespace
{
// Shared by pointer and deleted in CleanupShaders; other code that frees a runtime shader must
// compare with this first.
ShaderLang::IntShader* s_DefaultRuntimeShader = nullptr;
PPtr<Shader> s_DefaultShader;

int RendererKind()
{
    return IsGfxDevice() ? GetGfxDevice().GetRenderer() : kGfxRendererNull;
}

void LogShaderErrors(const std::string& shaderName, const ShaderErrors& errors)
{
    for (const ShaderErrors::ShaderError& error : errors.GetErrors())
    {
        std::string message = "Shader '" + shaderName + "': " + error.message;
        if (error.line > 0)
            message += FormatString(" at line %d", error.line);
        if (error.warning)
            WarningString(message);
        else
            ErrorString(message);
    }
}
} // namespace

Shader::Shader(MemoryLabel label, ObjectCreationMode mode) : NamedObject(label, mode)
{
    m_Runtime = GetDefaultRuntimeShader();
    // PostParse chooses subshaders on the shared default runtime shader, which is main-thread
    // work; an object made on another thread gets it later, from OnAfterLoad.
    if (mode != kCreateObjectFromNonMainThread)
        PostParse();
}

Shader::~Shader()
{
    ForgetRuntimeShader();
    if (!IsPersistent())
    {
        if (ScriptMapper* mapper = GetScriptMapperIfExists())
            mapper->RemoveShader(GetInstanceID());
    }
    m_Materials.Clear();
}

template <class TransferFunction>
void Shader::Transfer(TransferFunction& transfer)
{
    Super::Transfer(transfer);
    transfer.Transfer(m_Script, "m_Script", 1);
    transfer.Align();
    transfer.Transfer(m_PathName, "m_PathName", 1);
    transfer.Align();
    if constexpr (std::is_same_v<TransferFunction, PPtrRemapTransfer>)
    {
        // Reported for dependency tracking only; nothing is stored back.
        std::vector<PPtr<Shader>> used;
        PPtr<Shader> fallback;
        if (m_Runtime)
        {
            for (int32_t instanceID : m_Runtime->referencedShaders)
                used.push_back(PPtr<Shader>::FromInstanceID(instanceID));
            if (!m_Runtime->fallbackName.empty())
            {
                if (ScriptMapper* mapper = GetScriptMapperIfExists())
                    fallback = mapper->FindShader(m_Runtime->fallbackName);
            }
        }
        transfer.Transfer(used, "usedScriptsPPtrHack");
        transfer.Transfer(fallback, "m_Fallback");
    }
}

ShaderLang::IntShader* Shader::GetDefaultRuntimeShader()
{
    // Without a device this returns null and remembers nothing, so a later call with a device
    // still builds the shader.
    if (s_DefaultRuntimeShader || !IsGfxDevice())
        return s_DefaultRuntimeShader;
    ShaderLang::InitShaderLang();
    ShaderErrors errors;
    std::unique_ptr<ShaderLang::ParserShader> parsed;
    std::unique_ptr<ShaderLang::IntShader> shader =
        ShaderLang::CreateIntShader(kDefaultShaderSource, sizeof(kDefaultShaderSource) - 1, parsed, errors,
                                    RendererKind());
    if (errors.GetErrorCount() != 0)
        ErrorString("Default Shader has errors! Something is wrong.");
    // A device that cannot even draw a constant colour still gets a runtime
    // shader: an empty one draws nothing, but everything keeps working.
    s_DefaultRuntimeShader = shader ? shader.release() : new ShaderLang::IntShader();
    s_DefaultRuntimeShader->ChooseSubShaders();
    return s_DefaultRuntimeShader;
}

Shader* Shader::GetDefaultShader()
{
    if (Shader* shader = s_DefaultShader)
        return shader;
    Shader* shader = CreateObject<Shader>(kAfterLoadCreatedInCode, kMemBaseObject);
    shader->Reset();
    shader->m_Runtime = GetDefaultRuntimeShader();
    // No text is parsed for this object, so the name that Parse would have read is set by hand.
    shader->m_ShaderName = "Default";
    shader->PostParse();
    shader->SetObjectFlags(13);
    s_DefaultShader = shader;
    return shader;
}

void Shader::CleanupShaders()
{
    // The object goes before the runtime shader: its destructor compares m_Runtime with
    // s_DefaultRuntimeShader, and with that already cleared it would delete the shared shader a
    // second time.
    if (Shader* shader = Object::InstanceIDToLoadedObject(s_DefaultShader.GetInstanceID()) ? s_DefaultShader.Get()
                                                                                            : nullptr)
        DeleteObject(shader);
    s_DefaultShader = PPtr<Shader>();
    delete s_DefaultRuntimeShader;
    s_DefaultRuntimeShader = nullptr;
    ShaderLang::CleanupShaderLang();
}

void Shader::OnAfterLoadThreaded(int mode)
{
    if (m_Runtime == s_DefaultRuntimeShader)
    {
        m_Runtime = nullptr;
        m_ShadowCasterPass = m_ShadowCollectorPass = nullptr;
        m_NeedsParse = true;
    }
}

void Shader::OnAfterLoad(int mode)
{
    // A shader made in code gets its text through SetScript.
    if (mode == kAfterLoadCreatedInCode && m_Script.empty())
        return;
    Parse(m_Script.data(), m_Script.size());
    PostParse();
}

bool Shader::SetScript(const std::string& text)
{
    m_Script = text;
    m_ShadowCasterPass = m_ShadowCollectorPass = nullptr;
    Parse(m_Script.data(), m_Script.size());
    PostParse();
    // With no device m_Runtime is null here, which IsSupported counts as supported, so true does
    // not prove that the text compiled.
    return IsSupported();
}

void Shader::ForgetRuntimeShader()
{
    if (m_Runtime != s_DefaultRuntimeShader)
        delete m_Runtime;
    m_Runtime = nullptr;
    // Both point to passes of the runtime shader just dropped, so they are cleared with it.
    m_ShadowCasterPass = m_ShadowCollectorPass = nullptr;
}

void Shader::DropMaterialCaches()
{
    for (ShaderUserNode& node : m_Materials)
        node.material->ClearPassCaches();
}

void Shader::Parse(const char* text, size_t length)
{
    ForgetRuntimeShader();
    DropMaterialCaches();
    if (!IsGfxDevice())
    {
        // Tools that write shaders have no device to compile for: only the
        // name is read, and the first use with a device compiles the text.
        ShaderErrors errors;
        ShaderLang::ParseShader(text, length, kGfxRendererNull, errors);
        m_ShaderName = ShaderLang::GetCurrentShaderName();
        m_NeedsParse = true;
        return;
    }
    // Marks this shader for the cycle check. If A falls back to B and B to A, compiling A compiles
    // B, whose lookup of A sees the flag and gets null, so B is built without that link.
    m_BeingParsed = true;
    m_NeedsParse = false;
    ShaderErrors errors;
    std::unique_ptr<ShaderLang::ParserShader> parsed;
    std::unique_ptr<ShaderLang::IntShader> shader =
        ShaderLang::CreateIntShader(text, length, parsed, errors, RendererKind());
    parsed.reset();
    m_BeingParsed = false;
    // Read after the compile: nested compiles overwrite the current name, and
    // FindShaderForCompiler puts it back.
    m_ShaderName = ShaderLang::GetCurrentShaderName();
    LogShaderErrors(m_ShaderName, errors);
    if (!shader)
    {
        PrintConsole("Unsupported: %s\n", m_ShaderName.c_str());
        // m_NeedsParse stays false, so a failed text is not compiled again at each lookup.
        m_Runtime = GetDefaultRuntimeShader();
        return;
    }
    m_Runtime = shader.release();
}

void Shader::PostParse()
{
    if (!m_Runtime)
        return;
    m_Runtime->ChooseSubShaders();
    m_ShadowCasterPass = m_ShadowCollectorPass = nullptr;
    const int32_t lightModeTag = GetShaderTagID("LIGHTMODE");
    // The first match in subshader and pass order wins, separately for each kind: with a caster in
    // subshader 1 alone and a collector in subshader 0, the two pointers come from different
    // subshaders.
    for (int s = 0; s < m_Runtime->GetSubShaderCount(); ++s)
    {
        const ShaderLang::SubShader& subShader = m_Runtime->GetSubShader(s);
        for (ShaderLang::Pass* pass : subShader.passes)
        {
            const int32_t value = pass->GetTag(lightModeTag);
            if (value == -1)
                continue;
            const char* text = GetShaderTagName(value);
            if (!m_ShadowCasterPass && strcasecmp(text, "SHADOWCASTER") == 0)
                m_ShadowCasterPass = pass;
            if (!m_ShadowCollectorPass && strcasecmp(text, "SHADOWCOLLECTOR") == 0)
                m_ShadowCollectorPass = pass;
        }
    }
}

bool Shader::IsSupported() const
{
    // Null means not compiled yet, which does not count as a failure.
    return !m_Runtime || m_Runtime != s_DefaultRuntimeShader;
}

int Shader::FindSubShaderWithTag(int tag, int value) const
{
    if (!m_Runtime)
        return -1;
    for (int s = 0; s < m_Runtime->GetSubShaderCount(); ++s)
    {
        if (m_Runtime->GetSubShader(s).GetTag(tag) == value)
            return s;
    }
    return -1;
}

int Shader::GetPassCount(int subShaderIndex) const
{
    if (!m_Runtime || subShaderIndex < 0 || subShaderIndex >= m_Runtime->GetSubShaderCount())
        return 0;
    return m_Runtime->GetSubShader(subShaderIndex).GetPassCount();
}

const ShaderLang::ChannelAssigns* Shader::SetPass(int subShaderIndex, int passIndex,
                                                  const ShaderLang::PropertySheet* sheet) const
{
    // An index out of range gives null, the same answer as a pass with nothing to draw, so callers
    // need one test.
    if (!m_Runtime || subShaderIndex < 0 || subShaderIndex >= m_Runtime->GetSubShaderCount())
        return nullptr;
    const ShaderLang::SubShader& subShader = m_Runtime->GetSubShader(subShaderIndex);
    if (passIndex < 0 || passIndex >= subShader.GetPassCount())
        return nullptr;
    return subShader.GetPass(passIndex)->Apply(sheet);
}

int Shader::GetMaterialUserCount() const
{
    return static_cast<int>(m_Materials.Size());
}

void Shader::ReloadAllShaders()
{
    std::vector<Object*> shaders;
    Object::FindObjectsDerivedFrom(kClassID, &shaders, true);
    // Dropping has a loop of its own, before the first compile: a compile may pull in other
    // shaders by name, and those must already be flagged, or their old passes would be linked in.
    for (Object* object : shaders)
    {
        auto* shader = static_cast<Shader*>(object);
        shader->DropMaterialCaches();
        if (shader->m_Runtime != s_DefaultRuntimeShader)
        {
            shader->ForgetRuntimeShader();
            shader->m_NeedsParse = true;
        }
    }
    for (Object* object : shaders)
    {
        auto* shader = static_cast<Shader*>(object);
        // The default shader has no text to compile. A shader compiled on demand during an earlier
        // turn has had its flag cleared and is skipped too.
        if (shader->GetInstanceID() == s_DefaultShader.GetInstanceID() || !shader->m_NeedsParse)
            continue;
        shader->Parse(shader->m_Script.data(), shader->m_Script.size());
        shader->PostParse();
    }
}

namespace ShaderLang
{
IntShader* FindShaderForCompiler(const std::string& name, int& instanceID)
{
    instanceID = 0;
    ScriptMapper* mapper = GetScriptMapperIfExists();
    Shader* shader = mapper ? mapper->FindShader(name) : nullptr;
    if (!shader)
        return nullptr;
    if (shader->IsBeingParsed())
    {
        // A fallback or "UsePass" chain that comes back to a shader still
        // compiling would compile forever: the link is left out.
        WarningString("Shader '" + GetCurrentShaderName() + "': '" + name +
                      "' is still being compiled (a cycle of fallbacks or UsePass); it is not used");
        return nullptr;
    }
    if (shader->NeedsParse())
    {
        // The compile below replaces the global current name; without the restore, the outer
        // shader's Parse would pick up this shader's name as its own.
        const std::string outerName = GetCurrentShaderName();
        shader->Parse(shader->GetScript().data(), shader->GetScript().size());
        shader->PostParse();
        SetCurrentShaderName(outerName);
    }
    instanceID = shader->GetInstanceID();
    // Still owned by the Shader. It is the default runtime shader when the text failed to compile.
    return shader->GetShaderLabShader();
}
} // namespace ShaderLang
