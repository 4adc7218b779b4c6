/*
 * Writes stage XML, stores it and the music clips in the resource manager's container, and drives
 * the scene through static script calls that answer in text. A test adds its resources first, then
 * calls BuildStage, then runs frames and reads the parts back. AddResource notes the instance id
 * of what it stores, and TearDown uses those ids to remove the entries and delete the objects.
 */
#include "Tests/scripts/game/StageSceneSupport.h"

#include <algorithm>
#include <cstdio>

#include "Runtime/Misc/ResourceManager.h"
#include "Runtime/Scripting/ScriptingRandom.h"
#include "Runtime/Scripting/ScriptingUtility.h"
#include "Runtime/Scripting/TextAsset.h"
#include "Tests/scripts/kits/BitmapFontFixture.h"

std::string ConfigXml(const std::vector<int>& variantCounts)
{
    std::string text = "<?xml version=\"1.0\" encoding=\"utf-8\"?>\n<StageConfig>\n  <variantCounts>\n";
    for (int count : variantCounts)
        text += "    <int>" + std::to_string(count) + "</int>\n";
    // The stage count is the length of the list, so the two cannot disagree: {1, 2} writes two int
    // elements and a stageCount of 2.
    return text + "  </variantCounts>\n  <stageCount>" + std::to_string(variantCounts.size()) +
           "</stageCount>\n</StageConfig>\n";
}

std::string StageFileXml(const std::vector<StageEntry>& entries)
{
    std::string text = "<?xml version=\"1.0\" encoding=\"utf-8\"?>\n<StageFile>\n  <entries>\n";
    for (const StageEntry& entry : entries)
    {
        // snprintf cuts what does not fit in 511 characters. The numbers are short, so only a very
        // long kind could lose the closing tags and leave broken XML.
        char values[512];
        std::snprintf(values, sizeof(values),
                      "    <TargetEntry>\n      <pathCode>%d</pathCode>\n      <flightTime>%g</flightTime>\n"
                      "      <waitTime>%g</waitTime>\n      <pathVariant>%d</pathVariant>\n"
                      "      <kind>%s</kind>\n    </TargetEntry>\n",
                      entry.pathCode, entry.flightTime, entry.waitTime, entry.pathVariant, entry.kind);
        text += values;
    }
    return text + "  </entries>\n</StageFile>\n";
}

std::string PlainStageXml(int entries)
{
    // The parentheses make that many default entries, each with the 300 s wait that keeps its
    // target on the ground.
    return StageFileXml(std::vector<StageEntry>(entries));
}

void StageSceneTest::SetUp()
{
    RoundSceneTest::SetUp();
    ScriptOf("StageRecorder");
    // The alternatives the loader picks replay from run to run.
    GetScriptingRandom().SetSeed(83);
}

void StageSceneTest::TearDown()
{
    // The base goes first, so that what it takes down can still refer to live clips and texts.
    RoundSceneTest::TearDown();
    auto& container = GetResourceManager().GetContainer();
    // The loop has no step of its own: erase invalidates the iterator and returns the next one, so
    // each branch supplies it.
    for (auto it = container.begin(); it != container.end();)
    {
        const int id = it->second.GetInstanceID();
        it = std::find(m_Resources.begin(), m_Resources.end(), id) != m_Resources.end() ? container.erase(it)
                                                                                       : std::next(it);
    }
    // The ids also cover an asset whose path was later given to another: it has left the container
    // but still has to be deleted. An id whose object is already gone gives null and is skipped.
    for (int id : m_Resources)
        if (Object* resource = Object::InstanceIDToLoadedObject(id))
            DeleteObject(resource);
    m_Resources.clear();
}

void StageSceneTest::AddResource(const std::string& path, Object& asset)
{
    auto& container = GetResourceManager().GetContainer();
    // emplace never overwrites, so the old entry under the path has to go first.
    container.erase(path);
    m_Resources.push_back(asset.GetInstanceID());
    container.emplace(path, PPtr<Object>(&asset));
}

void StageSceneTest::AddMusicTracks()
{
    for (int track = 1; track <= 3; ++track)
    {
        const std::string name = "Track" + std::to_string(track);
        float seconds = 30.0f;
        Object* clip = ScriptingObjectToObject(CallStatic("RoundScene", "Clip", {Text(name.c_str()), &seconds}));
        ASSERT_NE(clip, nullptr);
        AddResource("music/track" + std::to_string(track), *clip);
    }
}

void StageSceneTest::AddClip(const std::string& path, float seconds)
{
    // Without a slash rfind gives npos, and npos + 1 wraps to 0, so the whole path becomes the
    // name.
    const std::string name = path.substr(path.rfind('/') + 1);
    Object* clip = ScriptingObjectToObject(CallStatic("RoundScene", "Clip", {Text(name.c_str()), &seconds}));
    ASSERT_NE(clip, nullptr);
    AddResource(path, *clip);
}

void StageSceneTest::AddText(const std::string& path, const std::string& text)
{
    AddResource(path, *NewFontAsset(text, path.substr(path.rfind('/') + 1).c_str()));
}

void StageSceneTest::AddStageFile(int stage, int variant, const std::string& text)
{
    AddText("stages/stage" + std::to_string(stage) + "_" + std::to_string(variant), text);
}

void StageSceneTest::AddStages(const std::vector<std::string>& stageFiles)
{
    // Vector index 0 is stage 1. Two files give the counts {1, 1} and the paths stages/stage1_1
    // and stages/stage2_1.
    AddConfig(ConfigXml(std::vector<int>(stageFiles.size(), 1)));
    for (size_t i = 0; i < stageFiles.size(); ++i)
        AddStageFile(static_cast<int>(i) + 1, 1, stageFiles[i]);
}

void StageSceneTest::BuildStage(int flags)
{
    MonoObject* fontObject = ObjectToScriptingObject(font.asset);
    MonoObject* materialObject = ObjectToScriptingObject(font.material);
    ASSERT_EQ(Probe("StageScene", "Build", {Text(kConfigPath), fontObject, materialObject, &flags}), "built");
}

int StageSceneTest::FramesUntilState(const char* state, double seconds)
{
    return FramesUntil("controller", "state", state, seconds);
}

int StageSceneTest::FramesUntil(const char* part, const char* fields, const std::string& value, double seconds)
{
    // Adding 0.5 rounds to the nearest frame, so a quotient a hair under a whole number does not
    // lose one. Less than half a frame allows none, and the answer is -1.
    const int most = static_cast<int>(seconds / kRealFrame + 0.5);
    for (int frame = 1; frame <= most; ++frame)
    {
        // The frame runs before the read, so a value that already held at the call is reported as
        // 1, not 0.
        Frames(1);
        if (Read(part, fields) == value)
            return frame;
    }
    return -1;
}

std::string StageSceneTest::Read(const char* part, const char* fields)
{
    return Probe("StageScene", "Read", {Text(part), Text(fields)});
}

void StageSceneTest::Write(const char* part, const char* field, const std::string& value)
{
    CallStatic("StageScene", "Write", {Text(part), Text(field), Text(value.c_str())});
}

std::string StageSceneTest::Call(const char* part, const char* method, const std::string& arguments)
{
    return Probe("StageScene", "Call", {Text(part), Text(method), Text(arguments.c_str())});
}

std::string StageSceneTest::Stage(const char* method, std::vector<void*> arguments)
{
    return Probe("StageScene", method, std::move(arguments));
}

std::string StageSceneTest::Stage(const char* method, const char* argument)
{
    return Probe("StageScene", method, {Text(argument)});
}

void StageSceneTest::Report(int stage, int index, bool hit)
{
    // The call takes the address of its value arguments, so the flag needs a variable of the width
    // of a managed bool.
    MonoBoolean flag = hit;
    CallStatic("StageScene", "Report", {&stage, &index, &flag});
}
