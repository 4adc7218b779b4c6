#pragma once
// The texture classes and the shader name map in the engine's class list
// (called once from RegisterAllClasses), and the player's texture service.

void RegisterGraphicsClasses();
// For test programs that register classes themselves.
void RegisterGraphicsClassesNow();

// The texture service answers the player loop, level loads and quality
// changes; the temporary render buffer pool starts with it.
void InstallTextureService();
void RemoveTextureService();
