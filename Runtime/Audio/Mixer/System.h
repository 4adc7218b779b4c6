#pragma once
// The audio kit's system: our own software mixer played through OpenAL Soft.
//
// Sounds play on up to maxChannels voices (Channel handles), each in a
// channel group of a tree under the master group. The mixer works in blocks
// of the DSP buffer length at the output rate (44100 Hz, float): for every
// voice it reads its sound with linear resampling at its frequency times its
// Doppler factor, scales it by its volume, its 3D distance and cone gains,
// and places it among the speakers: its 2D pan, blended with its direction
// from the listener by its 3D pan level, widened by its spread. Gains ramp
// over a block when they change. Groups then run their effect units and
// scale by their volumes. A 64-bit clock counts the frames mixed; a voice
// delayed to a clock frame starts exactly there.
//
// 3D changes take effect at System::update, on the main thread: that is
// where the rolloff callback runs (and in set3DMinMaxDistance and setMode).
//
// The final mix goes to OpenAL as one stream of direct channels (no OpenAL
// panning, attenuation or resampling): on a sound device a mixer thread keeps
// it fed; the loopback device renders on demand; the no-sound output mixes
// and drops (with no tap, a mix that can only be silence is not made: the
// clock moves the same). Without any device that opens, the system reports
// no drivers.
//
// Threads: every call locks the system's mutex (lockDSP takes the same
// mutex, so calls inside a lockDSP block act together before the next mixed
// block). The mixer thread holds it while it mixes a block; effect units and
// stream decoding run then.

#include <deque>
#include <memory>
#include <mutex>
#include <set>
#include <string>
#include <vector>

#include "Runtime/Audio/Mixer/Channel.h"
#include "Runtime/Audio/Mixer/ChannelGroup.h"
#include "Runtime/Audio/Mixer/DSP.h"
#include "Runtime/Audio/Mixer/MixerTypes.h"
#include "Runtime/Audio/Mixer/MixerVoice.h"
#include "Runtime/Audio/Mixer/Reverb.h"
#include "Runtime/Audio/Mixer/Sound.h"

namespace Mixer
{
class MixerOutput;

// A stream that met damaged data stops; the engine hears of it at update.
using StreamFaultCallback = void (*)(Sound* sound, const char* fault);

class System
{
public:
    // Lifetime ----------------------------------------------------------------
    // Opens the output and allocates the voices.
    Result init(int maxChannels, uint32_t flags, void* extraDriverData);
    // Stops every voice, deletes the groups and closes the output; sounds and
    // units stay. init may be called again.
    Result close();
    // Closes, deletes every sound, unit and the system.
    Result release();
    // Main thread, once per frame: the 3D pass, a lost device's callback,
    // stream faults, and for clock-paced outputs the frames the clock moved.
    Result update();

    // Output (before init, except setDriver) -------------------------------------
    Result setOutput(OutputType output);
    Result getOutput(OutputType* output);
    Result getNumDrivers(int* count);
    Result getDriver(int* driver);
    // After init: the output is opened again on the driver.
    Result setDriver(int driver);
    Result getDriverCaps(int driver, unsigned* caps, int* controlPanelRate, int* speakerMode);
    Result setSpeakerMode(int speakerMode);
    Result getSpeakerMode(int* speakerMode);
    Result setDSPBufferSize(unsigned length, int count);
    Result getDSPBufferSize(unsigned* length, int* count);
    Result getSoftwareFormat(int* rate, int* format, int* outputChannels, int* maxInputChannels, int* bits);
    // File streams read through a buffer of this many bytes.
    Result setStreamBufferSize(unsigned size, TimeUnit unit);
    Result getStreamBufferSize(unsigned* size, TimeUnit* unit);

    // Callbacks and 3D --------------------------------------------------------------
    Result setCallback(SystemCallback callback);
    Result set3DRolloffCallback(RolloffCallback callback);
    Result setStreamFaultCallback(StreamFaultCallback callback);
    Result set3DSettings(float dopplerScale, float distanceFactor, float rolloffScale);
    // Listener 0 only.
    Result set3DListenerAttributes(int listener, const Vector* position, const Vector* velocity,
                                   const Vector* forward, const Vector* up);

    // Groups, sounds, units, voices -----------------------------------------------
    Result getMasterChannelGroup(ChannelGroup** group);
    // A new group below the master group.
    Result createChannelGroup(const char* name, ChannelGroup** group);
    // nameOrData is a file path, or with kModeOpenMemory the bytes
    // (exinfo->length of them), or with kModeOpenUser only a name.
    Result createSound(const char* nameOrData, uint32_t mode, CreateSoundExInfo* exinfo, Sound** sound);
    Result createDSP(const DSPDescription* description, DSP** dsp);
    // A unit of one of the kit's own effect types (DSPType).
    Result createDSPByType(int type, DSP** dsp);
    Result createReverb(Reverb** reverb);
    Result playSound(int channelID, Sound* sound, bool paused, Channel* channel);
    Result playDSP(int channelID, DSP* dsp, bool paused, Channel* channel);
    Result getChannelsPlaying(int* count);

    // The mixer clock -----------------------------------------------------------------
    Result lockDSP();
    Result unlockDSP();
    Result getDSPClock(unsigned* high, unsigned* low);

    // The loopback output: mixes and renders the frames through OpenAL.
    Result renderLoopback(float* out, unsigned frames);
    // Tests: makes the output report its device gone.
    Result simulateDeviceLoss();
    // Why the last createSound failed, in words (the decoder's reason).
    Result getLastErrorDetail(const char** detail);

    // For the outputs: the next frames of the mix, in blocks.
    void ReadMix(float* out, unsigned frames);
    void ReportOutput(const float* frames, unsigned frameCount);

private:
    friend Result System_Create(System** system);
    friend class Channel;
    friend class ChannelGroup;
    friend class DSP;
    friend class Sound;
    friend class Reverb;
    friend struct VoiceStream;

    System();
    ~System();

    template <class Function>
    static Result WithVoice(const Channel& channel, Function&& function)
    {
        System* system = channel.m_System;
        if (!system)
            return kErrInvalidHandle;
        std::lock_guard<std::recursive_mutex> lock(system->m_Mutex);
        Voice* voice = system->FindVoice(channel);
        if (!voice)
            return kErrInvalidHandle;
        return function(*system, *voice);
    }

    Voice* FindVoice(const Channel& channel);
    Channel HandleOf(uint32_t index);
    bool IsInitialized() const { return !m_Voices.empty(); }

    // Voices (SystemVoices.cpp).
    Result AllocateVoice(int channelID, int priority, uint32_t& index);
    void StopVoice(uint32_t index);
    void MoveVoice(uint32_t index, ChannelGroup* group);
    void Place3D(uint32_t index);
    // Sounds (SystemSounds.cpp).
    Result MakeSound(const char* nameOrData, uint32_t mode, CreateSoundExInfo* exinfo, Sound& sound);
    void ForgetSound(Sound* sound);
    // Groups and units.
    void DetachGroup(ChannelGroup* group);
    void DeleteGroupTree(ChannelGroup* group);
    void ForgetDSP(DSP* dsp);
    // Mixing (SystemMix.cpp), with the mutex held.
    void MixBlock(float* out);
    void MixGroup(ChannelGroup& group, float* target, float gain, int depth);
    void MixVoice(uint32_t index, float* target, float gain);
    bool MixSample(Voice& voice, float* out, unsigned frames, int64_t step, bool audible, const float* gains);
    bool MixStream(Voice& voice, float* out, unsigned frames, int64_t step, bool audible, const float* gains);
    void MixGenerator(Voice& voice, float* out, unsigned frames, bool audible, const float* gains);
    void ComputeGains(Voice& voice);
    // No voice and no active unit: every block mixed now would be silence.
    bool IsMixSilent() const;
    // Moves the clock and the block's reading place by the frames, as
    // reading them would, when the mix is silent; false otherwise.
    bool SkipSilentFrames(uint64_t frames);
    Result OpenOutput();

    std::recursive_mutex m_Mutex;
    OutputSettings m_Settings;
    std::unique_ptr<MixerOutput> m_Output;
    int m_Driver = 0;
    int m_SpeakerMode = kSpeakerModeStereo;
    int m_OutputChannels = 2;
    int m_Rate = 44100;
    unsigned m_BlockLength = 1024;
    int m_BlockCount = 4;
    unsigned m_StreamBufferSize = 16384;
    IOSExtraDriverData m_DriverData;

    SystemCallback m_Callback = nullptr;
    RolloffCallback m_RolloffCallback = nullptr;
    StreamFaultCallback m_StreamFaultCallback = nullptr;
    bool m_LossReported = false;
    float m_DopplerScale = 1.0f;
    float m_DistanceFactor = 1.0f;
    float m_RolloffScale = 1.0f;
    Vector m_ListenerPosition;
    Vector m_ListenerVelocity;
    Vector m_ListenerForward = {0.0f, 0.0f, 1.0f};
    Vector m_ListenerUp = {0.0f, 1.0f, 0.0f};

    ChannelGroup* m_Master = nullptr;
    std::vector<ChannelGroup*> m_Groups;
    std::set<Sound*> m_Sounds;
    std::set<DSP*> m_DSPs;
    std::set<Reverb*> m_Reverbs;
    std::vector<Voice> m_Voices;
    // Of the slots, how many hold a voice.
    uint32_t m_VoicesInUse = 0;
    uint64_t m_VoiceOrder = 0;

    // The mixer clock in frames; the last mixed block, of which the samples
    // from m_BlockRead on are not yet handed out.
    uint64_t m_Clock = 0;
    std::vector<float> m_Block;
    size_t m_BlockRead = 0;
    // The block holds nothing but zeros.
    bool m_BlockSilent = false;
    std::vector<std::vector<float>> m_GroupBuffers;
    std::vector<float> m_Scratch;
    std::vector<float> m_ScratchInput;
    std::vector<uint32_t> m_Ended;
    int m_VoicesHeard = 0;
    int m_VoicesHeardSinceReport = 0;
    double m_ClockStart = -1.0;
    uint64_t m_ClockFramesRendered = 0;
    std::vector<float> m_PacedBuffer;

    struct StreamFault
    {
        Sound* sound;
        std::string fault;
    };
    std::vector<StreamFault> m_StreamFaults;
    std::string m_LastErrorDetail;
};

Result System_Create(System** system);
} // namespace Mixer
