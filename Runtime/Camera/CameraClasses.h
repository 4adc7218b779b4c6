#pragma once
// The rendering pipeline's classes in the engine's class list (called once
// from RegisterAllClasses), the player's rendering service, and the
// renderers and scene that animation culling asks for.

void RegisterCameraClasses();
// For test programs that register classes themselves.
void RegisterCameraClassesNow();
// The class callbacks, for test programs that run them themselves.
void InitializeCameraClasses();
void CleanupCameraClasses();

// The service answers the player loop, level loads and quality changes.
void InstallRenderingService();
void RemoveRenderingService();

// The skinned renderers' per-frame pass, which their library installs with
// their class; the service runs it while the device is usable.
using SkinnedMeshUpdateFunction = void (*)();
void SetSkinnedMeshUpdate(SkinnedMeshUpdateFunction update);

// Renderer-culled animations find their renderers and bounds-culled ones the scene.
void InstallAnimationCullingService();
void RemoveAnimationCullingService();
