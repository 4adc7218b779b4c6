#pragma once
// The type-tree kind of transfer: runs a class's transfer function to build a
// TypeTree, one node per field. Only GenerateTypeTree makes one.
//
// Include Runtime/Serialize/TransferFunctions.h to transfer fields.

#include <cstddef>
#include <cstdint>

#include "Runtime/Serialize/SerializeTypes.h"
#include "Runtime/Serialize/TypeTree.h"

class Object;

class TypeTreeTransfer
{
public:
    // The root is the caller's; nodes are added to it as fields are transferred.
    TypeTreeTransfer(TypeTree& root, int options, void* objectAddress, int objectSize);
    TypeTreeTransfer(const TypeTreeTransfer&) = delete;
    TypeTreeTransfer& operator=(const TypeTreeTransfer&) = delete;

    int GetFlags() const { return m_Options; }
    bool IsReading() const { return false; }
    bool IsWriting() const { return false; }
    void SetVersion(int version);
    // Rounds the byte counter up to four; the last child so far is marked as
    // aligning after itself and the current node as having such a child.
    void Align();

    template <class T>
    void Transfer(T& data, const char* name, int metaFlags = 0);
    template <class T>
    void TransferWithTypeString(T& data, const char* name, const char* typeString, int metaFlags = 0);

    // The field operations of SerializeTraits ---------------------------------
    template <class T>
    void TransferBasicData(T&)
    {
        SetBasicDataSize(static_cast<int>(sizeof(T)));
    }
    template <class String>
    void TransferString(String&)
    {
        DescribeStringContents();
    }
    template <class Container>
    void TransferSTLStyleArray(Container& data);
    template <class Container>
    void TransferTypeless(Container&, const char* name, int metaFlags = 0)
    {
        BeginTypelessData(name, metaFlags);
        EndTypelessData();
    }
    // The "m_FileID" and "m_PathID" children of a reference node.
    void DescribePPtrFields();
    // Or-ed into the current node before its children are made, so they inherit it.
    void AddMetaFlagToCurrentNode(int flags);

    // Structure -------------------------------------------------------------
    void BeginNode(const char* name, const char* type, void* fieldAddress, int metaFlags);
    void EndNode();
    // An array node (no field address) with its "size" child.
    void BeginArrayNode(const char* name, const char* type, void* sizeAddress, int metaFlags);
    void EndArrayNode();
    // A complete "TypelessData" array node of "size" and "data" (UInt8), aligned.
    void BeginTypelessData(const char* name, int metaFlags);
    void EndTypelessData() { m_RawBlockOpen = false; }

    TypeTree* GetCurrentNode() const { return m_CurrentNode; }

private:
    void SetBasicDataSize(int size);
    void DescribeStringContents();

    TypeTree& m_Root;
    TypeTree* m_CurrentNode = nullptr;
    int m_Options;
    char* m_ObjectAddress;
    int m_ObjectSize;
    int m_NextIndex = 0;
    int m_ByteCounter = 0;
    bool m_RawBlockOpen = false;
};

template <class T>
void TypeTreeTransfer::Transfer(T& data, const char* name, int metaFlags)
{
    BeginNode(name, SerializeTraits<T>::GetTypeString(), &data, metaFlags);
    SerializeTraits<T>::Transfer(data, *this);
    EndNode();
}

template <class T>
void TypeTreeTransfer::TransferWithTypeString(T& data, const char* name, const char* typeString, int metaFlags)
{
    static_assert(SerializeTraits<T>::kIsBasicType, "only basic fields take another type name");
    BeginNode(name, typeString, &data, metaFlags);
    SerializeTraits<T>::Transfer(data, *this);
    EndNode();
}

template <class Container>
void TypeTreeTransfer::TransferSTLStyleArray(Container&)
{
    using Element = typename Container::value_type;
    SInt32 size = 0;
    BeginArrayNode("Array", "Array", &size, 0);
    // The element is described from a stand-in: the container may be empty.
    Element element{};
    Transfer(element, "data");
    EndArrayNode();
}

// Runs the object's type-tree transfer into the root, which is reset first;
// the root comes out named "Base" with the class name as its type.
void GenerateTypeTree(Object& object, TypeTree& root, int options = 0);
