/*
 * Gives each test its own physics manager, a screen and cleared input, then turns queued pointer
 * events into frames whose trace the tests compare. Finger only updates the touch map and the
 * pending list; Frame hands both to the input, runs the player loop and drains the trace. Mouse
 * passes its state on at once, so it has to come before the Frame meant to see it. TearDown
 * empties the global manager slots before it deletes the managers the fixture made.
 */
#pragma once
// The GUI kit on the behaviour test host: a Bullet scene for the hit tests,
// a 320 x 480 screen, and pointers fed through the shell's touch slots and
// the events file's mouse entry. Controls write what they receive to the
// trace as "name:ACTION".

#include <map>
#include <memory>
#include <string>
#include <vector>

#include "PlatformDependent/iPhonePlayer/KeyboardDelegate.h"
#include "PlatformDependent/iPhonePlayer/iPhoneInputImpl.h"
#include "Runtime/BaseClasses/GameManager.h"
#include "Runtime/Camera/RenderManager.h"
#include "Runtime/Dynamics/PhysicsKitBullet.h"
#include "Runtime/Dynamics/PhysicsManager.h"
#include "Runtime/Graphics/ScreenManager.h"
#include "Runtime/Input/InputManager.h"
#include "Runtime/Scripting/ScriptingUtility.h"
#include "Tests/Support/ScriptingTestEnvironment.h"
#include "Tests/scripts/kits/KitTestSupport.h"

namespace gui_test
{
constexpr int kScreenWidth = 320;
constexpr int kScreenHeight = 480;

// The numbers cross to the script as a plain int, so they must match what the script side expects.
enum Source
{
    kMouseOnly = 0,
    kTouchOnly = 1,
    kTouchAuto = 2,
    kRayOnly = 3,
};
} // namespace gui_test

class GuiManagerTest : public KitTest
{
protected:
    static void SetUpTestSuite()
    {
        KitTest::SetUpTestSuite();
        // The function-local static runs the lambda once per process, so GuiPanelTest, which
        // inherits this set-up, does not replace the kit again.
        static const bool s_Physics = [] {
            PhysicsManager::CleanupClass();
            PhysicsManager::InitializeClassWithKit(CreateBulletPhysicsKit(GetPhysicsErrorStream()));
            return true;
        }();
        (void)s_Physics;
    }
    void SetUp() override
    {
        KitTest::SetUp();
        ScriptOf("ProbeControl");
        physics = CreateObject<PhysicsManager>(kAfterLoadCreatedInCode, kMemBaseObject);
        SetGlobalManager(kPhysicsManager, physics);
        physics->OnAfterLoad(kAfterLoadDefault);
        // A render manager that is already registered is kept; the member then stays null and
        // TearDown leaves that manager alone.
        if (!GetGlobalManagerPtr(kRenderManager))
        {
            render = CreateObject<RenderManager>(kAfterLoadCreatedInCode, kMemBaseObject);
            SetGlobalManager(kRenderManager, render);
        }
        GetRenderManager().SetWindowRect(Rectf(0.0f, 0.0f, gui_test::kScreenWidth, gui_test::kScreenHeight));
        auto screen = std::make_unique<ScreenManager>();
        screen->SetCurrentResolutionFields(gui_test::kScreenWidth, gui_test::kScreenHeight);
        InitScreenManager(std::move(screen));
        ResetInput();
        ResetKeyboardDelegate();
        GetInputManager().ResetInputAxes();
        GetInputManager().SetMousePosition(Vector2f(0.0f, 0.0f));
    }
    void TearDown() override
    {
        touches.clear();
        KitTest::TearDown();
        ResetInput();
        ResetKeyboardDelegate();
        SetGlobalManager(kPhysicsManager, nullptr);
        DeleteObject(physics);
        if (render)
        {
            SetGlobalManager(kRenderManager, nullptr);
            DeleteObject(render);
        }
    }

    // Script-side scene building.
    static MonoObject* Call(const char* method, std::vector<void*> arguments = {})
    {
        return CallStatic("GuiProbe", method, std::move(arguments));
    }
    MonoObject* NewCamera(const char* name) { return Call("NewCamera", {Text(name)}); }
    MonoObject* NewManager(int source, bool withCameras = true)
    {
        MonoBoolean cameras = withCameras;
        return Call("NewManager", {&source, &cameras});
    }
    MonoObject* NewControl(const char* name, MonoObject* camera, float x, float y)
    {
        float depth = 10.0f;
        return Call("NewControl", {Text(name), camera, &x, &y, &depth});
    }
    static void SetField(MonoObject* object, const char* field, void* value)
    {
        // The assertion only leaves this helper: with an unknown field the test has failed but
        // runs on, the field unset.
        MonoClassField* f = mono_class_get_field_from_name(mono_object_get_class(object), field);
        ASSERT_NE(f, nullptr) << field;
        // Mono takes the address of the value for a value field and the object itself for a
        // reference field.
        mono_field_set_value(object, f, value);
    }
    static void SetFlag(MonoObject* object, const char* field, bool value = true)
    {
        MonoBoolean flag = value;
        SetField(object, field, &flag);
    }

    // One finger event at a pixel (from the bottom left), delivered before
    // the next frame.
    void Finger(int id, int phase, float x, float y)
    {
        PlatformTouch& touch = touches[id];
        touch.id = id;
        touch.phase = phase;
        // A new press has no past, so both locations are equal; later events keep the last one.
        // Began at x 150 and ended at 175 gives 150 and 175. The y is flipped: 100 from the bottom
        // becomes 380.
        touch.previousLocation = phase == kTouchBegan ? Vector2f(x, gui_test::kScreenHeight - y) : touch.location;
        touch.location = Vector2f(x, gui_test::kScreenHeight - y);
        pending.push_back(id);
    }
    // The events file's mouse line, at a pixel.
    void Mouse(float x, float y, bool down) { ProcessMouse(Vector2f(x, gui_test::kScreenHeight - y), down, 0.0f); }
    // The shell's order: the frame's touch events, the touch frame's close,
    // then the player loop.
    std::string Frame()
    {
        // The pointers into the map stay valid because nothing is erased until ProcessTouches has
        // returned.
        std::vector<const PlatformTouch*> changed, all;
        for (int id : pending)
            changed.push_back(&touches[id]);
        // Resting fingers are listed too, though they have no event this frame.
        for (auto& entry : touches)
            all.push_back(&entry.second);
        ProcessTouches(changed, all);
        pending.clear();
        // A lifted finger is delivered once in its final phase and then dropped, so its id can
        // begin a fresh touch.
        for (auto it = touches.begin(); it != touches.end();)
            it = it->second.phase >= kTouchEnded ? touches.erase(it) : std::next(it);
        CloseTouchFrame();
        RunFrame(false);
        GetInputManager().NextFrame();
        return DrainTrace();
    }
    std::string Frames(int count)
    {
        std::string text;
        for (int i = 0; i < count; ++i)
        {
            const std::string frame = Frame();
            // Silent frames add no separator: "", "A", "" and "B" give "A B".
            text += text.empty() || frame.empty() ? frame : " " + frame;
        }
        return text;
    }

    PhysicsManager* physics = nullptr;
    // Set only when the fixture created the manager itself.
    RenderManager* render = nullptr;
    std::map<int, PlatformTouch> touches;
    // Ids changed since the last frame, in call order.
    std::vector<int> pending;
};
