/*
 * Runs one mixer system per test on the loopback output, with helpers to make sounds, play them
 * and pull the mixed samples. SetUp calls Start, so a test that wants other settings calls Stop
 * and then Start again. Sound bytes stay in m_Memory, which outlives the system because TearDown
 * stops it before the fixture is destroyed.
 */
#include "Tests/Runtime/Audio/Mixer/MixerTestSupport.h"

#include <cmath>
#include <cstring>

using namespace Mixer;

OutputSettings MixerTest::LoopbackSettings()
{
    OutputSettings settings;
    settings.output = kOutputLoopback;
    return settings;
}

void MixerTest::Start(OutputSettings settings, int speakerMode, unsigned blockLength)
{
    // The order matters: the defaults are in place before the system is created, and speaker mode
    // and block length are set before init.
    SetDefaultOutputSettings(settings);
    ASSERT_EQ(System_Create(&system), kOK);
    ASSERT_EQ(system->setSpeakerMode(speakerMode), kOK);
    ASSERT_EQ(system->setDSPBufferSize(blockLength, 4), kOK);
    ASSERT_EQ(system->init(100, kInitNormal, nullptr), kOK);
}

void MixerTest::Stop()
{
    if (system)
        system->release();
    system = nullptr;
    SetDefaultOutputSettings(OutputSettings());
}

Sound* MixerTest::MakeSound(const std::vector<float>& frames, int channels, uint32_t mode, int frequency)
{
    // Growing m_Memory moves the inner vectors but not their heap buffers, so pointers given to
    // earlier sounds stay valid.
    m_Memory.emplace_back(reinterpret_cast<const uint8_t*>(frames.data()),
                          reinterpret_cast<const uint8_t*>(frames.data() + frames.size()));
    CreateSoundExInfo info;
    // Counted in bytes, not frames: 1000 mono float frames are 4000.
    info.length = static_cast<unsigned>(m_Memory.back().size());
    info.channelCount = channels;
    info.defaultFrequency = frequency;
    info.format = kSoundFormatPCMFloat;
    info.suggestedSoundType = kSoundTypeRaw;
    Sound* sound = nullptr;
    EXPECT_EQ(system->createSound(reinterpret_cast<const char*>(m_Memory.back().data()), mode | kModeOpenMemory, &info,
                                  &sound),
              kOK);
    return sound;
}

Sound* MixerTest::MakeEncodedSound(const std::vector<uint8_t>& bytes, uint32_t mode, int suggestedType)
{
    m_Memory.push_back(bytes);
    CreateSoundExInfo info;
    info.length = static_cast<unsigned>(bytes.size());
    info.suggestedSoundType = suggestedType;
    Sound* sound = nullptr;
    EXPECT_EQ(system->createSound(reinterpret_cast<const char*>(m_Memory.back().data()), mode | kModeOpenMemory, &info,
                                  &sound),
              kOK);
    return sound;
}

Channel MixerTest::Play(Sound* sound, bool paused)
{
    Channel channel;
    EXPECT_EQ(system->playSound(kChannelFree, sound, paused, &channel), kOK);
    return channel;
}

std::vector<float> MixerTest::Render(unsigned frames)
{
    int channels = 0;
    system->getSoftwareFormat(nullptr, nullptr, &channels, nullptr, nullptr);
    std::vector<float> out(static_cast<size_t>(frames) * channels);
    EXPECT_EQ(system->renderLoopback(out.data(), frames), kOK);
    return out;
}

uint64_t MixerTest::Clock()
{
    unsigned high = 0;
    unsigned low = 0;
    system->getDSPClock(&high, &low);
    return (static_cast<uint64_t>(high) << 32) | low;
}

// Looks at the first channel only, so a sound panned hard right goes unnoticed.
long FirstSoundingFrame(const std::vector<float>& frames, int channels)
{
    for (size_t i = 0; i < frames.size() / channels; ++i)
    {
        if (std::fabs(frames[i * channels]) > 1e-6f)
            return static_cast<long>(i);
    }
    return -1;
}

// Zero counts as positive, so 0.1, 0, -0.1 is one crossing. A 441 Hz sine gives about 882 a
// second.
int ZeroCrossings(const std::vector<float>& frames, int channels, int channel)
{
    int crossings = 0;
    for (size_t i = 1; i < frames.size() / channels; ++i)
    {
        if ((frames[(i - 1) * channels + channel] < 0.0f) != (frames[i * channels + channel] < 0.0f))
            ++crossings;
    }
    return crossings;
}
