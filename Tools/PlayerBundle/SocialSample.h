#pragma once
// The sample's game service and rights: a game file with the sample's board
// and achievement, a configuration that uses it and starts without rights,
// and the events file whose "authorize" line grants the camera
// (`make play PLAYER_ARGS="--config build/SampleBundle/SocialSample.config
// --events build/SampleBundle/SocialSample.events"`); and the Game Center
// plugin's sample configuration, its own copy of the game file with every
// right granted (GameCenterSample.config, which `make play` uses).

#include <string>

// The files go beside the data folder, into the bundle's own.
bool WriteSocialSampleFiles(const std::string& dataFolder);
