#pragma once
// The sample's immediate-mode GUI: level 0's menu (GUIMenuSample) and level
// 1's window (GUIWindowSample), and the events file that taps the toggle,
// drags the slider, types into the text field, presses "Next level" and
// drags the window by its title, so that the frames show each state
// (`make play PLAYER_ARGS="--events build/SampleBundle/GUISample.events" FRAME_EVERY=15`).

#include <string>

// The events file goes beside the data folder, into the bundle's own.
bool WriteGUISampleFiles(const std::string& dataFolder);
