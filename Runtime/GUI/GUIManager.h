#pragma once
// The player's GUI-and-text service: the GUI layer's passes, plus the text
// layout cache's trimming (once a frame) and flushing (level loads, font
// cache resets, shutdown).

void InstallGUIManager();
void RemoveGUIManager();
