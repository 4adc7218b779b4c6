#pragma once
// Animation's way into scripts: the fields of script behaviours that clips
// drive, and the script methods that clip events call. Installed and
// removed with the script runtime.

void InstallAnimationScripts();
void RemoveAnimationScripts();
