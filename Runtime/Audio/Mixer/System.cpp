// The system's lifetime, its output and settings, the mixer clock, groups
// and effect units, and the per-frame update. Voices are in
// SystemVoices.cpp, sounds in SystemSounds.cpp, the mix in SystemMix.cpp.

#include "Runtime/Audio/Mixer/System.h"

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstring>

#include "Runtime/Audio/Mixer/MixerOutput.h"
#include "Runtime/Audio/Mixer/MixerSpeakers.h"

namespace Mixer
{
namespace
{
// The range init accepts is 1 to this many voices, and the voice list is allocated at its full
// size there.
constexpr int kMaxVoices = 4096;
// The most frames update renders in one call, which bounds m_PacedBuffer however long the gap
// between updates. A debt of 10000 frames goes out as 4096, 4096 and 1808.
constexpr unsigned kMaxPacedChunk = 4096;

// Every type but no-sound and loopback, auto-detect included, gets the device output.
std::unique_ptr<MixerOutput> CreateOutput(const OutputSettings& settings)
{
    switch (settings.output)
    {
    case kOutputNoSound: return CreateNoSoundOutput();
    case kOutputLoopback: return CreateLoopbackOutput(settings.loopbackDriverSpeakerMode, settings.loopbackDriverCount);
    default: return CreateDeviceOutput();
    }
}

// A steady clock does not jump when the system time is set. Its origin is arbitrary, so update
// uses only the difference from its first reading.
double MonotonicSeconds()
{
    return std::chrono::duration<double>(std::chrono::steady_clock::now().time_since_epoch()).count();
}
} // namespace

// The new system is not initialized yet. It ends through release, since its destructor is private.
Result System_Create(System** system)
{
    if (!system)
        return kErrInvalidParam;
    *system = new System();
    return kOK;
}

// m_Settings is declared before m_Output, so it is already filled when CreateOutput reads it; the
// two must stay in that order. With an output from the start, drivers can be listed before init.
System::System() : m_Settings(GetDefaultOutputSettings()), m_Output(CreateOutput(m_Settings)) {}

// Defined here because the header only forward-declares MixerOutput, and the unique_ptr needs the
// complete type to delete it.
System::~System() = default;

// Lifetime ------------------------------------------------------------------------

Result System::init(int maxChannels, uint32_t, void* extraDriverData)
{
    std::unique_lock<std::recursive_mutex> lock(m_Mutex);
    if (IsInitialized())
        return kErrInitialized;
    // Zero voices could not work: an empty voice list is what IsInitialized takes for an
    // uninitialized system.
    if (maxChannels < 1 || maxChannels > kMaxVoices)
        return kErrInvalidParam;
    // The data must be at least as large as m_DriverData; the system keeps a copy and not the
    // pointer.
    if (extraDriverData)
        std::memcpy(&m_DriverData, extraDriverData, sizeof(m_DriverData));
    m_OutputChannels = OutputChannelCount(m_SpeakerMode);
    m_Master = new ChannelGroup(this, "master");
    m_Groups.push_back(m_Master);
    m_Voices.resize(static_cast<size_t>(maxChannels));
    m_VoicesInUse = 0;
    m_Clock = 0;
    m_Block.assign(static_cast<size_t>(m_BlockLength) * m_OutputChannels, 0.0f);
    // Marks the block as fully read, so the first ReadMix mixes a fresh block and does not hand
    // out these zeros first.
    m_BlockRead = m_Block.size();
    m_BlockSilent = true;
    // Negative means not started: the first paced update takes its own time as the zero point.
    m_ClockStart = -1.0;
    m_ClockFramesRendered = 0;
    m_LossReported = false;
    // Released before the output opens, since the device's mixer thread needs this mutex for its
    // blocks.
    lock.unlock();

    const Result opened = OpenOutput();
    // The voices are allocated by now, so close does its full work and leaves the system
    // uninitialized, ready for another init.
    if (opened != kOK)
        close();
    return opened;
}

// The driver index is checked again here, as the count may differ from when setDriver stored it.
// With no drivers even index 0 fails, and gets its own result.
Result System::OpenOutput()
{
    const int drivers = m_Output->GetDriverCount();
    if (m_Driver >= drivers)
        return drivers == 0 ? kErrOutputNoDrivers : kErrInvalidParam;
    return m_Output->Open(*this, m_Driver, m_OutputChannels, m_Rate, m_BlockLength, m_BlockCount);
}

// Works in two locked steps with the output closed between them: voices stop first, then, with the
// output closed, the groups and the voice list go. A second call finds no voices and returns at
// once, which release relies on.
Result System::close()
{
    {
        std::lock_guard<std::recursive_mutex> lock(m_Mutex);
        if (!IsInitialized())
            return kOK;
        for (uint32_t i = 0; i < m_Voices.size(); ++i)
            StopVoice(i);
    }
    // The device's mixer thread takes the mutex for every block: it must be
    // free while the thread is joined.
    m_Output->Close();
    std::lock_guard<std::recursive_mutex> lock(m_Mutex);
    // Units outlive the close, so they must let go of their groups before those are deleted.
    for (DSP* dsp : m_DSPs)
        dsp->m_Group = nullptr;
    for (ChannelGroup* group : m_Groups)
        delete group;
    m_Groups.clear();
    m_Master = nullptr;
    // From here on IsInitialized is false.
    m_Voices.clear();
    m_VoicesInUse = 0;
    m_BlockRead = m_Block.size();
    // Faults not yet passed on are dropped and do not reach the callback after a later init.
    m_StreamFaults.clear();
    return kOK;
}

// The output is closed before the sounds and units it could be mixing are deleted. The system
// pointer is dead once this returns, as are the pointers to its sounds, units and reverbs.
Result System::release()
{
    close();
    for (Sound* sound : m_Sounds)
        delete sound;
    for (DSP* dsp : m_DSPs)
        delete dsp;
    for (Reverb* reverb : m_Reverbs)
        delete reverb;
    m_Sounds.clear();
    m_DSPs.clear();
    m_Reverbs.clear();
    delete this;
    return kOK;
}

// Gathers under the mutex what there is to report, runs the fault and device callbacks with it
// released, and then renders the frames an update-paced output owes.
Result System::update()
{
    std::vector<StreamFault> faults;
    bool deviceLost = false;
    {
        std::lock_guard<std::recursive_mutex> lock(m_Mutex);
        if (!IsInitialized())
            return kErrUninitialized;
        // The slots are large and mostly free: a mixer playing nothing walks
        // none of them.
        for (uint32_t i = 0; m_VoicesInUse > 0 && i < m_Voices.size(); ++i)
        {
            if (m_Voices[i].inUse)
                Place3D(i);
        }
        faults.swap(m_StreamFaults);
        // One loss is reported once: the flag stays set until init or setDriver clears it.
        deviceLost = m_Output->IsLost() && !m_LossReported;
        m_LossReported |= deviceLost;
    }
    if (m_StreamFaultCallback)
    {
        for (const StreamFault& fault : faults)
        {
            // The sound may have gone since the fault was noted, even through an earlier callback
            // of this loop. The pointer is only looked up here, not followed.
            if (m_Sounds.count(fault.sound))
                m_StreamFaultCallback(fault.sound, fault.fault.c_str());
        }
    }
    if (deviceLost && m_Callback)
        m_Callback(this, kSystemCallbackDeviceListChanged, nullptr, nullptr);

    // Asked again because a callback above may have closed the system.
    if (!IsInitialized() || !m_Output->IsPacedByUpdate())
        return kOK;
    // A clock from the settings comes first, and the no-sound output falls back to the steady
    // clock. Any other paced output without a clock gets no frames here.
    double (*clock)() = m_Settings.clock;
    if (!clock && m_Settings.output == kOutputNoSound)
        clock = &MonotonicSeconds;
    if (!clock)
        return kOK;
    const double now = clock();
    if (m_ClockStart < 0.0)
        m_ClockStart = now;
    // Counted from the start and not from the last update, so that rounding does not add up. At
    // 44100 Hz, 0.125 s gives 5512 of 5512.5 frames; at 0.25 s the total is 11025, so the next
    // update renders 5513. A clock that reads below its start counts as 0, since a negative value
    // cannot be converted to unsigned.
    const uint64_t due = static_cast<uint64_t>(std::max(0.0, (now - m_ClockStart) * m_Rate));
    // Silence that goes nowhere is not mixed: the clock moves as the mix
    // would have moved it.
    if (m_ClockFramesRendered < due && m_Output->DropsMix() && !m_Settings.tap &&
        SkipSilentFrames(due - m_ClockFramesRendered))
        m_ClockFramesRendered = due;
    // Does not run when the skip above has already covered the debt.
    while (m_ClockFramesRendered < due)
    {
        const unsigned frames = static_cast<unsigned>(std::min<uint64_t>(due - m_ClockFramesRendered, kMaxPacedChunk));
        m_PacedBuffer.resize(static_cast<size_t>(frames) * m_OutputChannels);
        m_Output->Render(m_PacedBuffer.data(), frames);
        m_ClockFramesRendered += frames;
    }
    return kOK;
}

// Output and settings -----------------------------------------------------------------

Result System::setOutput(OutputType output)
{
    std::lock_guard<std::recursive_mutex> lock(m_Mutex);
    if (IsInitialized())
        return kErrInitialized;
    if (output != kOutputAutoDetect && output != kOutputNoSound && output != kOutputLoopback)
        return kErrInvalidParam;
    // Stored first, because CreateOutput picks the output from the settings.
    m_Settings.output = output;
    m_Output = CreateOutput(m_Settings);
    // The old index referred to the drivers of the output just replaced.
    m_Driver = 0;
    return kOK;
}

Result System::getOutput(OutputType* output)
{
    if (!output)
        return kErrInvalidParam;
    *output = m_Settings.output;
    return kOK;
}

Result System::getNumDrivers(int* count)
{
    if (!count)
        return kErrInvalidParam;
    std::lock_guard<std::recursive_mutex> lock(m_Mutex);
    *count = m_Output->GetDriverCount();
    return kOK;
}

Result System::getDriver(int* driver)
{
    if (!driver)
        return kErrInvalidParam;
    *driver = m_Driver;
    return kOK;
}

// Before init the index is only stored, for init to open. Afterwards the output is reopened while
// voices and groups stay; if that fails, the system is still initialized and setDriver may be
// called again.
Result System::setDriver(int driver)
{
    {
        std::lock_guard<std::recursive_mutex> lock(m_Mutex);
        if (driver < 0 || driver >= m_Output->GetDriverCount())
            return kErrInvalidParam;
        m_Driver = driver;
        if (!IsInitialized())
            return kOK;
        // Lets update report a loss of the newly opened device.
        m_LossReported = false;
    }
    // Called with the mutex released, for the same reason as in close.
    m_Output->Close();
    return OpenOutput();
}

Result System::getDriverCaps(int driver, unsigned* caps, int* controlPanelRate, int* speakerMode)
{
    std::lock_guard<std::recursive_mutex> lock(m_Mutex);
    if (driver < 0 || driver >= m_Output->GetDriverCount())
        return kErrInvalidParam;
    if (caps)
        *caps = 0;
    // The mixer's own rate, the same for each driver; only the speaker mode is asked of the
    // driver.
    if (controlPanelRate)
        *controlPanelRate = m_Rate;
    if (speakerMode)
        *speakerMode = m_Output->GetDriverSpeakerMode(driver);
    return kOK;
}

Result System::setSpeakerMode(int speakerMode)
{
    std::lock_guard<std::recursive_mutex> lock(m_Mutex);
    // init derives the channel count and the block size from the mode, so it stays fixed until
    // close.
    if (IsInitialized())
        return kErrInitialized;
    if (speakerMode < 0 || speakerMode >= kSpeakerModeCount)
        return kErrInvalidParam;
    m_SpeakerMode = speakerMode;
    return kOK;
}

Result System::getSpeakerMode(int* speakerMode)
{
    if (!speakerMode)
        return kErrInvalidParam;
    *speakerMode = m_SpeakerMode;
    return kOK;
}

Result System::setDSPBufferSize(unsigned length, int count)
{
    std::lock_guard<std::recursive_mutex> lock(m_Mutex);
    if (IsInitialized())
        return kErrInitialized;
    // Length is in frames per block. The defaults, 4 blocks of 1024 frames at 44100 Hz, hold about
    // 93 ms of sound.
    if (length < 64 || length > 16384 || count < 2 || count > 32)
        return kErrInvalidParam;
    m_BlockLength = length;
    m_BlockCount = count;
    return kOK;
}

Result System::getDSPBufferSize(unsigned* length, int* count)
{
    if (length)
        *length = m_BlockLength;
    if (count)
        *count = m_BlockCount;
    return kOK;
}

Result System::getSoftwareFormat(int* rate, int* format, int* outputChannels, int* maxInputChannels, int* bits)
{
    if (rate)
        *rate = m_Rate;
    if (format)
        *format = kSoundFormatPCMFloat;
    // Derived from the mode and not read from m_OutputChannels, which is only brought up to date
    // by init.
    if (outputChannels)
        *outputChannels = OutputChannelCount(m_SpeakerMode);
    if (maxInputChannels)
        *maxInputChannels = kMaxSoundChannels;
    if (bits)
        *bits = 32;
    return kOK;
}

Result System::setStreamBufferSize(unsigned size, TimeUnit unit)
{
    // Both units are stored as the same plain number, and getStreamBufferSize reports it as raw
    // bytes whichever was given.
    if (size < 1024 || (unit != kTimeUnitRawBytes && unit != kTimeUnitPCMBytes))
        return kErrInvalidParam;
    std::lock_guard<std::recursive_mutex> lock(m_Mutex);
    m_StreamBufferSize = size;
    return kOK;
}

Result System::getStreamBufferSize(unsigned* size, TimeUnit* unit)
{
    if (size)
        *size = m_StreamBufferSize;
    if (unit)
        *unit = kTimeUnitRawBytes;
    return kOK;
}

// Callbacks and 3D ---------------------------------------------------------------------

Result System::setCallback(SystemCallback callback)
{
    m_Callback = callback;
    return kOK;
}

Result System::set3DRolloffCallback(RolloffCallback callback)
{
    std::lock_guard<std::recursive_mutex> lock(m_Mutex);
    m_RolloffCallback = callback;
    return kOK;
}

Result System::setStreamFaultCallback(StreamFaultCallback callback)
{
    m_StreamFaultCallback = callback;
    return kOK;
}

Result System::set3DSettings(float dopplerScale, float distanceFactor, float rolloffScale)
{
    // Written as negated comparisons so that NaN, which compares false, is refused too.
    if (!(dopplerScale >= 0.0f) || !(distanceFactor > 0.0f) || !(rolloffScale >= 0.0f))
        return kErrInvalidParam;
    std::lock_guard<std::recursive_mutex> lock(m_Mutex);
    m_DopplerScale = dopplerScale;
    m_DistanceFactor = distanceFactor;
    m_RolloffScale = rolloffScale;
    return kOK;
}

Result System::set3DListenerAttributes(int listener, const Vector* position, const Vector* velocity,
                                       const Vector* forward, const Vector* up)
{
    if (listener != 0)
        return kErrInvalidParam;
    // All vectors are checked before one is stored, so a bad one leaves the listener as it was. A
    // null vector keeps the old value.
    for (const Vector* v : {position, velocity, forward, up})
    {
        if (v && !(std::isfinite(v->x) && std::isfinite(v->y) && std::isfinite(v->z)))
            return kErrInvalidParam;
    }
    std::lock_guard<std::recursive_mutex> lock(m_Mutex);
    if (position)
        m_ListenerPosition = *position;
    if (velocity)
        m_ListenerVelocity = *velocity;
    if (forward)
        m_ListenerForward = *forward;
    if (up)
        m_ListenerUp = *up;
    return kOK;
}

// Groups and units ------------------------------------------------------------------------

Result System::getMasterChannelGroup(ChannelGroup** group)
{
    if (!group)
        return kErrInvalidParam;
    std::lock_guard<std::recursive_mutex> lock(m_Mutex);
    // The master group exists only between init and close, which deletes it.
    if (!m_Master)
        return kErrUninitialized;
    *group = m_Master;
    return kOK;
}

Result System::createChannelGroup(const char* name, ChannelGroup** group)
{
    if (!group)
        return kErrInvalidParam;
    std::lock_guard<std::recursive_mutex> lock(m_Mutex);
    if (!m_Master)
        return kErrUninitialized;
    auto* created = new ChannelGroup(this, name);
    created->m_Parent = m_Master;
    m_Master->m_Children.push_back(created);
    // This list owns the group: close deletes it, so the caller's pointer does not survive a
    // close.
    m_Groups.push_back(created);
    *group = created;
    return kOK;
}

// Only unlinks the group from the tree. It stays in m_Groups, so close still deletes it and
// IsMixSilent still looks at its units. The master, having no parent, is left alone.
void System::DetachGroup(ChannelGroup* group)
{
    if (!group->m_Parent)
        return;
    auto& siblings = group->m_Parent->m_Children;
    siblings.erase(std::remove(siblings.begin(), siblings.end(), group), siblings.end());
    group->m_Parent = nullptr;
}

namespace
{
// Lets createDSPByType go through createDSP, so that both kinds of unit are created and registered
// in one place.
const DSPDescription kEmptyDSPDescription;
}

Result System::createDSP(const DSPDescription* description, DSP** dsp)
{
    // Initialization is not required: units belong to the system itself and last across close and
    // init.
    if (!description || !dsp)
        return kErrInvalidParam;
    std::lock_guard<std::recursive_mutex> lock(m_Mutex);
    auto* created = new DSP(this, *description);
    m_DSPs.insert(created);
    *dsp = created;
    return kOK;
}

Result System::createDSPByType(int type, DSP** dsp)
{
    if (!dsp)
        return kErrInvalidParam;
    *dsp = nullptr;
    if (type != kDSPTypeSFXReverb)
        return kErrInvalidParam;
    const Result created = createDSP(&kEmptyDSPDescription, dsp);
    if (created == kOK)
        (*dsp)->m_Type = type;
    return created;
}

Result System::createReverb(Reverb** reverb)
{
    if (!reverb)
        return kErrInvalidParam;
    std::lock_guard<std::recursive_mutex> lock(m_Mutex);
    *reverb = new Reverb(this);
    m_Reverbs.insert(*reverb);
    return kOK;
}

// Stops the voices playing the unit before dropping it from the set, so that no voice is left
// pointing at it. The unit is not deleted here. No lock is taken, so the caller must hold the
// mutex.
void System::ForgetDSP(DSP* dsp)
{
    for (uint32_t i = 0; i < m_Voices.size(); ++i)
    {
        if (m_Voices[i].inUse && m_Voices[i].dsp == dsp)
            StopVoice(i);
    }
    m_DSPs.erase(dsp);
}

// The clock -----------------------------------------------------------------------------------

Result System::lockDSP()
{
    m_Mutex.lock();
    return kOK;
}

Result System::unlockDSP()
{
    m_Mutex.unlock();
    return kOK;
}

Result System::getDSPClock(unsigned* high, unsigned* low)
{
    // Both halves are read under one lock, so a carry cannot fall between them. A clock of
    // 4294967297 gives high 1 and low 1.
    std::lock_guard<std::recursive_mutex> lock(m_Mutex);
    if (high)
        *high = static_cast<unsigned>(m_Clock >> 32);
    if (low)
        *low = static_cast<unsigned>(m_Clock);
    return kOK;
}

Result System::renderLoopback(float* out, unsigned frames)
{
    if (!out)
        return kErrInvalidParam;
    if (m_Settings.output != kOutputLoopback)
        return kErrBadCommand;
    if (!IsInitialized())
        return kErrUninitialized;
    return m_Output->Render(out, frames);
}

// The text belongs to the system and can change with a later failure, so a caller that needs it
// longer must copy it.
Result System::getLastErrorDetail(const char** detail)
{
    if (!detail)
        return kErrInvalidParam;
    *detail = m_LastErrorDetail.c_str();
    return kOK;
}

Result System::simulateDeviceLoss()
{
    std::lock_guard<std::recursive_mutex> lock(m_Mutex);
    // The callback comes with the next update, which asks the output whether it is lost.
    m_Output->SimulateLoss();
    return kOK;
}

// The buffer must hold frames times the output channels. With 1024-frame stereo blocks, all read,
// a read of 1500 frames wants 3000 samples: 2048 from one new block and 952 from a second, whose
// last 1096 wait for the next read.
void System::ReadMix(float* out, unsigned frames)
{
    std::lock_guard<std::recursive_mutex> lock(m_Mutex);
    size_t wanted = static_cast<size_t>(frames) * m_OutputChannels;
    // The block gets its size in init, so before the first one there is only silence to give.
    if (m_Block.empty())
    {
        std::fill(out, out + wanted, 0.0f);
        return;
    }
    // A read takes the block's unread rest first and mixes the next block
    // only when that runs out, so each sample is copied once, however the
    // output slices its reads.
    while (wanted > 0)
    {
        if (m_BlockRead == m_Block.size())
        {
            MixBlock(m_Block.data());
            m_BlockRead = 0;
        }
        const size_t taken = std::min(wanted, m_Block.size() - m_BlockRead);
        std::copy_n(m_Block.data() + m_BlockRead, taken, out);
        m_BlockRead += taken;
        out += taken;
        wanted -= taken;
    }
}

// Errs towards mixing: a voice in use counts even if it is not audible. A unit counts only when it
// is not bypassed and has a read callback.
bool System::IsMixSilent() const
{
    if (m_VoicesInUse > 0)
        return false;
    // Every group, in the tree or not: a unit may make sound of silence.
    return std::none_of(m_Groups.begin(), m_Groups.end(), [](const ChannelGroup* group) {
        return std::any_of(group->m_DSPs.begin(), group->m_DSPs.end(),
                           [](const DSP* dsp) { return !dsp->m_Bypass && dsp->m_Description.read; });
    });
}

// On false nothing has changed, and update renders the frames instead.
bool System::SkipSilentFrames(uint64_t frames)
{
    std::lock_guard<std::recursive_mutex> lock(m_Mutex);
    if (!IsMixSilent())
        return false;
    if (m_Block.empty())
        return true;
    // What ReadMix and ReportOutput would leave: the unread rest of the last
    // block handed out first, then as many blocks mixed (each of them
    // silence) as the rest of the frames reach into.
    uint64_t wanted = frames * static_cast<uint64_t>(m_OutputChannels);
    // With 1024-frame stereo blocks, 48 samples unread and 1500 frames to skip, 3000 samples less
    // 48 leave 2952. That reaches into 2 blocks, so the clock moves 2048 frames and reading
    // resumes at sample 904 of the second.
    const uint64_t rest = m_Block.size() - m_BlockRead;
    // When the rest is just enough, no new block is counted: the next read mixes it, as in
    // ReadMix.
    if (wanted > rest)
    {
        wanted -= rest;
        const uint64_t blocks = (wanted + m_Block.size() - 1) / m_Block.size();
        m_Clock += blocks * m_BlockLength;
        m_BlockRead = static_cast<size_t>(wanted - (blocks - 1) * m_Block.size());
        // Later reads hand out the remainder of this block, so it must really hold zeros. The flag
        // saves filling it again on each skip.
        if (!m_BlockSilent)
            std::fill(m_Block.begin(), m_Block.end(), 0.0f);
        m_BlockSilent = true;
        m_VoicesHeard = 0;
        m_Ended.clear();
    }
    else
        m_BlockRead += static_cast<size_t>(wanted);
    m_VoicesHeardSinceReport = 0;
    return true;
}

// The voice count covers the time since the last report and is reset even without a tap. The tap
// runs after the lock taken here is released.
void System::ReportOutput(const float* frames, unsigned frameCount)
{
    int voices = 0;
    {
        std::lock_guard<std::recursive_mutex> lock(m_Mutex);
        voices = m_VoicesHeardSinceReport;
        m_VoicesHeardSinceReport = 0;
    }
    if (m_Settings.tap)
        m_Settings.tap(frames, frameCount, m_OutputChannels, voices, m_Settings.tapUser);
}
} // namespace Mixer
