// OrvexEngine.MasterServer over the master server interface of global slot
// 16. Without that manager every call reports it and answers as a machine
// that never registered or asked.

#include "Runtime/Logging/LogAssert.h"
#include "Runtime/Mono/MonoManager.h"
#include "Runtime/Network/MasterServerInterface.h"
#include "Runtime/Scripting/ScriptingBinding.h"

namespace
{
// Calls that change something or start a request come through here, so a missing interface is
// logged once per call and the caller then does nothing. The property getters and
// MasterServer_PollHostList fetch the pointer themselves and fall back to a default without
// logging.
MasterServerInterface* RequireMasterServer()
{
    MasterServerInterface* masterServer = GetMasterServerInterfacePtr();
    if (!masterServer)
        ErrorString("There is no master server interface in this player's settings; the master server is not "
                    "available.");
    return masterServer;
}

MonoString* MasterServer_Get_ipAddress()
{
    MasterServerInterface* masterServer = GetMasterServerInterfacePtr();
    // Without an interface a default-constructed address stands in, so the line below handles both
    // cases with one test.
    const SystemAddress address = masterServer ? masterServer->GetMasterServerAddress() : SystemAddress();
    // A zero binary address gives an empty string, not the text of a zero address.
    return CreateScriptingString(address.binaryAddress ? address.ToString(false) : std::string());
}

void MasterServer_Set_ipAddress(MonoString* host)
{
    // Address and port are set together in the interface, so the current port is read back and
    // passed along. Changing the host while the port is 5000 leaves it at 5000.
    if (MasterServerInterface* masterServer = RequireMasterServer())
        masterServer->SetMasterServerAddress(MonoStringToCpp(host), masterServer->GetMasterServerAddress().port);
}

int MasterServer_Get_port()
{
    MasterServerInterface* masterServer = GetMasterServerInterfacePtr();
    // Without an interface the script sees the default port, not 0.
    return masterServer ? masterServer->GetMasterServerAddress().port : kDefaultMasterServerPort;
}

void MasterServer_Set_port(int port)
{
    if (MasterServerInterface* masterServer = RequireMasterServer())
        masterServer->SetMasterServerPort(port);
}

int MasterServer_Get_updateRate()
{
    MasterServerInterface* masterServer = GetMasterServerInterfacePtr();
    // A rate of 0 is the answer when no interface exists.
    return masterServer ? masterServer->GetUpdateRate() : 0;
}

void MasterServer_Set_updateRate(int seconds)
{
    if (MasterServerInterface* masterServer = RequireMasterServer())
        masterServer->SetUpdateRate(seconds);
}

ScriptingBool MasterServer_Get_dedicatedServer()
{
    MasterServerInterface* masterServer = GetMasterServerInterfacePtr();
    // The null test comes first, so a missing interface reads as false and is not dereferenced.
    return masterServer && masterServer->IsDedicatedServer();
}

void MasterServer_Set_dedicatedServer(ScriptingBool dedicated)
{
    // The script's boolean is an integer type; comparing with 0 turns any nonzero value into true.
    if (MasterServerInterface* masterServer = RequireMasterServer())
        masterServer->SetDedicatedServer(dedicated != 0);
}

// The three managed strings are converted to C++ strings before the interface sees them, so it is
// handed no managed string objects.
void MasterServer_RegisterHost(MonoString* gameType, MonoString* gameName, MonoString* comment)
{
    if (MasterServerInterface* masterServer = RequireMasterServer())
        masterServer->RegisterGameHost(MonoStringToCpp(gameType), MonoStringToCpp(gameName),
                                       MonoStringToCpp(comment));
}

void MasterServer_UnregisterHost()
{
    if (MasterServerInterface* masterServer = RequireMasterServer())
        masterServer->UnregisterGameHost();
}

// This only passes the query on and returns nothing to the script. Results are read separately
// through MasterServer_PollHostList, which returns whatever list the interface holds at that
// moment.
void MasterServer_RequestHostList(MonoString* gameType)
{
    if (MasterServerInterface* masterServer = RequireMasterServer())
        masterServer->QueryHostList(MonoStringToCpp(gameType));
}

// Looks the field up by name and skips it when the class has no such field, so a renamed script
// field is left at its default without an error. Mono expects `value` to be the address of the
// data for a value-type field, but the object pointer itself for a reference field such as a
// string or an array.
void SetField(MonoObject* object, MonoClass* klass, const char* name, void* value)
{
    if (MonoClassField* field = mono_class_get_field_from_name(klass, name))
        mono_field_set_value(object, field, value);
}

// Builds one script HostData from the native record. The class must not be null;
// MasterServer_PollHostList ensures this by using a count of 0 when the class is missing.
MonoObject* NewHostData(MonoClass* klass, const HostData& host)
{
    // mono_object_new allocates a zeroed object without running a constructor, so fields not set
    // below stay zero or null.
    MonoObject* object = mono_object_new(mono_domain_get(), klass);
    // Mono copies as many bytes as the field's type has, starting at the address it is given.
    // Locals of exactly the managed types keep that copy in bounds, whatever width the native
    // members have.
    int nat = host.useNAT;
    int players = host.connectedPlayers;
    int limit = host.playerLimit;
    int port = host.port;
    // A managed bool field is one byte wide, so it needs a MonoBoolean and not an int.
    MonoBoolean password = host.passwordProtected ? 1 : 0;
    // One string is stored per address. A host with no addresses gets an array of length 0 instead
    // of a null field.
    MonoArray* addresses = mono_array_new(mono_domain_get(), mono_get_string_class(), host.ipAddresses.size());
    // References are stored through mono_array_setref and not by plain assignment, so that the
    // garbage collector is told of the write.
    for (size_t i = 0; i < host.ipAddresses.size(); ++i)
        mono_array_setref(addresses, i, CreateScriptingString(host.ipAddresses[i]));
    SetField(object, klass, "m_Nat", &nat);
    SetField(object, klass, "m_GameType", CreateScriptingString(host.gameType));
    SetField(object, klass, "m_GameName", CreateScriptingString(host.gameName));
    SetField(object, klass, "m_ConnectedPlayers", &players);
    SetField(object, klass, "m_PlayerLimit", &limit);
    SetField(object, klass, "m_IP", addresses);
    SetField(object, klass, "m_Port", &port);
    SetField(object, klass, "m_PasswordProtected", &password);
    SetField(object, klass, "m_Comment", CreateScriptingString(host.comment));
    SetField(object, klass, "m_GUID", CreateScriptingString(host.guid));
    return object;
}

// Takes a snapshot of the host list: each call builds new script objects, and the native list is
// neither cleared nor requested again. With no interface or no hosts the script receives an empty
// array, which it can loop over without a null test.
MonoArray* MasterServer_PollHostList()
{
    MasterServerInterface* masterServer = GetMasterServerInterfacePtr();
    MonoClass* klass = GetMonoManager().GetCommonClasses().hostData;
    // Both the interface and the script class are needed before anything is counted. If either is
    // missing the count is 0, the loop below does not run, and neither null pointer is used.
    const size_t count = masterServer && klass ? masterServer->GetHostList().size() : 0;
    // Mono needs an element class even for an empty array, so plain object takes the place of a
    // missing HostData class.
    MonoArray* hosts = mono_array_new(mono_domain_get(), klass ? klass : mono_get_object_class(), count);
    for (size_t i = 0; i < count; ++i)
        mono_array_setref(hosts, i, NewHostData(klass, masterServer->GetHostList()[i]));
    return hosts;
}

void MasterServer_ClearHostList()
{
    if (MasterServerInterface* masterServer = RequireMasterServer())
        masterServer->ClearHostList();
}

// The names must match the script side's declarations exactly. Getters and setters of one property
// are separate entries, so a new property needs one line for each accessor it has.
const InternalCallEntry kMasterServerInternalCalls[] = {
    ORVEX_INTERNAL_CALL("OrvexEngine.MasterServer::get_ipAddress", MasterServer_Get_ipAddress),
    ORVEX_INTERNAL_CALL("OrvexEngine.MasterServer::set_ipAddress", MasterServer_Set_ipAddress),
    ORVEX_INTERNAL_CALL("OrvexEngine.MasterServer::get_port", MasterServer_Get_port),
    ORVEX_INTERNAL_CALL("OrvexEngine.MasterServer::set_port", MasterServer_Set_port),
    ORVEX_INTERNAL_CALL("OrvexEngine.MasterServer::get_updateRate", MasterServer_Get_updateRate),
    ORVEX_INTERNAL_CALL("OrvexEngine.MasterServer::set_updateRate", MasterServer_Set_updateRate),
    ORVEX_INTERNAL_CALL("OrvexEngine.MasterServer::get_dedicatedServer", MasterServer_Get_dedicatedServer),
    ORVEX_INTERNAL_CALL("OrvexEngine.MasterServer::set_dedicatedServer", MasterServer_Set_dedicatedServer),
    ORVEX_INTERNAL_CALL("OrvexEngine.MasterServer::RegisterHost", MasterServer_RegisterHost),
    ORVEX_INTERNAL_CALL("OrvexEngine.MasterServer::UnregisterHost", MasterServer_UnregisterHost),
    ORVEX_INTERNAL_CALL("OrvexEngine.MasterServer::RequestHostList", MasterServer_RequestHostList),
    ORVEX_INTERNAL_CALL("OrvexEngine.MasterServer::PollHostList", MasterServer_PollHostList),
    ORVEX_INTERNAL_CALL("OrvexEngine.MasterServer::ClearHostList", MasterServer_ClearHostList),
};
} // namespace

// The one function here visible outside the unnamed namespace. The table refers to functions with
// internal linkage, so registration has to go through it.
InternalCallTable GetMasterServerInternalCalls()
{
    return MakeInternalCallTable(kMasterServerInternalCalls);
}
