/*
 * Camera settings for the whole process sit behind one mutex, and each capture session runs its
 * own thread that makes BGRA frames. That thread sleeps until the session runs and, with manual
 * frames, until one is asked for; it then fills a pooled buffer and calls the callback with the
 * session lock released. Stopping and stepping wait on the same condition variable for that
 * thread, so the callback must not call them on its own session.
 */
#include "Platform/CameraCapture.h"

#include <pthread.h>

#include <chrono>
#include <cstring>

#include "Platform/Device.h"

namespace Platform
{
namespace
{
struct CaptureState
{
    std::mutex lock;
    std::vector<CameraDevice> devices = DefaultCameraDevices();
    bool available = true;
    uint32_t presets = kAllCameraSessionPresets;
    bool manualFrames = false;
    std::shared_ptr<const RGBImage> still;
};
CaptureState& State()
{
    // Built on first use; the language makes that initialisation happen once even when threads
    // race to it.
    static CaptureState s_State;
    return s_State;
}

// The phone's pixel buffers start each row on a 64-byte boundary.
int RowBytes(int width)
{
    // Rounds up to the next multiple of 64: width 100 needs 400 bytes and gets 448, while width
    // 640 needs 2560 and stays there.
    return (width * 4 + 63) / 64 * 64;
}

// A frame's buffers: the one being written, the newest the consumer has
// taken, the one it shows, and one to spare.
constexpr size_t kMaximumFrameBuffers = 4;

// The still at a session's size, in BGRA rows of the session's pitch.
std::vector<uint8_t> StillFrame(const RGBImage& still, int width, int height, int bytesPerRow)
{
    const RGBImage scaled = ScaleRGBImage(still, width, height);
    // Zeroed, so the padding at the end of each row has a fixed content.
    std::vector<uint8_t> frame(static_cast<size_t>(bytesPerRow) * height, 0);
    for (int y = 0; y < height; ++y)
    {
        const uint8_t* source = scaled.rgb.data() + static_cast<size_t>(y) * width * 3;
        uint8_t* row = frame.data() + static_cast<size_t>(y) * bytesPerRow;
        for (int x = 0; x < width; ++x, source += 3)
        {
            uint8_t* pixel = row + 4 * x;
            // Swaps red and blue, as the source is RGB and the frame BGRA, and makes the pixel
            // opaque.
            pixel[0] = source[2], pixel[1] = source[1], pixel[2] = source[0], pixel[3] = 255;
        }
    }
    return frame;
}
} // namespace

// Buffers come back when the last holder of a frame lets go, on whatever
// thread that is; the pool outlives the session while frames are held.
class CaptureSession::FramePool
{
public:
    explicit FramePool(size_t bytes) : m_Bytes(bytes) {}

    // A buffer no one holds; a new one (fresh: zeroed) while fewer than the
    // maximum exist; else none.
    uint8_t* Take(bool& fresh)
    {
        std::lock_guard<std::mutex> lock(m_Lock);
        fresh = m_Free.empty();
        if (!fresh)
        {
            uint8_t* buffer = m_Free.back();
            m_Free.pop_back();
            return buffer;
        }
        if (m_Buffers.size() >= kMaximumFrameBuffers)
            return nullptr;
        // make_unique zeroes the array. The vector may move its owning pointers as it grows, but
        // the arrays stay where they are, so pointers already handed out remain good.
        m_Buffers.push_back(std::make_unique<uint8_t[]>(m_Bytes));
        return m_Buffers.back().get();
    }
    void Return(uint8_t* buffer)
    {
        std::lock_guard<std::mutex> lock(m_Lock);
        m_Free.push_back(buffer);
    }

private:
    const size_t m_Bytes;
    std::mutex m_Lock;
    std::vector<std::unique_ptr<uint8_t[]>> m_Buffers;
    // Borrowed pointers into m_Buffers, which owns the memory until the pool goes.
    std::vector<uint8_t*> m_Free;
};

std::vector<CameraDevice> DefaultCameraDevices()
{
    return {{"Back Camera", false}, {"Front Camera", true}};
}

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
    // The lock is dropped before the version check, which takes the device mutex, so the two are
    // not nested here.
    bool available;
    {
        std::lock_guard<std::mutex> lock(State().lock);
        available = State().available;
    }
    return available && IsSystemVersionAtLeast("4.0");
}

void SetVideoCaptureAvailable(bool available)
{
    std::lock_guard<std::mutex> lock(State().lock);
    State().available = available;
}

bool CanSetSessionPreset(int index)
{
    std::lock_guard<std::mutex> lock(State().lock);
    // The range is tested before the shift, since a negative or too large shift is undefined. A
    // mask of 5 offers presets 0 and 2.
    return index >= 0 && index < kCameraSessionPresetCount && (State().presets >> index & 1u);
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

bool ReadCameraStill(const std::string& path, std::shared_ptr<const RGBImage>& still, std::string& error)
{
    RGBImage image;
    // On failure the caller's still is left as it was.
    if (!ReadImageFile(path, image, error, kMaximumCameraStillSide))
        return false;
    still = std::make_shared<const RGBImage>(std::move(image));
    return true;
}

void SetCameraStill(std::shared_ptr<const RGBImage> still)
{
    std::lock_guard<std::mutex> lock(State().lock);
    State().still = std::move(still);
}

CaptureSession::CaptureSession(int width, int height, double frameDuration, FrameCallback callback)
    : m_Width(width)
    , m_Height(height)
    , m_BytesPerRow(RowBytes(width))
    , m_FrameDuration(frameDuration)
    , m_Callback(std::move(callback))
    , m_Pool(std::make_shared<FramePool>(static_cast<size_t>(RowBytes(width)) * height))
{
    std::shared_ptr<const RGBImage> still;
    {
        std::lock_guard<std::mutex> lock(State().lock);
        still = State().still;
    }
    if (still)
        m_Still = StillFrame(*still, width, height, m_BytesPerRow);
    // Started last, because Run reads m_Still without a lock and needs every member built.
    m_Queue = std::thread([this] { Run(); });
}

CaptureSession::~CaptureSession()
{
    {
        std::lock_guard<std::mutex> lock(m_Lock);
        m_Quit = true;
    }
    m_Wake.notify_all();
    // The thread uses this object's members, so it must have ended before they are destroyed.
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
    // Drops frames still asked for, which also lets a waiting StepFrames return.
    m_Requested = 0;
    m_Wake.notify_all();
    // Waits out a callback already under way, so the caller may then release what the callback
    // uses.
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
    // Also returns when the session is stopped, since the remaining frames will then not come. A
    // frame dropped for want of a buffer counts as one of those asked for.
    m_Wake.wait(lock, [this] { return m_Requested == 0 || !m_Running; });
}

void CaptureSession::Run()
{
    pthread_setname_np(pthread_self(), "cameraQueue");
    std::unique_lock<std::mutex> lock(m_Lock);
    while (!m_Quit)
    {
        bool manual;
        {
            // Taken while m_Lock is held. Code that holds the state lock must not go on to take a
            // session's lock, or the two could deadlock.
            std::lock_guard<std::mutex> state(State().lock);
            manual = State().manualFrames;
        }
        if (!m_Running || (manual && m_Requested == 0))
        {
            // A timed wait, because SetManualCameraFrames does not notify sessions; a change of
            // mode is noticed at the next timeout at the latest.
            m_Wake.wait_for(lock, std::chrono::milliseconds(manual ? 50 : 10));
            continue;
        }
        if (!manual)
        {
            // The frame duration passes unless the session stops or ends.
            const auto duration = std::chrono::duration<double>(m_FrameDuration);
            // True means the session stopped or is ending, so no frame is made; false means the
            // full duration passed.
            if (m_Wake.wait_for(lock, duration, [this] { return m_Quit || !m_Running; }))
                continue;
        }
        // Set before the lock is released, so StopRunning cannot slip in between and miss this
        // frame.
        m_Delivering = true;
        const uint32_t number = ++m_FrameNumber;
        lock.unlock();
        DeliverFrame(number);
        lock.lock();
        m_Delivering = false;
        // StopRunning may have cleared the count during the callback; without the test it would
        // fall to -1.
        if (m_Requested > 0)
            --m_Requested;
        m_Wake.notify_all();
    }
}

void CaptureSession::DeliverFrame(uint32_t number)
{
    bool fresh = false;
    uint8_t* pixels = m_Pool->Take(fresh);
    // Every buffer is still held: the frame is dropped, as a late one is.
    if (!pixels)
        return;
    if (m_Still.empty())
    {
        for (int y = 0; y < m_Height; ++y)
        {
            uint8_t* row = pixels + static_cast<size_t>(y) * m_BytesPerRow;
            for (int x = 0; x < m_Width; ++x)
            {
                uint8_t* pixel = row + 4 * x;
                // Blue follows the column, green the row and red the frame number, each modulo
                // 256: column 300 gives 44.
                pixel[0] = static_cast<uint8_t>(x), pixel[1] = static_cast<uint8_t>(y);
                pixel[2] = static_cast<uint8_t>(number), pixel[3] = 255;
            }
        }
        // Covers all four bytes of the first pixel, its alpha included.
        std::memcpy(pixels, &number, sizeof(number));
    }
    else if (fresh)
    {
        // Nothing else writes a buffer: the still stays in it.
        std::memcpy(pixels, m_Still.data(), m_Still.size());
    }
    std::shared_ptr<const uint8_t> retained(
        pixels, [pool = m_Pool](const uint8_t* buffer) { pool->Return(const_cast<uint8_t*>(buffer)); });
    // If the callback keeps no copy of retained, the last reference goes as this statement ends
    // and the buffer can serve the next frame.
    m_Callback(CameraFrame{pixels, m_Width, m_Height, m_BytesPerRow, std::move(retained)});
}
} // namespace Platform
