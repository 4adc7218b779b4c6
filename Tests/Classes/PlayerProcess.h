#pragma once
// Runs the player executable as the shell would, and collects what it says.

#include <chrono>
#include <string>
#include <utility>
#include <vector>

struct PlayerRun
{
    using Clock = std::chrono::steady_clock;

    // The exit status; -1 when the process did not exit by itself (a signal).
    int status = -1;
    std::string output;
    // When each line arrived; the console is flushed after every line.
    std::vector<std::pair<std::string, Clock::time_point>> lines;
    Clock::time_point exited;

    // From the first line holding the text to the exit; -1 without such a line.
    double SecondsFromLineToExit(const std::string& text) const;
};

// The arguments go to the player through the shell; the environment text
// ("NAME=value ...") is set for the player alone, which runs in the folder
// given (else in the test's own).
PlayerRun RunPlayer(const std::string& arguments, const std::string& environment = std::string(),
                    const std::string& folder = std::string());
// The same, sending the player the signal once a line holding the text has
// arrived.
PlayerRun RunPlayerSignalledAfter(const std::string& arguments, const std::string& text, int signal,
                                  const std::string& environment = std::string());
