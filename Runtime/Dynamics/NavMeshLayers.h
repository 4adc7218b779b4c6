#pragma once
// The project's 32 navigation layers (global manager slot 17, stored in
// "mainData"): each a name, a traversal cost and which of the two may be
// edited. The first three are built in.

#include <string>

#include "Runtime/BaseClasses/GameManager.h"
#include "Runtime/Serialize/SerializeTraits.h"

struct NavMeshLayerData
{
    ORVEX_DECLARE_SERIALIZE(NavMeshLayerData)

    enum EditType
    {
        kEditableName = 1,
        kEditableCost = 2,
    };

    std::string name;
    float cost = 1.0f;
    int editType = kEditableName | kEditableCost;
};

class NavMeshLayers : public GlobalGameManager
{
    ORVEX_DECLARE_OBJECT(NavMeshLayers, GlobalGameManager, 126)
public:
    static constexpr int kLayerCount = 32;
    static constexpr int kBuiltinLayerCount = 3;

    NavMeshLayers(MemoryLabel label, ObjectCreationMode mode) : GlobalGameManager(label, mode) {}

    void ResetDefaults() override;

    template <class TransferFunction>
    void Transfer(TransferFunction& transfer);

    const NavMeshLayerData& GetLayer(int index) const { return m_Layers[index]; }
    // "Built-in Layer n" for the first three, "User Layer n" (counted from
    // the first user layer) for the others.
    static std::string GetLayerFieldName(int index);

private:
    NavMeshLayerData m_Layers[kLayerCount];
};
