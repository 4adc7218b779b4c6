#pragma once
// Screen-space GUI objects drawn over a camera's image: the element base
// (class 133) whose enabled instances are kept in one registry, and the
// camera's GUI layer (class 92) that draws them. Elements sit in viewport
// units by their Transform; the layer draws them in camera pixels, in order
// of their local z (larger z in front), filtered by the camera's culling mask.
//
// Enabling and disabling go through a pending list applied at the next
// drawing pass, so changes made during a frame never disturb a pass.
//
// Main thread only.

#include "Runtime/GameCode/Behaviour.h"
#include "math/Rect.h"

class Camera;

class GUIElement : public Behaviour
{
    ORVEX_DECLARE_OBJECT(GUIElement, Behaviour, 133)
public:
    GUIElement(MemoryLabel label, ObjectCreationMode mode) : Behaviour(label, mode) {}

    template <class TransferFunction>
    void Transfer(TransferFunction& transfer);

    // Both in camera pixels, origin at the lower left, y up.
    virtual void RenderGUIElement(const Rectf& cameraRect) = 0;
    virtual Rectf GetScreenRect(const Rectf& cameraRect) = 0;

    void AddToManager() override;
    void RemoveFromManager() override;
};

class GUILayer : public Behaviour
{
    ORVEX_DECLARE_OBJECT(GUILayer, Behaviour, 92)
public:
    GUILayer(MemoryLabel label, ObjectCreationMode mode) : Behaviour(label, mode) {}

    template <class TransferFunction>
    void Transfer(TransferFunction& transfer);

    static void InitializeClass();
    static void CleanupClass();

    void AddToManager() override {}
    void RemoveFromManager() override {}

    // Draws the registered elements whose layer is in the camera's mask.
    void RenderGUILayer();
};
