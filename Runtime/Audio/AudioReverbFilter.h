#pragma once
// Reverb: the reverb filter (class 164), a built-in effect filter whose unit
// is the kit's SFX reverb, with its own values or one of 27 presets; and the
// operations of a positioned reverb zone over a kit reverb. Both draw on one
// preset table, the kit's published presets in its order.
//
// Neither the filter nor the zone component is entered in the engine's class
// registry: the kit here only keeps their parameters and passes sound
// through. Main thread only.

#include <array>

#include "Runtime/Audio/AudioFilter.h"
#include "math/Vector3.h"

constexpr int kReverbPresetCount = 27;
// A preset value that names no row: the filter's (or zone's) own values.
constexpr int kReverbPresetUser = 27;

// Row n of the preset table; row 0 ("off") for any other n.
const Mixer::ReverbProperties& GetReverbPreset(int preset);

// The filter's values, in transfer order. Levels in millibels, times in
// seconds, frequencies in Hz, diffusion and density in percent.
struct AudioReverbSettings
{
    float dryLevel = 0.0f;
    float room = 0.0f;
    float roomHF = 0.0f;
    float roomRolloff = 10.0f;
    float decayTime = 1.0f;
    float decayHFRatio = 0.5f;
    float reflectionsLevel = -10000.0f;
    float reverbLevel = 0.0f;
    float reverbDelay = 0.04f;
    float diffusion = 100.0f;
    float density = 100.0f;
    float hfReference = 5000.0f;
    float roomLF = 0.0f;
    float lfReference = 250.0f;
    float reflectionsDelay = 0.0f;
    int reverbPreset = kReverbPresetUser;

    // A row of the table overwrites the values it holds; dry level, room
    // rolloff and reflections delay keep their own. Any other preset changes
    // nothing.
    void ApplyPreset();
    // Each value into its range (the reflections delay is not clamped).
    void Clamp();
    // The SFX reverb's parameters 0 … 13 in its order.
    std::array<float, 14> UnitParameters() const;
};

class AudioReverbFilter : public AudioFilter
{
    ORVEX_DECLARE_OBJECT(AudioReverbFilter, AudioFilter, 164)
public:
    AudioReverbFilter(MemoryLabel label, ObjectCreationMode mode);

    template <class TransferFunction>
    void Transfer(TransferFunction& transfer);

    void CheckConsistency() override;
    void ResetDefaults() override;
    // The preset, then the values to the unit when there is one.
    void UpdateParameters() override;

    AudioReverbSettings& GetSettings() { return m_Settings; }

private:
    AudioReverbSettings m_Settings;
};

// A reverb zone's engine side; the zone component itself is not part of this
// engine. Its thirteen own values are used with the user preset.
struct AudioReverbZone
{
    float minDistance = 10.0f;
    float maxDistance = 15.0f;
    int reverbPreset = 1;
    Mixer::ReverbProperties own = GetReverbPreset(0);
    Vector3f position = Vector3f::zero;
    Mixer::Reverb* reverb = nullptr;

    // Makes the kit reverb when missing, activates it and updates it.
    void Activate(Mixer::System& system);
    void Update();
    void Release();
    // The preset's row, or row 0 with the zone's own thirteen values over it.
    Mixer::ReverbProperties BuildProperties() const;
};
