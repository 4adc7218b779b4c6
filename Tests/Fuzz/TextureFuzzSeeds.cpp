// Writes the texture fuzz target's seeds into the folder given: a JPEG, a
// PNG (plain and interlaced) and stored textures (plain, PVRTC, cube map,
// 3D), each behind its road byte.

#include <cstdio>
#include <fstream>
#include <string>
#include <vector>

#include "Runtime/BaseClasses/BaseObject.h"
#include "Runtime/Graphics/CubemapTexture.h"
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

template <class T> Texture2D* Make()
{
    return CreateObject<T>(kAfterLoadCreatedInCode, kMemTexture);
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
    RegisterMaximumClassID(Texture3D::kClassID + 1);
    Object::RegisterObjectClass();
    Texture2D::RegisterClass();
    Cubemap::RegisterClass();
    Texture3D::RegisterClass();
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

    const struct
    {
        const char* name;
        uint8_t road;
        Texture2D* (*make)();
        int width, height, format, imageCount;
    } stored[] = {
        {"texture", 1, &Make<Texture2D>, 6, 4, kTexFormatRGBA32, 1},
        {"texture-pvrtc", 1, &Make<Texture2D>, 16, 16, kTexFormatPVRTC4RGB, 1},
        {"cubemap", 3, &Make<Cubemap>, 4, 4, kTexFormatRGB24, 6},
        {"texture3d", 9, &Make<Texture3D>, 4, 4, kTexFormatAlpha8, 3},
    };
    for (const auto& seed : stored)
    {
        Texture2D* texture = seed.make();
        texture->AllocateImage(seed.width, seed.height, seed.format, Texture2D::kMipMapFlag, seed.imageCount);
        std::vector<uint8_t> bytes;
        WriteObjectToBytes(*texture, 0, bytes);
        WriteSeed(folder, seed.name, seed.road, bytes);
        DeleteObject(texture);
    }
    return 0;
}
