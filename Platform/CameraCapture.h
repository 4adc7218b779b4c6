#pragma once
// The stand-in for the phone's video capture: the cameras it has, the
// session presets it offers, and capture sessions whose serial queue
// ("cameraQueue", a thread of its own) hands 32-bit BGRA frames to a
// callback. A frame is the session's preset size: a test pattern with the
// frame's number (from 1) in pixel 0, or the configured still picture scaled
// to that size. Rows are padded to a multiple of 64 bytes, as the phone's
// pixel buffers are. Frames come at the session's frame duration on the
// wall clock, or, with manual frames set (tests), only as StepFrames asks.

#include <condition_variable>
#include <cstdint>
#include <functional>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "Platform/ImageFile.h"

namespace Platform
{
struct CameraDevice
{
    std::string name;
    bool frontFacing = false;
};

// A back and a front camera, the phone's and the stand-in's default.
std::vector<CameraDevice> DefaultCameraDevices();
std::vector<CameraDevice> GetCameraDevices();
void SetCameraDevices(const std::vector<CameraDevice>& devices);
// Whether the system has video capture at all: from system 4.0, unless a
// test takes it away.
bool IsVideoCaptureAvailable();
void SetVideoCaptureAvailable(bool available);
// Session presets by index (low, medium, 640 × 480, 1280 × 720); default all.
constexpr int kCameraSessionPresetCount = 4;
constexpr uint32_t kAllCameraSessionPresets = (1u << kCameraSessionPresetCount) - 1;
bool CanSetSessionPreset(int index);
void SetOfferedSessionPresets(uint32_t mask);
void SetManualCameraFrames(bool manual);

// The picture the cameras show in place of the pattern. Read once, here;
// each session scales it to its preset's size when it is made. False, with
// the reason and nothing kept, for a file that cannot be read, is neither
// PNG nor JPEG, or is larger than kMaximumCameraStillSide pixels a side.
constexpr int kMaximumCameraStillSide = 4096;
bool ReadCameraStill(const std::string& path, std::shared_ptr<const RGBImage>& still, std::string& error);
// Sessions made from now on show the still; none shows the pattern.
void SetCameraStill(std::shared_ptr<const RGBImage> still);

struct CameraFrame
{
    const uint8_t* pixels = nullptr;
    int width = 0;
    int height = 0;
    int bytesPerRow = 0;
    // While any copy of it is held, the pixels stay as they are (the
    // phone's retained pixel buffer): the session writes later frames into
    // other buffers. Empty for a frame that lives only through the callback.
    std::shared_ptr<const uint8_t> retained;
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
    int GetBytesPerRow() const { return m_BytesPerRow; }
    // Delivers count frames (running sessions only) and waits for them.
    void StepFrames(int count);

private:
    class FramePool;
    void Run();
    void DeliverFrame(uint32_t number);

    const int m_Width;
    const int m_Height;
    const int m_BytesPerRow;
    const double m_FrameDuration;
    const FrameCallback m_Callback;
    // The still at this session's size and row pitch; empty for the pattern.
    std::vector<uint8_t> m_Still;
    std::shared_ptr<FramePool> m_Pool;
    mutable std::mutex m_Lock;
    std::condition_variable m_Wake;
    bool m_Running = false;
    bool m_Quit = false;
    bool m_Delivering = false;
    int m_Requested = 0;
    uint32_t m_FrameNumber = 0;
    std::thread m_Queue;
};
} // namespace Platform
