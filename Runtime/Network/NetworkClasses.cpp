/*
 * Enters the three networking classes in the engine's class table; only the network manager adds
 * class-wide callbacks, which start and end the ENet library around its use.
 */
#include "Runtime/Network/NetworkClasses.h"

#include "Runtime/Network/MasterServerInterface.h"
#include "Runtime/Network/NetworkManager.h"
#include "Runtime/Network/NetworkView.h"

void RegisterNetworkClasses()
{
    RegisterClassCallbacks(NetworkView::kClassID, &NetworkView::RegisterClass, nullptr, nullptr);
    RegisterClassCallbacks(NetworkManager::kClassID, &NetworkManager::RegisterClass, &NetworkManager::InitializeClass,
                           &NetworkManager::CleanupClass);
    RegisterClassCallbacks(MasterServerInterface::kClassID, &MasterServerInterface::RegisterClass, nullptr, nullptr);
}
