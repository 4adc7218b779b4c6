/*
 * Swaps the global graphics device for one whose overrides append their arguments to public
 * vectors, so a test can run texture code and then compare those vectors with what it expects. The
 * fixture installs a fresh recorder before a test and puts a plain null device in its place
 * afterwards. The free functions create a named object, turn an object into bytes and fill an
 * object from such bytes, which together allow a round trip without a file.
 */
#pragma once
// Shared pieces of the texture tests: a null device that records the
// texture calls and hands out render surfaces, textures made through the
// object model, their bytes, and logged texts.

#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "Runtime/GfxDevice/GfxDevice.h"
#include "Runtime/GfxDevice/GraphicsCaps.h"
#include "Runtime/GfxDevice/NullGfxDevice.h"
#include "Runtime/Graphics/Texture2D.h"
#include "Runtime/Serialize/TransferFunctions.h"
#include "Runtime/Graphics/GraphicsClasses.h"
#include "Tests/Runtime/Serialize/SerializeTestSupport.h"
#include "Tests/Support/ObjectModelTestEnvironment.h"

// An inline variable is one variable for all translation units that include this header, so the
// registration is made once per program, during static initialisation, and not once per test file.
inline const bool s_TextureClassesRegistered = AddObjectModelTestClass(&RegisterGraphicsClassesNow);

// Shared by 2D uploads, cube uploads and surface creation. Surface creation has no mip or size
// data, so it leaves those fields at 0 and puts its creation flags into skipMipLevels.
struct RecordedUpload
{
    TextureID texture;
    int dataSize, width, height, format, mipCount;
    bool fullUpload;
    int skipMipLevels;
    // Filled for 2D uploads; cube uploads and surface records leave it empty, so an empty vector
    // there says nothing about the bytes passed.
    std::vector<uint8_t> data;
};

struct RecordedParams
{
    TextureID texture;
    int dimension, filter, wrap, aniso;
    bool hasMipMap;
};

class TextureRecordingDevice : public NullGfxDevice
{
public:
    void SetTextureParams(TextureID texture, TextureDimension dimension, TextureFilterMode filter,
                          TextureWrapMode wrap, int anisoLevel, bool hasMipMap, int) override
    {
        params.push_back({texture, dimension, filter, wrap, anisoLevel, hasMipMap});
    }
    void UploadTexture2D(TextureID texture, TextureDimension, const uint8_t* data, int dataSize, int width, int height,
                         TextureFormat format, int mipCount, bool fullUpload, int skipMipLevels, int, int) override
    {
        // The bytes are copied, so the record stays valid after the caller has freed or reused its
        // buffer. data must point to at least dataSize bytes.
        uploads.push_back({texture, dataSize, width, height, format, mipCount, fullUpload, skipMipLevels,
                           std::vector<uint8_t>(data, data + dataSize)});
    }
    void UploadTextureCube(TextureID texture, const uint8_t*, int dataSize, int, int size, TextureFormat format,
                           int mipCount, bool fullUpload, int) override
    {
        // Cube faces are square, so the one size fills both width and height.
        cubeUploads.push_back({texture, dataSize, size, size, format, mipCount, fullUpload, 0, {}});
    }
    void DeleteTexture(TextureID texture) override { deleted.push_back(texture); }

    // Surfaces are distinct non-null handles; none for an invalid texture
    // request the test marks as failing.
    RenderSurfaceHandle CreateRenderColorSurface(TextureID texture, int width, int height, RenderTextureFormat,
                                                 uint32_t flags) override
    {
        colorCreates.push_back({texture, 0, width, height, 0, 0, false, static_cast<int>(flags), {}});
        return NextSurface();
    }
    RenderSurfaceHandle CreateRenderDepthSurface(TextureID texture, int width, int height, DepthBufferFormat format,
                                                 uint32_t flags) override
    {
        depthCreates.push_back({texture, 0, width, height, format, 0, false, static_cast<int>(flags), {}});
        // The request is recorded before this test, so a create with kDepthFormatNone still shows
        // up in depthCreates although it yields no surface.
        return format == kDepthFormatNone ? nullptr : NextSurface();
    }
    bool SetRenderTargets(int, RenderSurfaceHandle* colors, RenderSurfaceHandle depth, int, uint32_t) override
    {
        // Keeps the first colour target alone, so colors must hold at least one entry whatever
        // count is passed.
        activeColor = colors[0];
        activeDepth = depth;
        ++targetSwitches;
        return true;
    }
    RenderSurfaceHandle GetActiveColorSurface() const override { return activeColor; }
    RenderSurfaceHandle GetActiveDepthSurface() const override { return activeDepth; }
    void SetViewport(int x, int y, int width, int height) override
    {
        viewports.push_back({x, y, width, height});
    }
    bool GrabIntoTexture(RenderSurfaceHandle, RenderSurfaceHandle, int x, int y, int width, int height) override
    {
        grabs.push_back({x, y, width, height});
        return true;
    }

    std::vector<RecordedParams> params;
    std::vector<RecordedUpload> uploads;
    std::vector<RecordedUpload> cubeUploads;
    std::vector<TextureID> deleted;
    std::vector<RecordedUpload> colorCreates;
    std::vector<RecordedUpload> depthCreates;
    std::vector<std::vector<int>> viewports;
    std::vector<std::vector<int>> grabs;
    RenderSurfaceHandle activeColor = nullptr;
    RenderSurfaceHandle activeDepth = nullptr;
    int targetSwitches = 0;

private:
    RenderSurfaceHandle NextSurface()
    {
        // The counter is raised first: the first handle is 0x1000 + 16 = 0x1010, the next 0x1020.
        // They are identities to compare and must not be dereferenced.
        return reinterpret_cast<RenderSurfaceHandle>(static_cast<uintptr_t>(0x1000 + 16 * ++m_Surfaces));
    }
    int m_Surfaces = 0;
};

// A recording device for the test's lifetime; the caps start from their defaults.
class TextureDeviceTest : public testing::Test
{
protected:
    void SetUp() override
    {
        // Caps are global state; resetting them here and again in TearDown keeps a test's changes
        // away from its neighbours.
        ResetGraphicsCaps();
        device = new TextureRecordingDevice();
        SetGfxDevice(device);
    }
    void TearDown() override
    {
        SetGfxDevice(new NullGfxDevice());
        ResetGraphicsCaps();
    }
    TextureRecordingDevice* device = nullptr;
};

template <class T = Texture2D>
T* NewTexture(const char* name = "Texture")
{
    T* texture = CreateObject<T>(kAfterLoadCreatedInCode, kMemTexture);
    texture->SetName(name);
    return texture;
}

inline std::vector<uint8_t> WriteObjectBytes(Object& object)
{
    std::vector<uint8_t> bytes;
    WriteObjectToBytes(object, 0, bytes);
    return bytes;
}

// Fills the object from the bytes as a file load would, without the post-load hook.
inline void ReadObjectBytes(Object& object, const std::vector<uint8_t>& bytes, size_t blockSize = 64)
{
    // reader is built on the blocks of stream, so stream is declared first and destroyed last.
    BlockStream stream(bytes, blockSize);
    MemoryCacherReadBlocks reader(stream.GetBlocks(), stream.GetLength(), blockSize);
    ReadTransfer transfer;
    transfer.GetCache().Begin(reader, 0, bytes.size());
    object.VirtualTransfer(transfer);
    transfer.GetCache().End();
}

inline std::vector<std::string> LoggedTexts(const LogRecorder& log)
{
    std::vector<std::string> texts;
    for (const LoggedMessage& message : log.Get())
        texts.push_back(message.text);
    return texts;
}
