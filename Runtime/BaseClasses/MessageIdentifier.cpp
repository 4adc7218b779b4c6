/*
 * Defines the engine's messages as static objects that enter a shared list as they are
 * constructed. The list is what MessageHandler later walks to check the definitions against each
 * other and give out IDs. Until then each identifier holds -1, so neither a registration nor a
 * send made with it has any effect.
 */
#include "Runtime/BaseClasses/MessageIdentifier.h"

// Keeps the name and script type as bare pointers, so both strings must outlive the identifier;
// literals do.
MessageIdentifier::MessageIdentifier(const char* name, int options_, int parameterKind_,
                                     const char* scriptParameterType_)
    : messageName(name)
    , scriptParameterType(scriptParameterType_)
    , messageID(-1)
    , parameterKind(parameterKind_)
    , options(options_)
{
    // The list stores the address and nothing here takes it out again, so an identifier has to
    // live as long as the list is walked, as the statics below do.
    GetRegisteredMessages().push_back(this);
}

std::vector<MessageIdentifier*>& MessageIdentifier::GetRegisteredMessages()
{
    // Built on first use: identifiers of other files may be constructed first.
    static std::vector<MessageIdentifier*>* messages = new std::vector<MessageIdentifier*>();
    return *messages;
}

namespace
{
constexpr int kScripts = MessageIdentifier::kSendToScripts;
constexpr int kNotification = MessageIdentifier::kUseNotificationManager;
// Goes to scripts, but not to a script component that is disabled.
constexpr int kScriptsIfEnabled = MessageIdentifier::kSendToScripts | MessageIdentifier::kDontSendToDisabled;
// Class IDs serve as parameter kinds for messages that carry an object. The value kinds start at
// 100000, well above the IDs used here.
constexpr int kColliderClassID = 56;
constexpr int kGameObjectClassID = 1;
constexpr int kComponentClassID = 2;
} // namespace

// The kind given here is what a handler's declared kind is checked against: one registered for
// this message with 56 or 0 is accepted, one with kMessageParameterInt is logged and left out of
// the table.
MessageIdentifier kOnTriggerEnter("OnTriggerEnter", kScripts, kColliderClassID);
MessageIdentifier kOnTriggerExit("OnTriggerExit", kScripts, kColliderClassID);
MessageIdentifier kOnTriggerStay("OnTriggerStay", kScripts, kColliderClassID);
MessageIdentifier kOnCollisionEnter("OnCollisionEnter", kScripts, kMessageParameterCollision);
MessageIdentifier kOnCollisionExit("OnCollisionExit", kScripts, kMessageParameterCollision);
MessageIdentifier kOnCollisionStay("OnCollisionStay", kScripts, kMessageParameterCollision);
MessageIdentifier kOnJointBreak("OnJointBreak", kScripts, kMessageParameterFloat);
// Options of 0 keep a message inside the engine: general script handlers are passed over, and a
// class receives it only through a callback registered for it.
MessageIdentifier kOnTransformChanged("OnTransformChanged", 0, kMessageParameterInt);
MessageIdentifier kOnParticleCollision("OnParticleCollision", kScripts, kGameObjectClassID);
// The defaults apply here: no options and no parameter, so a handler that declares a nonzero kind
// is refused.
MessageIdentifier kOnDidModifyMeshValidity("OnDidModifyMeshValidity");
MessageIdentifier kOnDidModifyMeshDelete("OnDidModifyMeshDelete");
MessageIdentifier kOnDidModifyMeshBounds("OnDidModifyMeshBounds");
MessageIdentifier kOnDidModifyMesh("OnDidModifyMesh");
MessageIdentifier kOnLayersChanged("OnLayersChanged");
// Left out of the message table, so its ID stays -1 and SendMessageToObject finds no handler for
// it.
MessageIdentifier kOnDestroyedComponent("OnDestroyedComponent", kNotification);
MessageIdentifier kOnDidAddComponent("OnDidAddComponent", 0, kComponentClassID);
MessageIdentifier kOnBecameVisible("OnBecameVisible", kScripts);
MessageIdentifier kOnBecameInvisible("OnBecameInvisible", kScripts);
MessageIdentifier kOnWillRenderObject("OnWillRenderObject", kScriptsIfEnabled);
MessageIdentifier kOnPreCull("OnPreCull", kScriptsIfEnabled);
MessageIdentifier kOnPostRender("OnPostRender", kScriptsIfEnabled);
MessageIdentifier kOnPreRender("OnPreRender", kScriptsIfEnabled);
MessageIdentifier kOnControllerColliderHit("OnControllerColliderHit", kScripts, kMessageParameterControllerColliderHit);
MessageIdentifier kForceRecreateCollider("ForceRecreateCollider");
MessageIdentifier kShiftLightmapIndex("ShiftLightmapIndex", kScripts, kMessageParameterInt);
// The value travels as an int, while the last argument names the type on the script side. A second
// identifier of the same name has to repeat this text, or a conflict is logged.
MessageIdentifier kOnServerInitialized("OnServerInitialized", kScripts, kMessageParameterInt, "NetworkPlayer");
MessageIdentifier kOnPlayerConnected("OnPlayerConnected", kScripts, kMessageParameterInt, "NetworkPlayer");
MessageIdentifier kOnConnectedToServer("OnConnectedToServer", kScripts);
MessageIdentifier kOnPlayerDisconnected("OnPlayerDisconnected", kScripts, kMessageParameterInt, "NetworkPlayer");
MessageIdentifier kOnDisconnectedFromServer("OnDisconnectedFromServer", kScripts, kMessageParameterInt,
                                            "NetworkDisconnection");
MessageIdentifier kOnFailedToConnect("OnFailedToConnect", kScripts, kMessageParameterInt, "NetworkConnectionError");
MessageIdentifier kOnFailedToConnectToMasterServer("OnFailedToConnectToMasterServer", kScripts,
                                                   kMessageParameterInt, "NetworkConnectionError");
MessageIdentifier kOnDisconnectedFromMasterServer("OnDisconnectedFromMasterServer", kScripts, kMessageParameterInt,
                                                  "NetworkDisconnection");
MessageIdentifier kOnMasterServerEvent("OnMasterServerEvent", kScripts, kMessageParameterInt, "MasterServerEvent");
MessageIdentifier kOnLevelWasLoaded("OnLevelWasLoaded", kScripts, kMessageParameterInt);
MessageIdentifier kOnApplicationPause("OnApplicationPause", kScripts, kMessageParameterBool);
MessageIdentifier kOnApplicationFocus("OnApplicationFocus", kScripts, kMessageParameterBool);
MessageIdentifier kOnApplicationQuit("OnApplicationQuit", kScripts);
MessageIdentifier kOnTerrainChanged("OnTerrainChanged", kScripts, kMessageParameterInt, "TerrainChangedFlags");
MessageIdentifier kSetLightmapIndex("SetLightmapIndex", kScripts, kMessageParameterInt);
