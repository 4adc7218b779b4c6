#pragma once
// Animation that plays only while it is seen, in two halves.
//
// CulledAnimation is what the scene and renderers ask of such an animation.
// The animation component implements it: a component culled by its bounds is
// linked into the scene's list after load, and the renderers a component
// culled by renderers has collected hold it as their animation-culling link.
//
// AnimationCullingService is what the component asks of rendering: the
// renderers of its hierarchy, their links and visibility, and the scene's
// list. Rendering sits above animation, so it installs its implementation at
// start-up; until then the twin finds no renderer and no scene, and a culled
// component is never seen.
//
// Main thread only.

#include "Runtime/Services/ServiceRegistry.h"
#include "Runtime/Utilities/LinkedList.h"
#include "math/AABB.h"

class Renderer;
namespace Orvex
{
class GameObject;
}

class CulledAnimation : public LinkedListElement
{
public:
    virtual ~CulledAnimation() = default;

    // World bounds of what the animation moves.
    virtual AABB GetWorldAABB() = 0;
    // The layer of the animation's game object.
    virtual int GetCullingLayer() = 0;
    // Whether some camera sees it. Becoming visible may run the animation
    // (and its events) at once, so the pose is current before the next draw.
    virtual void SetVisible(bool visible) = 0;
    // A renderer of its list became invisible: it stays visible while another
    // renderer of its list is visible in the scene.
    virtual void CheckRendererVisibility() = 0;
    // A renderer of its list is destroyed.
    virtual void RemoveCullingRenderer(Renderer& renderer) = 0;

    // Set once some camera of this frame saw the bounds.
    bool visibleThisCamera = false;
};

class AnimationCullingService
{
public:
    virtual ~AnimationCullingService() = default;

    // The game object's renderer (its first component derived from the
    // renderer class), or null.
    virtual Renderer* FindRenderer(Orvex::GameObject& gameObject) = 0;
    // The animation the renderer reports its visibility to, or null.
    virtual CulledAnimation* GetCullingLink(Renderer& renderer) = 0;
    virtual void SetCullingLink(Renderer& renderer, CulledAnimation* animation) = 0;
    virtual bool IsVisibleInScene(Renderer& renderer) = 0;
    // Links the animation at the end of the loaded scene's list of animations
    // culled by bounds; nothing while no scene is loaded. It leaves the list
    // by unlinking itself.
    virtual void RegisterAnimation(CulledAnimation& animation) = 0;
};

class NullAnimationCullingService final : public AnimationCullingService
{
public:
    Renderer* FindRenderer(Orvex::GameObject&) override { return nullptr; }
    CulledAnimation* GetCullingLink(Renderer&) override { return nullptr; }
    void SetCullingLink(Renderer&, CulledAnimation*) override {}
    bool IsVisibleInScene(Renderer&) override { return false; }
    void RegisterAnimation(CulledAnimation&) override {}
};
ORVEX_DECLARE_SERVICE(AnimationCullingService)
