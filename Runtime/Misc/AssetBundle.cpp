/*
 * Serialises an asset bundle's table of contents and frees what the bundle owns besides it.
 * Transfer walks the preload table, the container and the main asset, then the compatibility
 * lists, with AssetInfo and ScriptInfo describing their own entries. The stream data and the
 * attachment take no part in it.
 */
#include "Runtime/Misc/AssetBundle.h"

#include "Runtime/Serialize/TransferFunctions.h"

ORVEX_IMPLEMENT_OBJECT(AssetBundle)

AssetBundle::AssetBundle(MemoryLabel label, ObjectCreationMode mode)
    : NamedObject(label, mode)
{
    SetObjectFlags(kHideFlagsDontSave);
}

AssetBundle::~AssetBundle()
{
    // Without a release operation the data pointer is left alone. The attachment belongs to the
    // bundle, and deleting null does nothing.
    if (m_StreamData.release)
        m_StreamData.release(m_StreamData.data);
    delete m_Attachment;
}

template <class TransferFunction>
void AssetBundle::AssetInfo::Transfer(TransferFunction& transfer)
{
    transfer.TransferWithTypeString(preloadIndex, "preloadIndex", "int");
    transfer.TransferWithTypeString(preloadSize, "preloadSize", "int");
    transfer.Transfer(asset, "asset");
}

template <class TransferFunction>
void AssetBundle::ScriptInfo::Transfer(TransferFunction& transfer)
{
    transfer.Transfer(className, "className");
    transfer.Transfer(nameSpace, "nameSpace");
    transfer.Transfer(assemblyName, "assemblyName");
    transfer.Transfer(hash, "hash");
}

template <class TransferFunction>
void AssetBundle::Transfer(TransferFunction& transfer)
{
    Super::Transfer(transfer);
    // The fields below belong to this version of the layout.
    transfer.SetVersion(2);
    transfer.Transfer(m_PreloadTable, "m_PreloadTable");
    transfer.Transfer(m_Container, "m_Container");
    transfer.Transfer(m_MainAsset, "m_MainAsset");
    transfer.Transfer(m_ScriptCompatibility, "m_ScriptCompatibility");
    transfer.Transfer(m_ClassCompatibility, "m_ClassCompatibility");
}
