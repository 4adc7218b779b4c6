#include "Platform/CameraCapture.h"

#include <pthread.h>

#include <chrono>
#include <cstring>

namespace Platform
{
namespace
{
struct CaptureState
{
    std::mutex lock;
    std::vector<CameraDevice> devices{{"Back Camera", false}, {"Front Camera", true}};
    bool available = true;
    uint32_t presets = 0xF;
    bool manualFrames = false;
};
CaptureState& State()
{
    static CaptureState s_State;
    return s_State;
}

// The phone pads each row of a frame past its width.
constexpr int kRowPadding = 64;
} // namespace

std::vector<CameraDevice> GetCameraDevices()
{
    std::lock_guard<std::mutex> lock(State().lock);
    return State().devices;
}

void SetCameraDevices(const std::vector<CameraDevice>& devices)
{
    std::lock_guard<std::mutex> lock(State().lock);
    State().devices = devices;
}

bool IsVideoCaptureAvailable()
{
    std::lock_guard<std::mutex> lock(State().lock);
    return State().available;
}

void SetVideoCaptureAvailable(bool available)
{
    std::lock_guard<std::mutex> lock(State().lock);
    State().available = available;
}

bool CanSetSessionPreset(int index)
{
    std::lock_guard<std::mutex> lock(State().lock);
    return index >= 0 && index < 32 && (State().presets >> index & 1u);
}

void SetOfferedSessionPresets(uint32_t mask)
{
    std::lock_guard<std::mutex> lock(State().lock);
    State().presets = mask;
}

void SetManualCameraFrames(bool manual)
{
    std::lock_guard<std::mutex> lock(State().lock);
    State().manualFrames = manual;
}

CaptureSession::CaptureSession(int width, int height, double frameDuration, FrameCallback callback)
    : m_Width(width)
    , m_Height(height)
    , m_FrameDuration(frameDuration)
    , m_Callback(std::move(callback))
    , m_Pixels(static_cast<size_t>(width * 4 + kRowPadding) * height)
{
    m_Queue = std::thread([this] { Run(); });
}

CaptureSession::~CaptureSession()
{
    {
        std::lock_guard<std::mutex> lock(m_Lock);
        m_Quit = true;
    }
    m_Wake.notify_all();
    m_Queue.join();
}

void CaptureSession::StartRunning()
{
    {
        std::lock_guard<std::mutex> lock(m_Lock);
        m_Running = true;
    }
    m_Wake.notify_all();
}

void CaptureSession::StopRunning()
{
    std::unique_lock<std::mutex> lock(m_Lock);
    m_Running = false;
    m_Requested = 0;
    m_Wake.notify_all();
    m_Wake.wait(lock, [this] { return !m_Delivering; });
}

bool CaptureSession::IsRunning() const
{
    std::lock_guard<std::mutex> lock(m_Lock);
    return m_Running;
}

void CaptureSession::StepFrames(int count)
{
    std::unique_lock<std::mutex> lock(m_Lock);
    if (!m_Running || count <= 0)
        return;
    m_Requested += count;
    m_Wake.notify_all();
    m_Wake.wait(lock, [this] { return m_Requested == 0 || !m_Running; });
}

void CaptureSession::Run()
{
    pthread_setname_np(pthread_self(), "cameraQueue");
    const int bytesPerRow = m_Width * 4 + kRowPadding;
    std::unique_lock<std::mutex> lock(m_Lock);
    while (!m_Quit)
    {
        bool manual;
        {
            std::lock_guard<std::mutex> state(State().lock);
            manual = State().manualFrames;
        }
        if (!m_Running || (manual && m_Requested == 0))
        {
            m_Wake.wait_for(lock, std::chrono::milliseconds(manual ? 50 : 10));
            continue;
        }
        if (!manual)
        {
            // The frame duration passes unless the session stops or ends.
            const auto duration = std::chrono::duration<double>(m_FrameDuration);
            if (m_Wake.wait_for(lock, duration, [this] { return m_Quit || !m_Running; }))
                continue;
        }
        m_Delivering = true;
        const uint32_t number = ++m_FrameNumber;
        lock.unlock();
        for (int y = 0; y < m_Height; ++y)
        {
            uint8_t* row = m_Pixels.data() + static_cast<size_t>(y) * bytesPerRow;
            for (int x = 0; x < m_Width; ++x)
            {
                uint8_t* pixel = row + 4 * x;
                pixel[0] = static_cast<uint8_t>(x), pixel[1] = static_cast<uint8_t>(y);
                pixel[2] = static_cast<uint8_t>(number), pixel[3] = 255;
            }
        }
        std::memcpy(m_Pixels.data(), &number, sizeof(number));
        m_Callback(CameraFrame{m_Pixels.data(), m_Width, m_Height, bytesPerRow});
        lock.lock();
        m_Delivering = false;
        if (m_Requested > 0)
            --m_Requested;
        m_Wake.notify_all();
    }
}
} // namespace Platform
