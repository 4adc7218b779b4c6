#pragma once
// The stand-in for the phone's video capture: the cameras it has, the
// session presets it offers, and capture sessions whose serial queue
// ("cameraQueue", a thread of its own) hands 32-bit BGRA frames to a
// callback. A frame is a test pattern of the session's preset size with
// the frame's number (from 1) in pixel 0 and rows padded past the width,
// as the phone's are. Frames come at the session's frame duration on the
// wall clock, or, with manual frames set (tests), only as StepFrames asks.

#include <condition_variable>
#include <cstdint>
#include <functional>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

namespace Platform
{
struct CameraDevice
{
    std::string name;
    bool frontFacing = false;
};

// Default: a back and a front camera, capture available.
std::vector<CameraDevice> GetCameraDevices();
void SetCameraDevices(const std::vector<CameraDevice>& devices);
// Whether the system has video capture at all.
bool IsVideoCaptureAvailable();
void SetVideoCaptureAvailable(bool available);
// Session presets by index (low, medium, 640 × 480, 1280 × 720); default all.
bool CanSetSessionPreset(int index);
void SetOfferedSessionPresets(uint32_t mask);
void SetManualCameraFrames(bool manual);

struct CameraFrame
{
    const uint8_t* pixels = nullptr;
    int width = 0;
    int height = 0;
    int bytesPerRow = 0;
};

class CaptureSession
{
public:
    using FrameCallback = std::function<void(const CameraFrame& frame)>;
    // The callback runs on the session's queue thread.
    CaptureSession(int width, int height, double frameDuration, FrameCallback callback);
    // Waits for a frame in delivery to end, then ends the queue.
    ~CaptureSession();
    CaptureSession(const CaptureSession&) = delete;
    CaptureSession& operator=(const CaptureSession&) = delete;

    void StartRunning();
    // Returns once no frame is being delivered.
    void StopRunning();
    bool IsRunning() const;
    double GetFrameDuration() const { return m_FrameDuration; }
    // Delivers count frames (running sessions only) and waits for them.
    void StepFrames(int count);

private:
    void Run();

    const int m_Width;
    const int m_Height;
    const double m_FrameDuration;
    const FrameCallback m_Callback;
    mutable std::mutex m_Lock;
    std::condition_variable m_Wake;
    bool m_Running = false;
    bool m_Quit = false;
    bool m_Delivering = false;
    int m_Requested = 0;
    uint32_t m_FrameNumber = 0;
    std::vector<uint8_t> m_Pixels;
    std::thread m_Queue;
};
} // namespace Platform
