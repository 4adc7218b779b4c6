#include "Runtime/Audio/AudioClasses.h"

#include "Runtime/Audio/AudioBehaviour.h"
#include "Runtime/Audio/AudioClip.h"
#include "Runtime/Audio/AudioListener.h"
#include "Runtime/Audio/AudioManager.h"
#include "Runtime/Audio/AudioSource.h"
#include "Runtime/BaseClasses/BaseObject.h"

namespace
{
// In the order of the engine's class list. The listener and the source
// subscribe to messages; the others' class callbacks do nothing. The filter
// classes (AudioFilter.h, AudioReverbFilter.h) are not entered.
constexpr ClassRegisterFunction kAudioClasses[] = {
    &AudioManager::RegisterClass, &AudioListener::RegisterClass, &AudioSource::RegisterClass,
    &AudioClip::RegisterClass,    &AudioBehaviour::RegisterClass,
};
constexpr int kAudioClassIDs[] = {AudioManager::kClassID, AudioListener::kClassID, AudioSource::kClassID,
                                  AudioClip::kClassID, AudioBehaviour::kClassID};
constexpr ClassInitializeFunction kAudioClassInitializers[] = {nullptr, &AudioListener::InitializeClass,
                                                                &AudioSource::InitializeClass, nullptr, nullptr};
static_assert(std::size(kAudioClasses) == std::size(kAudioClassIDs), "one class ID per class");
static_assert(std::size(kAudioClasses) == std::size(kAudioClassInitializers), "one initializer slot per class");
} // namespace

void RegisterAudioClasses()
{
    for (size_t i = 0; i < std::size(kAudioClasses); ++i)
        RegisterClassCallbacks(kAudioClassIDs[i], kAudioClasses[i], kAudioClassInitializers[i], nullptr);
}

void RegisterAudioClassesNow()
{
    for (size_t i = 0; i < std::size(kAudioClasses); ++i)
    {
        if (!Object::GetClassInfo(kAudioClassIDs[i]))
            kAudioClasses[i]();
    }
}
