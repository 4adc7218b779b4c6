#pragma once
// A material that also carries the description of a procedural texture
// package (class 185): the package, the size of the textures it generates,
// those textures and the package's tweakable inputs. Nothing is generated at
// run time here: the class keeps and stores the data and makes its own copy
// when a renderer instantiates it; drawing is the material's.
//
// Registered without a factory: no instance comes from a file or a script by
// class ID; one exists only where code made it, and its clones.

#include <cstdint>
#include <set>
#include <string>
#include <vector>

#include "Runtime/Graphics/Texture2D.h"
#include "Runtime/Shaders/Material.h"

// The package and generated-texture classes are not part of this engine;
// these name them in the stored references.
struct SubstanceArchive
{
    static constexpr int kClassID = Object::kClassID;
    static const char* GetClassStringStatic() { return "SubstanceArchive"; }
};
struct ProceduralTexture
{
    static constexpr int kClassID = Object::kClassID;
    static const char* GetClassStringStatic() { return "ProceduralTexture"; }
};

struct SubstanceValue
{
    ORVEX_DECLARE_SERIALIZE(SubstanceValue)
    float scalar[4] = {};
    PPtr<Texture2D> texture;
};

struct SubstanceEnumItem
{
    ORVEX_DECLARE_SERIALIZE(SubstanceEnumItem)
    int value = 0;
    std::string text;
};

struct SubstanceInput
{
    ORVEX_DECLARE_SERIALIZE(SubstanceInput)
    // Set on every input read; the cleared bit is never stored as set.
    static constexpr uint32_t kFlagSetOnRead = 8;
    static constexpr uint32_t kFlagClearedOnRead = 4;

    std::string name;
    std::string group;
    int type = 1;
    SubstanceValue value;
    int internalType = 0;
    uint32_t internalIndex = 0;
    uint32_t internalIdentifier = 0;
    float minimum = -3.4028235e38f;
    float maximum = 3.4028235e38f;
    float step = 0.0f;
    std::vector<SubstanceEnumItem> enumValues;
    uint32_t flags = 8;
    std::set<uint32_t> alteredTexturesUID;
};

class ProceduralMaterial : public Orvex::Material
{
    ORVEX_DECLARE_OBJECT(ProceduralMaterial, Material, 185)
public:
    ProceduralMaterial(MemoryLabel label, ObjectCreationMode mode);
    ~ProceduralMaterial() override;

    template <class TransferFunction>
    void Transfer(TransferFunction& transfer);
    void OnAfterLoadThreaded(int) override {}

    // A new procedural material in code with this one's package, sizes,
    // textures and inputs; its flags are these with bits 1 and 5 cleared and
    // bits 3 and 7 set. The material part is the caller's to fill.
    ProceduralMaterial* Clone() const;

    int GetWidth() const { return m_Width; }
    int GetHeight() const { return m_Height; }
    int GetAnimationUpdateRate() const { return m_AnimationUpdateRate; }
    uint32_t GetFlags() const { return m_Flags; }
    void SetFlags(uint32_t flags) { m_Flags = flags; }
    std::vector<SubstanceInput>& GetInputs() { return m_Inputs; }
    std::vector<PPtr<ProceduralTexture>>& GetTextures() { return m_Textures; }
    PPtr<SubstanceArchive> GetSubstancePackage() const { return m_SubstancePackage; }
    void SetSubstancePackage(PPtr<SubstanceArchive> package) { m_SubstancePackage = package; }

private:
    PPtr<SubstanceArchive> m_SubstancePackage;
    // Base-2 logarithms of the generated textures' size: 9 is 512 pixels.
    int m_Width = 9;
    int m_Height = 9;
    std::vector<PPtr<ProceduralTexture>> m_Textures;
    std::vector<SubstanceInput> m_Inputs;
    int m_AnimationUpdateRate = 42;
    uint32_t m_Flags = 0;
};
