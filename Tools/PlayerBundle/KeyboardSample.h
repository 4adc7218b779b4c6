#pragma once
// The sample's keyboard and movie: a two-second movie in the raw data and
// the events file that plays the sample's typing, Return and the movie
// (`make play-samples PLAYER_ARGS="--events build/SampleBundle/KeyboardSample.events"`).

#include <string>

// The events file goes beside the data folder, into the bundle's own.
bool WriteKeyboardSampleFiles(const std::string& dataFolder);
