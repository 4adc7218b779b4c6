#pragma once
// The vocabulary of the audio kit: result codes and their texts, sound mode
// bits, time units, output types, speaker modes, the callbacks the engine
// gives the kit and the extra data of a sound's creation.
//
// Every kit operation returns a Result. Values that clips and settings store
// (mode bits, speaker modes, sound types and formats) are numbered as they
// are stored, so a stored value reaches the kit unchanged.

#include <cstdint>

#include "Runtime/Audio/Decoders/AudioFormats.h"

namespace Mixer
{
class Channel;
class ChannelGroup;
class DSP;
class Reverb;
class Sound;
class System;

enum Result
{
    kOK = 0,
    kErrBadCommand = 1,
    kErrChannelAlloc = 2,
    kErrFileBad = 3,
    kErrFileNotFound = 4,
    kErrFormat = 5,
    kErrInitialized = 6,
    kErrUninitialized = 7,
    kErrInvalidParam = 8,
    kErrMemory = 9,
    kErrOutputInit = 10,
    kErrOutputNoDrivers = 11,
    kErrInvalidSpeaker = 12,
    kErrFileEOF = 13,
    // A channel the kit has reused (stolen) or that has ended.
    kErrInvalidHandle = 36,
};

// The text of a result, for the engine's messages.
const char* ErrorText(Result result);

// Sound and channel mode bits.
enum ModeBits : uint32_t
{
    kModeLoopOff = 0x1,
    kModeLoopNormal = 0x2,
    kMode2D = 0x8,
    kMode3D = 0x10,
    kModeHardware = 0x20,
    kModeSoftware = 0x40,
    kModeCreateStream = 0x80,
    kModeCreateSample = 0x100,
    kModeCreateCompressedSample = 0x200,
    kModeOpenUser = 0x400,
    kModeOpenMemory = 0x800,
    // Search the data for the first MPEG frame.
    kModeMPEGSearch = 0x8000,
    // Distance attenuation comes from the system's rolloff callback.
    kMode3DCustomRolloff = 0x04000000,
};

enum TimeUnit
{
    kTimeUnitMS = 1,
    kTimeUnitPCM = 2,
    kTimeUnitPCMBytes = 4,
    kTimeUnitRawBytes = 8,
};

enum DelayType
{
    // The channel starts at a frame of the mixer's clock.
    kDelayDSPClockStart = 0,
};

enum MemoryBits : uint32_t
{
    kMemBitsAll = 0xFFFFFFFFu,
};

// Any free channel, or the least important one taken over.
constexpr int kChannelFree = -1;

enum OutputType
{
    // The first sound device that opens (OpenAL Soft), played by a mixer thread.
    kOutputAutoDetect = 0,
    // No sound: the mix is made and dropped.
    kOutputNoSound = 1,
    // OpenAL Soft's loopback device, rendered on demand.
    kOutputLoopback = 2,
};

// Speaker modes, as "Default Speaker Mode" stores them.
enum SpeakerMode
{
    kSpeakerModeRaw = 0,
    kSpeakerModeMono = 1,
    kSpeakerModeStereo = 2,
    kSpeakerModeQuad = 3,
    kSpeakerModeSurround = 4,
    kSpeakerMode5Point1 = 5,
    kSpeakerMode7Point1 = 6,
    // Surround encoded into two channels: any stereo driver plays it.
    kSpeakerModeStereoMatrix = 7,
    kSpeakerModeCount = 8,
};

enum InitFlags : uint32_t
{
    kInitNormal = 0,
};

enum SystemCallbackType
{
    // A sound device went away (or came back).
    kSystemCallbackDeviceListChanged = 0,
};

struct Vector
{
    float x = 0.0f;
    float y = 0.0f;
    float z = 0.0f;
};

using SystemCallback = Result (*)(System* system, SystemCallbackType type, void* data1, void* data2);
// The distance gain of a 3D channel, called on the main thread from within
// the kit calls that place channels (System::update, set3DMinMaxDistance,
// setMode).
using RolloffCallback = float (*)(Channel channel, float distance);
// Fills length bytes of samples in the sound's format; a user sound's data.
using SoundPCMReadCallback = Result (*)(Sound* sound, void* data, unsigned length);
using SoundPCMSetPositionCallback = Result (*)(Sound* sound, int subsound, unsigned position, TimeUnit unit);

// What a sound is made with beyond its name or bytes. Zero fields are not set.
struct CreateSoundExInfo
{
    int size = sizeof(CreateSoundExInfo);
    // Bytes of memory given (kModeOpenMemory), of a file range, or of a user
    // sound's whole data.
    unsigned length = 0;
    // Where a file range starts.
    unsigned fileOffset = 0;
    int channelCount = 0;
    int defaultFrequency = 0;
    int format = kSoundFormatNone;
    int suggestedSoundType = kSoundTypeUnknown;
    SoundPCMReadCallback pcmReadCallback = nullptr;
    SoundPCMSetPositionCallback pcmSetPositionCallback = nullptr;
    void* userData = nullptr;
    // The audio-queue decoder's policy: 0 hardware first, 1 software only.
    int audioQueuePolicy = 0;
};

// The phone's audio session set-up, taken by System::init; this kit plays
// on whatever the output gives and keeps it only for the record.
struct IOSExtraDriverData
{
    uint32_t sessionCategory = 0;
    uint8_t forceSpeakerOutput = 0;
    uint8_t forceMixWithOthers = 0;
};

struct DSPState
{
    DSP* instance = nullptr;
};

// Reads length frames of inChannels from in and writes them to out; runs on
// the thread that mixes.
using DSPReadCallback = Result (*)(DSPState* state, float* in, float* out, unsigned length, int inChannels,
                                   int outChannels);

// The kit's built-in effect types that the engine names.
enum DSPType
{
    kDSPTypeSFXReverb = 17,
};
constexpr int kMaxDSPParameters = 16;

// A positioned reverb's character, in the kit's 20 fields.
struct ReverbProperties
{
    int instance = 0;
    int environment = -1;
    float envDiffusion = 1.0f;
    int room = -1000;
    int roomHF = -100;
    int roomLF = 0;
    float decayTime = 1.49f;
    float decayHFRatio = 0.83f;
    float decayLFRatio = 1.0f;
    int reflections = -2602;
    float reflectionsDelay = 0.007f;
    int reverb = 200;
    float reverbDelay = 0.011f;
    float modulationTime = 0.25f;
    float modulationDepth = 0.0f;
    float hfReference = 5000.0f;
    float lfReference = 250.0f;
    float diffusion = 100.0f;
    float density = 100.0f;
    unsigned flags = 0x3F;
};

struct DSPDescription
{
    char name[32] = {};
    // 0: any number of channels.
    int channels = 0;
    DSPReadCallback read = nullptr;
    void* userData = nullptr;
};

// Every block of final output, on the thread that produced it: for the
// loopback device what OpenAL rendered, otherwise the mix.
using OutputTap = void (*)(const float* frames, unsigned frameCount, int channels, int playingVoices, void* user);

// The output a new system takes. A clock makes the loopback and no-sound
// outputs render in System::update as much as the clock advanced; without
// one the loopback renders only on demand and no-sound follows real time.
struct OutputSettings
{
    OutputType output = kOutputAutoDetect;
    double (*clock)() = nullptr;
    OutputTap tap = nullptr;
    void* tapUser = nullptr;
    // The loopback driver's answers: its speaker mode, and how many drivers
    // it lists (0 stands for a machine without a sound device).
    int loopbackDriverSpeakerMode = kSpeakerModeStereo;
    int loopbackDriverCount = 1;
};

// Read by System_Create; set before the engine starts its audio.
void SetDefaultOutputSettings(const OutputSettings& settings);
const OutputSettings& GetDefaultOutputSettings();
} // namespace Mixer
