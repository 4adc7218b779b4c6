/*
 * Turns a preset number or a set of own values into the parameters of a mixer reverb, on two paths
 * over one preset table. The filter copies a preset row into its settings and then sends fourteen
 * floats to its unit by index, so a chosen preset replaces the values it covers. The zone builds a
 * fresh property block at each update and leaves its own values as they were. A preset number
 * outside the table means own values on both paths. UpdateParameters must run after a settings
 * change, and Update after a zone change, before the mixer hears of it.
 */
#include "Runtime/Audio/AudioReverbFilter.h"

#include <algorithm>

#include "Runtime/Logging/LogAssert.h"
#include "Runtime/Serialize/TransferFunctions.h"

ORVEX_IMPLEMENT_OBJECT(AudioReverbFilter)

namespace
{
constexpr const char* kZoneSource = "Runtime/Audio/AudioReverbZone";

// The fields that differ between the presets; the rest are the same in
// every row (see MakeRow).
struct PresetRow
{
    int room, roomHF;
    float decayTime, decayHFRatio;
    int reflections;
    float reflectionsDelay;
    int reverb;
    float reverbDelay, diffusion, density, envDiffusion;
    unsigned flags;
};

// A row's position is its preset number, so moving or inserting rows changes what a stored preset
// number selects. Every row lies within the ranges of AudioReverbSettings::Clamp, so values copied
// from here need no clamping afterwards.
constexpr PresetRow kPresetRows[kReverbPresetCount] = {
    {-10000, -10000, 1.0f, 1.0f, -2602, 0.007f, 200, 0.011f, 0.0f, 0.0f, 1.0f, 0x33F},  // off
    {-1000, -100, 1.49f, 0.83f, -2602, 0.007f, 200, 0.011f, 100.0f, 100.0f, 1.0f, 0x3F}, // generic
    {-1000, -6000, 0.17f, 0.1f, -1204, 0.001f, 207, 0.002f, 100.0f, 100.0f, 1.0f, 0x3F}, // padded cell
    {-1000, -454, 0.4f, 0.83f, -1646, 0.002f, 53, 0.003f, 100.0f, 100.0f, 1.0f, 0x3F},   // room
    {-1000, -1200, 1.49f, 0.54f, -370, 0.007f, 1030, 0.011f, 100.0f, 60.0f, 1.0f, 0x3F}, // bathroom
    {-1000, -6000, 0.5f, 0.1f, -1376, 0.003f, -1104, 0.004f, 100.0f, 100.0f, 1.0f, 0x3F}, // living room
    {-1000, -300, 2.31f, 0.64f, -711, 0.012f, 83, 0.017f, 100.0f, 100.0f, 1.0f, 0x3F},   // stone room
    {-1000, -476, 4.32f, 0.59f, -789, 0.02f, -289, 0.03f, 100.0f, 100.0f, 1.0f, 0x3F},   // auditorium
    {-1000, -500, 3.92f, 0.7f, -1230, 0.02f, -2, 0.029f, 100.0f, 100.0f, 1.0f, 0x3F},    // concert hall
    {-1000, 0, 2.91f, 1.3f, -602, 0.015f, -302, 0.022f, 100.0f, 100.0f, 1.0f, 0x1F},     // cave
    {-1000, -698, 7.24f, 0.33f, -1166, 0.02f, 16, 0.03f, 100.0f, 100.0f, 1.0f, 0x3F},    // arena
    {-1000, -1000, 10.05f, 0.23f, -602, 0.02f, 198, 0.03f, 100.0f, 100.0f, 1.0f, 0x3F},  // hangar
    {-1000, -4000, 0.3f, 0.1f, -1831, 0.002f, -1630, 0.03f, 100.0f, 100.0f, 1.0f, 0x3F}, // carpeted hallway
    {-1000, -300, 1.49f, 0.59f, -1219, 0.007f, 441, 0.011f, 100.0f, 100.0f, 1.0f, 0x3F}, // hallway
    {-1000, -237, 2.7f, 0.79f, -1214, 0.013f, 395, 0.02f, 100.0f, 100.0f, 1.0f, 0x3F},   // stone corridor
    {-1000, -270, 1.49f, 0.86f, -1204, 0.007f, -4, 0.011f, 100.0f, 100.0f, 0.3f, 0x3F},  // alley
    {-1000, -3300, 1.49f, 0.54f, -2560, 0.162f, -229, 0.088f, 79.0f, 100.0f, 0.3f, 0x3F}, // forest
    {-1000, -800, 1.49f, 0.67f, -2273, 0.007f, -1691, 0.011f, 50.0f, 100.0f, 0.5f, 0x3F}, // city
    {-1000, -2500, 1.49f, 0.21f, -2780, 0.3f, -1434, 0.1f, 27.0f, 100.0f, 0.27f, 0x1F},  // mountains
    {-1000, -1000, 1.49f, 0.83f, -10000, 0.061f, 500, 0.025f, 100.0f, 100.0f, 1.0f, 0x3F}, // quarry
    {-1000, -2000, 1.49f, 0.5f, -2466, 0.179f, -1926, 0.1f, 21.0f, 100.0f, 0.21f, 0x3F}, // plain
    {-1000, 0, 1.65f, 1.5f, -1363, 0.008f, -1153, 0.012f, 100.0f, 100.0f, 1.0f, 0x1F},   // parking lot
    {-1000, -1000, 2.81f, 0.14f, 429, 0.014f, 1023, 0.021f, 80.0f, 60.0f, 0.8f, 0x3F},   // sewer pipe
    {-1000, -4000, 1.49f, 0.1f, -449, 0.007f, 1700, 0.011f, 100.0f, 100.0f, 1.0f, 0x3F}, // underwater
    {-1000, 0, 8.39f, 1.39f, -115, 0.002f, 985, 0.03f, 100.0f, 100.0f, 0.5f, 0x1F},      // drugged
    {-1000, -400, 17.23f, 0.56f, -1713, 0.02f, -613, 0.03f, 100.0f, 100.0f, 0.6f, 0x1F}, // dizzy
    {-1000, -151, 7.56f, 0.91f, -626, 0.02f, 774, 0.03f, 100.0f, 100.0f, 0.5f, 0x1F},    // psychotic
};

// Expands one row to the full property block. The index must be 0 to 26; it is not checked here,
// as PresetTable passes nothing else.
Mixer::ReverbProperties MakeRow(int index)
{
    const PresetRow& row = kPresetRows[index];
    Mixer::ReverbProperties properties;
    properties.instance = 0;
    // The environment number runs one behind the row: row 0 gives -1, row 1 gives 0 and row 26
    // gives 25.
    properties.environment = index - 1;
    properties.envDiffusion = row.envDiffusion;
    properties.room = row.room;
    properties.roomHF = row.roomHF;
    properties.roomLF = 0;
    properties.decayTime = row.decayTime;
    properties.decayHFRatio = row.decayHFRatio;
    properties.decayLFRatio = 1.0f;
    properties.reflections = row.reflections;
    properties.reflectionsDelay = row.reflectionsDelay;
    properties.reverb = row.reverb;
    properties.reverbDelay = row.reverbDelay;
    // Two rows depart from the shared modulation values and are picked by index instead of through
    // extra columns. Row 23 gets time 1.18 and depth 0.348, row 25 keeps time 0.25 with depth
    // 0.31, and the others get 0.25 and 0. If rows move in the table, these numbers have to move
    // with them.
    properties.modulationTime = index == 23 ? 1.18f : 0.25f;
    properties.modulationDepth = index == 23 ? 0.348f : index == 25 ? 0.31f : 0.0f;
    properties.hfReference = 5000.0f;
    properties.lfReference = 250.0f;
    properties.diffusion = row.diffusion;
    properties.density = row.density;
    properties.flags = row.flags;
    return properties;
}

const std::array<Mixer::ReverbProperties, kReverbPresetCount>& PresetTable()
{
    // Built once, at the first call. A zone's default member value calls GetReverbPreset(0), so a
    // zone constructed during static initialization elsewhere still finds a filled table.
    static const std::array<Mixer::ReverbProperties, kReverbPresetCount> table = [] {
        std::array<Mixer::ReverbProperties, kReverbPresetCount> rows;
        for (int i = 0; i < kReverbPresetCount; ++i)
            rows[static_cast<size_t>(i)] = MakeRow(i);
        return rows;
    }();
    return table;
}

bool IsPresetRow(int preset)
{
    return preset >= 0 && preset < kReverbPresetCount;
}
} // namespace

const Mixer::ReverbProperties& GetReverbPreset(int preset)
{
    // The range test comes before the cast, since -1 as a size_t would be a huge index. The user
    // preset 27 also ends at row 0.
    return PresetTable()[static_cast<size_t>(IsPresetRow(preset) ? preset : 0)];
}

// AudioReverbSettings ---------------------------------------------------------------------

void AudioReverbSettings::ApplyPreset()
{
    // Tested here although GetReverbPreset takes any number: for the user preset it would return
    // row 0, and the filter's own values would be lost to that row, with a room of -10000.
    if (!IsPresetRow(reverbPreset))
        return;
    const Mixer::ReverbProperties& row = GetReverbPreset(reverbPreset);
    room = static_cast<float>(row.room);
    roomHF = static_cast<float>(row.roomHF);
    roomLF = static_cast<float>(row.roomLF);
    reflectionsLevel = static_cast<float>(row.reflections);
    reverbLevel = static_cast<float>(row.reverb);
    decayTime = row.decayTime;
    decayHFRatio = row.decayHFRatio;
    reverbDelay = row.reverbDelay;
    diffusion = row.diffusion;
    density = row.density;
    hfReference = row.hfReference;
    lfReference = row.lfReference;
}

void AudioReverbSettings::Clamp()
{
    // Pairs each field with its bounds through a member pointer, so one loop serves them all and a
    // new field needs only a new line. With the decay time's bounds of 0.1 and 20, a value of 25
    // becomes 20 and 0.05 becomes 0.1.
    struct Range
    {
        float AudioReverbSettings::*field;
        float low, high;
    };
    // The room rolloff has no unit to reach; its range takes in its default.
    static constexpr Range kRanges[] = {
        {&AudioReverbSettings::dryLevel, -10000.0f, 0.0f},
        {&AudioReverbSettings::room, -10000.0f, 0.0f},
        {&AudioReverbSettings::roomHF, -10000.0f, 0.0f},
        {&AudioReverbSettings::roomRolloff, 0.0f, 10.0f},
        {&AudioReverbSettings::decayTime, 0.1f, 20.0f},
        {&AudioReverbSettings::decayHFRatio, 0.1f, 2.0f},
        {&AudioReverbSettings::reflectionsLevel, -10000.0f, 1000.0f},
        {&AudioReverbSettings::reverbLevel, -10000.0f, 2000.0f},
        {&AudioReverbSettings::reverbDelay, 0.0f, 0.1f},
        {&AudioReverbSettings::diffusion, 0.0f, 100.0f},
        {&AudioReverbSettings::density, 0.0f, 100.0f},
        {&AudioReverbSettings::hfReference, 20.0f, 20000.0f},
        {&AudioReverbSettings::roomLF, -10000.0f, 0.0f},
        {&AudioReverbSettings::lfReference, 20.0f, 10000.0f},
    };
    for (const Range& range : kRanges)
    {
        float& value = this->*range.field;
        // A value that is not a number takes the range's low end.
        value = value >= range.low ? std::min(value, range.high) : range.low;
    }
}

std::array<float, 14> AudioReverbSettings::UnitParameters() const
{
    // The position in this list is the parameter number UpdateParameters sends, so the order must
    // not follow the struct's. The reflections delay is last of the floats there but number 6
    // here, and the room rolloff is left out, which makes fourteen of the fifteen floats.
    return {dryLevel,    room,         roomHF,      decayTime, decayHFRatio, reflectionsLevel, reflectionsDelay,
            reverbLevel, reverbDelay,  diffusion,   density,   hfReference,  roomLF,           lfReference};
}

// AudioReverbFilter ---------------------------------------------------------------------

AudioReverbFilter::AudioReverbFilter(MemoryLabel label, ObjectCreationMode mode) : AudioFilter(label, mode)
{
    m_DSPType = Mixer::kDSPTypeSFXReverb;
}

template <class TransferFunction>
void AudioReverbFilter::Transfer(TransferFunction& transfer)
{
    // The stored order is neither the unit's nor a list of what is sent: the room rolloff is
    // stored although UnitParameters omits it.
    Super::Transfer(transfer);
    AudioReverbSettings& s = m_Settings;
    transfer.Transfer(s.dryLevel, "m_DryLevel");
    transfer.Transfer(s.room, "m_Room");
    transfer.Transfer(s.roomHF, "m_RoomHF");
    transfer.Transfer(s.roomRolloff, "m_RoomRolloff");
    transfer.Transfer(s.decayTime, "m_DecayTime");
    transfer.Transfer(s.decayHFRatio, "m_DecayHFRatio");
    transfer.Transfer(s.reflectionsLevel, "m_ReflectionsLevel");
    transfer.Transfer(s.reverbLevel, "m_ReverbLevel");
    transfer.Transfer(s.reverbDelay, "m_ReverbDelay");
    transfer.Transfer(s.diffusion, "m_Diffusion");
    transfer.Transfer(s.density, "m_Density");
    transfer.Transfer(s.hfReference, "m_HFReference");
    transfer.Transfer(s.roomLF, "m_RoomLF");
    transfer.Transfer(s.lfReference, "m_LFReference");
    transfer.Transfer(s.reflectionsDelay, "m_ReflectionsDelay");
    transfer.TransferWithTypeString(s.reverbPreset, "m_ReverbPreset", "int");
}

void AudioReverbFilter::CheckConsistency()
{
    Super::CheckConsistency();
    m_Settings.Clamp();
}

void AudioReverbFilter::ResetDefaults()
{
    Super::ResetDefaults();
    // A new settings object also brings back the user preset, so the next ApplyPreset leaves these
    // defaults alone.
    m_Settings = AudioReverbSettings();
}

void AudioReverbFilter::UpdateParameters()
{
    // Done before the test for a unit, so the settings show the preset's values even while no unit
    // exists. Going back to the user preset later keeps the values of the last row applied,
    // because ApplyPreset then changes nothing.
    m_Settings.ApplyPreset();
    if (!m_DSP)
        return;
    const std::array<float, 14> parameters = m_Settings.UnitParameters();
    for (size_t i = 0; i < parameters.size(); ++i)
        m_DSP->setParameter(static_cast<int>(i), parameters[i]);
}

// AudioReverbZone ---------------------------------------------------------------------------

void AudioReverbZone::Activate(Mixer::System& system)
{
    // A reverb from an earlier call is used again, so repeated activation does not make a second
    // one. After a failed creation the pointer is set to null, which turns the Update below into a
    // no-op and lets the next Activate try again.
    if (!reverb)
    {
        const Mixer::Result created = system.createReverb(&reverb);
        if (created != Mixer::kOK)
        {
            LogMessage(Mixer::ErrorText(created), 0, kZoneSource, __LINE__, kLogModeError);
            reverb = nullptr;
        }
    }
    if (reverb)
        reverb->setActive(true);
    Update();
}

void AudioReverbZone::Update()
{
    if (!reverb)
        return;
    const Mixer::Vector place{position.x, position.y, position.z};
    reverb->set3DAttributes(&place, minDistance, maxDistance);
    // The zone's fields are read anew at each call, so a changed preset, distance or position
    // reaches the mixer only through here.
    const Mixer::ReverbProperties properties = BuildProperties();
    reverb->setProperties(&properties);
}

void AudioReverbZone::Release()
{
    if (reverb)
        reverb->release();
    // Cleared so that a second Release does nothing and a later Activate makes a new reverb.
    reverb = nullptr;
}

Mixer::ReverbProperties AudioReverbZone::BuildProperties() const
{
    if (IsPresetRow(reverbPreset))
        return GetReverbPreset(reverbPreset);
    // Row 0 supplies what the zone does not set itself: instance, environment, environment
    // diffusion, the low-frequency decay ratio, both modulation values and the flags. Changes to
    // those fields in the zone's own block have no effect.
    Mixer::ReverbProperties properties = GetReverbPreset(0);
    properties.room = own.room;
    properties.roomHF = own.roomHF;
    properties.roomLF = own.roomLF;
    properties.decayTime = own.decayTime;
    properties.decayHFRatio = own.decayHFRatio;
    properties.reflections = own.reflections;
    properties.reflectionsDelay = own.reflectionsDelay;
    properties.reverb = own.reverb;
    properties.reverbDelay = own.reverbDelay;
    properties.hfReference = own.hfReference;
    properties.lfReference = own.lfReference;
    properties.diffusion = own.diffusion;
    properties.density = own.density;
    return properties;
}
