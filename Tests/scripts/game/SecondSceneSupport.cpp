/*
 * Runs a scene test on either play set and cleans up the audio clips it registers as resources.
 * BuildAndPlaySet goes through BuildSet, steps the clock past the countdown and returns with play
 * begun and the trace empty. Clips added by AddClipResource are remembered by instance id, and
 * TearDown uses those ids to unregister and delete them.
 */
#include "Tests/scripts/game/SecondSceneSupport.h"

#include <algorithm>

#include "Runtime/Input/TimeManager.h"
#include "Runtime/Misc/ResourceManager.h"
#include "Runtime/Scripting/ScriptingUtility.h"

void SetSceneTest::SetUp()
{
    RoundSceneTest::SetUp();
    for (const char* probe : {"SecondRecorder", "FakeVoiceB"})
        ScriptOf(probe);
}

void SetSceneTest::TearDown()
{
    RoundSceneTest::TearDown();
    auto& container = GetResourceManager().GetContainer();
    for (auto it = container.begin(); it != container.end();)
    {
        // Taking erase's returned iterator keeps the walk valid after an entry is removed.
        const int id = it->second.GetInstanceID();
        it = std::find(m_Resources.begin(), m_Resources.end(), id) != m_Resources.end() ? container.erase(it)
                                                                                       : std::next(it);
    }
    // Looking each id up again skips a clip that is no longer loaded, where a kept pointer would
    // dangle.
    for (int id : m_Resources)
        if (Object* resource = Object::InstanceIDToLoadedObject(id))
            DeleteObject(resource);
    m_Resources.clear();
}

void SetSceneTest::AddClipResource(const std::string& path, const char* name)
{
    float seconds = 30.0f;
    Object* clip = ScriptingObjectToObject(CallStatic("RoundScene", "Clip", {Text(name), &seconds}));
    ASSERT_NE(clip, nullptr);
    auto& container = GetResourceManager().GetContainer();
    // An emplace never replaces an entry already under the key, so the path is cleared first.
    container.erase(path);
    m_Resources.push_back(clip->GetInstanceID());
    container.emplace(path, PPtr<Object>(clip));
}

void SetSceneTest::BuildSet(PlaySetId set, int flags)
{
    if (set == PlaySetId::First)
    {
        Build(flags);
        return;
    }
    MonoObject* fontObject = ObjectToScriptingObject(font.asset);
    ASSERT_EQ(Probe("SecondScene", "Build", {fontObject, &flags}), "built");
    // From here one real second is two game seconds.
    GetTimeManager().SetTimeScale(2.0f);
}

void SetSceneTest::BuildAndPlaySet(PlaySetId set, int flags)
{
    BuildSet(set, flags);
    // 1 s before the countdown, three punches of 1.5 s, each a frame late.
    Seconds(5.5 + 4 * kRealFrame);
    ASSERT_EQ(Read("controller", "state"), "2");
    DrainTrace();
}

std::string SetSceneTest::Second(const char* method, std::vector<void*> arguments)
{
    return Probe("SecondScene", method, std::move(arguments));
}

std::string SetSceneTest::Second(const char* method, const char* argument)
{
    return Probe("SecondScene", method, {Text(argument)});
}

const char* SetName(PlaySetId set)
{
    return set == PlaySetId::First ? "first" : "second";
}
