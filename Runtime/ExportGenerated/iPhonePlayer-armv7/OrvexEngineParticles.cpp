// OrvexEngine.ParticleEmitter, OrvexEngine.ParticleSystem and the game
// object's emitter lookup. Playing a hierarchy is walked on the script side;
// the engine plays one system per call.

#include "Runtime/BaseClasses/GameObject.h"
#include "Runtime/Filters/Particles/ParticleEmitter.h"
#include "Runtime/ParticleSystem/ParticleSystem.h"
#include "Runtime/Scripting/ScriptingBinding.h"

namespace
{
// Takes a plain bool where the physics bindings take MonoBoolean, so the value is forwarded
// without a comparison against zero. If self resolves to no emitter the call does nothing.
void ParticleEmitter_Set_emit(MonoObject* self, bool emit)
{
    if (ParticleEmitter* emitter = ResolveScriptingSelf<ParticleEmitter>(self))
        emitter->SetEmit(emit);
}

// The first emitter of any kind.
MonoObject* GameObject_Get_particleEmitter(MonoObject* self)
{
    GameObject* gameObject = ResolveScriptingSelf<GameObject>(self);
    // The lookup result goes straight into the conversion without a check of its own; only a
    // missing game object is answered here with null.
    return gameObject ? ObjectToScriptingObject(gameObject->FindComponentDerived(ParticleEmitter::kClassID)) : nullptr;
}

// A system that does not resolve reads as 0 seconds, so scripts cannot tell it from a system whose
// length really is zero.
float ParticleSystem_Get_duration(MonoObject* self)
{
    ParticleSystem* system = ResolveScriptingSelf<ParticleSystem>(self);
    return system ? system->GetLengthInSec() : 0.0f;
}

void ParticleSystem_Internal_Play(MonoObject* self)
{
    if (ParticleSystem* system = ResolveScriptingSelf<ParticleSystem>(self))
        system->Play(true);
}

// Each string is the key that ties a script declaration to its function, so a renamed script
// method needs the same change here.
const InternalCallEntry kParticleInternalCalls[] = {
    ORVEX_INTERNAL_CALL("OrvexEngine.ParticleEmitter::set_emit", ParticleEmitter_Set_emit),
    ORVEX_INTERNAL_CALL("OrvexEngine.GameObject::get_particleEmitter", GameObject_Get_particleEmitter),
    ORVEX_INTERNAL_CALL("OrvexEngine.ParticleSystem::get_duration", ParticleSystem_Get_duration),
    ORVEX_INTERNAL_CALL("OrvexEngine.ParticleSystem::Internal_Play", ParticleSystem_Internal_Play),
};
} // namespace

InternalCallTable GetParticleInternalCalls()
{
    return MakeInternalCallTable(kParticleInternalCalls);
}
