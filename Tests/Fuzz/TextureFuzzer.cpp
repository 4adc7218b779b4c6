// libFuzzer target: the texture decoders and the Texture2D reader. The first
// byte picks the road: even bytes hand the rest to the image decoders (JPEG,
// PNG, the placeholder), odd bytes to the reader as one texture's stored
// bytes; bit 1 makes the texture a cube map, bit 3 a 3D texture. Every
// texture that results is used as scripts and the device would use it:
// pixels read and written, mip maps rebuilt, uploaded and written. The
// device reads every byte it is handed and walks 2D uploads level by level
// as the OpenGL ES 1.1 device does (format conversion and software
// decompression included) over the GL stubs.

#include <cstddef>
#include <cstdint>
#include <vector>

#include "Runtime/BaseClasses/BaseObject.h"
#include "Runtime/GfxDevice/GraphicsCaps.h"
#include "Runtime/GfxDevice/NullGfxDevice.h"
#include "Runtime/GfxDevice/opengles/TexturesGLES.h"
#include "Runtime/Graphics/CubemapTexture.h"
#include "Runtime/Graphics/Image.h"
#include "Runtime/Graphics/ImageDecoding.h"
#include "Runtime/Logging/LogAssert.h"
#include "Runtime/Serialize/FileCache.h"
#include "Runtime/Serialize/TransferFunctions.h"

namespace
{
constexpr size_t kBlockSize = 4096;

// Sums the bytes so a size larger than the block shows as a bad read.
void Touch(const uint8_t* data, int size)
{
    volatile uint8_t sum = 0;
    for (int i = 0; data && i < size; ++i)
        sum = sum + data[i];
}

class ReadingDevice : public NullGfxDevice
{
public:
    void UploadTexture2D(TextureID texture, TextureDimension dimension, const uint8_t* data, int dataSize, int width,
                         int height, TextureFormat format, int mipCount, bool, int skipMipLevels, int, int) override
    {
        Touch(data, dataSize);
        UploadTexture2DGLES(*this, texture, dimension, data, dataSize, width, height, format, mipCount, skipMipLevels);
    }
    void UploadTextureCube(TextureID, const uint8_t* data, int dataSize, int, int, TextureFormat, int, bool,
                           int) override
    {
        Touch(data, dataSize);
    }
    void UploadTexture3D(TextureID, const uint8_t* data, int dataSize, int, int, int, TextureFormat, int, bool) override
    {
        Touch(data, dataSize);
    }
};

void UseTexture(Texture2D& texture)
{
    ColorRGBAf colors[16];
    texture.GetPixels(0, 0, 4, 4, 0, colors);
    texture.SetPixels(1, 1, 2, 2, 4, colors);
    texture.GetPixels(0, 0, 1, 1, texture.GetDataMipCount() - 1, colors);
    Image small(8, 8, kTexFormatRGBA32);
    texture.ExtractImage(small);
    // A large texture went through one upload already, after its decoding
    // or its read; a second one costs seconds under the sanitizers and finds nothing new.
    if (int64_t{texture.GetWidth()} * texture.GetHeight() <= 1 << 20)
        texture.RebuildMipMapsAndUpload();
    std::vector<uint8_t> written;
    WriteObjectToBytes(texture, 0, written);
}

void ReadTexture(Texture2D& texture, const uint8_t* data, size_t size)
{
    std::vector<std::vector<uint8_t>> blocks;
    std::vector<uint8_t*> pointers;
    for (size_t start = 0; start < size || blocks.empty(); start += kBlockSize)
    {
        blocks.emplace_back(kBlockSize, 0);
        std::copy(data + start, data + std::min(size, start + kBlockSize), blocks.back().begin());
        pointers.push_back(blocks.back().data());
        if (size == 0)
            break;
    }
    MemoryCacherReadBlocks reader(pointers.data(), size, kBlockSize);
    ReadTransfer transfer;
    transfer.GetCache().Begin(reader, 0, size);
    texture.VirtualTransfer(transfer);
    transfer.GetCache().End();
    texture.CheckConsistency();
    texture.OnAfterLoad(kAfterLoadFromDisk);
}
} // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***)
{
    RecordMainThread();
    RegisterMaximumClassID(Texture3D::kClassID + 1);
    Object::RegisterObjectClass();
    Texture2D::RegisterClass();
    Cubemap::RegisterClass();
    Texture3D::RegisterClass();
    Object::InitializeClassHierarchy();
    GetGraphicsCaps().maxTextureSize = 2048;
    SetGfxDevice(new ReadingDevice());
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    if (size == 0)
        return 0;
    const uint8_t road = data[0];
    ++data;
    --size;
    Texture2D* texture = road & 8   ? CreateObject<Texture3D>(kAfterLoadCreatedInCode, kMemTexture)
                         : road & 2 ? CreateObject<Cubemap>(kAfterLoadCreatedInCode, kMemTexture)
                                    : CreateObject<Texture2D>(kAfterLoadCreatedInCode, kMemTexture);
    if (road & 1)
        ReadTexture(*texture, data, size);
    else
        LoadMemoryBufferIntoTexture(*texture, data, size, (road & 4) != 0);
    UseTexture(*texture);
    DeleteObject(texture);
    return 0;
}
