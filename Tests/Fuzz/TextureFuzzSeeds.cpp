// Writes the texture fuzz target's seeds into the folder given: a JPEG, a
// PNG (plain and interlaced) and a stored texture, each behind its road byte.

#include <cstdio>
#include <fstream>
#include <string>
#include <vector>

#include "Runtime/BaseClasses/BaseObject.h"
#include "Runtime/Graphics/Texture2D.h"
#include "Runtime/Logging/LogAssert.h"
#include "Runtime/Serialize/TransferFunctions.h"
#include "Tests/Runtime/Graphics/ImageFileMaker.h"

namespace
{
void WriteSeed(const std::string& folder, const char* name, uint8_t road, const std::vector<uint8_t>& bytes)
{
    std::ofstream out(folder + "/" + name, std::ios::binary);
    out.put(static_cast<char>(road));
    out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
}
} // namespace

int main(int argc, char** argv)
{
    if (argc != 2)
    {
        std::fprintf(stderr, "usage: %s <folder>\n", argv[0]);
        return 1;
    }
    RecordMainThread();
    RegisterMaximumClassID(Texture2D::kClassID + 1);
    Object::RegisterObjectClass();
    Texture2D::RegisterClass();
    Object::InitializeClassHierarchy();

    const std::string folder = argv[1];
    std::vector<uint8_t> rgb(16 * 8 * 3);
    for (size_t i = 0; i < rgb.size(); ++i)
        rgb[i] = static_cast<uint8_t>(i * 7);
    WriteSeed(folder, "jpeg", 0, MakeJPEG(16, 8, 3, rgb, 80));
    WriteSeed(folder, "png", 0, MakePNG(16, 8, {}, rgb, 48));
    PNGOptions interlaced;
    interlaced.interlaced = true;
    WriteSeed(folder, "png-interlaced", 4, MakePNG(16, 8, interlaced, rgb, 48));

    auto* texture = CreateObject<Texture2D>(kAfterLoadCreatedInCode, kMemTexture);
    texture->AllocateImage(6, 4, kTexFormatRGBA32, Texture2D::kMipMapFlag, 1);
    std::vector<uint8_t> stored;
    WriteObjectToBytes(*texture, 0, stored);
    WriteSeed(folder, "texture", 1, stored);
    DeleteObject(texture);
    return 0;
}
