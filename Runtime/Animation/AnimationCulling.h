#pragma once
// What the scene and renderers ask of an animation that plays only while it
// is seen (culled by its bounds). The animation component implements it and
// registers with the scene after load; renderers in its list hold it as
// their animation-culling link.

#include "Runtime/Utilities/LinkedList.h"
#include "math/AABB.h"

class Renderer;

class CulledAnimation : public LinkedListElement
{
public:
    virtual ~CulledAnimation() = default;

    // World bounds of what the animation moves.
    virtual AABB GetCullingBounds() = 0;
    // The layer of the animation's game object.
    virtual int GetCullingLayer() = 0;
    // Whether some camera sees it.
    virtual void SetVisible(bool visible) = 0;
    // A renderer of its list became invisible: it stays visible while another
    // renderer of its list is visible in the scene.
    virtual void ReevaluateVisibility() = 0;
    // A renderer of its list is destroyed.
    virtual void RemoveRenderer(Renderer& renderer) = 0;

    // Set once some camera of this frame saw the bounds.
    bool visibleThisCamera = false;
};
