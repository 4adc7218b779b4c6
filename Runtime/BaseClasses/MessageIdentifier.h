#pragma once
// Messages between engine objects: a static identifier per message, with the
// message's name (also the script method name), its parameter kind and its
// delivery options. Identifiers enter a global list when they are constructed;
// the message table gives them their IDs at engine start.

#include <cstdint>
#include <cstring>
#include <vector>

// Parameter kinds: 0 none, an engine class ID for an object parameter, or one
// of these value kinds.
enum MessageParameterKind
{
    kMessageParameterNone = 0,
    kMessageParameterInt = 100000,
    kMessageParameterBool = 100001,
    kMessageParameterFloat = 100002,
    kMessageParameterControllerColliderHit = 100003,
    kMessageParameterCollision = 100004,
};

struct MessageIdentifier
{
    enum Options
    {
        kSendToScripts = 1,          // also delivered to script components through their general handler
        kUseNotificationManager = 2, // kept out of the message table; the notification manager serves it
        kDontSendToDisabled = 4,     // not delivered to a disabled script component
    };

    MessageIdentifier(const char* name, int options = 0, int parameterKind = kMessageParameterNone,
                      const char* scriptParameterType = nullptr);

    const char* messageName;
    const char* scriptParameterType; // null when the default for the kind
    int messageID;                   // -1 until the message table is built
    int parameterKind;
    int options;

    static std::vector<MessageIdentifier*>& GetRegisteredMessages();
};

// What a sender passes: the parameter kind and one value word.
struct MessageData
{
    int type = kMessageParameterNone;
    intptr_t data = 0;

    MessageData() = default;
    static MessageData Int(int value) { return {kMessageParameterInt, value}; }
    static MessageData Bool(bool value) { return {kMessageParameterBool, value ? 1 : 0}; }
    static MessageData Float(float value)
    {
        MessageData m;
        m.type = kMessageParameterFloat;
        uint32_t bits;
        std::memcpy(&bits, &value, sizeof(bits));
        m.data = bits;
        return m;
    }
    static MessageData ObjectOf(int classID, void* object) { return {classID, reinterpret_cast<intptr_t>(object)}; }

    int GetInt() const { return static_cast<int>(data); }
    bool GetBool() const { return data != 0; }
    float GetFloat() const
    {
        const uint32_t bits = static_cast<uint32_t>(data);
        float value;
        std::memcpy(&value, &bits, sizeof(value));
        return value;
    }
    template <class T>
    T* GetObject() const
    {
        return reinterpret_cast<T*>(data);
    }

private:
    MessageData(int kind, intptr_t value) : type(kind), data(value) {}
};

// The messages of the engine.
extern MessageIdentifier kOnTriggerEnter;
extern MessageIdentifier kOnTriggerExit;
extern MessageIdentifier kOnTriggerStay;
extern MessageIdentifier kOnCollisionEnter;
extern MessageIdentifier kOnCollisionExit;
extern MessageIdentifier kOnCollisionStay;
extern MessageIdentifier kOnJointBreak;
extern MessageIdentifier kOnTransformChanged;
extern MessageIdentifier kOnParticleCollision;
extern MessageIdentifier kOnDidModifyMeshValidity;
extern MessageIdentifier kOnDidModifyMeshDelete;
extern MessageIdentifier kOnDidModifyMeshBounds;
extern MessageIdentifier kOnDidModifyMesh;
extern MessageIdentifier kOnLayersChanged;
extern MessageIdentifier kOnDestroyedComponent;
extern MessageIdentifier kOnDidAddComponent;
extern MessageIdentifier kOnBecameVisible;
extern MessageIdentifier kOnBecameInvisible;
extern MessageIdentifier kOnWillRenderObject;
extern MessageIdentifier kOnPreCull;
extern MessageIdentifier kOnPostRender;
extern MessageIdentifier kOnPreRender;
extern MessageIdentifier kOnControllerColliderHit;
extern MessageIdentifier kForceRecreateCollider;
extern MessageIdentifier kShiftLightmapIndex;
extern MessageIdentifier kOnServerInitialized;
extern MessageIdentifier kOnPlayerConnected;
extern MessageIdentifier kOnConnectedToServer;
extern MessageIdentifier kOnPlayerDisconnected;
extern MessageIdentifier kOnDisconnectedFromServer;
extern MessageIdentifier kOnFailedToConnect;
extern MessageIdentifier kOnFailedToConnectToMasterServer;
extern MessageIdentifier kOnDisconnectedFromMasterServer;
extern MessageIdentifier kOnMasterServerEvent;
extern MessageIdentifier kOnLevelWasLoaded;
extern MessageIdentifier kOnApplicationPause;
extern MessageIdentifier kOnApplicationFocus;
extern MessageIdentifier kOnApplicationQuit;
extern MessageIdentifier kOnTerrainChanged;
extern MessageIdentifier kSetLightmapIndex;
