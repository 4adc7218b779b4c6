/*
 * Puts a scripted menu scene on the engine's services, steps it frame by frame and hands back what
 * it wrote as text. SetUp fills the resource table and starts the log capture last; a test then
 * calls Build, which resets the clock that Frames advances and Until reads. The assets added on
 * the way are remembered by instance ID in m_Resources, and TearDown uses that list to undo them
 * after it has judged the log.
 */
#include "Tests/scripts/game/MenuSceneSupport.h"

#include <algorithm>
#include <set>

#include "Runtime/Audio/AudioClip.h"
#include "Runtime/Audio/AudioSource.h"
#include "Runtime/BaseClasses/GameObject.h"
#include "Runtime/Input/TimeManager.h"
#include "Runtime/Misc/GameObjectUtility.h"
#include "Runtime/Misc/Player.h"
#include "Runtime/Misc/ResourceManager.h"
#include "Runtime/Camera/RenderLayers/GUITexture.h"
#include "Runtime/Scripting/ScriptingUtility.h"
#include "Tests/Support/ObjectModelTestEnvironment.h"

namespace
{
// The curtain and the news image are screen-space textures.
void RegisterScreenTextureClasses()
{
    GUIElement::RegisterClass();
    GUITexture::RegisterClass();
}
// The bool exists only for its initialiser, which hands the function over during static
// initialisation, before a test runs.
[[maybe_unused]] const bool s_ScreenTextureClasses = AddObjectModelTestClass(&RegisterScreenTextureClasses);
} // namespace

void MenuSceneTest::SetUp()
{
    GameServicesTest::SetUp();
    for (const char* probe : {"MenuRecorder", "TalkerStandIn", "FaceSprite"})
        ScriptOf(probe);
    m_Audio.emplace();
    ASSERT_NO_FATAL_FAILURE(font.Make());
    CallStatic("MenuScene", "ClearPrefs");
    MonoObject* made = CallStatic("MenuScene", "Prefabs");
    ASSERT_NE(made, nullptr);
    auto* prefabs = reinterpret_cast<MonoArray*>(made);
    const char* paths[] = {"socialhelper", "adeditionservices", "adeditionservices2", "adeditionservices3"};
    // Prefabs and paths are paired by index below, so the script's array must keep this order and
    // length.
    ASSERT_EQ(mono_array_length(prefabs), std::size(paths));
    for (size_t i = 0; i < std::size(paths); ++i)
        AddResource(paths[i], *ScriptingObjectToObject(mono_array_get(prefabs, MonoObject*, i)));
    float seconds = 30.0f;
    Object* track = ScriptingObjectToObject(CallStatic("RoundScene", "Clip", {Text("Track1"), &seconds}));
    ASSERT_NE(track, nullptr);
    AddResource("music/track1", *track);
    SetFrameTime(kRealFrame);
    // Capture starts only here, so what the set-up itself logs is not counted against
    // expectedErrors.
    m_Log.emplace();
    TakeCalls();
}

void MenuSceneTest::TearDown()
{
    // m_Log is empty when an assertion ended SetUp early; the clean-up below still has to run
    // then.
    if (m_Log)
    {
        std::string errors;
        int count = 0;
        for (const auto& entry : m_Log->Entries())
        {
            if (entry.type == kLogTypeError || entry.type == kLogTypeException)
            {
                ++count;
                errors += "\n  " + entry.message;
            }
        }
        EXPECT_EQ(count, expectedErrors) << errors;
        m_Log.reset();
    }
    CallStatic("MenuScene", "DestroyScene");
    GameServicesTest::TearDown();
    // Entries are matched by the asset's ID, not by path, and leave the table before the assets
    // themselves are destroyed.
    auto& container = GetResourceManager().GetContainer();
    for (auto it = container.begin(); it != container.end();)
    {
        const int id = it->second.GetInstanceID();
        it = std::find(m_Resources.begin(), m_Resources.end(), id) != m_Resources.end() ? container.erase(it)
                                                                                       : std::next(it);
    }
    for (int id : m_Resources)
        if (Object* resource = Object::InstanceIDToLoadedObject(id))
            resource->IsDerivedFrom(GameObject::kClassID) ? DestroyObjectImmediate(resource) : DeleteObject(resource);
    m_Resources.clear();
    ResetLevelState();
    CallStatic("MenuScene", "ClearPrefs");
    CallStatic("GameProbe", "ResetStatics");
    font.Delete();
    m_Audio.reset();
}

void MenuSceneTest::AddResource(const std::string& path, Object& asset)
{
    auto& container = GetResourceManager().GetContainer();
    // Any earlier entry goes first, so the path leads to this asset alone; a replaced asset that
    // was added here stays in m_Resources and is still destroyed at the end.
    container.erase(path);
    m_Resources.push_back(asset.GetInstanceID());
    container.emplace(path, PPtr<Object>(&asset));
}

void MenuSceneTest::RemoveResource(const std::string& path)
{
    GetResourceManager().GetContainer().erase(path);
}

void MenuSceneTest::Build(int flags, float timeScale)
{
    GetTimeManager().SetTimeScale(timeScale);
    MonoObject* fontObject = ObjectToScriptingObject(font.asset);
    MonoObject* materialObject = ObjectToScriptingObject(font.material);
    ASSERT_EQ(Scene("Build", {fontObject, materialObject, &flags}), "built");
    m_Elapsed = 0.0;
}

std::string MenuSceneTest::Frames(int count)
{
    for (int i = 0; i < count; ++i)
    {
        RunFrame(false);
        m_Elapsed += kRealFrame;
    }
    return DrainTrace();
}

std::string MenuSceneTest::Until(double realSeconds)
{
    int frames = 0;
    // Counts whole frames up to the target: 0.45 s from zero is 13.5 frames, so 14 run. The 1e-9
    // keeps rounding from adding a 16th frame to 0.5 s. A target already passed runs none.
    while (m_Elapsed + frames * kRealFrame < realSeconds - 1e-9)
        ++frames;
    return Frames(frames);
}

std::string MenuSceneTest::Scene(const char* method, std::vector<void*> arguments)
{
    return Probe("MenuScene", method, std::move(arguments));
}

void MenuSceneTest::Call(const char* method)
{
    MonoObject* controller = CallStatic("MenuScene", "Controller");
    ASSERT_NE(controller, nullptr);
    auto* behaviour = dynamic_cast<MonoBehaviour*>(ScriptingObjectToObject(controller));
    ASSERT_NE(behaviour, nullptr);
    CallOn(*behaviour, method);
}

std::string MenuSceneTest::OneShots()
{
    GameObject* menu = FindGameObject("Menu");
    auto* source = menu ? menu->QueryComponent<AudioSource>() : nullptr;
    if (!source)
        return "no source";
    std::string names;
    for (const AudioSource::OneShot* shot : source->GetOneShots())
        names += (names.empty() ? "" : " ") + std::string(shot->clip ? shot->clip->GetName() : "none");
    return names;
}

void MenuSceneTest::LoadScene()
{
    // DestroyWorld is made to spare the kept objects by flagging them kHideFlagsDontSave for its
    // duration. Only objects without the flag are marked, so one that carried it before still has
    // it afterwards.
    std::set<int> kept;
    CollectObjectsKeptAcrossLevelLoad(GetObjectsKeptAcrossLevelLoad(), kept);
    std::vector<int> marked;
    for (int instanceID : kept)
    {
        Object* object = Object::InstanceIDToLoadedObject(instanceID);
        if (object && (object->GetObjectFlags() & kHideFlagsDontSave) == 0)
        {
            object->SetObjectFlags(object->GetObjectFlags() | kHideFlagsDontSave);
            marked.push_back(instanceID);
        }
    }
    DestroyWorld();
    for (int instanceID : marked)
        if (Object* object = Object::InstanceIDToLoadedObject(instanceID))
            object->SetObjectFlags(object->GetObjectFlags() & ~kHideFlagsDontSave);
}
