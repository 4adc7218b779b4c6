#pragma once
// The physics and navigation classes' entry in the engine's class list:
// called once from RegisterAllClasses.

void RegisterDynamicsClasses();

// For test programs that register classes themselves: every class's
// register function, and the initialise callbacks in the order the engine
// runs them (the physics manager's starts the SDK).
void RegisterDynamicsClassesNow();
void InitializeDynamicsClasses();
