// The OpenAL Soft outputs. The mix reaches OpenAL as one source of direct
// channels with gain 1 at the device's own rate, so OpenAL neither pans nor
// resamples it: what comes out is the mix. The loopback device renders when
// asked, after the frames were queued; a sound device is fed by a mixer
// thread that keeps its queue of blocks full.
//
// Each output keeps its own context current on its own thread
// (ALC_EXT_thread_local_context), so several systems and tests' own OpenAL
// contexts live side by side.

#define AL_ALEXT_PROTOTYPES
#include <AL/al.h>
#include <AL/alc.h>
#include <AL/alext.h>
#include <dlfcn.h>

#include <atomic>
#include <chrono>
#include <cstdlib>
#include <cstring>
#include <string>
#include <thread>
#include <vector>

#include "Runtime/Audio/Mixer/MixerOutput.h"
#include "Runtime/Audio/Mixer/MixerSpeakers.h"
#include "Runtime/Audio/Mixer/System.h"

namespace Mixer
{
namespace
{
// OpenAL Soft and the ALSA library it loads print their own complaints on
// stderr (a machine without a sound card gets a screenful at every probe).
// Our layer checks every result and reports through the engine; their
// chatter is switched off before the first call, unless asked for.
void IgnoreAlsaError(const char*, int, const char*, int, const char*, ...) {}

// The work sits in the initializer of a local static, so it runs once per process even when
// several outputs open at the same time.
void QuietenOpenAL()
{
    static const bool s_Done = [] {
        // The last argument 0 keeps a log level already set in the environment.
        setenv("ALSOFT_LOGLEVEL", "0", 0);
        using ErrorHandler = void (*)(const char*, int, const char*, int, const char*, ...);
        // ALSA is looked up at run time, so a machine without it just skips this step.
        if (void* alsa = dlopen("libasound.so.2", RTLD_LAZY))
        {
            if (auto set = reinterpret_cast<int (*)(ErrorHandler)>(dlsym(alsa, "snd_lib_error_set_handler")))
                set(&IgnoreAlsaError);
        }
        return true;
    }();
    (void)s_Done;
}

// Covers the channel counts the speaker layouts use. Any other count gives 0, which makes
// DirectStream::Create fail.
ALenum BufferFormat(int channels)
{
    switch (channels)
    {
    case 1: return AL_FORMAT_MONO_FLOAT32;
    case 2: return AL_FORMAT_STEREO_FLOAT32;
    case 4: return AL_FORMAT_QUAD32;
    case 6: return AL_FORMAT_51CHN32;
    case 8: return AL_FORMAT_71CHN32;
    default: return 0;
    }
}

// Must name the same layout as BufferFormat for each count, so that every queued channel has its
// own channel in the rendered output.
ALCint LoopbackChannels(int channels)
{
    switch (channels)
    {
    case 1: return ALC_MONO_SOFT;
    case 2: return ALC_STEREO_SOFT;
    case 4: return ALC_QUAD_SOFT;
    case 6: return ALC_5POINT1_SOFT;
    case 8: return ALC_7POINT1_SOFT;
    default: return 0;
    }
}

// One source of direct channels fed with queued buffers.
class DirectStream
{
public:
    // Leaves the new context current on the calling thread. After a failure the members keep
    // whatever was made, and the caller releases it through Destroy.
    bool Create(ALCdevice* device, const ALCint* attributes, int channels, int rate)
    {
        m_Format = BufferFormat(channels);
        m_Channels = channels;
        m_Rate = rate;
        m_Context = alcCreateContext(device, attributes);
        if (!m_Context || !m_Format)
            return false;
        // The al calls below act on the thread's current context, so this has to come first.
        alcSetThreadContext(m_Context);
        alGenSources(1, &m_Source);
        alSourcei(m_Source, AL_DIRECT_CHANNELS_SOFT, AL_TRUE);
        // A relative source with no rolloff keeps its level whatever the listener's position.
        alSourcei(m_Source, AL_SOURCE_RELATIVE, AL_TRUE);
        alSourcef(m_Source, AL_GAIN, 1.0f);
        alSourcef(m_Source, AL_ROLLOFF_FACTOR, 0.0f);
        // One check is enough for the calls above, because OpenAL holds an error until it is read.
        return alGetError() == AL_NO_ERROR;
    }

    // Does nothing when there is no context, so Close may call it before any Open and again after
    // a Close.
    void Destroy()
    {
        if (!m_Context)
            return;
        // The closing thread need not be the one that last used the context, so it is made current
        // here.
        alcSetThreadContext(m_Context);
        if (m_Source)
        {
            alSourceStop(m_Source);
            // OpenAL refuses to delete a buffer still attached to a source, so the queue is
            // dropped before the buffers are deleted.
            alSourcei(m_Source, AL_BUFFER, 0);
            alDeleteSources(1, &m_Source);
        }
        if (!m_Buffers.empty())
            alDeleteBuffers(static_cast<ALsizei>(m_Buffers.size()), m_Buffers.data());
        // The context is let go before it is destroyed.
        alcSetThreadContext(nullptr);
        alcDestroyContext(m_Context);
        m_Context = nullptr;
        m_Source = 0;
        m_Buffers.clear();
        m_Free.clear();
    }

    void MakeCurrent() { alcSetThreadContext(m_Context); }

    // Buffers the source is done with come back for reuse.
    int Reclaim()
    {
        // Only buffers played to their end can be unqueued. The count returned covers all free
        // buffers, including preallocated ones that were never queued.
        ALint processed = 0;
        alGetSourcei(m_Source, AL_BUFFERS_PROCESSED, &processed);
        for (ALint i = 0; i < processed; ++i)
        {
            ALuint buffer = 0;
            alSourceUnqueueBuffers(m_Source, 1, &buffer);
            m_Free.push_back(buffer);
        }
        return static_cast<int>(m_Free.size());
    }

    void Queue(const float* frames, unsigned count)
    {
        // The pool grows when nothing is free. The loopback relies on this, as it preallocates no
        // buffers.
        if (m_Free.empty())
        {
            ALuint buffer = 0;
            alGenBuffers(1, &buffer);
            m_Buffers.push_back(buffer);
            m_Free.push_back(buffer);
        }
        const ALuint buffer = m_Free.back();
        m_Free.pop_back();
        // The size is in bytes: 512 stereo frames are 512 * 2 * 4 = 4096. OpenAL copies the data,
        // so the caller can refill its block at once.
        alBufferData(buffer, m_Format, frames, static_cast<ALsizei>(count * m_Channels * sizeof(float)), m_Rate);
        alSourceQueueBuffers(m_Source, 1, &buffer);
        ALint state = 0;
        alGetSourcei(m_Source, AL_SOURCE_STATE, &state);
        // A source stops by itself when its queue runs dry, so this serves both the first start
        // and a restart. A restart plays the queue from its head, which is why callers run Reclaim
        // first: old blocks left there would be heard again.
        if (state != AL_PLAYING)
            alSourcePlay(m_Source);
    }

    // Buffers made up front, all free.
    void Preallocate(int count)
    {
        // The count sets how far the device output mixes ahead, since its thread fills every free
        // buffer. Four blocks of 1024 frames at 48000 Hz are about 85 ms.
        for (int i = 0; i < count; ++i)
        {
            ALuint buffer = 0;
            alGenBuffers(1, &buffer);
            m_Buffers.push_back(buffer);
            m_Free.push_back(buffer);
        }
    }

private:
    ALCcontext* m_Context = nullptr;
    ALuint m_Source = 0;
    ALenum m_Format = 0;
    int m_Channels = 0;
    int m_Rate = 0;
    // Every buffer made, queued or not, kept for deletion.
    std::vector<ALuint> m_Buffers;
    // The buffers from m_Buffers that are not in the source's queue.
    std::vector<ALuint> m_Free;
};

// Has no thread: mixing and rendering happen inside Render on the caller's thread. The driver
// answers are fixed at construction, and Open ignores the driver index and block sizes, since each
// Render names its own frame count.
class LoopbackOutput final : public MixerOutput
{
public:
    LoopbackOutput(int driverSpeakerMode, int driverCount)
        : m_DriverSpeakerMode(driverSpeakerMode)
        , m_DriverCount(driverCount)
    {
    }
    // DirectStream has no destructor of its own, so the context and device are released here.
    ~LoopbackOutput() override { Close(); }

    int GetDriverCount() override { return m_DriverCount; }
    int GetDriverSpeakerMode(int) override { return m_DriverSpeakerMode; }
    bool IsPacedByUpdate() const override { return true; }

    Result Open(System& system, int, int channels, int rate, unsigned, int) override
    {
        Close();
        QuietenOpenAL();
        m_Lost = false;
        // These are extension functions, fetched by name; an OpenAL without them fails the Open.
        auto openLoopback =
            reinterpret_cast<LPALCLOOPBACKOPENDEVICESOFT>(alcGetProcAddress(nullptr, "alcLoopbackOpenDeviceSOFT"));
        m_Render = reinterpret_cast<LPALCRENDERSAMPLESSOFT>(alcGetProcAddress(nullptr, "alcRenderSamplesSOFT"));
        if (!openLoopback || !m_Render)
            return kErrOutputInit;
        m_Device = openLoopback(nullptr);
        if (!m_Device)
            return kErrOutputInit;
        // The device runs at the stream's own rate, so nothing is resampled, and HRTF and the
        // limiter are off because both would alter the samples. The final 0 ends the list.
        const ALCint attributes[] = {ALC_FORMAT_CHANNELS_SOFT, LoopbackChannels(channels),
                                     ALC_FORMAT_TYPE_SOFT,     ALC_FLOAT_SOFT,
                                     ALC_FREQUENCY,            rate,
                                     ALC_HRTF_SOFT,            ALC_FALSE,
                                     ALC_OUTPUT_LIMITER_SOFT,  ALC_FALSE,
                                     0};
        if (!m_Stream.Create(m_Device, attributes, channels, rate))
        {
            Close();
            return kErrOutputInit;
        }
        // Set only once everything else has succeeded; until then Render answers
        // kErrUninitialized.
        m_System = &system;
        m_Channels = channels;
        return kOK;
    }

    void Close() override
    {
        // The context belongs to the device, so it must go before the device is closed.
        m_Stream.Destroy();
        if (m_Device)
            alcCloseDevice(m_Device);
        m_Device = nullptr;
        m_System = nullptr;
    }

    Result Render(float* out, unsigned frames) override
    {
        if (!m_System)
            return kErrUninitialized;
        m_Mix.resize(static_cast<size_t>(frames) * m_Channels);
        m_System->ReadMix(m_Mix.data(), frames);
        // Another output may have made its own context current on this thread since the last call.
        m_Stream.MakeCurrent();
        // Takes back buffers that earlier renders played out, so the pool does not grow with each
        // call.
        m_Stream.Reclaim();
        m_Stream.Queue(m_Mix.data(), frames);
        m_Render(m_Device, out, static_cast<ALCsizei>(frames));
        m_System->ReportOutput(out, frames);
        return kOK;
    }

private:
    int m_DriverSpeakerMode;
    int m_DriverCount;
    LPALCRENDERSAMPLESSOFT m_Render = nullptr;
    ALCdevice* m_Device = nullptr;
    DirectStream m_Stream;
    System* m_System = nullptr;
    int m_Channels = 0;
    std::vector<float> m_Mix;
};

// Two threads meet here: Open and Close run on the caller's, Run on the mixer thread. What Run
// reads is set before the thread starts and cleared after it is joined, so only m_Running and
// m_Lost are atomic.
class DeviceOutput final : public MixerOutput
{
public:
    ~DeviceOutput() override { Close(); }

    bool IsPacedByUpdate() const override { return false; }

    // Every listed device is opened once; those that open are the drivers.
    int GetDriverCount() override
    {
        ProbeDevices();
        return static_cast<int>(m_Devices.size());
    }
    int GetDriverSpeakerMode(int) override { return kSpeakerModeStereo; }

    Result Open(System& system, int driver, int channels, int rate, unsigned blockLength, int blockCount) override
    {
        Close();
        // The driver index counts the devices that opened, so the list must exist even if nobody
        // asked for the driver count.
        ProbeDevices();
        if (driver < 0 || driver >= static_cast<int>(m_Devices.size()))
            return kErrOutputNoDrivers;
        m_Device = alcOpenDevice(m_Devices[driver].c_str());
        if (!m_Device)
            return kErrOutputInit;
        const ALCint attributes[] = {ALC_FREQUENCY, rate, ALC_HRTF_SOFT, ALC_FALSE, 0};
        if (!m_Stream.Create(m_Device, attributes, channels, rate))
        {
            Close();
            return kErrOutputInit;
        }
        // Needs the context that Create left current. It is then released on this thread, because
        // Run makes it current on its own.
        m_Stream.Preallocate(blockCount);
        alcSetThreadContext(nullptr);
        m_System = &system;
        m_Channels = channels;
        m_BlockLength = blockLength;
        m_BlockSeconds = static_cast<double>(blockLength) / rate;
        m_Lost = false;
        // Set before the thread starts, or Run could find it false and leave at once.
        m_Running = true;
        m_Thread = std::thread([this] { Run(); });
        return kOK;
    }

    void Close() override
    {
        // Run uses the stream, the device and the system until it returns, so the join comes
        // before any of them is released. After a failed Open there is no thread to join.
        if (m_Thread.joinable())
        {
            m_Running = false;
            m_Thread.join();
        }
        m_Stream.Destroy();
        if (m_Device)
            alcCloseDevice(m_Device);
        m_Device = nullptr;
        m_System = nullptr;
    }

private:
    void ProbeDevices()
    {
        if (m_Probed)
            return;
        // The list is made once per object, even if it turns out empty, so a device plugged in
        // later does not appear in it.
        m_Probed = true;
        QuietenOpenAL();
        const bool all = alcIsExtensionPresent(nullptr, "ALC_ENUMERATE_ALL_EXT");
        const ALCchar* list = alcGetString(nullptr, all ? ALC_ALL_DEVICES_SPECIFIER : ALC_DEVICE_SPECIFIER);
        // The names lie back to back, each ended by a zero, with an empty name closing the list.
        // Names of 4 and 6 characters start at offsets 0 and 5, and the end is at 12.
        for (const ALCchar* name = list; name && *name; name += std::strlen(name) + 1)
        {
            if (ALCdevice* device = alcOpenDevice(name))
            {
                alcCloseDevice(device);
                m_Devices.push_back(name);
            }
        }
    }

    void Run()
    {
        m_Stream.MakeCurrent();
        std::vector<float> block(static_cast<size_t>(m_BlockLength) * m_Channels);
        const bool canTellConnection = alcIsExtensionPresent(m_Device, "ALC_EXT_disconnect");
        while (m_Running)
        {
            // On the first pass this is the whole preallocated pool, so the queue is filled before
            // the first sleep.
            int free = m_Stream.Reclaim();
            while (free-- > 0)
            {
                m_System->ReadMix(block.data(), m_BlockLength);
                m_System->ReportOutput(block.data(), m_BlockLength);
                m_Stream.Queue(block.data(), m_BlockLength);
            }
            if (canTellConnection)
            {
                ALCint connected = ALC_TRUE;
                alcGetIntegerv(m_Device, ALC_CONNECTED, 1, &connected);
                // The flag is only raised here. The loop keeps running until Close, and the next
                // successful Open clears it.
                if (!connected)
                    m_Lost = true;
            }
            // Waking about twice per block refills a finished buffer well before the rest of the
            // queue runs out. For 1024 frames at 48000 Hz the sleep is about 10.7 ms.
            std::this_thread::sleep_for(std::chrono::duration<double>(m_BlockSeconds * 0.5));
        }
        // Close destroys the context from another thread after the join, so it must not stay
        // current here.
        alcSetThreadContext(nullptr);
    }

    bool m_Probed = false;
    std::vector<std::string> m_Devices;
    ALCdevice* m_Device = nullptr;
    DirectStream m_Stream;
    System* m_System = nullptr;
    int m_Channels = 0;
    unsigned m_BlockLength = 0;
    double m_BlockSeconds = 0.0;
    std::atomic<bool> m_Running{false};
    std::thread m_Thread;
};

// Mixes straight into the caller's buffer, with no device and no thread, so Open cannot fail.
class NoSoundOutput final : public MixerOutput
{
public:
    int GetDriverCount() override { return 1; }
    int GetDriverSpeakerMode(int) override { return kSpeakerModeStereo; }
    bool IsPacedByUpdate() const override { return true; }
    bool DropsMix() const override { return true; }
    Result Open(System& system, int, int, int, unsigned, int) override
    {
        m_System = &system;
        return kOK;
    }
    void Close() override { m_System = nullptr; }
    Result Render(float* out, unsigned frames) override
    {
        if (!m_System)
            return kErrUninitialized;
        m_System->ReadMix(out, frames);
        m_System->ReportOutput(out, frames);
        return kOK;
    }

private:
    System* m_System = nullptr;
};
} // namespace

std::unique_ptr<MixerOutput> CreateNoSoundOutput()
{
    return std::make_unique<NoSoundOutput>();
}

std::unique_ptr<MixerOutput> CreateLoopbackOutput(int driverSpeakerMode, int driverCount)
{
    return std::make_unique<LoopbackOutput>(driverSpeakerMode, driverCount);
}

// Opens nothing yet; devices are first probed by GetDriverCount or Open.
std::unique_ptr<MixerOutput> CreateDeviceOutput()
{
    return std::make_unique<DeviceOutput>();
}
} // namespace Mixer
