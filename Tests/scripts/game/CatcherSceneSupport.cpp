#include "Tests/scripts/game/CatcherSceneSupport.h"

#include <algorithm>

#include "Runtime/Audio/AudioClip.h"
#include "Runtime/Audio/AudioSource.h"
#include "Runtime/Misc/ResourceManager.h"
#include "Runtime/Scripting/ScriptingRandom.h"
#include "Runtime/Scripting/ScriptingUtility.h"

void CatcherSceneTest::SetUp()
{
    RoundSceneTest::SetUp();
    ScriptOf("CatcherRecorder");
    GetScriptingRandom().SetSeed(80);
}

void CatcherSceneTest::TearDown()
{
    RoundSceneTest::TearDown();
    auto& container = GetResourceManager().GetContainer();
    for (auto it = container.begin(); it != container.end();)
    {
        const int id = it->second.GetInstanceID();
        it = std::find(m_Resources.begin(), m_Resources.end(), id) != m_Resources.end() ? container.erase(it)
                                                                                       : std::next(it);
    }
    for (int id : m_Resources)
        if (Object* resource = Object::InstanceIDToLoadedObject(id))
            DeleteObject(resource);
    m_Resources.clear();
}

void CatcherSceneTest::BuildCatchers(int flags, int roundFlags)
{
    Build(roundFlags);
    MonoObject* fontObject = ObjectToScriptingObject(font.asset);
    ASSERT_EQ(Catchers("Build", {fontObject, &flags}), "built");
}

std::string CatcherSceneTest::Catchers(const char* method, std::vector<void*> arguments)
{
    return Probe("CatcherScene", method, std::move(arguments));
}

std::string CatcherSceneTest::Catchers(const char* method, const char* argument)
{
    return Probe("CatcherScene", method, {Text(argument)});
}

std::string CatcherSceneTest::Sounds(const char* part)
{
    auto* source = ScriptingObjectToObject<AudioSource>(CallStatic("CatcherScene", "SourceOf", {Text(part)}));
    if (!source)
        return "no source";
    std::string names;
    for (AudioSource::OneShot* shot : source->GetOneShots())
    {
        bool playing = false;
        if (shot->channel.isPlaying(&playing) != Mixer::kOK || !playing)
            continue;
        names += (names.empty() ? "" : " ") + (shot->clip ? shot->clip->GetName() : std::string("none"));
        shot->channel.stop();
    }
    return names;
}

void CatcherSceneTest::AddClipResource(const std::string& path, const char* name)
{
    float seconds = 30.0f;
    Object* clip = ScriptingObjectToObject(CallStatic("RoundScene", "Clip", {Text(name), &seconds}));
    ASSERT_NE(clip, nullptr);
    auto& container = GetResourceManager().GetContainer();
    container.erase(path);
    m_Resources.push_back(clip->GetInstanceID());
    container.emplace(path, PPtr<Object>(clip));
}
