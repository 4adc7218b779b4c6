/*
 * Serializes a procedural material and its inputs field by field, and copies one in code. The
 * material's Transfer runs the base material's first, then hands over the input list, which leads
 * to the nested Transfer functions of inputs, values and enum items. The order and names of the
 * Transfer calls are the stored layout, so reordering the members must not reorder them. Two flag
 * rules go beyond plain storage: reading adjusts an input's flags, and cloning adjusts the
 * material's.
 */
#include "Runtime/Shaders/ProceduralMaterial.h"

#include "Runtime/Serialize/TransferFunctions.h"

ORVEX_IMPLEMENT_ABSTRACT_OBJECT(ProceduralMaterial)

namespace
{
// A "set" of unsigned ints: the count, then the elements in ascending order.
struct UIDSet
{
    static const char* GetTypeString() { return "set"; }
    template <class TransferFunction>
    void Transfer(TransferFunction& transfer)
    {
        // The elements go through a vector in both directions; on reading, the set is rebuilt from
        // it, so duplicates collapse and the stored order does not matter.
        std::vector<uint32_t> elements;
        if (!transfer.IsReading())
            elements.assign(set.begin(), set.end());
        transfer.TransferSTLStyleArray(elements);
        if (transfer.IsReading())
            set = std::set<uint32_t>(elements.begin(), elements.end());
    }
    // A reference to the input's own set, so reading through the temporary wrapper fills the
    // input.
    std::set<uint32_t>& set;
};

// Bits 1, 3, 5 and 7 of a clone's flags are its own: 3 and 7 set.
constexpr uint32_t kCloneFlagsCleared = 0xAA;
constexpr uint32_t kCloneFlagsSet = 0x88;
} // namespace

template <class TransferFunction>
void SubstanceValue::Transfer(TransferFunction& transfer)
{
    transfer.Transfer(scalar[0], "scalar[0]");
    transfer.Transfer(scalar[1], "scalar[1]");
    transfer.Transfer(scalar[2], "scalar[2]");
    transfer.Transfer(scalar[3], "scalar[3]");
    transfer.Transfer(texture, "texture");
}

template <class TransferFunction>
void SubstanceEnumItem::Transfer(TransferFunction& transfer)
{
    transfer.Transfer(value, "value");
    transfer.Transfer(text, "text");
}

// The stored order puts flags and the altered textures before the enum
// values, unlike the members.
template <class TransferFunction>
void SubstanceInput::Transfer(TransferFunction& transfer)
{
    transfer.Transfer(name, "name");
    transfer.Transfer(group, "group");
    transfer.Transfer(type, "type");
    transfer.Transfer(value, "value");
    transfer.Transfer(internalType, "internalType");
    transfer.TransferWithTypeString(internalIndex, "internalIndex", "unsigned int");
    transfer.TransferWithTypeString(internalIdentifier, "internalIdentifier", "unsigned int");
    transfer.Transfer(minimum, "minimum");
    transfer.Transfer(maximum, "maximum");
    transfer.Transfer(step, "step");
    transfer.TransferWithTypeString(flags, "flags", "unsigned int");
    UIDSet altered{alteredTexturesUID};
    transfer.Transfer(altered, "alteredTexturesUID");
    transfer.Transfer(enumValues, "enumValues");
    // Stored flags of 5 become 13 with bit 3 set, then 9 with bit 2 cleared; writing leaves the
    // flags as they are.
    if (transfer.IsReading())
        flags = (flags | kFlagSetOnRead) & ~kFlagClearedOnRead;
}

ProceduralMaterial::ProceduralMaterial(MemoryLabel label, ObjectCreationMode mode) : Material(label, mode) {}

ProceduralMaterial::~ProceduralMaterial() = default;

template <class TransferFunction>
void ProceduralMaterial::Transfer(TransferFunction& transfer)
{
    Super::Transfer(transfer);
    transfer.Transfer(m_SubstancePackage, "m_SubstancePackage");
    transfer.Transfer(m_Width, "m_Width");
    transfer.Transfer(m_Height, "m_Height");
    transfer.Transfer(m_Textures, "m_Textures");
    transfer.Transfer(m_Inputs, "m_Inputs");
    transfer.TransferWithTypeString(m_Flags, "m_Flags", "unsigned int");
    transfer.Transfer(m_AnimationUpdateRate, "m_AnimationUpdateRate");
}

ProceduralMaterial* ProceduralMaterial::Clone() const
{
    auto* copy = CreateObject<ProceduralMaterial>(kAfterLoadCreatedInCode, kMemBaseObject);
    if (!copy)
        return nullptr;
    copy->m_SubstancePackage = m_SubstancePackage;
    copy->m_Width = m_Width;
    copy->m_Height = m_Height;
    // The list holds references, so the clone names the same generated textures; the inputs below
    // are copied as values.
    copy->m_Textures = m_Textures;
    copy->m_Inputs = m_Inputs;
    // Flags 0x23 lose bits 1 and 5 to give 0x01, then gain bits 3 and 7: the clone has 0x89.
    copy->m_Flags = (m_Flags & ~kCloneFlagsCleared) | kCloneFlagsSet;
    return copy;
}
