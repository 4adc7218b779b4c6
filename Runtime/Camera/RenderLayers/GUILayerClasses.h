#pragma once
// The GUI layer and its element classes in the engine's class list (called
// once from RegisterAllClasses), and the player's GUI-and-text service that
// lets cameras draw their GUI layer.

#include "Runtime/GUI/NullGUIService.h"

class Camera;

void RegisterGUILayerClasses();

// The frame's GUI passes go to the immediate-mode GUI's event manager and
// cameras draw their GUI layer; the text mesh cache belongs to the GUI
// styles' service, which derives from this one.
class GUILayerService : public NullGUIService
{
public:
    void DispatchQueuedEvents() override;
    void Repaint() override;
    void RenderGUILayer(Camera& camera) override;
};

// Installs service, or this library's own when null.
void InstallGUILayerService(GUILayerService* service = nullptr);
void RemoveGUILayerService();
