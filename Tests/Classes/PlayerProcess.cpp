/*
 * Runs the player through a shell in a child process, reads its output line by line with an
 * arrival time for each, then collects the exit status. Both public functions go through Run and
 * differ there in whether a signal is pending. A run that cannot start comes back as a default
 * PlayerRun: status -1 and no output.
 */
#include "Tests/Classes/PlayerProcess.h"

#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>

double PlayerRun::SecondsFromLineToExit(const std::string& text) const
{
    for (const auto& [line, arrived] : lines)
    {
        if (line.find(text) != std::string::npos)
            return std::chrono::duration<double>(exited - arrived).count();
    }
    // Cannot be mistaken for a real duration: exited is taken after the last line on a steady
    // clock.
    return -1.0;
}

namespace
{
struct PendingSignal
{
    std::string text;
    int signal = 0;
};

// The shell execs the player, so the child is the player itself and the
// signal reaches it and nothing else.
PlayerRun Run(const std::string& arguments, const std::string& environment, const std::string& folder,
              const PendingSignal* pending)
{
    PlayerRun run;
    // Folder "/a", environment "X=1" and arguments "--f 5" give: cd '/a' && exec env X=1 <player>
    // --f 5 2>&1.
    const std::string command = (folder.empty() ? std::string() : "cd '" + folder + "' && ") + "exec " +
                                (environment.empty() ? std::string() : "env " + environment + " ") +
                                ORVEX_PLAYER_EXECUTABLE + " " + arguments + " 2>&1";
    int output[2];
    if (pipe(output) != 0)
        return run;
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_adddup2(&actions, output[1], STDOUT_FILENO);
    posix_spawn_file_actions_addclose(&actions, output[0]);
    posix_spawn_file_actions_addclose(&actions, output[1]);
    const char* argv[] = {"sh", "-c", command.c_str(), nullptr};
    pid_t pid = 0;
    const int spawned = posix_spawn(&pid, "/bin/sh", &actions, nullptr, const_cast<char* const*>(argv), environ);
    posix_spawn_file_actions_destroy(&actions);
    // While the parent holds a write end, the read loop below would never reach end of file.
    close(output[1]);
    FILE* pipe = fdopen(output[0], "r");
    if (spawned != 0 || !pipe)
    {
        if (pipe)
            std::fclose(pipe);
        else
            close(output[0]);
        return run;
    }
    bool signalled = false;
    char buffer[4096];
    while (std::fgets(buffer, sizeof(buffer), pipe))
    {
        run.output += buffer;
        run.lines.emplace_back(buffer, PlayerRun::Clock::now());
        // A failed kill leaves signalled false, so the next matching line tries again.
        if (pending && !signalled && run.lines.back().first.find(pending->text) != std::string::npos)
            signalled = kill(pid, pending->signal) == 0;
    }
    std::fclose(pipe);
    int status = 0;
    // Waiting comes after reading to the end, since a child blocked on a full pipe would never
    // exit.
    waitpid(pid, &status, 0);
    run.exited = PlayerRun::Clock::now();
    run.status = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    return run;
}
} // namespace

PlayerRun RunPlayer(const std::string& arguments, const std::string& environment, const std::string& folder)
{
    return Run(arguments, environment, folder, nullptr);
}

PlayerRun RunPlayerSignalledAfter(const std::string& arguments, const std::string& text, int signal,
                                  const std::string& environment)
{
    const PendingSignal pending{text, signal};
    return Run(arguments, environment, std::string(), &pending);
}
