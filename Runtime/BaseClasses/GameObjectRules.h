#pragma once
// What a game object asks of the game-object utilities of the player
// runtime. They install their rules when they are linked in; until then
// NullGameObjectRules answers, which adds the Transform directly.
//
// Main thread only.

#include "Runtime/Services/ServiceRegistry.h"

namespace Orvex
{
class Component;
class GameObject;
}

class GameObjectRules
{
public:
    virtual ~GameObjectRules() = default;

    // A game object was loaded without a Transform: gives it one.
    virtual void AddMissingTransform(Orvex::GameObject& gameObject) = 0;
    // Destroys a component now, without the dependency checks (a broken
    // joint after its message).
    virtual void DestroyComponentNow(Orvex::Component& component) = 0;
};
ORVEX_DECLARE_SERVICE(GameObjectRules)

// The object model on its own: a Transform made and added, no rules asked.
class NullGameObjectRules : public GameObjectRules
{
public:
    void AddMissingTransform(Orvex::GameObject& gameObject) override;
    // Without the utilities nothing is destroyed.
    void DestroyComponentNow(Orvex::Component&) override {}
};
