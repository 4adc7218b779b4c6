#pragma once
// The web part of the sample bundle: the text the level-0 script reads back
// through a file address, in the streaming assets ("Data/Raw").

#include <string>

bool WriteWebSampleFiles(const std::string& dataFolder);
