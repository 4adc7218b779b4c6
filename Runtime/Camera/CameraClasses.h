#pragma once
// The rendering pipeline's classes in the engine's class list (called once
// from RegisterAllClasses), and the player's rendering service.

void RegisterCameraClasses();
// For test programs that register classes themselves.
void RegisterCameraClassesNow();
// The class callbacks, for test programs that run them themselves.
void InitializeCameraClasses();
void CleanupCameraClasses();

// The service answers the player loop, level loads and quality changes.
void InstallRenderingService();
void RemoveRenderingService();
