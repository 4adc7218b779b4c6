// OrvexEngine.AudioSource, AudioListener and AudioClip, and the audio
// lookups of Component and GameObject.
//
// Sample arrays from scripts are hostile: their length only says how many
// frames to copy, and the clip's own checks decide what fits.

#include "Runtime/Audio/AudioClip.h"
#include "Runtime/Audio/AudioManager.h"
#include "Runtime/Audio/AudioSource.h"
#include "Runtime/BaseClasses/GameObject.h"
#include "Runtime/Misc/Player.h"
#include "Runtime/Scripting/ScriptingBinding.h"

namespace
{
// Converts a script's delay into frames at the mixer's output rate. With no audio manager, no
// mixer system or a failed format query there is no rate to convert with, and the delay goes back
// unchanged instead of the call failing.
uint64_t ToMixerFrames(uint64_t delay)
{
    AudioManager* manager = GetAudioManagerPtr();
    int rate = 0;
    if (!manager || !manager->GetSystem() ||
        manager->GetSystem()->getSoftwareFormat(&rate, nullptr, nullptr, nullptr, nullptr) != Mixer::kOK)
        return delay;
    return ScriptDelayToMixerFrames(delay, rate);
}

// AudioSource -------------------------------------------------------------------------------

void AudioSource_Play(MonoObject* self, uint64_t delay)
{
    // The delay is converted inside the branch, so the mixer is not queried for a source that does
    // not resolve.
    if (AudioSource* source = ResolveScriptingSelf<AudioSource>(self))
        source->Play(ToMixerFrames(delay));
}

void AudioSource_INTERNAL_CALL_Stop(MonoObject* self)
{
    if (AudioSource* source = ResolveScriptingSelf<AudioSource>(self))
        source->Stop();
}

void AudioSource_PlayOneShot(MonoObject* self, MonoObject* clipObject, float volumeScale)
{
    // The clip is resolved before the source because PlayOneShot takes it by reference, which a
    // null pointer cannot supply. Without a clip the call ends here and self is never looked at.
    AudioClip* clip = ScriptingObjectToObject<AudioClip>(clipObject);
    if (!clip)
        return;
    if (AudioSource* source = ResolveScriptingSelf<AudioSource>(self))
        source->PlayOneShot(*clip, volumeScale);
}

ScriptingBool AudioSource_Get_isPlaying(MonoObject* self)
{
    AudioSource* source = ResolveScriptingSelf<AudioSource>(self);
    // A source that does not resolve counts as not playing; the && keeps IsPlaying from being
    // called on null.
    return source && source->IsPlaying();
}

MonoObject* AudioSource_Get_clip(MonoObject* self)
{
    AudioSource* source = ResolveScriptingSelf<AudioSource>(self);
    return source ? ObjectToScriptingObject(source->GetAudioClip()) : nullptr;
}

void AudioSource_Set_clip(MonoObject* self, MonoObject* clip)
{
    // Unlike PlayOneShot, a null clip is not filtered out here: SetAudioClip takes a pointer and
    // receives whatever the lookup gave, so a script can assign null.
    if (AudioSource* source = ResolveScriptingSelf<AudioSource>(self))
        source->SetAudioClip(ScriptingObjectToObject<AudioClip>(clip));
}

float AudioSource_Get_volume(MonoObject* self)
{
    AudioSource* source = ResolveScriptingSelf<AudioSource>(self);
    // The 0.0f only fills the return value when there is no source; it is not a volume that was
    // read from anywhere.
    return source ? source->GetVolume() : 0.0f;
}

void AudioSource_Set_volume(MonoObject* self, float volume)
{
    if (AudioSource* source = ResolveScriptingSelf<AudioSource>(self))
        source->SetVolume(volume);
}

float AudioSource_Get_pitch(MonoObject* self)
{
    AudioSource* source = ResolveScriptingSelf<AudioSource>(self);
    return source ? source->GetPitch() : 0.0f;
}

void AudioSource_Set_pitch(MonoObject* self, float pitch)
{
    if (AudioSource* source = ResolveScriptingSelf<AudioSource>(self))
        source->SetPitch(pitch);
}

void AudioSource_Set_playOnAwake(MonoObject* self, ScriptingBool playOnAwake)
{
    // ScriptingBool is compared with 0 so that any non-zero value from the script becomes a plain
    // true.
    if (AudioSource* source = ResolveScriptingSelf<AudioSource>(self))
        source->SetPlayOnAwake(playOnAwake != 0);
}

// AudioListener -------------------------------------------------------------------------------

void AudioListener_Set_volume(float volume)
{
    // The listener's volume has no self to resolve: it is set on the one audio manager, not on a
    // listener component. Before the manager exists the value is dropped, not kept for later.
    if (AudioManager* manager = GetAudioManagerPtr())
        manager->SetVolume(volume);
}

// AudioClip -------------------------------------------------------------------------------------

MonoObject* AudioClip_Construct_Internal()
{
    // Makes the native clip with no name, length or format yet; AudioClip_Init_Internal supplies
    // those on the object returned here.
    return ObjectToScriptingObject(CreateObject<AudioClip>(kAfterLoadCreatedInCode, kMemBaseObject));
}

// Gives a clip its name, format and storage mode. The numbers go to InitScriptClip as the script
// passed them, negative ones included, and its result tells whether the clip took them.
void AudioClip_Init_Internal(MonoObject* self, MonoString* name, int lengthSamples, int channels, int frequency,
                             ScriptingBool threeD, ScriptingBool stream)
{
    AudioClip* clip = ResolveScriptingSelf<AudioClip>(self);
    if (!clip)
        return;
    // The order of the && matters: the clip is initialised in any case, and IsInPlayMode is asked
    // only after that succeeded. A clip that failed to initialise, or one made outside play mode,
    // is therefore not marked to survive a scene load.
    if (clip->InitScriptClip(MonoStringToCpp(name), lengthSamples, channels, frequency, threeD != 0, stream != 0) &&
        IsInPlayMode())
        DontDestroyOnLoad(clip);
}

// The frames an array of floats holds for the clip; null arrays raise.
bool ResolveSamples(MonoObject* self, MonoArray* data, AudioClip*& clip, unsigned& frames)
{
    // The clip is written to the caller's variable even when the function then returns false, so
    // callers may use it, and the frame count, only after a true result.
    clip = ResolveScriptingSelf<AudioClip>(self);
    if (!clip)
        return false;
    if (!data)
    {
        // The false after the raise keeps SetData and GetData from taking the address of the first
        // element of a null array.
        RaiseNullException("%s", "The sample array is null");
        return false;
    }
    const int channels = clip->GetChannelCount();
    // Whole frames only: 7 floats for a 2-channel clip give 7 / 2 = 3 frames and the last float is
    // left out. A clip with 0 channels gives 0 frames, which also avoids dividing by zero.
    frames = channels > 0 ? static_cast<unsigned>(GetMonoArrayLength(data)) / static_cast<unsigned>(channels) : 0;
    return true;
}

// Copies from the script's array into the clip. The frame count comes from the array, so no more
// floats are asked for than it holds; the offset is passed on unchanged, sign included, for the
// clip to judge.
void AudioClip_SetData(MonoObject* self, MonoArray* data, int offsetSamples)
{
    AudioClip* clip = nullptr;
    unsigned frames = 0;
    if (ResolveSamples(self, data, clip, frames))
        clip->SetData(mono_array_addr(data, float, 0), frames, offsetSamples);
}

// The reverse of SetData: the clip writes straight into the script's own array, with no buffer
// between. The frame count from ResolveSamples is the bound that keeps the write inside it, 3
// frames of 2 channels touching at most 6 of 7 floats.
void AudioClip_GetData(MonoObject* self, MonoArray* data, int offsetSamples)
{
    AudioClip* clip = nullptr;
    unsigned frames = 0;
    if (ResolveSamples(self, data, clip, frames))
        clip->GetData(mono_array_addr(data, float, 0), frames, offsetSamples);
}

ScriptingBool AudioClip_Get_isReadyToPlay(MonoObject* self)
{
    AudioClip* clip = ResolveScriptingSelf<AudioClip>(self);
    return clip && clip->IsReadyToPlay();
}

float AudioClip_Get_length(MonoObject* self)
{
    AudioClip* clip = ResolveScriptingSelf<AudioClip>(self);
    return clip ? clip->GetLength() : 0.0f;
}

int AudioClip_Get_samples(MonoObject* self)
{
    AudioClip* clip = ResolveScriptingSelf<AudioClip>(self);
    // Scripts see a signed int, hence the cast of the native count; 0 stands for a clip that does
    // not resolve.
    return clip ? static_cast<int>(clip->GetSampleCount()) : 0;
}

int AudioClip_Get_channels(MonoObject* self)
{
    AudioClip* clip = ResolveScriptingSelf<AudioClip>(self);
    return clip ? clip->GetChannelCount() : 0;
}

int AudioClip_Get_frequency(MonoObject* self)
{
    AudioClip* clip = ResolveScriptingSelf<AudioClip>(self);
    return clip ? clip->GetFrequency() : 0;
}

// The audio lookups ------------------------------------------------------------------------------

MonoObject* SourceOf(Orvex::GameObject* gameObject)
{
    // The search accepts classes derived from AudioSource as well. Null is allowed for the game
    // object, which lets both lookups below pass on what they found without a test of their own.
    return gameObject ? ObjectToScriptingObject(gameObject->FindComponentDerived(AudioSource::kClassID)) : nullptr;
}

MonoObject* Component_Get_audio(MonoObject* self)
{
    // Two failures are told apart: a component that does not resolve gives null without this
    // function's message, while a component without a game object raises it.
    Orvex::Component* component = ResolveScriptingSelf<Orvex::Component>(self);
    if (!component)
        return nullptr;
    Orvex::GameObject* gameObject = component->GetGameObjectPtr();
    if (!gameObject)
        RaiseMonoException("The component is not attached to any game object!");
    // After the raise gameObject is still null, and SourceOf turns that into a null result instead
    // of a crash.
    return SourceOf(gameObject);
}

MonoObject* GameObject_Get_audio(MonoObject* self)
{
    return SourceOf(ResolveScriptingSelf<Orvex::GameObject>(self));
}

// Pairs the managed method names with the functions above. Those functions are local to this unit,
// so one without a row here cannot be reached from scripts; a new binding needs both.
const InternalCallEntry kAudioInternalCalls[] = {
    ORVEX_INTERNAL_CALL("OrvexEngine.AudioSource::Play", AudioSource_Play),
    ORVEX_INTERNAL_CALL("OrvexEngine.AudioSource::INTERNAL_CALL_Stop", AudioSource_INTERNAL_CALL_Stop),
    ORVEX_INTERNAL_CALL("OrvexEngine.AudioSource::PlayOneShot", AudioSource_PlayOneShot),
    ORVEX_INTERNAL_CALL("OrvexEngine.AudioSource::get_isPlaying", AudioSource_Get_isPlaying),
    ORVEX_INTERNAL_CALL("OrvexEngine.AudioSource::get_clip", AudioSource_Get_clip),
    ORVEX_INTERNAL_CALL("OrvexEngine.AudioSource::set_clip", AudioSource_Set_clip),
    ORVEX_INTERNAL_CALL("OrvexEngine.AudioSource::get_volume", AudioSource_Get_volume),
    ORVEX_INTERNAL_CALL("OrvexEngine.AudioSource::set_volume", AudioSource_Set_volume),
    ORVEX_INTERNAL_CALL("OrvexEngine.AudioSource::get_pitch", AudioSource_Get_pitch),
    ORVEX_INTERNAL_CALL("OrvexEngine.AudioSource::set_pitch", AudioSource_Set_pitch),
    ORVEX_INTERNAL_CALL("OrvexEngine.AudioSource::set_playOnAwake", AudioSource_Set_playOnAwake),
    ORVEX_INTERNAL_CALL("OrvexEngine.AudioListener::set_volume", AudioListener_Set_volume),
    ORVEX_INTERNAL_CALL("OrvexEngine.AudioClip::Construct_Internal", AudioClip_Construct_Internal),
    ORVEX_INTERNAL_CALL("OrvexEngine.AudioClip::Init_Internal", AudioClip_Init_Internal),
    ORVEX_INTERNAL_CALL("OrvexEngine.AudioClip::SetData", AudioClip_SetData),
    ORVEX_INTERNAL_CALL("OrvexEngine.AudioClip::GetData", AudioClip_GetData),
    ORVEX_INTERNAL_CALL("OrvexEngine.AudioClip::get_isReadyToPlay", AudioClip_Get_isReadyToPlay),
    ORVEX_INTERNAL_CALL("OrvexEngine.AudioClip::get_length", AudioClip_Get_length),
    ORVEX_INTERNAL_CALL("OrvexEngine.AudioClip::get_samples", AudioClip_Get_samples),
    ORVEX_INTERNAL_CALL("OrvexEngine.AudioClip::get_channels", AudioClip_Get_channels),
    ORVEX_INTERNAL_CALL("OrvexEngine.AudioClip::get_frequency", AudioClip_Get_frequency),
    ORVEX_INTERNAL_CALL("OrvexEngine.Component::get_audio", Component_Get_audio),
    ORVEX_INTERNAL_CALL("OrvexEngine.GameObject::get_audio", GameObject_Get_audio),
};
} // namespace

InternalCallTable GetAudioInternalCalls()
{
    // This is the unit's one externally visible function, through which the engine gets at the
    // whole table.
    return MakeInternalCallTable(kAudioInternalCalls);
}
