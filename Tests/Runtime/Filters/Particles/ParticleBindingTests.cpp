// The script side of particles: the emitter's emit flag and lookup, a
// particle system's hierarchy walk, and the script particle's layout, which
// must match the engine's byte for byte.

#include <gtest/gtest.h>

#include <cstddef>

#include "Runtime/Filters/Particles/ParticleEmitter.h"
#include "Runtime/Graphics/Transform.h"
#include "Runtime/ParticleSystem/ParticleSystem.h"
#include "Runtime/ParticleSystem/ParticleSystemRenderer.h"
#include "Runtime/Scripting/ScriptingUtility.h"
#include "Tests/Runtime/Mono/BindingTestSupport.h"
#include "Tests/Support/ObjectModelTestEnvironment.h"
#include "Tests/Support/ScriptingTestEnvironment.h"

namespace
{
void RegisterParticleBindingClasses()
{
    EllipsoidParticleEmitter::RegisterClass();
    ParticleSystem::RegisterClass();
    ParticleSystemRenderer::RegisterClass();
}
// Runs before main, like any namespace-scope initializer with side effects.
// ParticleSystem::InitializeClass is handed over along with the registration function.
const bool s_ParticleBindingClasses =
    AddObjectModelTestClass(&RegisterParticleBindingClasses, &ParticleSystem::InitializeClass);

// Checks that a script call raised a NullReferenceException, by class name alone. The ASSERT
// leaves just this helper, so the calling test carries on after a failure.
void ExpectNullReference(MonoException* raised)
{
    ASSERT_NE(raised, nullptr);
    EXPECT_STREQ(mono_class_get_name(mono_object_get_class(reinterpret_cast<MonoObject*>(raised))),
                 "NullReferenceException");
}

TEST_F(BindingScriptTest, ScriptParticleHasTheEngineLayout)
{
    MonoClass* particle = GetEngineClass("Particle");
    ASSERT_NE(particle, nullptr);
    // Particles can only be shared as raw memory if both sides agree on the total size, trailing
    // padding included. The offsets below then check each field's place within it.
    EXPECT_EQ(mono_class_value_size(particle, nullptr), static_cast<int>(sizeof(Particle)));
    const struct
    {
        const char* field;
        size_t offset;
    } fields[] = {
        {"m_Position", offsetof(Particle, position)},   {"m_Velocity", offsetof(Particle, velocity)},
        {"m_Size", offsetof(Particle, size)},           {"m_Rotation", offsetof(Particle, rotation)},
        {"m_AngularVelocity", offsetof(Particle, angularVelocity)},
        {"m_Energy", offsetof(Particle, energy)},       {"m_StartEnergy", offsetof(Particle, startEnergy)},
        {"m_Color", offsetof(Particle, color)},
    };
    for (const auto& entry : fields)
    {
        MonoClassField* field = mono_class_get_field_from_name(particle, entry.field);
        // Stops at a missing or renamed script field, since the offset query below needs a valid
        // field.
        ASSERT_NE(field, nullptr) << entry.field;
        // Field offsets of a value type count the boxed object's header.
        EXPECT_EQ(mono_field_get_offset(field) - sizeof(MonoObject), entry.offset) << entry.field;
    }
}

TEST_F(BindingScriptTest, EmitTogglesThroughTheGameObjectsEmitter)
{
    GameObject* bare = NewTestGameObject("Bare");
    // An object without an emitter yields a null reference and not an exception.
    EXPECT_EQ(InvokeProbe("EmitterOf", {ObjectToScriptingObject(bare)}), nullptr);

    GameObject* object = NewTestGameObject("Puff");
    auto* emitter = static_cast<ParticleEmitter*>(AddTestComponent(*object, EllipsoidParticleEmitter::kClassID));
    MonoObject* script = InvokeProbe("EmitterOf", {ObjectToScriptingObject(object)});
    ASSERT_NE(script, nullptr);
    // Compares identity, not content: the lookup must return the same script object the engine
    // holds for this emitter.
    EXPECT_EQ(script, ObjectToScriptingObject(emitter));

    // Repeating false checks that setting the current value again changes nothing, and true then
    // checks the way back.
    for (bool emit : {false, false, true})
    {
        // Value-type arguments are passed to a Mono invoke by address, hence &emit, while the
        // script object is passed as it is.
        InvokeProbe("SetEmit", {script, &emit});
        EXPECT_EQ(emitter->IsEmitting(), emit);
        EXPECT_TRUE(emitter->IsInList()) << "list membership follows the active state only";
    }

    // The script object outlives the engine object it stood for. Calls through it must now raise
    // an exception and not reach the destroyed emitter.
    DestroyTestGameObject(object);
    bool emit = false;
    ExpectNullReference(InvokeProbeExpectingException("SetEmit", {script, &emit}));
}

class ParticleSystemBindingTest : public BindingScriptTest
{
protected:
    // Creates a system on its own object, below the given parent or as a root when parent is null.
    ParticleSystem* NewSystem(const char* name, Transform* parent)
    {
        GameObject* object = NewTestGameObject(name);
        if (parent)
            object->GetComponent<Transform>().SetParent(parent, Transform::kLocalPoseStays);
        auto* system = static_cast<ParticleSystem*>(AddTestComponent(*object, ParticleSystem::kClassID));
        // Stops the system and gives it a fresh state, so that a playing flag seen later comes
        // from the script call under test and not from adding the component.
        system->Deactivate(0);
        system->GetState() = ParticleSystemState();
        return system;
    }
    static Transform* TransformOf(Component* component) { return component->QueryComponent<Transform>(); }
};

// root - child - grandchild, and root - bare - below: the bare object
// without a system cuts its branch.
TEST_F(ParticleSystemBindingTest, PlayWalksOnlyThroughObjectsWithSystems)
{
    ParticleSystem* root = NewSystem("Root", nullptr);
    ParticleSystem* child = NewSystem("Child", TransformOf(root));
    ParticleSystem* grandchild = NewSystem("Grandchild", TransformOf(child));
    GameObject* bare = NewTestGameObject("Bare");
    // This object has a transform but no particle system. It links Below into Root's hierarchy
    // while breaking the chain of systems.
    bare->GetComponent<Transform>().SetParent(TransformOf(root), Transform::kLocalPoseStays);
    ParticleSystem* below = NewSystem("Below", &bare->GetComponent<Transform>());
    ParticleSystem* all[] = {root, child, grandchild, below};

    // Playing the child alone must reach neither its parent nor its own descendant, the
    // grandchild.
    InvokeProbe("PlayAlone", {ObjectToScriptingObject(child)});
    for (ParticleSystem* system : all)
        EXPECT_EQ(system->GetState().playing, system == child) << system->GetName();

    // The child is still playing from the call above, so this step newly starts the root and the
    // grandchild. Below stays stopped because the walk ends at the bare object.
    InvokeProbe("PlayWithChildren", {ObjectToScriptingObject(root)});
    for (ParticleSystem* system : all)
        EXPECT_EQ(system->GetState().playing, system != below) << system->GetName();

    // 2.5 is exact in binary, so the value can be compared with plain equality after its trip
    // through the script side.
    root->GetCycleSettings().lengthInSec = 2.5f;
    EXPECT_EQ(UnboxFloat(InvokeProbe("DurationOf", {ObjectToScriptingObject(root)})), 2.5f);

    // The script object has to be fetched while the root still exists. The three calls below then
    // use it after the engine object is gone.
    MonoObject* script = ObjectToScriptingObject(root);
    DestroyTestGameObject(root->GetGameObjectPtr());
    ExpectNullReference(InvokeProbeExpectingException("PlayWithChildren", {script}));
    ExpectNullReference(InvokeProbeExpectingException("PlayAlone", {script}));
    ExpectNullReference(InvokeProbeExpectingException("DurationOf", {script}));
}
} // namespace
