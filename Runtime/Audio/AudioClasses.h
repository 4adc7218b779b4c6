#pragma once
// The audio classes' entry in the engine's class list: called once from
// RegisterAllClasses.

void RegisterAudioClasses();
// For test programs that register classes themselves.
void RegisterAudioClassesNow();
