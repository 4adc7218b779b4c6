#include "Runtime/Camera/RenderLayers/GUILayerClasses.h"

#include "Runtime/Camera/Camera.h"
#include "Runtime/Camera/RenderLayers/GUIElement.h"
#include "Runtime/Camera/RenderLayers/GUIText.h"
#include "Runtime/Camera/RenderLayers/GUITexture.h"
#include "Runtime/GUI/NullGUIService.h"

namespace
{
// Until the immediate-mode GUI exists the service only draws GUI layers.
class GUILayerService final : public NullGUIService
{
public:
    void RenderGUILayer(Camera& camera) override
    {
        GUILayer* layer = camera.QueryComponent<GUILayer>();
        if (layer && layer->GetEnabled())
            layer->RenderGUILayer();
    }
};

GUILayerService s_Service;
} // namespace

void RegisterGUILayerClasses()
{
    RegisterClassCallbacks(GUIElement::kClassID, &GUIElement::RegisterClass, nullptr, nullptr);
    RegisterClassCallbacks(GUILayer::kClassID, &GUILayer::RegisterClass, &GUILayer::InitializeClass,
                           &GUILayer::CleanupClass);
    RegisterClassCallbacks(GUIText::kClassID, &GUIText::RegisterClass, nullptr, nullptr);
    RegisterClassCallbacks(GUITexture::kClassID, &GUITexture::RegisterClass, nullptr, nullptr);
}

void InstallGUILayerService()
{
    InstallService<GUIService>(&s_Service);
}

void RemoveGUILayerService()
{
    InstallService<GUIService>(nullptr);
}
