#include "Runtime/Shaders/Material.h"

#include "Runtime/Serialize/TransferFunctions.h"

namespace Orvex
{
ORVEX_IMPLEMENT_OBJECT(Material)

Material* Material::GetInstantiatedMaterial(Material* material, Object*, bool)
{
    return material;
}

template <class TransferFunction>
void Material::Transfer(TransferFunction& transfer)
{
    Super::Transfer(transfer);
    transfer.Transfer(m_Shader, "m_Shader");
}
} // namespace Orvex
