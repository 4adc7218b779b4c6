#pragma once
// Resource images: side files next to a serialized file that hold large
// arrays. A serialized file has up to three, named by its path with ".resG"
// (image 0), ".res" (image 1) and ".resS" (image 2) appended. Images 0 and 1
// are loaded whole; image 2 is streamed, so only its path is kept.

#include <cstddef>
#include <cstdint>
#include <string>

enum ResourceImageIndex
{
    kResourceImageG = 0,
    kResourceImageMain = 1,
    kResourceImageStreamed = 2,
    kResourceImageCount = 3,
};

// "resG", "res", "resS".
const char* GetResourceImageSuffix(int image);
// serializedFilePath + "." + the image's suffix.
std::string GetResourceImagePath(const std::string& serializedFilePath, int image);

class ResourceImage
{
public:
    // Unless streamed, the whole file is read into memory under label "Resource".
    ResourceImage(const std::string& path, bool streamed);
    ~ResourceImage();
    ResourceImage(const ResourceImage&) = delete;
    ResourceImage& operator=(const ResourceImage&) = delete;

    const std::string& GetPath() const { return m_Path; }
    bool IsStreamed() const { return m_Streamed; }
    // Null and 0 for a streamed image.
    const uint8_t* GetData() const { return m_Data; }
    size_t GetSize() const { return m_Size; }

private:
    std::string m_Path;
    uint8_t* m_Data = nullptr;
    size_t m_Size = 0;
    bool m_Streamed;
};

// The images of one serialized file, null where absent.
struct ResourceImageGroup
{
    ResourceImage* resourceImages[kResourceImageCount] = {};
};
