#pragma once
// Live camera frames as a texture: `WebCamTexture` (class 158, made in code
// only: it is not among the registered classes) over `MyAVController`, which
// runs a capture session of the stand-in camera. The main thread sizes the
// texture from the first frame of a size and uploads once a frame: the
// newest frame itself, which the session keeps unwritten while it is held,
// or, for a frame whose rows the device cannot take as they are, the
// texture's frame buffer, into which the queue thread copied it.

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

    // The queue thread's frame. One of the buffer's size is kept for the
    // main thread to upload as it is when the session retains it and its
    // rows are packed, and otherwise copied into the buffer at the buffer's
    // pitch; a frame of any other size is only recorded.
    void CaptureOutput(const Platform::CameraFrame& frame);

    // Main thread. The newest frame's size and, when it was kept, the frame
    // itself (else an empty one); clears the new-frame flag. Under the lock.
    bool TakeNewFrame(int& width, int& height, Platform::CameraFrame* frame = nullptr);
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
    // The newest frame, when it is to be uploaded as it is.
    Platform::CameraFrame m_Frame;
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
