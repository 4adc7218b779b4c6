// Start-up registration of every engine class this player is built with, in
// the order of the engine's class list. Classes of subsystems that are not in
// the build yet (rendering, physics, audio, animation, particles, GUI) join
// the list when they land; bases register on demand.

#include "Runtime/ExportGenerated/iPhonePlayer-armv7/RegisterAllClasses.h"

#include "Runtime/Animation/RegisterAnimationClasses.h"
#include "Runtime/Shaders/ShaderClasses.h"
#include "Runtime/Audio/AudioClasses.h"
#include "Runtime/Camera/CameraClasses.h"
#include "Runtime/Camera/RenderLayers/GUILayerClasses.h"
#include "Runtime/BaseClasses/EditorExtension.h"
#include "Runtime/BaseClasses/GameManager.h"
#include "Runtime/BaseClasses/GameObject.h"
#include "Runtime/BaseClasses/NotificationManager.h"
#include "Runtime/BaseClasses/Tags.h"
#include "Runtime/Dynamics/DynamicsClasses.h"
#include "Runtime/Filters/Deformation/SkinnedMeshClasses.h"
#include "Runtime/Filters/Mesh/MeshRendererClasses.h"
#include "Runtime/Filters/Mesh/RegisterMeshClasses.h"
#include "Runtime/Filters/Misc/TextClasses.h"
#include "Runtime/GameCode/Behaviour.h"
#include "Runtime/GameCode/CallDelayed.h"
#include "Runtime/Graphics/GraphicsClasses.h"
#include "Runtime/Graphics/Transform.h"
#include "Runtime/Input/InputManager.h"
#include "Runtime/Input/TimeManager.h"
#include "Runtime/Misc/AssetBundle.h"
#include "Runtime/Misc/BuildSettings.h"
#include "Runtime/Misc/PlayerSettings.h"
#include "Runtime/Misc/PreloadData.h"
#include "Runtime/Misc/QualitySettings.h"
#include "Runtime/Misc/ResourceManager.h"
#include "Runtime/Mono/MonoBehaviour.h"
#include "Runtime/Mono/MonoManager.h"
#include "Runtime/Mono/MonoScript.h"
#include "Runtime/NavMesh/RegisterNavMeshClasses.h"
#include "Runtime/Terrain/HeightField.h"
#include "Runtime/Network/NetworkClasses.h"
#include "Runtime/Filters/Particles/ParticleEmitter.h"
#include "Runtime/ParticleSystem/ParticleSystem.h"
#include "Runtime/Scripting/TextAsset.h"

namespace
{
// The highest class ID a player may use, plus one.
constexpr int kMaximumClassID = 221;

// T must provide kClassID and RegisterClass, or the build fails. Name lookup also finds inherited
// members, so a class that forgets to declare its own kClassID still compiles and is registered
// under its base's ID. The two hooks are optional and stay null for a class that passes none.
template <class T>
void RegisterEngineClass(void (*initialize)() = nullptr, void (*cleanup)() = nullptr)
{
    // Only addresses are handed over here; this line calls neither RegisterClass nor the hooks,
    // and creates no T.
    RegisterClassCallbacks(T::kClassID, &T::RegisterClass, initialize, cleanup);
}
} // namespace

void RegisterAllClasses()
{
    // The limit is exclusive and is given before the first class: with 221, ID 220 still fits and
    // 221 does not. A new class with a higher ID needs the constant raised too, including one that
    // a subsystem function below registers.
    RegisterMaximumClassID(kMaximumClassID);
    RegisterEngineClass<GameObject>();
    RegisterEngineClass<Component>();
    RegisterEngineClass<LevelGameManager>();
    RegisterEngineClass<Transform>();
    // Behaviour passes both hooks, so whatever its InitializeClass sets up has CleanupClass as its
    // counterpart.
    RegisterEngineClass<Behaviour>(&Behaviour::InitializeClass, &Behaviour::CleanupClass);
    RegisterEngineClass<GameManager>();
    RegisterEngineClass<EditorExtension>();
    RegisterEngineClass<TextAsset>();
    // With one argument the second hook keeps its null default, so no cleanup is registered for
    // MonoBehaviour.
    RegisterEngineClass<MonoBehaviour>(&MonoBehaviour::InitializeClass);
    RegisterEngineClass<MonoScript>();
    RegisterEngineClass<NamedObject>();
    RegisterEngineClass<PreloadData>();
    RegisterEngineClass<TimeManager>();
    RegisterEngineClass<InputManager>();
    RegisterEngineClass<QualitySettings>();
    RegisterEngineClass<NotificationManager>();
    RegisterEngineClass<TagManager>();
    RegisterEngineClass<DelayedCallManager>();
    RegisterEngineClass<MonoManager>();
    RegisterEngineClass<PlayerSettings>();
    RegisterEngineClass<BuildSettings>();
    RegisterEngineClass<ResourceManager>();
    RegisterEngineClass<AssetBundle>();
    // From here on each call stands for a whole subsystem, whose own function decides which
    // classes it adds. RegisterEngineClass has internal linkage, so those functions cannot use it
    // and must register by their own means.
    RegisterNavMeshClasses();
    RegisterTerrainClasses();
    RegisterNetworkClasses();
    RegisterDynamicsClasses();
    RegisterAnimationClasses();
    RegisterAudioClasses();
    RegisterMeshClasses();
    RegisterGraphicsClasses();
    RegisterShaderClasses();
    RegisterCameraClasses();
    RegisterMeshRendererClasses();
    RegisterSkinnedMeshClasses();
    RegisterParticleSystemClasses();
    RegisterLegacyParticleClasses();
    RegisterTextClasses();
    RegisterGUILayerClasses();
}
