#pragma once
// The sample's REST kit files: the JSON document level 0 reads through the
// REST client from a file address, and the events file of a plugin answer
// to the scene's signal manager and of the tap that answers the utility
// plug-in's alert (PluginSample.events beside the data).

#include <string>

bool WriteRestSampleFiles(const std::string& dataFolder);
