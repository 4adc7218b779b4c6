#include "Runtime/Serialize/TypeTreeTransfer.h"

#include "Runtime/BaseClasses/BaseObject.h"

TypeTreeTransfer::TypeTreeTransfer(TypeTree& root, int options, void* objectAddress, int objectSize)
    : m_Root(root)
    , m_Options(options)
    , m_ObjectAddress(static_cast<char*>(objectAddress))
    , m_ObjectSize(objectSize)
{
}

void TypeTreeTransfer::BeginNode(const char* name, const char* type, void* fieldAddress, int metaFlags)
{
    TypeTree* node;
    if (!m_CurrentNode)
    {
        node = &m_Root;
        node->m_Father = nullptr;
        node->m_MetaFlag = metaFlags;
    }
    else
    {
        node = &m_CurrentNode->m_Children.emplace_back();
        node->m_Father = m_CurrentNode;
        node->m_MetaFlag = (metaFlags | m_CurrentNode->m_MetaFlag) & ~kAnyChildUsesAlignBytesFlag;
        node->m_IsArray = 0;
    }
    node->m_Type = type;
    node->m_Name = name;
    node->m_ByteSize = 0;
    if ((node->m_MetaFlag & kNoIndexFlag) && (m_Options & kTransferNoIndexForFlaggedNodes))
        node->m_Index = -1;
    else
        node->m_Index = m_NextIndex++;

    m_CurrentNode = node;
    if (m_ObjectAddress && fieldAddress)
    {
        const ptrdiff_t offset = static_cast<char*>(fieldAddress) - m_ObjectAddress;
        if (offset >= 0 && offset < m_ObjectSize)
            node->m_ByteOffset = static_cast<int32_t>(offset);
    }
    node->m_DirectPtr = fieldAddress;
}

void TypeTreeTransfer::EndNode()
{
    TypeTree* child = m_CurrentNode;
    m_CurrentNode = child->m_Father;
    if (!m_CurrentNode)
        return;
    if (m_CurrentNode->m_ByteSize == -1 || child->m_ByteSize == -1)
        m_CurrentNode->m_ByteSize = -1;
    else
        m_CurrentNode->m_ByteSize += child->m_ByteSize;
    if (child->m_MetaFlag & kAnyChildUsesAlignBytesFlag)
        m_CurrentNode->m_MetaFlag |= kAnyChildUsesAlignBytesFlag;
}

void TypeTreeTransfer::BeginArrayNode(const char* name, const char* type, void* sizeAddress, int metaFlags)
{
    BeginNode(name, type, nullptr, metaFlags);
    m_CurrentNode->m_IsArray = 1;
    BeginNode("size", "SInt32", sizeAddress, 0);
    SetBasicDataSize(4);
    EndNode();
}

void TypeTreeTransfer::EndArrayNode()
{
    m_CurrentNode->m_ByteSize = -1;
    EndNode();
}

void TypeTreeTransfer::BeginTypelessData(const char* name, int metaFlags)
{
    BeginArrayNode(name, "TypelessData", nullptr, metaFlags);
    UInt8 byte = 0;
    BeginNode("data", "UInt8", &byte, 0);
    SetBasicDataSize(1);
    EndNode();
    EndArrayNode();
    Align();
    m_RawBlockOpen = true;
}

void TypeTreeTransfer::SetVersion(int version)
{
    if (m_CurrentNode)
        m_CurrentNode->m_Version = version;
}

void TypeTreeTransfer::Align()
{
    m_ByteCounter = (m_ByteCounter + 3) & ~3;
    if (m_CurrentNode && !m_CurrentNode->m_Children.empty())
    {
        m_CurrentNode->m_Children.back().m_MetaFlag |= kAlignBytesFlag;
        m_CurrentNode->m_MetaFlag |= kAnyChildUsesAlignBytesFlag;
    }
}

void TypeTreeTransfer::SetBasicDataSize(int size)
{
    m_CurrentNode->m_ByteSize = size;
    m_ByteCounter += size;
}

void TypeTreeTransfer::AddMetaFlagToCurrentNode(int flags)
{
    if (m_CurrentNode)
        m_CurrentNode->m_MetaFlag |= flags;
}

void TypeTreeTransfer::DescribeStringContents()
{
    SInt32 size = 0;
    char character = 0;
    BeginArrayNode("Array", "Array", &size, kInternalFieldFlag);
    BeginNode("data", "char", &character, 0);
    SetBasicDataSize(1);
    EndNode();
    EndArrayNode();
    Align();
}

void TypeTreeTransfer::DescribePPtrFields()
{
    SInt32 fileID = 0;
    SInt32 pathID = 0;
    BeginNode("m_FileID", "SInt32", &fileID, kInternalFieldFlag);
    SetBasicDataSize(4);
    EndNode();
    BeginNode("m_PathID", "SInt32", &pathID, kInternalFieldFlag);
    SetBasicDataSize(4);
    EndNode();
}

void BeginObjectTransfer(TypeTreeTransfer& transfer, const char* className, Object* object)
{
    transfer.BeginNode("Base", className, object, 0);
}

void EndObjectTransfer(TypeTreeTransfer& transfer)
{
    transfer.EndNode();
}

void GenerateTypeTree(Object& object, TypeTree& root, int options)
{
    root.Reset();
    const Object::ClassInfo* info = Object::GetClassInfo(object.GetClassIDVirtual());
    TypeTreeTransfer transfer(root, options, &object, info ? info->size : 0);
    object.VirtualTransfer(transfer);
}
