// One frame of the animation manager over 1,000 animated transforms (one
// component, one looping state, 8-key rotation and position curves per
// transform) against a hand loop over the same keys: the curves' own segment
// caches, the same pose writes and one change notification per transform.

#include <benchmark/benchmark.h>

#include <cmath>
#include <string>
#include <vector>

#include "Runtime/Animation/Animation.h"
#include "Runtime/Animation/AnimationManager.h"
#include "Runtime/BaseClasses/GameManager.h"
#include "Runtime/BaseClasses/MessageHandler.h"
#include "Runtime/GameCode/Behaviour.h"
#include "Runtime/Graphics/Transform.h"
#include "Runtime/Input/TimeManager.h"

namespace
{
constexpr int kBones = 1000;
constexpr int kKeys = 8;
constexpr double kFrame = 1.0 / 60.0;

// Creates an object from its class ID and casts it to T without a check, so T::kClassID must name
// T itself. Defaults are not applied here; NewGameObject calls ResetDefaults on what it gets.
template <class T>
T* ProduceObject()
{
    return static_cast<T*>(Object::Produce(T::kClassID, 0, kMemBaseObject, kCreateObjectDefault));
}

// Builds a named, active object with a Transform. The Transform is added before Activate, so the
// object is complete when it becomes active, and callers can rely on GetComponent<Transform>().
GameObject* NewGameObject(const std::string& name)
{
    auto* gameObject = ProduceObject<GameObject>();
    gameObject->ResetDefaults();
    gameObject->SetName(name.c_str());
    auto* transform = ProduceObject<Transform>();
    transform->ResetDefaults();
    gameObject->AddComponentInternal(transform);
    gameObject->Activate();
    return gameObject;
}

void RegisterAnimatedClasses()
{
    GameObject::RegisterClass();
    Transform::RegisterClass();
    Behaviour::RegisterClass();
    Animation::RegisterClass();
    AnimationClip::RegisterClass();
    AnimationManager::RegisterClass();
    TimeManager::RegisterClass();
}

void InitializeAnimatedClasses()
{
    Behaviour::InitializeClass();
    Animation::InitializeClass();
}

// The scene both benchmarks share: one root, a flat row of children under it, and one clip with a
// rotation and a position curve per child. Index i means the same child in bones, handRotations
// and handPositions, because all three follow the order of the constructor's loop.
struct AnimatedHierarchy
{
    // The order matters: classes are registered and initialised first, then the global managers
    // are installed, and only then are scene objects produced and the animation played.
    AnimatedHierarchy()
    {
        RegisterClassCallbacks(GameObject::kClassID, &RegisterAnimatedClasses, &InitializeAnimatedClasses, nullptr);
        Object::InitializeClassHierarchy();
        MessageHandler::InitializeMessageIdentifiers();
        BuildMessageHandler();
        Object::CallInitializeClassCallbacks();
        InitializeGlobalManagerClassIDs();
        time = ProduceObject<TimeManager>();
        SetGlobalManager(kTimeManager, time);
        manager = ProduceObject<AnimationManager>();
        SetGlobalManager(kAnimationManager, manager);

        root = NewGameObject("Root");
        clip = ProduceObject<AnimationClip>();
        clip->SetName("Spin");
        clip->SetWrapMode(kWrapModeLoop);
        for (int bone = 0; bone < kBones; ++bone)
        {
            const std::string name = "B" + std::to_string(bone);
            GameObject* child = NewGameObject(name);
            Transform& transform = child->GetComponent<Transform>();
            transform.SetParent(&root->GetComponent<Transform>(), Transform::kLocalPoseStays);
            bones.push_back(&transform);
            QuaternionCurve rotation;
            Vector3Curve position;
            // The path ties both curves to the child by name, so the names must stay unique under
            // the root.
            rotation.path = position.path = name;
            for (int key = 0; key < kKeys; ++key)
            {
                // Dividing by kKeys - 1 puts the last key exactly at 1: the keys lie at 0, 1/7,
                // 2/7 and so on up to 1 second.
                const float t = key / float(kKeys - 1);
                // One full turn about y, with a small phase per bone so that no two bones hold the
                // same keys; bone 500 starts at 0.5 radians. The quaternion uses half the angle,
                // so bone 0 goes from w = 1 to w = -1, which is the same rotation, and the loop
                // joins without a jump.
                const float angle = 6.2831853f * t + 0.001f * bone;
                rotation.curve.GetKeys().push_back(
                    KeyframeTpl<Quaternionf>(t, Quaternionf(0, std::sin(angle / 2), 0, std::cos(angle / 2))));
                position.curve.GetKeys().push_back(KeyframeTpl<Vector3f>(t, Vector3f(t, 0.01f * bone, 0)));
            }
            clip->GetRotationCurves().push_back(rotation);
            clip->GetPositionCurves().push_back(position);
        }
        clip->OnAfterLoad(kAfterLoadDefault);
        // Copies, taken after OnAfterLoad so that they match the loaded clip. Sampling them leaves
        // the clip's own curves, and whatever those have cached, untouched.
        handRotations.assign(clip->GetRotationCurves().begin(), clip->GetRotationCurves().end());
        handPositions.assign(clip->GetPositionCurves().begin(), clip->GetPositionCurves().end());

        auto* animation = ProduceObject<Animation>();
        root->AddComponentInternal(animation);
        animation->OnAfterLoad(kAfterLoadCreatedInCode);
        animation->SetClips({clip});
        animation->PlayByName("Spin", kStopSameLayer);
        // One frame binds the curves: a rotation and a position per bone.
        now += kFrame;
        time->SetTime(now);
        manager->Update();
        // Kept so that BM_AnimationManagerUpdate can check that the clip really drives the
        // children before it times anything.
        bound = animation->GetBoundCurves().size();
    }

    TimeManager* time = nullptr;
    AnimationManager* manager = nullptr;
    GameObject* root = nullptr;
    AnimationClip* clip = nullptr;
    std::vector<Transform*> bones;
    std::vector<QuaternionCurve> handRotations;
    std::vector<Vector3Curve> handPositions;
    double now = 0.0;
    size_t bound = 0;
};

// Built on the first call and reused, since the benchmark library may run a function several times
// while it settles on an iteration count. The clock in the scene carries on across those runs and
// across both benchmarks, so time never steps back.
AnimatedHierarchy& GetHierarchy()
{
    static AnimatedHierarchy hierarchy;
    return hierarchy;
}

void BM_AnimationManagerUpdate(benchmark::State& state)
{
    AnimatedHierarchy& scene = GetHierarchy();
    // Two curves per bone should give 2,000 bindings. With fewer, the update would do less work
    // than the hand loop and the comparison would mean nothing; after SkipWithError the loop below
    // runs no iterations.
    if (scene.bound != 2 * kBones)
        state.SkipWithError("the curves did not bind");
    for (auto _ : state)
    {
        scene.now += kFrame;
        scene.time->SetTime(scene.now);
        scene.manager->Update();
    }
    benchmark::DoNotOptimize(scene.bones.back()->GetLocalPosition());
}
BENCHMARK(BM_AnimationManagerUpdate)->Unit(benchmark::kMicrosecond);

void BM_HandAnimationLoop(benchmark::State& state)
{
    AnimatedHierarchy& scene = GetHierarchy();
    const std::pair<float, float> range = scene.clip->GetTimeRange();
    for (auto _ : state)
    {
        scene.now += kFrame;
        scene.time->SetTime(scene.now);
        // Wrapped once per frame and shared by all bones, as they follow a single clip and clock.
        const float wrapped = WrapAnimationTime(static_cast<float>(scene.now), range, kWrapModeLoop);
        for (int bone = 0; bone < kBones; ++bone)
        {
            Transform& transform = *scene.bones[bone];
            // Interpolating the four components of a quaternion does not keep its length at 1, so
            // the result is normalised before it is stored.
            transform.AnimatedLocalRotation() = NormalizeOrIdentity(scene.handRotations[bone].curve.SampleClamped(wrapped));
            transform.AnimatedLocalPosition() = scene.handPositions[bone].curve.SampleClamped(wrapped);
        }
        // Runs after all poses are written, and passes both flags in one call so that a transform
        // is notified once and not once per property.
        for (Transform* transform : scene.bones)
            transform->SendTransformChanged(Transform::kPositionChanged | Transform::kRotationChanged);
    }
    benchmark::DoNotOptimize(scene.bones.back()->GetLocalPosition());
}
BENCHMARK(BM_HandAnimationLoop)->Unit(benchmark::kMicrosecond);
} // namespace
