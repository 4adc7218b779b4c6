/*
 * Connects two ENet hosts over loopback inside one process, so a benchmark can send between them
 * from a single thread. The constructor starts the connection, then services both hosts in turn,
 * without blocking, until each has seen its connect event or the rounds run out. Test connected
 * before sending through either peer. The peers belong to their hosts and go with them in the
 * destructor, so the pair can't be copied.
 */
#pragma once
// Two bare ENet hosts connected on 127.0.0.1: the baseline the transport and
// replication benchmarks measure the engine against.

#include <enet/enet.h>

struct RawENetPair
{
    ENetHost* server = nullptr;
    ENetHost* client = nullptr;
    ENetPeer* toServer = nullptr;
    // The server's peer of the client.
    ENetPeer* toClient = nullptr;
    bool connected = false;

    RawENetPair()
    {
        enet_initialize();
        // Port 0 lets the system pick a free port; the client then takes the real one from
        // server->address.
        ENetAddress any{ENET_HOST_ANY, 0};
        server = enet_host_create(&any, 3, 9, 0, 0);
        client = enet_host_create(&any, 2, 9, 0, 0);
        if (!server || !client)
            return;
        ENetAddress target;
        enet_address_set_host_ip(&target, "127.0.0.1");
        target.port = server->address.port;
        toServer = enet_host_connect(client, &target, 9, 0);
        ENetEvent event;
        bool clientUp = false;
        for (int i = 0; i < 100000 && !(clientUp && toClient); ++i)
        {
            while (enet_host_service(client, &event, 0) > 0)
                clientUp |= event.type == ENET_EVENT_TYPE_CONNECT;
            while (enet_host_service(server, &event, 0) > 0)
            {
                if (event.type == ENET_EVENT_TYPE_CONNECT)
                    toClient = event.peer;
            }
        }
        connected = clientUp && toClient;
    }
    ~RawENetPair()
    {
        if (client)
            enet_host_destroy(client);
        if (server)
            enet_host_destroy(server);
    }
    RawENetPair(const RawENetPair&) = delete;
    RawENetPair& operator=(const RawENetPair&) = delete;

    // Takes in and drops whatever arrived at the host.
    static void Drain(ENetHost* host)
    {
        ENetEvent event;
        // Servicing also sends and takes in acknowledgements, so reliable traffic needs these
        // calls on both hosts.
        while (enet_host_service(host, &event, 0) > 0)
        {
            if (event.type == ENET_EVENT_TYPE_RECEIVE)
                enet_packet_destroy(event.packet);
        }
    }
};
