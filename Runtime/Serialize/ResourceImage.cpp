#include "Runtime/Serialize/ResourceImage.h"

#include "Runtime/Allocator/MemoryManager.h"
#include "Runtime/Logging/LogAssert.h"
#include "Runtime/Utilities/File.h"
#include "Runtime/Utilities/FileUtilities.h"

const char* GetResourceImageSuffix(int image)
{
    static const char* const kSuffixes[kResourceImageCount] = {"resG", "res", "resS"};
    return image >= 0 && image < kResourceImageCount ? kSuffixes[image] : "";
}

std::string GetResourceImagePath(const std::string& serializedFilePath, int image)
{
    return serializedFilePath + "." + GetResourceImageSuffix(image);
}

ResourceImage::ResourceImage(const std::string& path, bool streamed)
    : m_Path(path)
    , m_Streamed(streamed)
{
    if (streamed)
        return;
    const int64_t length = GetFileLength(path);
    m_Size = length > 0 ? static_cast<size_t>(length) : 0;
    m_Data = static_cast<uint8_t*>(
        AllocateWithLabelAligned(m_Size > 0 ? m_Size : 1, 16, kMemResource, kAllocateOptionNone, __FILE__, __LINE__));
    size_t read = 0;
    File file;
    const bool opened = m_Data && file.Open(path, kFileRead, kFileOpenSilently);
    if (opened)
    {
        read = m_Size > 0 ? file.Read(0, m_Data, m_Size) : 0;
        file.Close();
    }
    if (!opened || read != m_Size)
    {
        ErrorString("Resource image couldn't be loaded completely");
        // The image keeps what was read.
        m_Size = m_Data ? read : 0;
    }
}

ResourceImage::~ResourceImage()
{
    if (m_Data)
        FreeWithLabel(m_Data, kMemResource);
}
