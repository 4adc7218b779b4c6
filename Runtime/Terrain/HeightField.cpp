/*
 * Serializes the height-field asset and registers its class. One Transfer serves every direction:
 * the heightmap is spread into local values, those are transferred, and a read then checks them
 * and builds a new heightmap from them.
 */
#include "Runtime/Terrain/HeightField.h"

#include <string>
#include <type_traits>

#include "Runtime/Logging/LogAssert.h"
#include "Runtime/Serialize/TransferFunctions.h"

ORVEX_IMPLEMENT_OBJECT(HeightField)

template <class TransferFunction>
void HeightField::Transfer(TransferFunction& transfer)
{
    Super::Transfer(transfer);
    int resolutionX = m_Heightmap.GetResolutionX();
    int resolutionZ = m_Heightmap.GetResolutionZ();
    Vector3f scale = m_Heightmap.GetScale();
    std::vector<int16_t> heights;
    // The samples are copied out only when the pass is not a read; a read starts from an empty
    // list and fills it.
    if constexpr (!std::is_same_v<TransferFunction, ReadTransfer>)
        heights = m_Heightmap.GetHeights();
    transfer.Transfer(resolutionX, "m_ResolutionX");
    transfer.Transfer(resolutionZ, "m_ResolutionZ");
    transfer.Transfer(scale, "m_Scale");
    transfer.Transfer(heights, "m_Heights");
    transfer.Align();
    if constexpr (std::is_same_v<TransferFunction, ReadTransfer>)
    {
        // The Heightmap constructor makes the same check but stays silent; testing here allows an
        // error to be reported. A 3 x 3 field with 8 samples is refused, one with 10 is accepted.
        if (!Heightmap::Fits(resolutionX, resolutionZ, heights.size()))
        {
            ErrorStringObject("Height field '" + std::string(GetName()) + "' is refused: resolution " +
                                  std::to_string(resolutionX) + " x " + std::to_string(resolutionZ) + " with " +
                                  std::to_string(heights.size()) + " samples",
                              GetInstanceID());
            m_Heightmap = Heightmap();
            return;
        }
        m_Heightmap = Heightmap(resolutionX, resolutionZ, scale, std::move(heights));
    }
}

void RegisterTerrainClasses()
{
    RegisterClassCallbacks(HeightField::kClassID, &HeightField::RegisterClass, nullptr, nullptr);
}
