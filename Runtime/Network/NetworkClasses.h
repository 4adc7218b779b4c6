#pragma once
// The networking classes' place in the engine's class table: the network
// manager (149), the network view (148) and the master server interface (155). Called once from RegisterAllClasses.
void RegisterNetworkClasses();
