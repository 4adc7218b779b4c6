#pragma once
// The read kind of transfer: runs a class's transfer function to fill its
// fields from a block-cached stream (an object's bytes in a serialized file,
// or a memory buffer when objects are cloned). Names and meta flags are
// ignored; values are read in the order the fields are listed.
//
// Counts and sizes read from the data are checked against the bytes left in
// the cursor's range before anything is allocated: a value that cannot be
// right reports the file as corrupted and leaves the field empty.
//
// Include Runtime/Serialize/TransferFunctions.h to transfer fields.

#include <cstddef>
#include <cstdint>
#include <cstring>

#include "Runtime/Serialize/CacheCursor.h"
#include "Runtime/Serialize/ResourceImage.h"
#include "Runtime/Serialize/SerializeTypes.h"

class ReadTransfer
{
public:
    explicit ReadTransfer(int options = 0) : m_Options(options) {}
    ReadTransfer(const ReadTransfer&) = delete;
    ReadTransfer& operator=(const ReadTransfer&) = delete;

    // Attach with GetCache().Begin (reader, position, size); End () after the
    // object's transfer gives the position reached.
    CacheReadCursor& GetCache() { return m_Cache; }

    int GetFlags() const { return m_Options; }
    bool IsReading() const { return true; }
    bool IsWriting() const { return false; }
    void SetVersion(int) {}
    void Align() { m_Cache.Align(); }

    // The field operation for the field's type (SerializeTraits).
    template <class T>
    void Transfer(T& data, const char* name, int metaFlags = 0);
    // A basic field under another type name than its C++ type gives ("int",
    // "unsigned int"); the stream form is the same.
    template <class T>
    void TransferWithTypeString(T& data, const char* name, const char* typeString, int metaFlags = 0);

    // The field operations of SerializeTraits ---------------------------------
    template <class T>
    void TransferBasicData(T& data)
    {
        m_Cache.Read(&data, sizeof(T));
    }
    template <class String>
    void TransferString(String& data);
    // Text that does not lie in one block, or a bad length.
    template <class String>
    [[gnu::noinline]] void TransferStringSlowly(String& data, SInt32 length, bool counted);
    template <class Container>
    void TransferSTLStyleArray(Container& data);
    // A byte vector as a raw block.
    template <class Container>
    void TransferTypeless(Container& data, const char* name, int metaFlags = 0);
    // Reads a reference; true: store the ID.
    bool TransferPPtrInstanceID(int& instanceID)
    {
        instanceID = ReadPPtrInstanceID();
        return true;
    }
    // While a file is loaded as one batch of IDs, a reference inside the
    // file (file ID 0) to path ID p is instance ID first + 2p, up to last,
    // and 0 beyond: what the persistent manager answers then, without asking
    // it. A last of 0 asks it every time.
    void SetLocalReferenceRange(int first, int last)
    {
        m_LocalFirst = first;
        m_LocalLast = last;
    }

    void ReadRaw(void* buffer, size_t length) { m_Cache.Read(buffer, length); }
    // The block's length (its "size"); 0 when it cannot fit in what remains.
    SInt32 BeginTypelessData();
    // Length 0 does nothing; a null buffer skips the bytes. Aligns afterwards.
    void ReadTypelessData(SInt32 length, void* buffer);
    void EndTypelessData() {}

    // Reads an element count; false, with the corruption report, when count
    // elements of at least minimumElementSize bytes cannot fit in what remains.
    bool ReadCount(SInt32& count, size_t minimumElementSize)
    {
        count = 0;
        m_Cache.Read(&count, sizeof(count));
        if (count == 0)
            return true;
        // Elements that lie inside the current block need no further test.
        size_t bytes;
        if (count > 0 && !__builtin_mul_overflow(static_cast<size_t>(count), minimumElementSize, &bytes) &&
            m_Cache.FitsInBlock(bytes))
            return true;
        return CheckCount(count, minimumElementSize);
    }

    // Resource images -----------------------------------------------------------
    void SetResourceImages(const ResourceImageGroup& images) { SetResourceImages(images.resourceImages); }
    void SetResourceImages(ResourceImage* const (&images)[kResourceImageCount])
    {
        for (int i = 0; i < kResourceImageCount; ++i)
            m_ResourceImages[i] = images[i];
    }
    // The next array of plain elements is taken from this image (0 to 2);
    // the selection is cleared after use.
    void SelectResourceImage(int image) { m_SelectedImage = image; }
    void ClearResourceImageSelection() { m_SelectedImage = -1; }
    bool HasSelectedResourceImage() const { return m_SelectedImage >= 0; }
    // Null when nothing is selected or the selected image is absent. A class
    // that streams from image 2 takes its path from here.
    ResourceImage* GetSelectedResourceImage() const;
    // The selected image's bytes at the offset; null, with a message, when no
    // loaded image is selected or the bytes lie outside it.
    const uint8_t* GetResourceImageData(size_t offset, size_t size);

private:
    // The tests of ReadCount for a count already read and not zero.
    bool CheckCount(SInt32& count, size_t minimumElementSize);
    int ReadPPtrInstanceID()
    {
        SInt32 fileID = 0;
        SInt32 pathID = 0;
        m_Cache.Read(&fileID, sizeof(fileID));
        m_Cache.Read(&pathID, sizeof(pathID));
        // In memory the first half is the instance ID itself.
        if (!(m_Options & kTransferSerializedFile))
            return fileID;
        if (fileID == 0 && m_LocalLast != 0)
        {
            const int64_t instanceID = int64_t(m_LocalFirst) + 2 * int64_t(pathID);
            return pathID >= 1 && instanceID <= m_LocalLast ? static_cast<int>(instanceID) : 0;
        }
        return ResolveFileReference(fileID, pathID);
    }
    int ResolveFileReference(SInt32 fileID, SInt32 pathID);
    template <class Container>
    void ReadArrayFromResourceImage(Container& data);

    CacheReadCursor m_Cache;
    int m_Options;
    int m_LocalFirst = 0;
    int m_LocalLast = 0;
    ResourceImage* m_ResourceImages[kResourceImageCount] = {};
    int m_SelectedImage = -1;
};

template <class T>
void ReadTransfer::Transfer(T& data, const char*, int)
{
    SerializeTraits<T>::Transfer(data, *this);
}

template <class T>
void ReadTransfer::TransferWithTypeString(T& data, const char*, const char*, int)
{
    SerializeTraits<T>::Transfer(data, *this);
}

template <class String>
void ReadTransfer::TransferString(String& data)
{
    SInt32 length = 0;
    const bool counted = ReadCount(length, 1);
    // Straight from the block where the text lies in one; names are short.
    // Appended to the emptied string, which for the fresh string of a new
    // object is a copy and nothing else.
    const uint8_t* bytes = counted ? m_Cache.TakeInBlock(static_cast<size_t>(length)) : nullptr;
    if (__builtin_expect(bytes == nullptr, 0))
        return TransferStringSlowly(data, length, counted);
    data.clear();
    data.append(reinterpret_cast<const char*>(bytes), static_cast<size_t>(length));
    m_Cache.Align();
}

template <class String>
void ReadTransfer::TransferStringSlowly(String& data, SInt32 length, bool counted)
{
    if (!counted)
    {
        data.clear();
        return;
    }
    data.resize(static_cast<size_t>(length));
    m_Cache.Read(&data[0], static_cast<size_t>(length));
    m_Cache.Align();
}

template <class Container>
void ReadTransfer::TransferSTLStyleArray(Container& data)
{
    using Element = typename Container::value_type;
    using Traits = SerializeTraits<Element>;
    if constexpr (Traits::kIsPlainData)
    {
        if (m_SelectedImage >= 0)
        {
            ReadArrayFromResourceImage(data);
            return;
        }
    }
    SInt32 count = 0;
    if (!ReadCount(count, Traits::kMinimumStreamSize))
    {
        data.clear();
        return;
    }
    ResizeSerializedArray(data, static_cast<size_t>(count));
    if constexpr (Traits::kIsPlainData)
    {
        if (count > 0)
            m_Cache.Read(data.data(), static_cast<size_t>(count) * sizeof(Element));
    }
    else
    {
        for (Element& element : data)
            Transfer(element, "data");
    }
}

template <class Container>
void ReadTransfer::ReadArrayFromResourceImage(Container& data)
{
    using Element = typename Container::value_type;
    UInt32 count = 0;
    UInt32 offset = 0;
    m_Cache.Read(&count, sizeof(count));
    m_Cache.Read(&offset, sizeof(offset));
    const uint8_t* bytes = nullptr;
    if (count <= SIZE_MAX / sizeof(Element))
        bytes = GetResourceImageData(offset, static_cast<size_t>(count) * sizeof(Element));
    else
        m_Cache.ReportCorruption();
    ClearResourceImageSelection();
    if (!bytes)
    {
        data.clear();
        return;
    }
    ResizeSerializedArray(data, count);
    if (count > 0)
        std::memcpy(static_cast<void*>(data.data()), bytes, static_cast<size_t>(count) * sizeof(Element));
}

template <class Container>
void ReadTransfer::TransferTypeless(Container& data, const char*, int)
{
    const SInt32 length = BeginTypelessData();
    ResizeSerializedArray(data, static_cast<size_t>(length));
    ReadTypelessData(length, length > 0 ? data.data() : nullptr);
    EndTypelessData();
}
