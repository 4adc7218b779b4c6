#include "Tests/Classes/PlayerProcess.h"

#include <sys/wait.h>

#include <cstdio>

double PlayerRun::SecondsFromLineToExit(const std::string& text) const
{
    for (const auto& [line, arrived] : lines)
    {
        if (line.find(text) != std::string::npos)
            return std::chrono::duration<double>(exited - arrived).count();
    }
    return -1.0;
}

PlayerRun RunPlayer(const std::string& arguments, const std::string& environment, const std::string& folder)
{
    PlayerRun run;
    const std::string command = (folder.empty() ? std::string() : "cd '" + folder + "' && ") +
                                (environment.empty() ? std::string() : "env " + environment + " ") +
                                ORVEX_PLAYER_EXECUTABLE + " " + arguments + " 2>&1";
    FILE* pipe = popen(command.c_str(), "r");
    if (!pipe)
        return run;
    char buffer[4096];
    while (std::fgets(buffer, sizeof(buffer), pipe))
    {
        run.output += buffer;
        run.lines.emplace_back(buffer, PlayerRun::Clock::now());
    }
    const int status = pclose(pipe);
    run.exited = PlayerRun::Clock::now();
    run.status = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    return run;
}
