#pragma once
// A description of an object's serialized fields: one node per field with its
// name, type name, stream size, flags and place in the object. Built by
// TypeTreeTransfer; the animation system finds animated fields in it.

#include <cstdint>
#include <list>
#include <string>

#include "Runtime/Allocator/STLAllocator.h"
#include "Runtime/Serialize/SerializeTypes.h"

struct TypeTree
{
    using TypeTreeList = std::list<TypeTree, stl_allocator<TypeTree, kMemTypeTree>>;

    TypeTree() = default;
    TypeTree(const TypeTree&) = delete;
    TypeTree& operator=(const TypeTree&) = delete;

    // Back to a freshly constructed node, children dropped.
    void Reset();

    TypeTreeList m_Children;
    TypeTree* m_Father = nullptr;
    std::string m_Type;
    std::string m_Name;
    // -1: variable (arrays, and anything holding one).
    int32_t m_ByteSize = -1;
    // Depth-first creation order from 0 at the root; -1 when not numbered.
    int32_t m_Index = -1;
    int32_t m_IsArray = 0;
    int32_t m_Version = 1;
    int32_t m_MetaFlag = 0;
    // Offset of the field in the object, -1 when its address lies outside it.
    int32_t m_ByteOffset = -1;
    void* m_DirectPtr = nullptr;
};

// Follows "a.b.c" from the node, taking the first child whose name equals each
// component exactly; null when a component finds nothing.
const TypeTree* FindTypeTreeChild(const TypeTree& node, const char* path);
