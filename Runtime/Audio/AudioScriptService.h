#pragma once
// What the audio layer asks of the script host: the managed sample arrays
// that blocks of samples reach scripts in, the calls into the readers of
// script-made clips and into script filters ("OnAudioFilterRead"), and the
// script filters of script components. The script host installs it when its
// runtime starts; until then the twin answers as an engine without scripts:
// no filters, readers that give silence.
//
// Threads: the sample arrays are made and destroyed on the main thread, with
// the kit system. ReadClip, SetClipPosition and RunFilter run on whichever
// thread the kit reads on (the mixer thread, or the main thread under the
// loopback output and while a sample is made); each array has a lock of its
// own, so one array serves one call at a time.

#include "Runtime/Services/ServiceRegistry.h"

class AudioClip;
class AudioCustomFilter;
class Component;

// A script reader is asked for whole frames at a time, at most this many
// floats per call, in an array of exactly that length.
constexpr int kScriptClipBufferFloats = 4096;
inline int ScriptClipBlockFloats(int channels)
{
    return channels > 0 ? kScriptClipBufferFloats / channels * channels : 0;
}

class AudioScriptService
{
public:
    virtual ~AudioScriptService() = default;

    // With the kit system: the filter array holds frames × channels floats.
    virtual void CreateSampleBuffers(int filterFrames, int filterChannels) {}
    virtual void DestroySampleBuffers() {}

    // Script-made clips ------------------------------------------------------------
    // InitScriptClip: the clip's managed object and its two callback methods
    // are looked up and kept for the callbacks. Main thread.
    virtual void BindScriptClip(AudioClip& clip) {}
    virtual void UnbindScriptClip(AudioClip& clip) {}
    // Fills count floats (ScriptClipBlockFloats of the clip's channels) from
    // the clip's reader; false when the reader threw or could not be called
    // (the floats are then left as they were).
    virtual bool ReadClip(AudioClip& clip, float* samples, int count) { return false; }
    virtual void SetClipPosition(AudioClip& clip, int position) {}

    // Script filters ---------------------------------------------------------------------
    // The script component's filter; with create, made when its script has
    // "OnAudioFilterRead" and it is active. Null for any other component.
    virtual AudioCustomFilter* GetCustomFilter(Component& component, bool create) { return nullptr; }
    // After the kit system was made again: every script component's filter
    // (made where missing) bypassed unless the component is enabled.
    virtual void RefreshCustomFilters() {}
    // The block through the filter's script: frames × channels floats from in
    // to out. False (out unwritten) when the script could not run or threw.
    virtual bool RunFilter(AudioCustomFilter& filter, const float* in, float* out, unsigned frames, int channels)
    {
        return false;
    }
};
ORVEX_DECLARE_SERVICE(AudioScriptService)
