// Whole players on 127.0.0.1, one engine per process, running the networked
// sample: a server and the clients that join and leave it while the test
// watches their logs, with a master server of the outside services.

#include <gtest/gtest.h>

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <map>
#include <memory>
#include <regex>
#include <string>
#include <vector>

#include "Tests/Support/ScratchFolder.h"

namespace
{
// The tests wait on what the processes say and do, never on a deadline of
// their own: a busy machine only makes them slower. Every player gives up by
// itself after ORVEX_NET_TIMEOUT seconds of its own clock and then ends; this
// bound, far beyond that, only keeps a process that hangs from holding the
// test for ever.
constexpr int kLastResortSeconds = 600;

// Runs a program as a child process and collects what it prints through a pipe. Output is read
// only during the waits, which also notice the end of the process. The object owns both the
// process and the pipe, so a test that stops early leaves neither behind.
class PlayerProcess
{
public:
    explicit PlayerProcess(const std::map<std::string, std::string>& environment,
                           std::vector<std::string> arguments = {ORVEX_PLAYER_EXECUTABLE, "--bundle",
                                                                 ORVEX_NET_BUNDLE})
    {
        int output[2];
        // With no pipe there is no child either: the process ID stays -1, Exited reports true and
        // the waits return without delay.
        if (pipe(output) != 0)
            return;
        m_Pid = fork();
        if (m_Pid == 0)
        {
            // Both streams go into one pipe, so errors and log lines end up in the same text.
            dup2(output[1], STDOUT_FILENO);
            dup2(output[1], STDERR_FILENO);
            close(output[0]);
            close(output[1]);
            // These are added to the inherited environment and replace variables of the same name.
            for (const auto& [name, value] : environment)
                setenv(name.c_str(), value.c_str(), 1);
            std::vector<char*> argv;
            for (std::string& argument : arguments)
                argv.push_back(argument.data());
            // execv finds the end of the argument list by this null pointer.
            argv.push_back(nullptr);
            execv(argv[0], argv.data());
            // Reached only when execv fails. _exit skips the exit handlers and buffered output
            // that the child copied from the test program.
            _exit(127);
        }
        // The parent must give up its copy of the writing end, or the pipe would never report its
        // end after the child is gone.
        close(output[1]);
        m_Output = output[0];
        // Lets Read take what is there and return; a blocking read would hold the test until the
        // player printed again.
        fcntl(m_Output, F_SETFL, O_NONBLOCK);
    }

    ~PlayerProcess()
    {
        // Kills only a process whose end has not been collected, since a collected ID may belong
        // to another process by now. The waitpid keeps a killed child from staying behind as a
        // zombie.
        if (m_Pid > 0 && m_Status < 0)
        {
            kill(m_Pid, SIGKILL);
            waitpid(m_Pid, nullptr, 0);
        }
        if (m_Output >= 0)
            close(m_Output);
    }

    // True once the text has appeared in the player's output; false when the
    // player ended without it.
    bool WaitFor(const std::string& text)
    {
        // Searches everything printed since the start, so text that appeared before the call
        // counts too and tests may wait for lines in any order.
        return WaitUntil([&] { return m_Text.find(text) != std::string::npos; });
    }

    // The exit status, or -1 when the player never ended.
    int WaitForExit()
    {
        WaitUntil([&] { return Exited(); });
        // Picks up what was printed between the last read and the end, so that a failure message
        // shows the full output.
        Read();
        return m_Status;
    }

    // Holds what the last wait had read; later output appears only after another wait.
    const std::string& Output() const { return m_Text; }

private:
    // Woken by the player's output or its end.
    template <class Condition>
    bool WaitUntil(Condition condition)
    {
        const auto end = std::chrono::steady_clock::now() + std::chrono::seconds(kLastResortSeconds);
        do
        {
            Read();
            if (condition())
                return true;
            pollfd output = {m_Output, POLLIN, 0};
            // The end of a player that closed its output early shows only
            // in its status: looked at every so often.
            poll(&output, 1, 50);
        } while (!Exited() && std::chrono::steady_clock::now() < end);
        // The player may print its last words and end after the read in the loop, so the output is
        // read and the condition tried once more.
        Read();
        return condition();
    }

    void Read()
    {
        char buffer[4096];
        ssize_t count;
        // Stops at 0, the end of the pipe, and at -1, which for a non-blocking pipe also means
        // that there is nothing to read yet.
        while (m_Output >= 0 && (count = read(m_Output, buffer, sizeof(buffer))) > 0)
            m_Text.append(buffer, static_cast<size_t>(count));
    }

    bool Exited()
    {
        // The end can be collected only once, so later calls answer from the stored status. A
        // process that never started counts as ended.
        if (m_Status >= 0 || m_Pid <= 0)
            return true;
        int status = 0;
        if (waitpid(m_Pid, &status, WNOHANG) != m_Pid)
            return false;
        // A normal end gives its exit code, and a signal gives 128 plus its number: 137 for
        // SIGKILL, which is 9. Neither is negative, so -1 can stand for still running.
        m_Status = WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
        return true;
    }

    pid_t m_Pid = -1;
    int m_Output = -1;
    int m_Status = -1;
    std::string m_Text;
};

// Ports are learned from the output of the processes, which fixes the order: the master server
// first if there is one, then the server, then the clients.
class NetworkPlayersTest : public testing::Test
{
protected:
    std::unique_ptr<PlayerProcess> StartServer()
    {
        auto server = std::make_unique<PlayerProcess>(std::map<std::string, std::string>{
            {"ORVEX_NET_ROLE", "server"},
            {"ORVEX_NET_PORT", "0"},
            {"ORVEX_NET_MASTER_PORT", m_MasterPort},
            {"ORVEX_NET_LOG", "1"},
            {"ORVEX_NET_PLAYERS", "1000"},
            {"ORVEX_NET_LEAVE_FILE", m_Scratch / "stop-server"},
            {"ORVEX_NET_TIMEOUT", "120"}});
        // The port is searched for only after this line has appeared, so the player has to print
        // its port before it. Without a match m_Port stays "0", which the tests can check.
        EXPECT_TRUE(server->WaitFor("Server: listening")) << server->Output();
        std::smatch port;
        const std::string& output = server->Output();
        if (std::regex_search(output, port, std::regex("Running as server on port ([0-9]+)")))
            m_Port = port[1];
        return server;
    }

    // Needs the port that StartServer found. The name selects the file that makes this client
    // leave, so Tell("leave-a") ends client a and no other.
    std::unique_ptr<PlayerProcess> StartClient(const std::string& name)
    {
        return std::make_unique<PlayerProcess>(std::map<std::string, std::string>{
            {"ORVEX_NET_ROLE", "client"},
            {"ORVEX_NET_PORT", m_Port},
            {"ORVEX_NET_LOG", "0"},
            {"ORVEX_NET_VIEW_IDS", "0"},
            {"ORVEX_NET_LEAVE_AFTER", "120"},
            {"ORVEX_NET_LEAVE_FILE", m_Scratch / ("leave-" + name)},
            {"ORVEX_NET_TIMEOUT", "120"}});
    }

    // The appearance of the file is the signal, for the process that was started with its path.
    void Tell(const std::string& file) { m_Scratch.Write(file, ""); }

    // The services program is a different executable, but it is started, watched and stopped in
    // the same way as a player.
    std::unique_ptr<PlayerProcess> StartMasterServer()
    {
        auto master = std::make_unique<PlayerProcess>(
            std::map<std::string, std::string>{},
            std::vector<std::string>{ORVEX_NET_SERVICES_EXECUTABLE, "--role", "master", "--port", "0", "--stop-file",
                                     m_Scratch / "stop-master"});
        EXPECT_TRUE(master->WaitFor("listening on port")) << master->Output();
        std::smatch port;
        const std::string& output = master->Output();
        if (std::regex_search(output, port, std::regex("listening on port ([0-9]+)")))
            m_MasterPort = port[1];
        return master;
    }

    std::unique_ptr<PlayerProcess> StartMasterClient(const std::string& name,
                                                     std::map<std::string, std::string> settings)
    {
        // Insert keeps entries that are already there, so the caller's settings win over these. No
        // server port is passed: the client is given only the master server's.
        settings.insert({{"ORVEX_NET_ROLE", "client"},
                          {"ORVEX_NET_MASTER_PORT", m_MasterPort},
                          {"ORVEX_NET_LOG", "0"},
                          {"ORVEX_NET_VIEW_IDS", "0"},
                          {"ORVEX_NET_LEAVE_AFTER", "120"},
                          {"ORVEX_NET_LEAVE_FILE", m_Scratch / ("leave-" + name)},
                          {"ORVEX_NET_TIMEOUT", "120"}});
        return std::make_unique<PlayerProcess>(settings);
    }

    std::string m_MasterPort = "0";

    // Belongs to the fixture while the processes are locals of the tests, so the folder outlasts
    // every process that watches a file in it.
    ScratchFolder m_Scratch;
    std::string m_Port = "0";
};

TEST_F(NetworkPlayersTest, APlayerJoiningAfterOneLeftTakesItsScopeIndex)
{
    auto server = StartServer();
    ASSERT_NE(m_Port, "0") << server->Output();
    std::map<std::string, std::unique_ptr<PlayerProcess>> clients;
    const char* const kFirstThree[] = {"a", "b", "c"};
    // Each client is connected before the next one starts, which fixes the numbering: a, b and c
    // are players 1, 2 and 3 with scope indices 0, 1 and 2.
    for (int i = 0; i < 3; ++i)
    {
        clients[kFirstThree[i]] = StartClient(kFirstThree[i]);
        ASSERT_TRUE(server->WaitFor("Server: player " + std::to_string(i + 1) + " connected")) << server->Output();
        ASSERT_TRUE(server->WaitFor("New scope index " + std::to_string(i) + " is now in scope for SceneID: 1"));
    }
    ASSERT_TRUE(clients["a"]->WaitFor("Client: connected as player 1")) << clients["a"]->Output();

    Tell("leave-a");
    ASSERT_TRUE(server->WaitFor("Server: player 1 disconnected")) << server->Output();
    // Cuts off the earlier log, where index 0 was already reported for the first player.
    const size_t leftAt = server->Output().find("Server: player 1 disconnected");

    clients["d"] = StartClient("d");
    ASSERT_TRUE(server->WaitFor("Server: player 4 connected")) << server->Output();
    const std::string afterLeaving = server->Output().substr(leftAt);
    // The capital S matters: an index used for the first time is logged as "New scope index",
    // which this text does not match.
    const size_t reused = afterLeaving.find("Scope index 0 is now in scope for SceneID: 1 Level Prefix: 0");
    EXPECT_NE(reused, std::string::npos) << afterLeaving;
    // The index is reported before the player counts as connected. As that later line has been
    // waited for, the absence of a fourth index can be checked without further waiting.
    EXPECT_LT(reused, afterLeaving.find("Server: player 4 connected"));
    EXPECT_EQ(afterLeaving.find("New scope index 3"), std::string::npos) << "no fourth index while one is free";

    for (const char* name : {"b", "c", "d"})
        Tell(std::string("leave-") + name);
    // The clients end before the server is told to stop, so they leave because of their own files
    // and not because they lost it.
    for (const char* name : {"a", "b", "c", "d"})
        EXPECT_EQ(clients[name]->WaitForExit(), 0) << name << ": " << clients[name]->Output();
    Tell("stop-server");
    EXPECT_EQ(server->WaitForExit(), 0) << server->Output();
}

TEST_F(NetworkPlayersTest, PlayersFoundThroughTheMasterServerShareTheGreetingsThePrefabsAndTheCube)
{
    auto master = StartMasterServer();
    ASSERT_NE(m_MasterPort, "0") << master->Output();
    auto server = StartServer();
    // Clients ask the master server for a game, so none may start before the server is listed
    // there.
    ASSERT_TRUE(server->WaitFor("Server: registered with the master server")) << server->Output();

    auto first = StartMasterClient("a", {{"ORVEX_NET_CLIENT_PREFAB", "1"}});
    for (const char* seen : {"Client: greeting 'Hello from the server' 42 from player 0",
                             "Client: instantiated NetPrefab(Clone) with AllocatedID: 1 from player 0",
                             "Client: the synced cube is at x="})
        ASSERT_TRUE(first->WaitFor(seen)) << seen << "\n" << first->Output();
    // ID 50 opens the batch after the one with the server's ID 1, as batches hold 50 IDs. It shows
    // that the client used an ID of its own.
    ASSERT_TRUE(server->WaitFor("Server: instantiated NetPrefab(Clone) with AllocatedID: 50 from player 1"))
        << server->Output();

    // The late joiner gets what was buffered (the first player's prefab
    // comes from the server, which passed it on), its own greeting runs everywhere.
    auto second = StartMasterClient("b", {{"ORVEX_NET_CLIENT_GREETING", "Hello from player 2"}});
    for (const char* seen : {"Client: greeting 'Hello from the server' 42 from player 0",
                             "Client: instantiated NetPrefab(Clone) with AllocatedID: 1 from player 0",
                             "Client: instantiated NetPrefab(Clone) with AllocatedID: 50 from player 0",
                             "Client: greeting 'Hello from player 2' 7 from player 2"})
        ASSERT_TRUE(second->WaitFor(seen)) << seen << "\n" << second->Output();
    // Passed on by the server, the call reaches the others as the server's.
    EXPECT_TRUE(first->WaitFor("Client: greeting 'Hello from player 2' 7 from player 0")) << first->Output();
    EXPECT_TRUE(server->WaitFor("Server: greeting 'Hello from player 2' 7 from player 2")) << server->Output();

    // The first player's prefab goes with it, everywhere.
    Tell("leave-a");
    EXPECT_EQ(first->WaitForExit(), 0) << first->Output();
    // Waited for, because the news reaches the other processes over the network some time after
    // the first player has ended.
    EXPECT_TRUE(second->WaitFor("Client: NetPrefab(Clone) with AllocatedID: 50 was destroyed")) << second->Output();
    EXPECT_TRUE(server->WaitFor("Server: NetPrefab(Clone) with AllocatedID: 50 was destroyed")) << server->Output();

    Tell("leave-b");
    EXPECT_EQ(second->WaitForExit(), 0) << second->Output();
    Tell("stop-server");
    EXPECT_EQ(server->WaitForExit(), 0) << server->Output();
    // Stopped last, so that the master server is still running while the game server shuts down.
    Tell("stop-master");
    EXPECT_EQ(master->WaitForExit(), 0) << master->Output();
}
} // namespace
