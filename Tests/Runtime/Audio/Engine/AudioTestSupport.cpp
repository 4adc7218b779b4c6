/*
 * Brings up an audio manager on the loopback output and a time manager on a hand-driven clock, so
 * that a test can step engine time and read the samples that come out. StartAudio must run before
 * Frame, Render and Clock, which use the two pointers it sets. Frame moves only the game side and
 * Render only pulls audio, so neither replaces the other. Objects and clips are remembered by
 * instance ID, which lets TearDown pass over those already destroyed. The free functions measure
 * samples and read or rewrite Ogg page headers.
 */
#include "Tests/Runtime/Audio/Engine/AudioTestSupport.h"

#include <algorithm>
#include <cmath>
#include <cstring>

#include "Runtime/Audio/AudioClasses.h"
#include "Runtime/Dynamics/DynamicsClasses.h"
#include "Runtime/GameCode/Behaviour.h"
#include "Tests/Runtime/Input/InputTestSupport.h"
#include "Tests/Support/ObjectModelTestEnvironment.h"

namespace
{
void RegisterAudioTestClasses()
{
    Behaviour::RegisterClass();
    RegisterDynamicsClassesNow();
    RegisterAudioClassesNow();
}

void InitializeAudioTestClasses()
{
    Behaviour::InitializeClass();
    InitializeDynamicsClasses();
    AudioSource::InitializeClass();
    AudioListener::InitializeClass();
}

// Initialising this constant is what hands both functions to the test environment, during static
// initialisation; its value is not read.
[[maybe_unused]] const bool s_Registered =
    AddObjectModelTestClass(&RegisterAudioTestClasses, &InitializeAudioTestClasses);
} // namespace

Mixer::OutputSettings AudioTest::LoopbackSettings(int driverCount, int driverSpeakerMode)
{
    Mixer::OutputSettings settings;
    settings.output = Mixer::kOutputLoopback;
    settings.loopbackDriverCount = driverCount;
    settings.loopbackDriverSpeakerMode = driverSpeakerMode;
    return settings;
}

// SetUp has already started a manager, so a test that wants other settings calls StopAudio first.
// The time manager is made on the first call only and survives such a restart, so engine time does
// not jump back to 0.
void AudioTest::StartAudio(const Mixer::OutputSettings& settings, int speakerMode)
{
    if (!time)
    {
        ManualClock::Reset(0.0);
        time = CreateObject<TimeManager>(kAfterLoadCreatedInCode, kMemBaseObject);
        time->SetTimeSource(&ManualClock::Read);
        time->SetSleepFunction(&ManualClock::Sleep);
        time->ResetTime();
        SetGlobalManager(kTimeManager, time);
    }
    // Must precede the manager's start: the settings are not passed to it but left as the mixer's
    // defaults.
    Mixer::SetDefaultOutputSettings(settings);
    manager = static_cast<AudioManager*>(Object::Produce(AudioManager::kClassID, 0, kMemBaseObject, kCreateObjectDefault));
    SetGlobalManager(kAudioManager, manager);
    manager->SetDefaultSpeakerMode(speakerMode);
    manager->OnAfterLoad(kAfterLoadDefault);
}

// The slot is emptied before the manager is deleted, so no lookup finds a dead one, and the
// defaults are put back so that the next test does not inherit these settings.
void AudioTest::StopAudio()
{
    SetGlobalManager(kAudioManager, nullptr);
    DeleteObject(manager);
    manager = nullptr;
    Mixer::SetDefaultOutputSettings(Mixer::OutputSettings());
}

void AudioTest::TearDown()
{
    for (auto id = m_Objects.rbegin(); id != m_Objects.rend(); ++id)
    {
        // The lookup gives null for an object the test destroyed itself. One that still has a
        // parent is skipped and left to its root.
        auto* object = static_cast<GameObject*>(Object::InstanceIDToLoadedObject(*id));
        if (object && !TransformOf(*object).GetParent())
            DestroyTestGameObject(object);
    }
    m_Objects.clear();
    for (int id : m_Clips)
    {
        if (Object* clip = Object::InstanceIDToLoadedObject(id))
            DeleteObject(clip);
    }
    m_Clips.clear();
    StopAudio();
    SetGlobalManager(kTimeManager, nullptr);
    DeleteObject(time);
    time = nullptr;
}

GameObject& AudioTest::NewObject(const char* name, const Vector3f& position, GameObject* parent)
{
    GameObject* gameObject = NewTestGameObject(name);
    m_Objects.push_back(gameObject->GetInstanceID());
    Transform& transform = TransformOf(*gameObject);
    if (parent)
        transform.SetParent(&TransformOf(*parent), Transform::kLocalPoseStays);
    // Comes after parenting, so attaching to the parent cannot alter the position asked for.
    transform.SetPosition(position);
    return *gameObject;
}

AudioSource& AudioTest::NewSource(const char* name, const Vector3f& position, AudioClip* clip)
{
    GameObject& gameObject = NewObject(name, position);
    auto& source = *static_cast<AudioSource*>(AddTestComponent(gameObject, AudioSource::kClassID));
    source.SetPlayOnAwake(false);
    source.SetAudioClip(clip);
    source.OnAfterLoad(kAfterLoadCreatedInCode);
    return source;
}

AudioListener& AudioTest::NewListener(const Vector3f& position, GameObject* parent)
{
    GameObject& gameObject = NewObject("Listener", position, parent);
    auto& listener = *static_cast<AudioListener*>(AddTestComponent(gameObject, AudioListener::kClassID));
    listener.OnAfterLoad(kAfterLoadCreatedInCode);
    return listener;
}

void AudioTest::Destroy(GameObject& gameObject)
{
    // Detached first, as TearDown too destroys only objects without a parent. The ID stays in
    // m_Objects, where its lookup later finds nothing.
    if (TransformOf(gameObject).GetParent())
        TransformOf(gameObject).SetParent(nullptr, Transform::kWorldPoseStays);
    DestroyTestGameObject(&gameObject);
}

AudioClip& AudioTest::NewClip(const Bytes& bytes, int type, int loadType, bool is3D, const char* name, bool load)
{
    AudioClip* clip = CreateObject<AudioClip>(kAfterLoadCreatedInCode, kMemBaseObject);
    m_Clips.push_back(clip->GetInstanceID());
    clip->SetName(name);
    clip->SetAudioData(bytes.data(), bytes.size());
    clip->SetFormat(type, Mixer::kSoundFormatNone);
    clip->SetLoadType(loadType);
    clip->Set3D(is3D);
    if (load)
        clip->LoadSound();
    return *clip;
}

AudioClip& AudioTest::ToneClip(float hertz, float seconds, bool is3D, float amplitude)
{
    // Half a second gives 0.5 * 44100 = 22050 frames; a fraction of a frame is cut off.
    const int frames = static_cast<int>(seconds * kRate);
    return NewClip(MakeWav(SineFrames(hertz, kRate, frames, 1, amplitude), 1, kRate), Mixer::kSoundTypeWAV,
                   kAudioClipDecompressOnLoad, is3D);
}

AudioClip& AudioTest::ConstantClip(float value, float seconds, bool is3D)
{
    const std::vector<float> frames(static_cast<size_t>(seconds * kRate), value);
    return NewClip(MakeWav(frames, 1, kRate), Mixer::kSoundTypeWAV, kAudioClipDecompressOnLoad, is3D, "Constant");
}

void AudioTest::Frame(double seconds)
{
    ManualClock::now += seconds;
    time->Update();
    // A frame can hold no fixed step or several, so FixedUpdate runs as often as the time manager
    // still has one due, before the single Update.
    while (time->StepFixedTime())
        manager->FixedUpdate();
    manager->Update();
}

std::vector<float> AudioTest::Render(unsigned frames)
{
    int channels = 0;
    manager->GetSystem()->getSoftwareFormat(nullptr, nullptr, &channels, nullptr, nullptr);
    std::vector<float> out(static_cast<size_t>(frames) * channels);
    EXPECT_EQ(manager->GetSystem()->renderLoopback(out.data(), frames), Mixer::kOK);
    return out;
}

uint64_t AudioTest::Clock()
{
    unsigned high = 0;
    unsigned low = 0;
    manager->GetSystem()->getDSPClock(&high, &low);
    // The clock comes in two 32-bit halves: high 1 and low 5 make 4294967301.
    return (static_cast<uint64_t>(high) << 32) | low;
}

unsigned AudioTest::PositionOf(Mixer::Channel channel)
{
    unsigned position = 0;
    EXPECT_EQ(channel.getPosition(&position, Mixer::kTimeUnitPCM), Mixer::kOK);
    return position;
}

// Needs channels above 0. With 2 channels, frame 3 of channel 1 is sample 7. Levels up to 1e-4
// count as silence.
long FirstSoundingFrame(const std::vector<float>& frames, int channels, int channel)
{
    for (size_t i = 0; i < frames.size() / channels; ++i)
    {
        if (std::fabs(frames[i * channels + channel]) > 1e-4f)
            return static_cast<long>(i);
    }
    return -1;
}

namespace
{
// Start offsets of the stream's pages, in order.
std::vector<size_t> OggPages(const Bytes& ogg)
{
    std::vector<size_t> pages;
    for (size_t at = 0; at + 27 <= ogg.size();)
    {
        if (std::memcmp(ogg.data() + at, "OggS", 4) != 0)
            break;
        const size_t segments = ogg[at + 26];
        // An Ogg page is a 27-byte header, a table of segment sizes and the segments: sizes 255
        // and 10 give 27 + 2 + 265 = 294 bytes to the next page.
        size_t length = 27 + segments;
        for (size_t s = 0; s < segments && at + 27 + s < ogg.size(); ++s)
            length += ogg[at + 27 + s];
        pages.push_back(at);
        at += length;
    }
    return pages;
}

// Ogg's CRC takes the highest bit first, starts at 0 and has no final inversion, so a common zlib
// CRC-32 will not match. The single byte 0x01 gives 0x04C11DB7.
uint32_t OggChecksum(const uint8_t* data, size_t size)
{
    uint32_t crc = 0;
    for (size_t i = 0; i < size; ++i)
    {
        crc ^= static_cast<uint32_t>(data[i]) << 24;
        for (int bit = 0; bit < 8; ++bit)
            crc = crc & 0x80000000u ? (crc << 1) ^ 0x04C11DB7u : crc << 1;
    }
    return crc;
}

// The field is little-endian at bytes 6 to 13, so it is gathered from the top byte down: 0x44,
// 0xAC and six zeros read as 44100.
int64_t GranuleAt(const Bytes& ogg, size_t page)
{
    uint64_t granule = 0;
    for (int i = 7; i >= 0; --i)
        granule = (granule << 8) | ogg[page + 6 + i];
    return static_cast<int64_t>(granule);
}
} // namespace

Bytes WithLastOggGranule(Bytes ogg, int64_t granule)
{
    const std::vector<size_t> pages = OggPages(ogg);
    if (pages.empty())
        return ogg;
    const size_t page = pages.back();
    for (int i = 0; i < 8; ++i)
        ogg[page + 6 + i] = static_cast<uint8_t>(static_cast<uint64_t>(granule) >> (8 * i));
    // The checksum is defined over the page with its own field zeroed, so this must happen before
    // it is computed. The range summed runs to the end of the buffer, where the last page has to
    // end.
    std::fill(ogg.begin() + static_cast<std::ptrdiff_t>(page + 22), ogg.begin() + static_cast<std::ptrdiff_t>(page + 26), 0);
    const uint32_t crc = OggChecksum(ogg.data() + page, ogg.size() - page);
    for (int i = 0; i < 4; ++i)
        ogg[page + 22 + i] = static_cast<uint8_t>(crc >> (8 * i));
    return ogg;
}

// A page on which no packet ends stores -1 itself, so -1 does not prove a single page.
int64_t OggGranuleBeforeLast(const Bytes& ogg)
{
    const std::vector<size_t> pages = OggPages(ogg);
    return pages.size() < 2 ? -1 : GranuleAt(ogg, pages[pages.size() - 2]);
}

int64_t LastOggGranule(const Bytes& ogg)
{
    const std::vector<size_t> pages = OggPages(ogg);
    return pages.empty() ? -1 : GranuleAt(ogg, pages.back());
}

std::vector<float> NoiseFrames(int frames, int channels)
{
    const Bytes bytes = Garbage(static_cast<size_t>(frames) * channels, 7);
    std::vector<float> samples(bytes.size());
    // Maps bytes 0 to 255 onto -0.25 to about 0.248.
    for (size_t i = 0; i < bytes.size(); ++i)
        samples[i] = (static_cast<float>(bytes[i]) - 128.0f) / 512.0f;
    return samples;
}
