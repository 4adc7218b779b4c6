#pragma once
// Runs the player executable as the shell would, and collects what it says.

#include <string>

struct PlayerRun
{
    // The exit status; -1 when the process did not exit by itself (a signal).
    int status = -1;
    std::string output;
};

// The arguments go to the player through the shell; the environment text
// ("NAME=value ...") is set for the player alone, which runs in the folder
// given (else in the test's own).
PlayerRun RunPlayer(const std::string& arguments, const std::string& environment = std::string(),
                    const std::string& folder = std::string());
