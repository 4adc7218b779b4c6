#include "Tests/Classes/PlayerProcess.h"

#include <sys/wait.h>

#include <cstdio>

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
    size_t read;
    while ((read = std::fread(buffer, 1, sizeof(buffer), pipe)) > 0)
        run.output.append(buffer, read);
    const int status = pclose(pipe);
    run.status = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    return run;
}
