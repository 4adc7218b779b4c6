#include "Runtime/Serialize/TypeTree.h"

#include <cstring>

void TypeTree::Reset()
{
    m_Children.clear();
    m_Father = nullptr;
    m_Type.clear();
    m_Name.clear();
    m_ByteSize = -1;
    m_Index = -1;
    m_IsArray = 0;
    m_Version = 1;
    m_MetaFlag = 0;
    m_ByteOffset = -1;
    m_DirectPtr = nullptr;
}

const TypeTree* FindTypeTreeChild(const TypeTree& node, const char* path)
{
    const TypeTree* current = &node;
    const char* component = path;
    while (current)
    {
        const char* dot = std::strchr(component, '.');
        const size_t length = dot ? static_cast<size_t>(dot - component) : std::strlen(component);
        const TypeTree* found = nullptr;
        for (const TypeTree& child : current->m_Children)
        {
            if (child.m_Name.size() == length && std::memcmp(child.m_Name.data(), component, length) == 0)
            {
                found = &child;
                break;
            }
        }
        if (!found || !dot)
            return found;
        current = found;
        component = dot + 1;
    }
    return nullptr;
}
