#pragma once
// The services of the subsystems this player is built with. Each subsystem
// installs its own into the service registry once, during the first start-up
// phase, and they go again at the end of the engine's cleanup; a subsystem
// that lands adds its line here. The script host installs itself when its
// runtime starts.

void InstallPlayerSubsystems();
void RemovePlayerSubsystems();
