#pragma once
// The legacy particle animator (class 12): ages the emitter's particles and
// removes the dead ones, fades their colour through five keys, applies
// forces, damping and a rotation of their velocity, moves, grows and turns
// them, rebuilds the bounds, and destroys its game object once a finished
// effect has no particles left.
//
// Main thread only, inside the emitter's update.

#include "Runtime/BaseClasses/GameObject.h"
#include "Runtime/Filters/Particles/ParticleStruct.h"

class ParticleAnimator : public Orvex::Component
{
    ORVEX_DECLARE_OBJECT(ParticleAnimator, Component, 12)
public:
    ParticleAnimator(MemoryLabel label, ObjectCreationMode mode);
    template <class TransferFunction>
    void Transfer(TransferFunction& transfer);

    void Update(ParticleArray& particles, ParticleSetInfo& info, float deltaTime);
    bool IsAutodestructDue(const ParticleSetInfo& info) const;
    void SetAutodestruct(bool on) { m_Autodestruct = on ? (m_Autodestruct == kAutodestructOff ? kAutodestructWaiting : m_Autodestruct) : kAutodestructOff; }

    bool m_DoesAnimateColor = true;
    ColorRGBA32 m_ColorAnimation[5] = {{255, 255, 255, 10},
                                       {255, 255, 255, 180},
                                       {255, 255, 255, 255},
                                       {255, 255, 255, 180},
                                       {255, 255, 255, 10}};
    Vector3f m_WorldRotationAxis = Vector3f::zero;
    Vector3f m_LocalRotationAxis = Vector3f::zero;
    float m_SizeGrow = 0.0f;
    Vector3f m_RndForce = Vector3f::zero;
    Vector3f m_Force = Vector3f::zero;
    float m_Damping = 1.0f;
    bool m_StopSimulation = false;

private:
    enum AutodestructState
    {
        kAutodestructOff = 0,
        kAutodestructWaiting = 1, // on, no particle seen yet
        kAutodestructArmed = 2,
    };
    void AdvanceParticles(ParticleArray& particles, ParticleSetInfo& info, float dt);

    int m_Autodestruct = kAutodestructOff;
    bool m_WarnedAboutGrowth = false;
};
