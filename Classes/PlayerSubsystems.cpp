/*
 * Connects the engine's service registry and callback sinks to this player's implementations, and
 * disconnects them at shutdown. Plugin answers enter the script message queue through
 * NativeSendMessage, and the player loop drains that queue through the PlatformServices object
 * defined here. Emulated mouse events take a similar route into the GUI event manager.
 */
#include "Classes/PlayerSubsystems.h"

#include "Classes/ScriptMessageQueue.h"
#include "Classes/ShellEngine.h"
#include "Platform/Plugins/PluginHub.h"
#include "PlatformDependent/iPhonePlayer/GameCenter/iPhoneGameCenter.h"
#include "PlatformDependent/iPhonePlayer/PlatformServices.h"
#include "PlatformDependent/iPhonePlayer/WebRequests.h"
#include "PlatformDependent/iPhonePlayer/iPhoneInputImpl.h"
#include "Runtime/Camera/CameraClasses.h"
#include "Runtime/Camera/RenderLayers/GUILayerClasses.h"
#include "Runtime/GUI/GUIManager.h"
#include "Runtime/Filters/Misc/DynamicFontBackend.h"
#include "Runtime/GUI/GUIEventManager.h"
#include "Runtime/Mono/MonoGUIScriptHost.h"
#include "Runtime/NavMesh/NavigationRuntime.h"
#include "Runtime/NavMesh/NavigationService.h"
#include "Runtime/Graphics/BaseVideoTexture.h"
#include "Runtime/Graphics/GraphicsClasses.h"
#include "Runtime/ParticleSystem/ParticleSystem.h"

namespace
{
// The platform layer's answers for the loop: native messages through the
// queue (the plugin packages' due answers first go to their worker, which
// queues them), Game Center's answers through its layer, the frame interval
// through the shell's frame timer.
class ShellPlatformServices final : public PlatformServices
{
public:
    void DeliverNativeMessages() override
    {
        Platform::StepPluginFrame();
        GetScriptMessageQueue().DeliverAll();
    }
    // The leading :: picks the free function; without it the method would call itself without end.
    void DeliverGameCenterCallback() override { ::DeliverGameCenterCallback(); }
    void TargetFrameRateChanged(int targetFrameRate) override { UpdateDisplayLinkFrameInterval(targetFrameRate); }
};

// The registry is given this object's address, so it has static storage and lasts beyond the
// removal.
ShellPlatformServices s_PlatformServices;

// The touch emulation's mouse events drive the immediate-mode GUI.
void QueueEmulatedMouseEvent(const EmulatedMouseEvent& emulated)
{
    // Touches can arrive while there is no GUI event manager; their mouse events are then dropped.
    if (!IsGUIEventManager())
        return;
    InputEvent event;
    event.type = emulated.type;
    event.mousePosition = emulated.position;
    event.button = emulated.button;
    event.pressure = emulated.pressure;
    event.clickCount = emulated.clickCount;
    GetGUIEventManager().QueueEvent(event);
}
} // namespace

void InstallPlayerSubsystems()
{
    InstallService<PlatformServices>(&s_PlatformServices);
    // Plugin answers are queued instead of calling scripts directly, and reach them at the next
    // DeliverNativeMessages.
    Platform::SetPluginAnswerSink(&NativeSendMessage);
    InstallWebRequests();
    InstallService<NavigationService>(&GetNavigationRuntimeService());
    InstallTextureService();
    InstallRenderingService();
    InstallAnimationCullingService();
    InstallVideoTextureService();
    InstallParticleSystemService();
    InstallDefaultFontBackend();
    InstallGUIManager();
    InstallMonoGUIScriptHost();
    SetEmulatedMouseEventSink(&QueueEmulatedMouseEvent);
}

// Runs after the objects are deleted, because their cleanup still asks for services.
void RemovePlayerSubsystems()
{
    InstallService<PlatformServices>(nullptr);
    Platform::SetPluginAnswerSink(nullptr);
    RemoveWebRequests();
    InstallService<NavigationService>(nullptr);
    RemoveTextureService();
    RemoveRenderingService();
    RemoveAnimationCullingService();
    RemoveVideoTextureService();
    RemoveParticleSystemService();
    // The sink is cut before the GUI manager goes, so no emulated event is sent towards a GUI that
    // is being taken down. The script host is also removed ahead of the manager it was installed
    // after.
    SetEmulatedMouseEventSink(nullptr);
    RemoveMonoGUIScriptHost();
    RemoveGUIManager();
}
