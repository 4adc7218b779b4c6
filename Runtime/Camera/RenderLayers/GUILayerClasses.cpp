/*
 * Hooks the GUI layer classes into class registration and forwards the frame's GUI calls. Event
 * and repaint calls reach the event manager only while one exists; a camera's layer draws only
 * when present and enabled. Installing a service also makes sure an event manager exists, and
 * removal undoes both.
 */
#include "Runtime/Camera/RenderLayers/GUILayerClasses.h"

#include "Runtime/Camera/Camera.h"
#include "Runtime/Camera/RenderLayers/GUIElement.h"
#include "Runtime/Camera/RenderLayers/GUIText.h"
#include "Runtime/Camera/RenderLayers/GUITexture.h"
#include "Runtime/GUI/GUIEventManager.h"
#include "Runtime/GUI/NullGUIScriptHost.h"

void GUILayerService::DispatchQueuedEvents()
{
    if (IsGUIEventManager())
        GetGUIEventManager().ProcessInputEvents();
}

void GUILayerService::Repaint()
{
    if (IsGUIEventManager())
        GetGUIEventManager().Repaint();
}

void GUILayerService::RenderGUILayer(Camera& camera)
{
    GUILayer* layer = camera.QueryComponent<GUILayer>();
    if (layer && layer->GetEnabled())
        layer->RenderGUILayer();
}

namespace
{
GUILayerService s_Service;
// Until the script host plugs in the managed GUI.
NullGUIScriptHost s_NullScriptHost;
} // namespace

void RegisterGUILayerClasses()
{
    RegisterClassCallbacks(GUIElement::kClassID, &GUIElement::RegisterClass, nullptr, nullptr);
    // The one class here with start and end callbacks: they create and delete the registry that
    // the elements queue into.
    RegisterClassCallbacks(GUILayer::kClassID, &GUILayer::RegisterClass, &GUILayer::InitializeClass,
                           &GUILayer::CleanupClass);
    RegisterClassCallbacks(GUIText::kClassID, &GUIText::RegisterClass, nullptr, nullptr);
    RegisterClassCallbacks(GUITexture::kClassID, &GUITexture::RegisterClass, nullptr, nullptr);
}

void InstallGUILayerService(GUILayerService* service)
{
    InstallService<GUIService>(service ? service : &s_Service);
    // An existing manager is kept, so a second install only swaps the service.
    if (!IsGUIEventManager())
        InitGUIEventManager(s_NullScriptHost);
}

void RemoveGUILayerService()
{
    InstallService<GUIService>(nullptr);
    CleanupGUIEventManager();
}
