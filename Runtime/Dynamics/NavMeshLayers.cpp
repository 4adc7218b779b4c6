/*
 * Fills the table of layers with its defaults and serializes each layer as a field of its own,
 * named by index, instead of as one array. A layer's editType decides which of its fields are
 * transferred as hidden.
 */
#include "Runtime/Dynamics/NavMeshLayers.h"

#include <cstdio>

#include "Runtime/Serialize/TransferFunctions.h"

ORVEX_IMPLEMENT_OBJECT(NavMeshLayers)

namespace
{
// Editing is a project-tool notion: fields it may not change are hidden.
constexpr int kHiddenField = 16;
constexpr int kEditTypeFlags = 17;

struct BuiltinLayer
{
    const char* name;
    float cost;
    int editType;
};
constexpr BuiltinLayer kBuiltinLayers[NavMeshLayers::kBuiltinLayerCount] = {
    {"Default", 1.0f, NavMeshLayerData::kEditableCost},
    {"Not Walkable", 1.0f, 0},
    {"Jump", 2.0f, NavMeshLayerData::kEditableCost},
};
} // namespace

template <class TransferFunction>
void NavMeshLayerData::Transfer(TransferFunction& transfer)
{
    // The flags come from editType as it stands before this call, because editType is transferred
    // last. With 2 (the Jump layer) the name gets 16 and the cost 0.
    transfer.Transfer(name, "name", (editType & kEditableName) ? 0 : kHiddenField);
    transfer.Transfer(cost, "cost", (editType & kEditableCost) ? 0 : kHiddenField);
    transfer.TransferWithTypeString(editType, "editType", "int", kEditTypeFlags);
}

// These strings are the serialized field names, so a changed wording would no longer match layers
// already stored. Index 3 gives "User Layer 0".
std::string NavMeshLayers::GetLayerFieldName(int index)
{
    char buffer[64];
    if (index < kBuiltinLayerCount)
        std::snprintf(buffer, sizeof(buffer), "Built-in Layer %d", index);
    else
        std::snprintf(buffer, sizeof(buffer), "User Layer %d", index - kBuiltinLayerCount);
    return buffer;
}

void NavMeshLayers::ResetDefaults()
{
    for (int i = 0; i < kLayerCount; ++i)
    {
        NavMeshLayerData& layer = m_Layers[i];
        if (i < kBuiltinLayerCount)
            layer = {kBuiltinLayers[i].name, kBuiltinLayers[i].cost, kBuiltinLayers[i].editType};
        else
            layer = NavMeshLayerData();
    }
}

template <class TransferFunction>
void NavMeshLayers::Transfer(TransferFunction& transfer)
{
    Super::Transfer(transfer);
    for (int i = 0; i < kLayerCount; ++i)
        transfer.Transfer(m_Layers[i], GetLayerFieldName(i).c_str());
}
