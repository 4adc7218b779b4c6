/*
 * Checks message dispatch: how identifiers get their IDs, which classes count as handling a
 * message, how a wrong parameter kind is reported, and which components a sent message reaches. A
 * static initialiser hands over the handler registrations, so they are in place before a test
 * runs. The registered handlers all lead to Record, which appends to s_Received; the sending test
 * empties that list before it compares it.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "Runtime/BaseClasses/MessageHandler.h"
#include "Runtime/Graphics/Transform.h"
#include "Runtime/Serialize/TransferFunctions.h"
#include "Tests/Support/ObjectModelTestEnvironment.h"

namespace
{
std::vector<std::pair<int, std::string>> s_Received; // class ID, message

void Record(void* receiver, int messageID, MessageData&)
{
    // The receiver arrives untyped, so this cast holds only while every registered class derives
    // from Object. The virtual class ID is that of the actual object: a handler registered for 25
    // records 23 for a MeshRenderer.
    s_Received.emplace_back(static_cast<Object*>(receiver)->GetClassIDVirtual(),
                            GetMessageHandler().GetMessageRecord(messageID).name);
}

bool CanHandleEverything(void*, int, MessageData&)
{
    return true;
}

// A class whose handler expects the wrong parameter kind for its message.
class MismatchedComponent : public Component
{
    ORVEX_DECLARE_OBJECT(MismatchedComponent, Component, 191)
public:
    MismatchedComponent(MemoryLabel label, ObjectCreationMode mode) : Component(label, mode) {}

    template <class TransferFunction>
    void Transfer(TransferFunction& transfer)
    {
        Super::Transfer(transfer);
    }
};

void RegisterEngineHandlers()
{
    // The registrations the renderer and collider classes make.
    RegisterMessageCallback(25, kOnLayersChanged, &Record, 0);
    RegisterMessageCallback(56, kOnLayersChanged, &Record, 0);
    RegisterMessageCallback(56, kOnTransformChanged, &Record, kMessageParameterInt);
    RegisterMessageCallback(64, kOnDidModifyMeshDelete, &Record, 0);
    SetGeneralMessageCallback(114, &Record, &CanHandleEverything);
    // Disagrees with the int parameter that class 56 registers for the same message; the setup log
    // and the handled table both depend on this conflict.
    RegisterMessageCallback(MismatchedComponent::kClassID, kOnTransformChanged, &Record, kMessageParameterBool);
}

const bool s_MessageClassesRegistered = AddObjectModelTestClass(&MismatchedComponent::RegisterClass, &RegisterEngineHandlers);
} // namespace

ORVEX_IMPLEMENT_OBJECT(MismatchedComponent)

TEST(MessageIdentifierTest, IDsFollowNameOrder)
{
    const struct
    {
        const MessageIdentifier& message;
        int id;
    } cases[] = {
        {kForceRecreateCollider, 0}, {kOnApplicationFocus, 1}, {kOnApplicationPause, 2},
        {kSetLightmapIndex, 37},     {kShiftLightmapIndex, 38}, {kOnDestroyedComponent, -1},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.message.messageName);
        EXPECT_EQ(c.message.messageID, c.id);
    }
    // IDs run from 0 to 38, hence 39; the identifier with ID -1 is not counted. A new message
    // whose name sorts earlier shifts the IDs after it.
    EXPECT_EQ(GetMessageHandler().GetMessageCount(), 39);
    EXPECT_EQ(GetMessageHandler().MessageNameToID("OnLayersChanged"), kOnLayersChanged.messageID);
    EXPECT_EQ(GetMessageHandler().MessageNameToID("OnDestroyedComponent"), -1);
}

TEST(MessageHandlerTest, ClassesInheritTheirBasesRegistrations)
{
    MessageHandler& handler = GetMessageHandler();
    const struct
    {
        int classID;
        const MessageIdentifier& message;
        bool handled;
    } cases[] = {
        {64, kOnLayersChanged, true},        {64, kOnTransformChanged, true}, {64, kOnDidModifyMeshDelete, true},
        {65, kOnDidModifyMeshDelete, false}, {23, kOnLayersChanged, true},    {137, kOnLayersChanged, true},
        {4, kOnLayersChanged, false},        {114, kOnBecameVisible, true},   {114, kOnTransformChanged, false},
        {114, kOnWillRenderObject, true},    {MismatchedComponent::kClassID, kOnTransformChanged, false},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(std::to_string(c.classID) + " " + c.message.messageName);
        // 64 answers for its own registration and for those of 56, while 65 does not see what only
        // 64 registered. 114 accepts everything through its general callback and yet reports
        // kOnTransformChanged as unhandled. The mismatched registration counts as no handler.
        EXPECT_EQ(handler.HasMessageCallback(c.classID, c.message.messageID), c.handled);
    }
}

TEST(MessageHandlerTest, MismatchedParameterKindIsReportedAtStart)
{
    const std::string expected = "The message: OnTransformChanged in the class with classID: 191 uses a parameter type "
                                 "that is different from the message's parameter type: 100001 != 100000.";
    bool found = false;
    // The mismatch is reported while the object model is set up, before this test runs, so the
    // saved setup log is searched for the whole line.
    for (const std::string& line : ObjectModelSetupLog())
        found = found || line == expected;
    EXPECT_TRUE(found);
}

TEST(MessageHandlerTest, SendingToAGameObjectReachesOnlyInterestedComponents)
{
    GameObject* gameObject = NewTestGameObject("g");
    AddTestComponent(*gameObject, 23); // MeshRenderer
    s_Received.clear();
    MessageData data;
    // The result is 2 although one handler ran, so it must not be read as the number of handlers
    // called.
    EXPECT_EQ(gameObject->SendMessageToComponents(kOnLayersChanged, data), 2);
    EXPECT_EQ(s_Received, (std::vector<std::pair<int, std::string>>{{23, "OnLayersChanged"}}));

    s_Received.clear();
    SendMessageToObject(*gameObject->FindComponentExact(23), kOnLayersChanged, data);
    SendMessageToObject(gameObject->GetComponent<Transform>(), kOnLayersChanged, data);
    // The Transform has no handler for this message, so only the first of the two sends is
    // recorded.
    EXPECT_EQ(s_Received.size(), 1u);
    DestroyTestGameObject(gameObject);
}
