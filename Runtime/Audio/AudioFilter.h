#pragma once
// Effects in a sound's path: kit effect units that a source attaches, in
// component order, to its wet channel group, and the listener to the master
// group.
//
// - AudioFilter (class 181): a built-in effect filter whose unit is one of
//   the kit's own effect types. Neither it nor its one kind, the reverb
//   filter, is entered in the engine's class registry: no such filter comes
//   from data or scripts.
// - AudioCustomFilter: the script filter of a script component whose class
//   has "OnAudioFilterRead". Its unit's read callback hands every block to
//   the script through the script host (AudioScriptService::RunFilter), on
//   the thread that mixes. The unit is bypassed while the component is
//   disabled; a block the script does not write (disabled, no instance, an
//   exception) passes through unchanged.
//
// Main thread, except the read callback.

#include <atomic>

#include "Runtime/Audio/Mixer/System.h"
#include "Runtime/GameCode/Behaviour.h"

class AudioSource;
namespace Orvex
{
class GameObject;
}

// A script filter made after its component joined the game object (the
// script comes after the component's added-message): the game object's
// source and listener attach it as they do any added filter.
void AttachNewAudioFilter(Orvex::GameObject& gameObject);

class AudioFilter : public Behaviour
{
    ORVEX_DECLARE_OBJECT(AudioFilter, Behaviour, 181)
public:
    // No unit is made for this type.
    static constexpr int kNoDSPType = 0x10000;

    AudioFilter(MemoryLabel label, ObjectCreationMode mode) : Behaviour(label, mode) {}
    ~AudioFilter() override;

    template <class TransferFunction>
    void Transfer(TransferFunction& transfer)
    {
        Super::Transfer(transfer);
    }

    void OnAfterLoad(int mode) override;
    void AddToManager() override;
    void RemoveFromManager() override;

    // The unit, made when missing.
    Mixer::DSP* GetDSP();
    Mixer::DSP* GetDSPIfAny() const { return m_DSP; }
    void CreateDSP();
    void ReleaseDSP();
    // Pushes the filter's values to its unit.
    virtual void UpdateParameters() {}

protected:
    int m_DSPType = kNoDSPType;
    Mixer::DSP* m_DSP = nullptr;
};

class AudioCustomFilter
{
public:
    // Makes the unit, bypassed.
    explicit AudioCustomFilter(Behaviour& owner);
    ~AudioCustomFilter();
    AudioCustomFilter(const AudioCustomFilter&) = delete;
    AudioCustomFilter& operator=(const AudioCustomFilter&) = delete;

    Mixer::DSP* GetDSP();
    Mixer::DSP* GetDSPIfAny() const { return m_DSP; }
    // Stops a source that plays the unit as its sound, then releases the unit.
    void Cleanup();
    // Follows the owning component's enabled state.
    void SetBypass(bool bypass);

    Behaviour& GetBehaviour() const { return m_Behaviour; }
    AudioSource* GetPlayingSource() const { return m_PlayingSource; }
    void SetPlayingSource(AudioSource* source) { m_PlayingSource = source; }

    // What the script host calls for each block: the managed instance and
    // its method, opaque here. Set on the main thread; the mixer's lock is
    // held meanwhile, so a block sees both old or both new.
    void SetScriptTarget(void* instance, void* method);
    void* GetScriptInstance() const { return m_ScriptInstance; }
    void* GetScriptMethod() const { return m_ScriptMethod; }

    // The script filter behind a unit, or null (a built-in filter's unit).
    static AudioCustomFilter* FromDSP(Mixer::DSP* dsp);
    // Before the kit system is released: every filter forgets its unit.
    static void ReleaseAllUnits();

private:
    static Mixer::Result ReadCallback(Mixer::DSPState* state, float* in, float* out, unsigned length, int inChannels,
                                      int outChannels);

    Behaviour& m_Behaviour;
    Mixer::DSP* m_DSP = nullptr;
    AudioSource* m_PlayingSource = nullptr;
    std::atomic<bool> m_Enabled{false};
    void* m_ScriptInstance = nullptr;
    void* m_ScriptMethod = nullptr;
};
