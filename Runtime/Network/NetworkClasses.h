#pragma once
// The networking classes' place in the engine's class table: the network
// manager (149) and the network view (148). Called once from RegisterAllClasses.
void RegisterNetworkClasses();
