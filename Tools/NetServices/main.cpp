// The outside services of networked games, one per process:
//
//     orvex_net_services --role master|facilitator|proxy|tester [--port N]
//                        [--welcome TEXT] [--nat-type N] [--port-blocked]
//                        [--stop-file PATH]
//
// It prints "<service>: listening on port N" once it listens, and runs until
// it is interrupted or the stop file exists.

#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <string>
#include <chrono>
#include <thread>

#include <enet/enet.h>
#include <sys/stat.h>

#include "Tools/NetServices/NetService.h"

namespace
{
// Written by a signal handler and read by the main loop; this is the type the language lets a
// handler write.
volatile std::sig_atomic_t s_Stop = 0;

void Stop(int)
{
    s_Stop = 1;
}

struct Role
{
    const char* name;
    uint16_t defaultPort;
    // A plain function pointer, which lambdas without captures convert to. Only the chosen role's
    // service is ever constructed.
    std::unique_ptr<NetService> (*make)();
};

const Role kRoles[] = {
    {"master", kDefaultMasterServerPort, [] { return std::unique_ptr<NetService>(new MasterServerService()); }},
    {"facilitator", 50005, [] { return std::unique_ptr<NetService>(new FacilitatorService()); }},
    {"proxy", 10746, [] { return std::unique_ptr<NetService>(new RelayProxyService()); }},
    {"tester", 10737, [] { return std::unique_ptr<NetService>(new ConnectionTesterService()); }},
};

// An empty path counts as not existing, so without --stop-file only a signal ends the run. A path
// that stat cannot reach for any reason counts as absent too.
bool Exists(const std::string& path)
{
    struct stat info;
    return !path.empty() && stat(path.c_str(), &info) == 0;
}
} // namespace

// Returns 2 for a bad command line, 1 when ENet or the listening port fails, and 0 after a
// requested stop.
int main(int argc, char** argv)
{
    std::string roleName;
    std::string stopFile;
    std::string welcome;
    int port = -1;
    int natType = 0;
    bool portBlocked = false;
    for (int i = 1; i < argc; ++i)
    {
        const std::string argument = argv[i];
        // Null for the last argument. Only --port-blocked may stand there, so it is tested first;
        // anything else clears the role and ends in the usage text, as "--role proxy --port" does.
        const char* value = i + 1 < argc ? argv[i + 1] : nullptr;
        if (argument == "--port-blocked")
            portBlocked = true;
        else if (!value)
            roleName.clear();
        else if (argument == "--role")
            roleName = argv[++i];
        else if (argument == "--port")
            port = std::atoi(argv[++i]);
        else if (argument == "--welcome")
            welcome = argv[++i];
        else if (argument == "--nat-type")
            natType = std::atoi(argv[++i]);
        else if (argument == "--stop-file")
            stopFile = argv[++i];
    }
    const Role* role = nullptr;
    for (const Role& candidate : kRoles)
    {
        if (roleName == candidate.name)
            role = &candidate;
    }
    // A larger port would be cut to 16 bits by the cast below, 65536 becoming 0. A negative one
    // selects the role's default.
    if (!role || port > 0xFFFF)
    {
        std::fprintf(stderr,
                     "usage: %s --role master|facilitator|proxy|tester [--port N] [--welcome TEXT] [--nat-type N] "
                     "[--port-blocked] [--stop-file PATH]\n",
                     argv[0]);
        return 2;
    }
    if (enet_initialize() != 0)
        return 1;
    std::unique_ptr<NetService> service = role->make();
    // Options that belong to one service are applied by its actual type, before it starts
    // listening; for other roles they have no effect.
    if (auto* master = dynamic_cast<MasterServerService*>(service.get()))
        master->SetWelcomeText(welcome);
    if (auto* tester = dynamic_cast<ConnectionTesterService*>(service.get()))
    {
        tester->SetNATType(natType);
        tester->SetAnswer(portBlocked ? ConnectionTesterService::kPortBlocked : ConnectionTesterService::kConnectBack);
    }
    if (!service->Start(static_cast<uint16_t>(port >= 0 ? port : role->defaultPort)))
    {
        std::fprintf(stderr, "%s: cannot listen on port %d\n", role->name, port >= 0 ? port : role->defaultPort);
        return 1;
    }
    // Set once the service listens; until then an interrupt has its default effect. The handler
    // only raises the flag, and the loop sees it on its next pass.
    std::signal(SIGINT, &Stop);
    std::signal(SIGTERM, &Stop);
    std::printf("%s: listening on port %u\n", role->name, service->GetPort());
    // Output to a pipe or file is buffered, so without this a waiting process would not see the
    // line in time.
    std::fflush(stdout);
    while (!s_Stop && !Exists(stopFile))
    {
        service->Pump();
        std::fflush(stdout);
        std::this_thread::sleep_for(std::chrono::milliseconds(2));
    }
    // The peer is shut down while ENet is still initialised.
    service->GetPeer().Shutdown(100);
    enet_deinitialize();
    return 0;
}
