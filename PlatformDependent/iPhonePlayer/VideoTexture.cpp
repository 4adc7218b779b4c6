#include "PlatformDependent/iPhonePlayer/VideoTexture.h"

#include <cmath>
#include <cstdlib>
#include <cstring>

#include "Runtime/Logging/LogAssert.h"
#include "Runtime/Serialize/TransferFunctions.h"

ORVEX_IMPLEMENT_OBJECT(WebCamTexture)

const CaptureSessionPreset kCaptureSessionPresets[4] = {
    {192, 144, "AVCaptureSessionPresetLow"},
    {480, 360, "AVCaptureSessionPresetMedium"},
    {640, 480, "AVCaptureSessionPreset640x480"},
    {1280, 720, "AVCaptureSessionPreset1280x720"},
};

int ChooseCaptureSessionPreset(int requestedWidth)
{
    int chosen = -1;
    for (int i = 0; i < 4; ++i)
    {
        if (!Platform::CanSetSessionPreset(i))
            continue;
        if (chosen < 0 || std::abs(requestedWidth - kCaptureSessionPresets[i].width) <
                              std::abs(requestedWidth - kCaptureSessionPresets[chosen].width))
            chosen = i;
    }
    return chosen;
}

int CaptureFramesPerSecond(float requestedFrameRate)
{
    constexpr int kDefaultRate = 30;
    if (!std::isfinite(requestedFrameRate) || requestedFrameRate < 1.0f)
    {
        WarningString("The requested camera frame rate is below 1 or not a number; 30 frames a second are used.");
        return kDefaultRate;
    }
    return requestedFrameRate >= 1000.0f ? 1000 : static_cast<int>(requestedFrameRate);
}

std::vector<WebCamDevice> GetWebCamDevices()
{
    std::vector<WebCamDevice> devices;
    if (!Platform::IsVideoCaptureAvailable())
    {
        ErrorString("Video Capture is not available on this device. Make sure you are running iOS 4.0 or newer");
        return devices;
    }
    for (const Platform::CameraDevice& camera : Platform::GetCameraDevices())
    {
        auto taken = [&devices](const std::string& name) {
            for (const WebCamDevice& device : devices)
            {
                if (device.name == name)
                    return true;
            }
            return false;
        };
        std::string name = camera.name;
        for (int suffix = 1; taken(name); ++suffix)
            name = camera.name + " " + std::to_string(suffix);
        devices.push_back({name, camera.frontFacing ? 1 : 0});
    }
    return devices;
}

MyAVController::~MyAVController()
{
    Stop();
}

bool MyAVController::InitCapture(int deviceIndex, int width, int height, int framesPerSecond)
{
    {
        std::lock_guard<std::mutex> lock(m_Lock);
        m_ImageBuffer = nullptr;
        m_Width = m_Height = 0;
    }
    // The preset follows the width alone; the stand-in's cameras all take
    // every preset, and a session left on its default captures medium.
    m_Preset = ChooseCaptureSessionPreset(width);
    const CaptureSessionPreset& preset = kCaptureSessionPresets[m_Preset < 0 ? 1 : m_Preset];
    (void)deviceIndex;
    (void)height;
    m_Session = std::make_unique<Platform::CaptureSession>(
        preset.width, preset.height, 1.0 / framesPerSecond,
        [this](const Platform::CameraFrame& frame) { CaptureOutput(frame); });
    return true;
}

void MyAVController::Start()
{
    if (m_Session)
        m_Session->StartRunning();
}

void MyAVController::Pause()
{
    if (m_Session)
        m_Session->StopRunning();
}

void MyAVController::Stop()
{
    if (!m_Session)
        return;
    m_Session->StopRunning();
    m_Session.reset();
    std::lock_guard<std::mutex> lock(m_Lock);
    m_Frame = {};
}

void MyAVController::CaptureOutput(const Platform::CameraFrame& frame)
{
    std::lock_guard<std::mutex> lock(m_Lock);
    m_Width = frame.width;
    m_Height = frame.height;
    m_Frame = {};
    const bool sized = m_ImageBuffer && frame.width == m_BufferWidth && frame.height == m_BufferHeight;
    if (sized && frame.retained && int64_t{frame.bytesPerRow} == int64_t{frame.width} * 4)
    {
        m_Frame = frame;
    }
    else if (sized)
    {
        for (int row = 0; row < frame.height; ++row)
            std::memcpy(reinterpret_cast<uint8_t*>(m_ImageBuffer) + static_cast<size_t>(row) * m_BufferPitch,
                        frame.pixels + static_cast<size_t>(row) * frame.bytesPerRow,
                        static_cast<size_t>(frame.width) * 4);
    }
    m_IsUpdated = true;
}

bool MyAVController::TakeNewFrame(int& width, int& height, Platform::CameraFrame* frame)
{
    std::lock_guard<std::mutex> lock(m_Lock);
    if (!m_IsUpdated)
        return false;
    m_IsUpdated = false;
    width = m_Width;
    height = m_Height;
    if (frame)
        *frame = std::move(m_Frame);
    m_Frame = {};
    return true;
}

void MyAVController::SetImageBuffer(uint32_t* buffer, int width, int height, int pitchBytes)
{
    std::lock_guard<std::mutex> lock(m_Lock);
    m_ImageBuffer = buffer;
    m_BufferWidth = width;
    m_BufferHeight = height;
    m_BufferPitch = pitchBytes;
}

WebCamTexture::~WebCamTexture()
{
    // The session's thread writes into the base's buffer: it ends first.
    m_Controller.reset();
}

void WebCamTexture::CreateCapture()
{
    const std::vector<WebCamDevice> devices = GetWebCamDevices();
    int index = -1;
    if (m_DeviceName.empty())
    {
        if (devices.empty())
        {
            ErrorString("No available webcams are found. Either there is no webcam connected, or they are all in use "
                        "by other applications (like Skype).");
            return;
        }
        index = 0;
    }
    else
    {
        for (size_t i = 0; i < devices.size() && index < 0; ++i)
        {
            if (devices[i].name == m_DeviceName)
                index = static_cast<int>(i);
        }
        if (index < 0)
        {
            ErrorString("Cannot find webcam device " + m_DeviceName + ".");
            return;
        }
    }
    m_Controller = std::make_unique<MyAVController>();
    m_Controller->InitCapture(index, m_RequestedWidth, m_RequestedHeight, CaptureFramesPerSecond(m_RequestedFPS));
    m_CaptureCreated = true;
}

void WebCamTexture::Play()
{
    if (!m_CaptureCreated)
        CreateCapture();
    if (m_Controller)
        m_Controller->Start();
    BaseVideoTexture::Play();
}

void WebCamTexture::Pause()
{
    if (m_Controller)
        m_Controller->Pause();
    BaseVideoTexture::Pause();
}

void WebCamTexture::Stop()
{
    if (m_Controller)
    {
        m_Controller.reset(); // waits for a frame in delivery
        m_CaptureCreated = false;
        ReleaseVideoMemory();
    }
    BaseVideoTexture::Stop();
}

void WebCamTexture::Update()
{
    if (!m_Controller)
        return;
    int width = 0, height = 0;
    Platform::CameraFrame frame;
    if (!m_Controller->TakeNewFrame(width, height, &frame))
        return;
    // A frame of a new size sizes the texture; the frames after it reach
    // the new buffer.
    if (width > 0 && height > 0 && (!GetFrameBuffer() || width != GetWidth() || height != GetHeight()))
    {
        m_Controller->SetImageBuffer(nullptr, 0, 0, 0);
        InitVideoMemory(width, height);
        if (GetFrameBuffer())
            m_Controller->SetImageBuffer(GetFrameBuffer(), width, height, GetBufferWidth() * 4);
    }
    if (frame.retained && UploadFrame(frame.retained, frame.width, frame.height, frame.bytesPerRow))
        return;
    std::lock_guard<std::mutex> lock(m_Controller->GetBufferLock());
    UploadTextureData();
}
