/*
 * Keeps at most one capture request in s_Pending and turns it into a picture in memory, which a
 * writer thread then encodes and stores. CaptureScreenshotNow consumes the request and reads the
 * window rectangle either once or, through CaptureSuperSized, once per sub-pixel offset.
 * SuperSizeSetup holds the camera, texture and anisotropy state for the length of a super-sized
 * capture and puts it back on destruction. Ownership of the finished image moves into a WriterJob,
 * so the main thread and the writer never share pixels.
 */
#include "Runtime/Camera/Screenshot.h"

#include <cmath>
#include <cstring>
#include <memory>
#include <optional>
#include <vector>

#include "PlatformDependent/iPhonePlayer/iPhoneSystemInfo.h"
#include "Runtime/Camera/Camera.h"
#include "Runtime/Camera/RenderManager.h"
#include "Runtime/GUI/GUIService.h"
#include "Runtime/GfxDevice/GfxDevice.h"
#include "Runtime/Graphics/Image.h"
#include "Runtime/Graphics/ImageDecoding.h"
#include "Runtime/Graphics/Texture.h"
#include "Runtime/Graphics/TextureSettings.h"
#include "Runtime/Logging/LogAssert.h"
#include "Runtime/Threads/Thread.h"
#include "Runtime/Utilities/FileUtilities.h"
#include "Runtime/Utilities/PathNameUtility.h"

namespace
{
constexpr const char* kCaptureFailed = "Failed to capture screen shot";
constexpr const char* kStoreFailed = "Failed to store screen shot";

struct PendingScreenshot
{
    std::string path;
    int sizeFactor = 0;
};
// Empty means no request. Assigning replaces an earlier request whole, both path and factor.
std::optional<PendingScreenshot> s_Pending;

struct WriterJob
{
    std::string path;
    std::unique_ptr<Image> picture;
};

// One thread object serves all captures, so it has to be joined before each new start. It is
// allocated and never deleted, so no destructor runs for it at process exit.
Thread& Writer()
{
    static Thread* writer = new Thread();
    return *writer;
}

void* WriteScreenshot(void* data)
{
    // Takes over the raw pointer StartWriter released, so the job and its picture are freed on
    // every way out, including a failed encode or write.
    std::unique_ptr<WriterJob> job(static_cast<WriterJob*>(data));
    const Image& picture = *job->picture;
    // RGBA rows into tightly packed RGB in place: each pixel moves down to a
    // lower address than it was read from.
    uint8_t* pixels = picture.GetImageData();
    const size_t count = static_cast<size_t>(picture.GetWidth()) * picture.GetHeight();
    // Going upwards is what makes the in-place packing work: pixel 1 is read from bytes 4 to 6 and
    // written to bytes 3 to 5, which never reaches a pixel still to be read. Alpha is dropped.
    for (size_t i = 0, j = 0; i < count * 4; i += 4, j += 3)
    {
        pixels[j] = pixels[i];
        pixels[j + 1] = pixels[i + 1];
        pixels[j + 2] = pixels[i + 2];
    }
    // Describes the same memory without copying it, now with rows of width x 3 bytes, so the job's
    // picture must outlive the encoding.
    const ImageReference rgb(picture.GetWidth(), picture.GetHeight(), picture.GetWidth() * 3, kTexFormatRGB24, pixels);
    std::vector<uint8_t> png;
    if (!ConvertImageToPNGBuffer(rgb, png) || !WriteBytesToFile(png.data(), png.size(), job->path))
        ErrorString(kStoreFailed);
    return nullptr;
}

void StartWriter(std::string path, std::unique_ptr<Image> picture)
{
    auto* job = new WriterJob{std::move(path), std::move(picture)};
    // The shared thread object can't be started again while it runs. A second capture therefore
    // blocks the main thread here until the previous file is finished.
    WaitForScreenshotWriter();
    Writer().Start(&WriteScreenshot, job);
}

bool ReadFramebuffer(const RectInt& window, Image& into)
{
    // The emptiness test comes first so the device is never asked to write into an image without
    // storage.
    return !into.IsEmpty() &&
           GetGfxDevice().ReadPixels(window.x, window.y, window.width, window.height, into.GetImageData());
}

// What a super-sized capture changes and must put back.
struct CameraState
{
    // Held as a PPtr because cameras and GUI run between saving and restoring; an object that is
    // gone by then resolves to null and is skipped.
    PPtr<Camera> camera;
    Rectf viewport;
    Matrix4x4f projection;
    bool implicitProjection;
};
struct TextureState
{
    PPtr<Texture> texture;
    float mipBias;
};

class SuperSizeSetup
{
public:
    explicit SuperSizeSetup(int n)
    {
        // The projection and its implicit flag are read before the first pass, since OffsetCameras
        // then sets explicit matrices on these cameras.
        for (int id : GetRenderManager().GetOnscreenCameras())
        {
            if (Camera* camera = PPtr<Camera>::FromInstanceID(id))
                m_Cameras.push_back({PPtr<Camera>(camera), camera->GetNormalizedViewportRect(),
                                     camera->GetProjectionMatrix(), camera->IsImplicitProjection()});
        }
        std::vector<Object*> textures;
        Object::FindObjectsDerivedFrom(Texture::kClassID, &textures, false);
        // The picture has n times the pixels on each side, so textures should sample log2(n) mip
        // levels finer, plus one more for sharpness. With n = 4 a bias of 0 becomes -3.
        const float lowered = 1.0f + std::log2(static_cast<float>(n));
        for (Object* object : textures)
        {
            auto* texture = static_cast<Texture*>(object);
            m_Textures.push_back({PPtr<Texture>(texture), texture->GetSettings().m_MipBias});
            if (texture->HasMipMap())
            {
                texture->GetSettings().m_MipBias -= lowered;
                texture->ApplySettings();
            }
        }
        // The current limits must be saved before they are overwritten, as the destructor restores
        // them from these members.
        TextureSettings::GetAnisoLimits(m_AnisoMinimum, m_AnisoMaximum);
        TextureSettings::SetAnisoLimits(16, 16);
    }

    ~SuperSizeSetup()
    {
        TextureSettings::SetAnisoLimits(m_AnisoMinimum, m_AnisoMaximum);
        for (const TextureState& state : m_Textures)
        {
            if (Texture* texture = state.texture)
            {
                texture->GetSettings().m_MipBias = state.mipBias;
                texture->ApplySettings();
            }
        }
        // A camera that derived its projection derives it again; one given a
        // projection by a script gets that one back.
        for (const CameraState& state : m_Cameras)
        {
            if (Camera* camera = state.camera)
            {
                camera->SetNormalizedViewportRect(state.viewport);
                if (state.implicitProjection)
                    camera->ResetProjectionMatrix();
                else
                    camera->SetProjectionMatrix(state.projection);
            }
        }
    }

    // Each pass shifts the projection the camera had before the capture, so
    // the offsets never add up.
    void OffsetCameras(int n, int row, int column) const
    {
        for (const CameraState& state : m_Cameras)
        {
            Camera* camera = state.camera;
            if (!camera)
                continue;
            const Rectf pixels = camera->GetPixelRect();
            // Clip space spans 2 units over the camera's width, so dividing by half the width
            // turns pixels into clip units. With n = 2 and a width of 100, column 0 gives -0.5 /
            // 50 = -0.01 (half a pixel) and column 1 gives 0.
            const float dx = (static_cast<float>(column) / n - 0.5f) / (pixels.width * 0.5f);
            const float dy = (static_cast<float>(row) / n - 0.5f) / (pixels.height * 0.5f);
            camera->SetProjectionMatrix(
                OffsetScreenshotProjection(state.projection, camera->GetOrthographic(), dx, dy));
        }
    }

private:
    std::vector<CameraState> m_Cameras;
    std::vector<TextureState> m_Textures;
    int m_AnisoMinimum = 1;
    int m_AnisoMaximum = 16;
};

std::unique_ptr<Image> CaptureSuperSized(const RectInt& window, int n)
{
    auto result = std::make_unique<Image>(window.width * n, window.height * n, kTexFormatRGBA32);
    Image pass(window.width, window.height, kTexFormatRGBA32);
    if (result->IsEmpty() || pass.IsEmpty())
        return nullptr;
    // Built only after both images are known to have storage. From here on every return, including
    // a failed read, runs its destructor and restores the scene's settings.
    SuperSizeSetup setup(n);
    for (int row = 0; row < n; ++row)
    {
        for (int column = 0; column < n; ++column)
        {
            setup.OffsetCameras(n, row, column);
            GetRenderManager().RenderCameras();
            // The GUI is drawn again in each pass, because each pass reads back a complete frame.
            GetService<GUIService>().Repaint();
            if (!ReadFramebuffer(window, pass))
                return nullptr;
            InterleaveScreenshotPass(pass, *result, n, row, column);
        }
    }
    return result;
}

std::unique_ptr<Image> CaptureSinglePass(const RectInt& window)
{
    auto picture = std::make_unique<Image>(window.width, window.height, kTexFormatRGBA32);
    return ReadFramebuffer(window, *picture) ? std::move(picture) : nullptr;
}
} // namespace

int ClampScreenshotSizeFactor(int sizeFactor)
{
    return sizeFactor < 0 ? 0 : sizeFactor > kMaxScreenshotSizeFactor ? kMaxScreenshotSizeFactor : sizeFactor;
}

bool ScreenshotNameStaysInFolder(const std::string& fileName)
{
    // Depth counts the folders entered below the start. "a/../b.png" goes 1, 0, 1 and is accepted,
    // while "../b.png" reaches -1 and is refused at once, even if later parts would lead back in.
    int depth = 0;
    bool namesFile = false;
    size_t start = 0;
    while (start <= fileName.size())
    {
        size_t end = fileName.find('/', start);
        if (end == std::string::npos)
            end = fileName.size();
        const std::string part = fileName.substr(start, end - start);
        if (part == "..")
        {
            if (--depth < 0)
                return false;
            namesFile = false;
        }
        else if (!part.empty() && part != ".")
        {
            ++depth;
            namesFile = true;
        }
        start = end + 1;
    }
    // An empty name leaves namesFile false, which also keeps back() from being called on an empty
    // string. A trailing slash names a folder and is refused.
    return namesFile && fileName.back() != '/';
}

void RequestScreenshot(const std::string& fileName, int sizeFactor)
{
    const std::string documents = GetDocumentsFolder();
    if (documents.empty() || !ScreenshotNameStaysInFolder(fileName))
    {
        ErrorString(kStoreFailed);
        return;
    }
    RequestScreenshotToPath(documents + "/" + fileName, sizeFactor);
}

void RequestScreenshotToPath(const std::string& path, int sizeFactor)
{
    s_Pending = PendingScreenshot{path, ClampScreenshotSizeFactor(sizeFactor)};
}

bool IsScreenshotRequested()
{
    return s_Pending.has_value();
}

void CaptureScreenshotNow()
{
    if (!s_Pending)
        return;
    const PendingScreenshot request = std::move(*s_Pending);
    // Moving from the optional leaves it engaged, so it needs the explicit reset. Clearing before
    // the capture means a failure is reported once and not retried, and a request made while the
    // passes render is kept for later.
    s_Pending.reset();
    const Rectf rect = GetRenderManager().GetWindowRect();
    const RectInt window{static_cast<int>(rect.x), static_cast<int>(rect.y), static_cast<int>(rect.width),
                         static_cast<int>(rect.height)};
    // Factors 0 and 1 both give a picture of the window's own size.
    std::unique_ptr<Image> picture =
        request.sizeFactor < 2 ? CaptureSinglePass(window) : CaptureSuperSized(window, request.sizeFactor);
    if (!picture)
    {
        ErrorString(kCaptureFailed);
        return;
    }
    StartWriter(request.path, std::move(picture));
}

void WaitForScreenshotWriter()
{
    Writer().Join(true);
}

Matrix4x4f OffsetScreenshotProjection(const Matrix4x4f& projection, bool orthographic, float dx, float dy)
{
    // In a perspective matrix x is later divided by w = -z, so adding dx to the z column moves the
    // image by -dx at every depth. An orthographic w is 1, so there the translation column is
    // lowered directly. Both branches thus shift the same way.
    Matrix4x4f shifted = projection;
    if (orthographic)
    {
        shifted.Get(0, 3) -= dx;
        shifted.Get(1, 3) -= dy;
    }
    else
    {
        shifted.Get(0, 2) += dx;
        shifted.Get(1, 2) += dy;
    }
    return shifted;
}

void InterleaveScreenshotPass(const ImageReference& pass, ImageReference& result, int n, int row, int column)
{
    constexpr int kPixelBytes = 4;
    for (int v = 0; v < pass.GetHeight(); ++v)
    {
        const uint8_t* source = pass.GetRowPtr(v);
        // With n = 2, row 1 and column 0, pass pixel (3, 2) lands at result pixel (6, 5). The n x
        // n passes together fill every result pixel exactly once.
        uint8_t* target = result.GetRowPtr(v * n + row) + column * kPixelBytes;
        for (int u = 0; u < pass.GetWidth(); ++u, source += kPixelBytes, target += n * kPixelBytes)
            std::memcpy(target, source, kPixelBytes);
    }
}
