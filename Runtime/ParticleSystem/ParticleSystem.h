#pragma once
// The module-based particle emitter component (class 198): its stored cycle
// settings and fifteen modules, its live particles and the run-time state of
// its cycle. It decides when it plays, restarts, prewarms and stops, and
// keeps itself in the process-wide list that the update steps once a frame.
//
// Main thread, except the per-system update job (ParticleSystemUpdate.cpp),
// which touches only its own system.

#include "Runtime/BaseClasses/GameObject.h"
#include "Runtime/ParticleSystem/ParticleSystemModules.h"
#include "Runtime/ParticleSystem/ParticleSystemParticles.h"
#include "Runtime/ParticleSystem/ParticleSystemState.h"
#include "Runtime/ParticleSystem/ShapeModule.h"
#include "Runtime/Utilities/LinkedList.h"

class ParticleSystem;
struct ParticleSystemListNode : LinkedListElement
{
    ParticleSystem* owner = nullptr;
};
using ParticleSystemList = LinkedList<ParticleSystemListNode>;

class ParticleSystem : public Orvex::Component
{
    ORVEX_DECLARE_OBJECT(ParticleSystem, Component, 198)
public:
    ParticleSystem(MemoryLabel label, ObjectCreationMode mode);
    ~ParticleSystem() override;

    static void InitializeClass();

    void OnAfterLoad(int mode) override;
    void Reset() override;
    void Deactivate(int mode) override;
    template <class TransferFunction>
    void Transfer(TransferFunction& transfer);

    void Play(bool allowPrewarm = true);
    void Prewarm();
    // Runs the system forward by the time and leaves it paused.
    void Simulate(float time);
    bool IsStopped() const { return !m_State.playing && m_State.needRestart; }
    void RestartAsSubEmitter();
    void SetUsesRotationAxis();
    void SetUsesSubEmitAccumulator();

    ParticleSystemParticles& GetParticles() { return m_Particles; }
    size_t GetParticleCount() const { return m_Particles.GetParticleCount(); }
    Matrix4x4f GetEmitterMatrix() const { return m_State.emitterMatrix; }
    float GetLengthInSec() const { return m_ReadOnlyState.lengthInSec; }
    bool IsWorldSpace() const { return !m_ReadOnlyState.moveWithTransform; }
    void GetUVTiles(int& x, int& y) const
    {
        x = m_State.uvTilesX;
        y = m_State.uvTilesY;
    }
    bool IsInList() const { return m_ListNode.IsInList(); }

    ParticleSystemCycleSettings& GetCycleSettings() { return m_ReadOnlyState; }
    ParticleSystemState& GetState() { return m_State; }
    ModuleContext Context() { return ModuleContext{m_ReadOnlyState, m_State, m_Particles}; }
    // What the over-life and render modules add to the initial values.
    float GetMaxLifetimeWithSubEmitters(float base);

    // The render arrays: the particles' colours and sizes, then the enabled
    // render modules (colour, colour by speed, size, size by speed, frames).
    void FillRenderArrays(ParticleRenderArrays& arrays) { FillRenderArrays(m_Particles, arrays); }
    // The same for other particles drawn as this system's (a merged block).
    void FillRenderArrays(const ParticleSystemParticles& ps, ParticleRenderArrays& arrays);

    // Every system that is playing or waiting to, in the order they joined.
    static ParticleSystemList& GetList();
    // Once per frame and after each level load: the frame's delta time.
    static void UpdateAllParticleSystems();
    // On the engine's job scheduler, or on the one given (null: all here).
    static void UpdateAll(ParticleSystemList& list, float dt, bool fixedStep);
    static void UpdateAll(ParticleSystemList& list, float dt, bool fixedStep, class JobScheduler* scheduler);

    InitialModule initialModule;
    ShapeModule shapeModule;
    EmissionModule emissionModule;
    SizeModule sizeModule;
    RotationModule rotationModule;
    ColorModule colorModule;
    UVModule uvModule;
    VelocityModule velocityModule;
    ForceModule forceModule;
    ClampVelocityModule clampVelocityModule;
    SizeBySpeedModule sizeBySpeedModule;
    RotationBySpeedModule rotationBySpeedModule;
    ColorBySpeedModule colorBySpeedModule;
    CollisionModule collisionModule;
    SubModule subModule;

private:
    friend struct ParticleSystemUpdater;
    // The part of the requested time to simulate, or a negative value for none.
    float SetupSimulate(float time);
    void AddToList();
    template <class TransferFunction, class Module>
    void TransferModule(TransferFunction& transfer, Module& module);
    void CheckCycleSettings();

    ParticleSystemParticles m_Particles;
    ParticleSystemCycleSettings m_ReadOnlyState;
    ParticleSystemState m_State;
    float m_UpdateDeltaTime = 1.0f;
    bool m_FixedStep = false;
    ParticleSystemListNode m_ListNode;
};

// The particle service the player loop calls, and the class registrations.
void RegisterParticleSystemClasses();
void InstallParticleSystemService();
void RemoveParticleSystemService();
