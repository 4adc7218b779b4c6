#include "Runtime/Serialize/ReadTransfer.h"

#include "Runtime/BaseClasses/BaseObject.h"
#include "Runtime/Logging/LogAssert.h"
#include "Runtime/Serialize/FileCache.h"

bool ReadTransfer::CheckCount(SInt32& count, size_t minimumElementSize)
{
    if (count < 0 || static_cast<size_t>(count) > SIZE_MAX / minimumElementSize)
    {
        m_Cache.ReportCorruption();
        count = 0;
        return false;
    }
    // Checked before anything is allocated for the elements.
    if (!m_Cache.CheckRange(m_Cache.GetPosition(), static_cast<size_t>(count) * minimumElementSize))
    {
        count = 0;
        return false;
    }
    return true;
}

SInt32 ReadTransfer::BeginTypelessData()
{
    SInt32 length = 0;
    return ReadCount(length, 1) ? length : 0;
}

void ReadTransfer::ReadTypelessData(SInt32 length, void* buffer)
{
    if (length <= 0)
        return;
    if (buffer)
        m_Cache.Read(buffer, static_cast<size_t>(length));
    else
        m_Cache.Skip(static_cast<size_t>(length));
    m_Cache.Align();
}

int ReadTransfer::ResolveFileReference(SInt32 fileID, SInt32 pathID)
{
    return LocalObjectIdentifierToInstanceID(fileID, pathID);
}

ResourceImage* ReadTransfer::GetSelectedResourceImage() const
{
    if (m_SelectedImage < 0 || m_SelectedImage >= kResourceImageCount)
        return nullptr;
    return m_ResourceImages[m_SelectedImage];
}

const uint8_t* ReadTransfer::GetResourceImageData(size_t offset, size_t size)
{
    const ResourceImage* image = GetSelectedResourceImage();
    if (!image || !image->GetData())
    {
        const std::string path = m_Cache.GetReader() ? m_Cache.GetReader()->GetPathName() : std::string();
        ErrorString("Resource image for '" + path + "' couldn't be loaded!");
        return nullptr;
    }
    if (offset > image->GetSize() || size > image->GetSize() - offset)
    {
        m_Cache.ReportCorruption();
        return nullptr;
    }
    return image->GetData() + offset;
}
