#include "Runtime/Misc/PreloadData.h"

#include "Runtime/Serialize/TransferFunctions.h"

ORVEX_IMPLEMENT_OBJECT(PreloadData)

template <class TransferFunction>
void PreloadData::Transfer(TransferFunction& transfer)
{
    Super::Transfer(transfer);
    transfer.Transfer(m_Assets, "m_Assets");
}
