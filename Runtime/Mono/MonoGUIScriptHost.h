#pragma once
// The managed GUI behind the GUI event manager: OnGUI behaviours are found
// by instance ID, the tab search and keyboard control go to GUIUtility's
// statics, the in-game windows get GUI passes of their own. The player
// installs it once the GUI event manager exists; removing puts back the
// manager's own host (no receivers).
//
// Main thread only.

void InstallMonoGUIScriptHost();
void RemoveMonoGUIScriptHost();
