/*
 * Gives the kit tests their shared ground: script assets for the kit components, an empty tween
 * registry around a test, and a temporary global audio manager. The suite set-up comes first and
 * needs its assets only once; SetUp and TearDown then bracket the test body, and Probe turns what
 * script code returns into text to compare. KitAudio stands apart from the fixture and works
 * through its own lifetime.
 */
#include "Tests/scripts/kits/KitTestSupport.h"

#include "Runtime/Audio/AudioClasses.h"
#include "Runtime/Audio/AudioManager.h"
#include "Runtime/Audio/AudioSource.h"
#include "Runtime/BaseClasses/GameManager.h"
#include "Runtime/Camera/CameraClasses.h"
#include "Runtime/Filters/Mesh/LodMesh.h"
#include "Runtime/Filters/Mesh/MeshFilter.h"
#include "Runtime/Filters/Mesh/MeshRenderer.h"
#include "Runtime/Graphics/Texture2D.h"
#include "Runtime/Mono/MonoScript.h"
#include "Runtime/Scripting/ScriptingUtility.h"
#include "Runtime/Shaders/Material.h"
#include "Runtime/Shaders/Shader.h"
#include "Tests/Support/ObjectModelTestEnvironment.h"
#include "Tests/Support/ScriptingTestEnvironment.h"

namespace
{
// Initialised for the call's effect, before main runs; nothing reads the value.
[[maybe_unused]] const bool s_AudioClasses = AddObjectModelTestClass(&RegisterAudioClassesNow, &AudioSource::InitializeClass);
}

KitAudio::KitAudio(bool nullOutput)
{
    Mixer::OutputSettings output;
    output.output = nullOutput ? Mixer::kOutputNoSound : Mixer::kOutputLoopback;
    Mixer::SetDefaultOutputSettings(output);
    m_Manager = static_cast<AudioManager*>(Object::Produce(AudioManager::kClassID, 0, kMemBaseObject, kCreateObjectDefault));
    SetGlobalManager(kAudioManager, m_Manager);
    m_Manager->OnAfterLoad(kAfterLoadDefault);
}

// Clears the global before the delete, so a lookup cannot find a dead manager. It leaves a null
// global and default settings, not what the constructor found, so keep one KitAudio alive at a
// time.
KitAudio::~KitAudio()
{
    SetGlobalManager(kAudioManager, nullptr);
    DeleteObject(m_Manager);
    Mixer::SetDefaultOutputSettings(Mixer::OutputSettings());
}

// The function-local static runs its lambda once per process, however many suites share this
// set-up.
void KitTest::SetUpTestSuite()
{
    BehaviourTest::SetUpTestSuite();
    // As the bundles carry them: one script asset per kit component.
    static const bool s_KitScripts = [] {
        for (const char* className :
             {"Tween", "BriskTimer", "Prop_MaterialManager", "Prop_MaterialSetter", "Prop_MaterialListSetter",
              "SpriteManager", "PixelRectSprite", "UIManager", "AnimationPump", "AtlasSprite", "SimpleAnimatedSprite",
              "GridAnimatedSprite", "SuperSprite", "SpriteText", "LumoAnimationManager", "ScreenPositioner", "UIPanel",
               "UIPanelManager", "UIBistateInteractivePanel", "UIDraggablePanel", "UICycleToggleButton",
               "UICycleToggleButton3D", "UIPushButton", "UISliderKnob", "UIValueSlider", "UIRayTriggerButton",
               "UIPanelSwitchButton", "UISceneLoadButton", "UIWebLinkButton", "UIObjectButton", "UIRadioButton",
               "UIObjectRadioButton", "UIPanelTabButton", "UIProgressBar",
               "UIScrollingList", "UIListEntry", "UIListEntryButton", "UIListEntryGroup"})
            CreateScriptForClass(GetKitClass(className));
        return true;
    }();
    (void)s_KitScripts;
}

void KitTest::SetUp()
{
    BehaviourTest::SetUp();
    CallStatic("KitProbe", "ClearRegistry");
}

void KitTest::TearDown()
{
    // Comes before the base tear-down, in reverse of SetUp, while the test's script host is still
    // up.
    CallStatic("KitProbe", "ClearRegistry");
    BehaviourTest::TearDown();
}

std::string KitTest::Probe(const char* className, const char* method, std::vector<void*> arguments)
{
    MonoObject* result = CallStatic(className, method, std::move(arguments));
    if (!result)
        return "null";
    MonoClass* klass = mono_object_get_class(result);
    if (klass == mono_get_string_class())
        return MonoStringToCpp(reinterpret_cast<MonoString*>(result));
    MonoObject* inner = nullptr;
    // An exception from ToString lands in inner instead of being raised, and gives "?". A boxed 2
    // reads "2", a true bool "True".
    MonoString* text = mono_object_to_string(result, &inner);
    return text ? MonoStringToCpp(text) : "?";
}
