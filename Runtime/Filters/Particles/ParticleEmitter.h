#pragma once
// The legacy particle emitter (class 88, abstract) and its only concrete
// kind, the ellipsoid emitter (class 15). The emitter owns the particles of
// its game object, creates new ones at a rate or in one burst, and drives
// the animator and marks the renderer on the same object every frame.
//
// Main thread only.

#include "Runtime/BaseClasses/GameObject.h"
#include "Runtime/Filters/Particles/ParticleStruct.h"
#include "Runtime/Utilities/LinkedList.h"
#include "math/Matrix3x3.h"

class ParticleEmitter;
struct ParticleEmitterListNode : LinkedListElement
{
    ParticleEmitter* owner = nullptr;
};
using ParticleEmitterList = LinkedList<ParticleEmitterListNode>;

constexpr int kMaxParticlesPerEmitter = 16250;

class ParticleEmitter : public Orvex::Component
{
    ORVEX_DECLARE_OBJECT(ParticleEmitter, Component, 88)
public:
    ParticleEmitter(MemoryLabel label, ObjectCreationMode mode);
    ~ParticleEmitter() override;

    void OnAfterLoad(int mode) override;
    void Deactivate(int mode) override;
    template <class TransferFunction>
    void Transfer(TransferFunction& transfer);

    // Every emitter by the frame's delta time; nothing below 1e-4 s.
    static void UpdateAll();
    static void UpdateAll(float deltaTime);
    static ParticleEmitterList& GetList();
    void Update(float deltaTime);

    void SetEmit(bool emit);
    bool IsEmitting() const { return m_Emit; }
    void ClearParticles();
    ParticleArray& GetParticles() { return m_Particles; }
    ParticleSetInfo& GetInfo() { return m_Info; }
    bool IsInList() const { return m_ListNode.IsInList(); }

    // Fills particles [firstIndex, size) which exist but hold no values.
    virtual void SetupParticles(ParticleArray& particles, const Vector3f& velocityOffset, const Matrix3x3f& rotation,
                                int firstIndex) = 0;

    bool m_Enabled = true;
    bool m_Emit = true;
    float minSize = 0.1f, maxSize = 0.1f;
    float minEnergy = 3.0f, maxEnergy = 3.0f;
    float minEmission = 50.0f, maxEmission = 50.0f;
    Vector3f worldVelocity = Vector3f::zero;
    Vector3f localVelocity = Vector3f::zero;
    Vector3f rndVelocity = Vector3f::zero;
    float emitterVelocityScale = 0.05f;
    Vector3f tangentVelocity = Vector3f::zero;
    float angularVelocity = 0.0f;
    float rndAngularVelocity = 0.0f;
    bool rndRotation = false;
    bool useWorldSpace = true;
    bool m_OneShot = false;

protected:
    void TimedEmit(float deltaTime);
    void EmitParticles(int count, float invDeltaTime);
    void ComputeEmissionFrame(float invDeltaTime, Vector3f& velocityOffset, Matrix3x3f& rotation);
    void ResetEmitterPositions();
    void SetUpdating(bool active);

    Vector3f m_EmitterPosition = Vector3f::zero;
    Vector3f m_PreviousEmitterPosition = Vector3f::zero;
    ParticleArray m_Particles;
    ParticleSetInfo m_Info;
    float m_EmissionRemainder = 0.0f;
    // The time manager's delta time of the frame being updated.
    float m_FrameDeltaTime = 0.0f;
    bool m_FirstFrame = true;
    ParticleEmitterListNode m_ListNode;
};

class EllipsoidParticleEmitter final : public ParticleEmitter
{
    ORVEX_DECLARE_OBJECT(EllipsoidParticleEmitter, ParticleEmitter, 15)
public:
    EllipsoidParticleEmitter(MemoryLabel label, ObjectCreationMode mode);
    template <class TransferFunction>
    void Transfer(TransferFunction& transfer);

    void SetupParticles(ParticleArray& particles, const Vector3f& velocityOffset, const Matrix3x3f& rotation,
                        int firstIndex) override;

    Vector3f m_Ellipsoid = Vector3f::one;
    float m_MinEmitterRange = 0.0f;
};

void RegisterLegacyParticleClasses();
