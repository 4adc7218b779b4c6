#pragma once
// The shader asset (class 48): a shader's source text in the shader
// language. On load the text is compiled into the runtime shader it draws
// with; a text that does not compile, or none of whose subshaders the
// device can run, falls back to the built-in default runtime shader, which
// draws flat magenta. Materials using the shader are enrolled in it, so a
// re-parse can drop their per-pass caches.
//
// Its serialized form is that of a text asset ("m_Script", "m_PathName").
// Main thread, apart from OnAfterLoadThreaded.

#include <string>

#include "Runtime/BaseClasses/EditorExtension.h"
#include "Runtime/Utilities/LinkedList.h"

namespace ShaderLang
{
class IntShader;
class Pass;
class PropertySheet;
struct ChannelAssigns;
} // namespace ShaderLang
namespace Orvex
{
class Material;
}

// A material's place in its shader's list of users.
struct ShaderUserNode : LinkedListElement
{
    Orvex::Material* material = nullptr;
};

class Shader : public NamedObject
{
    ORVEX_DECLARE_OBJECT(Shader, NamedObject, 48)
public:
    Shader(MemoryLabel label, ObjectCreationMode mode);
    ~Shader() override;

    template <class TransferFunction>
    void Transfer(TransferFunction& transfer);

    // The name the text gives the shader, not the object's own name.
    const char* GetName() const override { return m_ShaderName.c_str(); }
    void OnAfterLoadThreaded(int mode) override;
    void OnAfterLoad(int mode) override;

    // Stores the text, compiles it and chooses its subshaders; false when
    // the default runtime shader took its place.
    bool SetScript(const std::string& text);
    const std::string& GetScript() const { return m_Script; }
    const std::string& GetPathName() const { return m_PathName; }
    void SetPathName(const std::string& pathName) { m_PathName = pathName; }

    // A failed compile prints its messages and "Unsupported: <name>" and
    // leaves the default runtime shader in place.
    void Parse(const char* text, size_t length);
    void PostParse();
    // False while the default runtime shader stands in.
    bool IsSupported() const;
    bool NeedsParse() const { return m_NeedsParse; }
    bool IsBeingParsed() const { return m_BeingParsed; }

    // The runtime shader: never null once parsed or constructed with a device.
    ShaderLang::IntShader* GetShaderLabShader() const { return m_Runtime; }
    ShaderLang::Pass* GetShadowCasterPass() const { return m_ShadowCasterPass; }
    ShaderLang::Pass* GetShadowCollectorPass() const { return m_ShadowCollectorPass; }
    // The first subshader holding the tag with that value (interned IDs), or -1.
    int FindSubShaderWithTag(int tag, int value) const;
    int GetPassCount(int subShaderIndex = 0) const;
    const ShaderLang::ChannelAssigns* SetPass(int subShaderIndex, int passIndex,
                                              const ShaderLang::PropertySheet* sheet) const;

    void AddMaterialUser(ShaderUserNode& node) { m_Materials.PushBack(node); }
    int GetMaterialUserCount() const;

    // The shader of materials without one: made on first call, kept for the
    // run (object flags 13).
    static Shader* GetDefaultShader();
    // The magenta runtime shader; null until a graphics device exists.
    static ShaderLang::IntShader* GetDefaultRuntimeShader();
    // After the device's resources were recreated: every shader drops its
    // runtime shader and its materials' caches, then compiles its text again.
    static void ReloadAllShaders();
    // Engine shutdown.
    static void CleanupShaders();

private:
    void ForgetRuntimeShader();
    void DropMaterialCaches();

    std::string m_Script;
    std::string m_PathName;
    ShaderLang::IntShader* m_Runtime = nullptr;
    ShaderLang::Pass* m_ShadowCasterPass = nullptr;
    ShaderLang::Pass* m_ShadowCollectorPass = nullptr;
    LinkedList<ShaderUserNode> m_Materials;
    std::string m_ShaderName;
    bool m_NeedsParse = false;
    bool m_BeingParsed = false;
};

// The source of the default runtime shader, exactly.
extern const char kDefaultShaderSource[];
