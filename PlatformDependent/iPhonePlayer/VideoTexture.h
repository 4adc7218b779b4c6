#pragma once
// Live camera frames as a texture: `WebCamTexture` (class 158, made in code
// only: it is not among the registered classes) over `MyAVController`, which
// runs a capture session of the stand-in camera. Frames are copied on the
// session's queue thread into the texture's frame buffer; the main thread
// sizes the texture from the first frame of a size and uploads the buffer
// once a frame.

#include <cstdint>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

#include "Platform/CameraCapture.h"
#include "Runtime/Graphics/BaseVideoTexture.h"

// The session presets, in the order the choice walks them.
struct CaptureSessionPreset
{
    int width, height;
    const char* name;
};
extern const CaptureSessionPreset kCaptureSessionPresets[4];
// The preset nearest the requested width among those the system offers
// (the earlier on a tie); -1 when it offers none.
int ChooseCaptureSessionPreset(int requestedWidth);
// A rate below 1 or not finite counts as 30 (warned); the rest is truncated.
int CaptureFramesPerSecond(float requestedFrameRate);

struct WebCamDevice
{
    std::string name;
    int flags = 0; // bit 0: front-facing
};
// The cameras with their names made unique (" 1", " 2" appended); empty,
// with an error, without video capture.
std::vector<WebCamDevice> GetWebCamDevices();

class MyAVController
{
public:
    ~MyAVController();
    bool InitCapture(int deviceIndex, int width, int height, int framesPerSecond);
    void Start();
    void Pause();
    // Stops the session and waits for a frame in delivery before it goes.
    void Stop();

    // The queue thread's frame: copied at the buffer's pitch when it has the
    // buffer's size; any other size is only recorded for the main thread.
    void CaptureOutput(const Platform::CameraFrame& frame);

    // Main thread. The frame size and new-frame flag, under the lock.
    bool TakeNewFrame(int& width, int& height);
    void SetImageBuffer(uint32_t* buffer, int width, int height, int pitchBytes);
    // The uploads read the buffer while no frame is written into it.
    std::mutex& GetBufferLock() { return m_Lock; }
    Platform::CaptureSession* GetCaptureSession() const { return m_Session.get(); }
    int GetPresetIndex() const { return m_Preset; }

private:
    std::unique_ptr<Platform::CaptureSession> m_Session;
    std::mutex m_Lock;
    uint32_t* m_ImageBuffer = nullptr;
    int m_BufferWidth = 0, m_BufferHeight = 0, m_BufferPitch = 0;
    bool m_IsUpdated = false;
    int m_Width = 0, m_Height = 0;
    int m_Preset = -1;
};

class WebCamTexture : public BaseVideoTexture
{
    ORVEX_DECLARE_OBJECT(WebCamTexture, BaseVideoTexture, 158)
public:
    WebCamTexture(MemoryLabel label, ObjectCreationMode mode) : BaseVideoTexture(label, mode) {}
    ~WebCamTexture() override;

    template <class TransferFunction>
    void Transfer(TransferFunction& transfer);

    void Update() override;
    void Play() override;
    void Pause() override;
    void Stop() override;
    TextureFormat GetBufferTextureFormat() const override { return kTexFormatBGRA32; }
    // The name the camera format code is known by to the device.
    TextureFormat GetBufferFormat() const { return GetBufferTextureFormat(); }

    // Empty selects the first camera.
    void SetDevice(const std::string& name) { m_DeviceName = name; }
    void SetRequestedSize(int width, int height)
    {
        m_RequestedWidth = width;
        m_RequestedHeight = height;
    }
    void SetRequestedFrameRate(float rate) { m_RequestedFPS = rate; }
    bool IsCaptureCreated() const { return m_CaptureCreated; }
    MyAVController* GetController() const { return m_Controller.get(); }

private:
    void CreateCapture();

    std::string m_DeviceName;
    int m_RequestedWidth = 0;
    int m_RequestedHeight = 0;
    float m_RequestedFPS = 0.0f;
    bool m_CaptureCreated = false;
    std::unique_ptr<MyAVController> m_Controller;
};

template <class TransferFunction>
void WebCamTexture::Transfer(TransferFunction& transfer)
{
    Super::Transfer(transfer);
}
