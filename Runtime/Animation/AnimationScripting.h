#pragma once
// What animation asks of the script host: the script behaviours (class 114)
// that curves drive and that events call. The script host installs its
// implementation when its runtime starts; until then the twin binds no
// script field and calls no event.
//
// Main thread only.

#include <string>

#include "Runtime/Animation/AnimationBinding.h"
#include "Runtime/Services/ServiceRegistry.h"

class Animation;
class AnimationState;
struct AnimationEvent;

class AnimationScripting
{
public:
    virtual ~AnimationScripting() = default;
    // The script behaviour of the game object whose script class is the
    // script's class or derives from it; null when none.
    virtual Orvex::Component* FindScriptBehaviour(Orvex::GameObject& gameObject, Object* script) = 0;
    // A float or bool field of the behaviour's script instance, by a
    // "."-separated path of field names.
    virtual bool BindScriptField(Orvex::Component& behaviour, const std::string& attribute, BoundAttribute& bound) = 0;
    // Calls the event's function on the scripts of the component's game
    // object; false when that game object is not active.
    virtual bool FireAnimationEvent(AnimationEvent& event, AnimationState& state, Animation& component) = 0;
};

class NullAnimationScripting final : public AnimationScripting
{
public:
    Orvex::Component* FindScriptBehaviour(Orvex::GameObject&, Object*) override { return nullptr; }
    bool BindScriptField(Orvex::Component&, const std::string&, BoundAttribute&) override { return false; }
    bool FireAnimationEvent(AnimationEvent&, AnimationState&, Animation&) override { return false; }
};
ORVEX_DECLARE_SERVICE(AnimationScripting)
