#pragma once
// Where the system's mix goes: a sound device through OpenAL Soft (played by
// a mixer thread of its own), OpenAL Soft's loopback device (rendered on
// demand), or nowhere. Outputs pull the mix with System::ReadMix and report
// their final frames with System::ReportOutput.

#include <atomic>
#include <memory>

#include "Runtime/Audio/Mixer/MixerTypes.h"

namespace Mixer
{
class MixerOutput
{
public:
    virtual ~MixerOutput() = default;

    // Only drivers that open count.
    virtual int GetDriverCount() = 0;
    virtual int GetDriverSpeakerMode(int driver) = 0;
    virtual Result Open(System& system, int driver, int channels, int rate, unsigned blockLength, int blockCount) = 0;
    virtual void Close() = 0;
    // The device went away (tests may say so of any output).
    bool IsLost() const { return m_Lost.load(); }
    void SimulateLoss() { m_Lost = true; }
    // Mixes the frames and plays them out.
    virtual Result Render(float* out, unsigned frames) { return kErrBadCommand; }
    // Rendered from System::update as the clock advances (no mixer thread).
    virtual bool IsPacedByUpdate() const = 0;
    // The frames rendered go nowhere but the system's output tap.
    virtual bool DropsMix() const { return false; }

protected:
    std::atomic<bool> m_Lost{false};
};

std::unique_ptr<MixerOutput> CreateNoSoundOutput();
std::unique_ptr<MixerOutput> CreateLoopbackOutput(int driverSpeakerMode, int driverCount);
std::unique_ptr<MixerOutput> CreateDeviceOutput();
} // namespace Mixer
