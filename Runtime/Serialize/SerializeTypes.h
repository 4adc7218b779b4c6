#pragma once
// Vocabulary shared by the four transfer kinds: the serialized integer names,
// the option flags a transfer is made with, and the container hooks the array
// transfers use.

#include <cstddef>
#include <cstdint>
#include <vector>

using SInt32 = int32_t;
using UInt32 = uint32_t;
using SInt16 = int16_t;
using UInt16 = uint16_t;
using UInt8 = uint8_t;

// Option flags of a transfer (GetFlags()).
enum TransferOptions
{
    kNoTransferOptions = 0,
    // The stream is a serialized file: references are stored as file-local
    // (file ID, path ID) pairs. Without it they are raw instance IDs.
    kTransferSerializedFile = 0x1,
    // Type trees: nodes flagged kNoIndexFlag take no index.
    kTransferNoIndexForFlaggedNodes = 0x20,
    // Object cloning links game objects, components and the transform
    // hierarchy itself; the transfers leave those links alone.
    kTransferSkipHierarchyLinks = 0x4000,
};

// Bits of a node's meta flags and of the flags argument of every transfer.
enum TransferMetaFlags
{
    kNoTransferFlags = 0,
    // Carried by the fields the framework adds itself: the two halves of a
    // reference and the characters of a string.
    kInternalFieldFlag = 0x1,
    // A reference that CollectReferencedObjects follows.
    kFollowReferenceFlag = 0x40,
    // No index for the node when the tree is built with kTransferNoIndexForFlaggedNodes.
    kNoIndexFlag = 0x1000,
    // The stream is aligned to four bytes after this field.
    kAlignBytesFlag = 0x4000,
    // Some child aligns; passed up to the father, never down to children.
    kAnyChildUsesAlignBytesFlag = 0x8000,
    // Set on "Vector3f" (and "Vector4f") nodes.
    kVectorTypeFlag = 0x200000,
};

// Each serializable type has a SerializeTraits specialisation (SerializeTraits.h).
template <class T>
struct SerializeTraits;

template <class T>
class dynamic_array;

// Resizing as the array transfers need it, for the engine's two vector kinds.
template <class T, class Allocator>
void ResizeSerializedArray(std::vector<T, Allocator>& data, size_t size)
{
    data.resize(size);
}

template <class T>
void ResizeSerializedArray(dynamic_array<T>& data, size_t size)
{
    data.resize_initialized(size);
}
