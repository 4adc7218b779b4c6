#pragma once
// The GUI layer and its element classes in the engine's class list (called
// once from RegisterAllClasses), and the player's GUI-and-text service that
// lets cameras draw their GUI layer.

void RegisterGUILayerClasses();

void InstallGUILayerService();
void RemoveGUILayerService();
