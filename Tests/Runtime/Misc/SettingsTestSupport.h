#pragma once
// Loading settings managers from streams as the global managers file does:
// produced by class ID (no defaults), read, checked, told they were loaded.

#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <vector>

#include "Runtime/BaseClasses/BaseObject.h"
#include "Tests/Runtime/Serialize/SerializeTestSupport.h"

// Deletes the object at the end of the scope.
template <class T>
class ScopedObject
{
public:
    explicit ScopedObject(T* object) : m_Object(object) {}
    ~ScopedObject()
    {
        if (m_Object)
            DeleteObject(m_Object);
    }
    ScopedObject(const ScopedObject&) = delete;
    ScopedObject& operator=(const ScopedObject&) = delete;

    T* operator->() const { return m_Object; }
    T& operator*() const { return *m_Object; }
    T* Get() const { return m_Object; }

private:
    T* m_Object;
};

// The read must consume the stream exactly: a field too many or too few
// shifts every field after it.
template <class T>
T* LoadSettingsFromBytes(const std::vector<uint8_t>& bytes)
{
    auto* object = static_cast<T*>(Object::Produce(T::kClassID, 0, kMemBaseObject, kCreateObjectDefault));
    EXPECT_NE(object, nullptr);
    if (!object)
        return nullptr;
    BlockStream stream(bytes, 64);
    MemoryCacherReadBlocks reader(stream.GetBlocks(), stream.GetLength(), 64);
    ReadTransfer transfer;
    transfer.GetCache().Begin(reader, 0, bytes.size());
    object->VirtualTransfer(transfer);
    EXPECT_EQ(transfer.GetCache().End(), bytes.size());
    object->CheckConsistency();
    object->OnAfterLoad(kAfterLoadFromDisk);
    return object;
}

inline std::vector<uint8_t> ObjectBytes(Object& object)
{
    std::vector<uint8_t> bytes;
    WriteObjectToBytes(object, 0, bytes);
    return bytes;
}

template <class T>
void PokeStreamValue(std::vector<uint8_t>& bytes, size_t offset, T value)
{
    ASSERT_LE(offset + sizeof(T), bytes.size());
    std::memcpy(bytes.data() + offset, &value, sizeof(T));
}

template <class T>
T PeekStreamValue(const std::vector<uint8_t>& bytes, size_t offset)
{
    T value{};
    if (offset + sizeof(T) <= bytes.size())
        std::memcpy(&value, bytes.data() + offset, sizeof(T));
    return value;
}

// The names of a type tree node's children, in order.
inline std::vector<std::string> ChildNames(const TypeTree& node)
{
    std::vector<std::string> names;
    for (const TypeTree& child : node.m_Children)
        names.push_back(child.m_Name);
    return names;
}
