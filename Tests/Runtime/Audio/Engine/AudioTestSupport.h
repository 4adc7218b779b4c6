#pragma once
// The engine's audio classes on the kit's loopback output: each test gets a
// time manager on a hand-driven clock, an audio manager in slot 3 started on
// the output settings it asks for, clips made from sound files written in
// code, and game objects destroyed again when it ends.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "Runtime/Audio/AudioClip.h"
#include "Runtime/Audio/AudioListener.h"
#include "Runtime/Audio/AudioManager.h"
#include "Runtime/Audio/AudioSource.h"
#include "Runtime/BaseClasses/GameObject.h"
#include "Runtime/Graphics/Transform.h"
#include "Runtime/Input/TimeManager.h"
#include "Tools/SoundFileWriter/SoundFileWriter.h"

class AudioTest : public testing::Test
{
protected:
    static constexpr int kRate = 44100;

    void SetUp() override { StartAudio(LoopbackSettings()); }
    void TearDown() override;

    static Mixer::OutputSettings LoopbackSettings(int driverCount = 1, int driverSpeakerMode = Mixer::kSpeakerModeStereo);
    // A new audio manager on the settings, with the speaker mode asked for,
    // its settings applied as after loading.
    void StartAudio(const Mixer::OutputSettings& settings, int speakerMode = Mixer::kSpeakerModeStereo);
    void StopAudio();

    GameObject& NewObject(const char* name, const Vector3f& position = Vector3f::zero, GameObject* parent = nullptr);
    // Added enabled with playOnAwake off and registered as after loading.
    AudioSource& NewSource(const char* name, const Vector3f& position, AudioClip* clip);
    AudioListener& NewListener(const Vector3f& position = Vector3f::zero, GameObject* parent = nullptr);
    void Destroy(GameObject& gameObject);

    // A clip of the bytes, loaded (its sound made) unless load is false.
    AudioClip& NewClip(const Bytes& bytes, int type, int loadType = kAudioClipDecompressOnLoad, bool is3D = true,
                       const char* name = "Tone", bool load = true);
    // A mono 16-bit WAV sine of the length.
    AudioClip& ToneClip(float hertz, float seconds, bool is3D = true, float amplitude = 0.5f);
    // A mono WAV holding one value throughout, for exact start frames.
    AudioClip& ConstantClip(float value, float seconds, bool is3D = false);

    // One player frame's audio: the time moves on, the fixed steps it holds,
    // then the manager's frame update.
    void Frame(double seconds = 1.0 / 60.0);
    // Interleaved output frames of the loopback device.
    std::vector<float> Render(unsigned frames);
    uint64_t Clock();
    static Transform& TransformOf(GameObject& gameObject) { return gameObject.GetComponent<Transform>(); }
    static unsigned PositionOf(Mixer::Channel channel);

    AudioManager* manager = nullptr;
    TimeManager* time = nullptr;

private:
    std::vector<int> m_Objects;
    std::vector<int> m_Clips;
};

// The index of the first frame whose channel sounds; -1 when none does.
long FirstSoundingFrame(const std::vector<float>& frames, int channels, int channel);

// Quiet noise, which the Ogg encoder spreads over many pages, unlike a tone.
std::vector<float> NoiseFrames(int frames, int channels);

// The Ogg stream with its last page claiming `granule` frames (its checksum
// made right again, as a forger would), and the granule of the page before
// the last (-1 when the stream has a single page) and of the last.
Bytes WithLastOggGranule(Bytes ogg, int64_t granule);
int64_t OggGranuleBeforeLast(const Bytes& ogg);
int64_t LastOggGranule(const Bytes& ogg);
