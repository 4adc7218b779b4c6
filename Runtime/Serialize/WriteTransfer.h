#pragma once
// The write kind of transfer: runs a class's transfer function to write its
// fields to a block-cached writer (object cloning, tools that build files).
// Names and meta flags are ignored.
//
// Include Runtime/Serialize/TransferFunctions.h to transfer fields.

#include <cstddef>
#include <cstdint>

#include "Runtime/Serialize/CacheCursor.h"
#include "Runtime/Serialize/SerializeTypes.h"

class WriteTransfer
{
public:
    explicit WriteTransfer(int options = 0, void* userData = nullptr) : m_Options(options), m_UserData(userData) {}
    WriteTransfer(const WriteTransfer&) = delete;
    WriteTransfer& operator=(const WriteTransfer&) = delete;

    // Attach with GetCache().Begin (writer); End () completes the writer.
    CacheWriteCursor& GetCache() { return m_Cache; }

    int GetFlags() const { return m_Options; }
    void* GetUserData() const { return m_UserData; }
    bool IsReading() const { return false; }
    bool IsWriting() const { return true; }
    void SetVersion(int) {}
    void Align() { m_Cache.Align(); }

    template <class T>
    void Transfer(T& data, const char* name, int metaFlags = 0);
    template <class T>
    void TransferWithTypeString(T& data, const char* name, const char* typeString, int metaFlags = 0);

    // The field operations of SerializeTraits ---------------------------------
    template <class T>
    void TransferBasicData(T& data)
    {
        m_Cache.Write(&data, sizeof(T));
    }
    template <class String>
    void TransferString(String& data);
    template <class Container>
    void TransferSTLStyleArray(Container& data);
    template <class Container>
    void TransferTypeless(Container& data, const char* name, int metaFlags = 0);
    // Writes a reference; never stores back.
    bool TransferPPtrInstanceID(int& instanceID)
    {
        WritePPtrInstanceID(instanceID);
        return false;
    }

    void WriteCount(size_t count);
    void BeginTypelessData(SInt32 length);
    // The bytes, then alignment.
    void WriteTypelessData(SInt32 length, const void* bytes);
    void EndTypelessData() {}

private:
    void WritePPtrInstanceID(int instanceID);

    CacheWriteCursor m_Cache;
    int m_Options;
    void* m_UserData;
};

template <class T>
void WriteTransfer::Transfer(T& data, const char*, int)
{
    SerializeTraits<T>::Transfer(data, *this);
}

template <class T>
void WriteTransfer::TransferWithTypeString(T& data, const char*, const char*, int)
{
    SerializeTraits<T>::Transfer(data, *this);
}

template <class String>
void WriteTransfer::TransferString(String& data)
{
    WriteCount(data.size());
    m_Cache.Write(data.data(), data.size());
    // Every string in a stream is padded, whoever aligns after it: the read
    // side aligns after each string, and both must agree byte for byte.
    m_Cache.Align();
}

template <class Container>
void WriteTransfer::TransferSTLStyleArray(Container& data)
{
    using Element = typename Container::value_type;
    WriteCount(data.size());
    if constexpr (SerializeTraits<Element>::kIsPlainData)
    {
        if (!data.empty())
            m_Cache.Write(data.data(), data.size() * sizeof(Element));
    }
    else
    {
        for (Element& element : data)
            Transfer(element, "data");
    }
}

template <class Container>
void WriteTransfer::TransferTypeless(Container& data, const char*, int)
{
    BeginTypelessData(static_cast<SInt32>(data.size()));
    WriteTypelessData(static_cast<SInt32>(data.size()), data.data());
    EndTypelessData();
}
