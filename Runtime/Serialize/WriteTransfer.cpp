/*
 * Puts counts, raw byte blocks, references and whole objects into a stream through the transfer's
 * cache cursor. The cursor must be attached to a writer before the first write.
 */
#include "Runtime/Serialize/WriteTransfer.h"

#include "Runtime/BaseClasses/BaseObject.h"
#include "Runtime/Serialize/FileCache.h"
#include "Runtime/Serialize/TransferFunctions.h"

void WriteTransfer::WriteCount(size_t count)
{
    const SInt32 value = static_cast<SInt32>(count);
    m_Cache.Write(&value, sizeof(value));
}

void WriteTransfer::BeginTypelessData(SInt32 length)
{
    m_Cache.Write(&length, sizeof(length));
}

void WriteTransfer::WriteTypelessData(SInt32 length, const void* bytes)
{
    if (length > 0)
        m_Cache.Write(bytes, static_cast<size_t>(length));
    m_Cache.Align();
}

void WriteTransfer::WritePPtrInstanceID(int instanceID)
{
    // Outside a serialized file the instance ID itself travels in the first field: ID 42 is
    // written as the pair 42, 0.
    SInt32 fileID = instanceID;
    SInt32 pathID = 0;
    if (m_Options & kTransferSerializedFile)
        InstanceIDToLocalObjectIdentifier(instanceID, fileID, pathID);
    m_Cache.Write(&fileID, sizeof(fileID));
    m_Cache.Write(&pathID, sizeof(pathID));
}

void WriteObjectToBytes(Object& object, int options, std::vector<uint8_t>& bytes)
{
    BlockMemoryCacheWriter writer(kMemIOTemp);
    WriteTransfer transfer(options);
    transfer.GetCache().Begin(writer);
    object.VirtualTransfer(transfer);
    // CopyTo reads the writer, so the cursor has to complete it first.
    transfer.GetCache().End();
    writer.CopyTo(bytes);
}
