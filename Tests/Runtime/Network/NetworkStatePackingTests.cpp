// The packed sequences of the components whose classes live above
// networking: a rigidbody's four values and an animation's states, as the
// physics and animation classes will move them through the packer.

#include <gtest/gtest.h>

#include <vector>

#include "Runtime/Network/NetworkBitPacker.h"
#include "Runtime/Network/NetworkStatePacking.h"

namespace
{
TEST(NetworkStatePackingTest, ARigidbodyMovesItsFourValuesInOrderWithTheirThresholds)
{
    RigidbodyNetworkState sent;
    sent.position = {1, 2, 3};
    sent.rotation = {0, 0, 0, 1};
    sent.velocity = {4, 5, 6};
    sent.angularVelocity = {7, 8, 9};
    BitStream stream;
    dynamic_array<uint8_t> state;
    NetworkBitPacker writer(stream, &state, nullptr, 0, false);
    EXPECT_TRUE(PackRigidbodyState(sent, writer));
    EXPECT_EQ(state.size(), (3 + 4 + 3 + 3) * sizeof(float));

    RigidbodyNetworkState received;
    stream.ResetReadPointer();
    dynamic_array<uint8_t> receivedState;
    NetworkBitPacker reader(stream, &receivedState, nullptr, 0, true);
    PackRigidbodyState(received, reader);
    EXPECT_TRUE(reader.IsOk());
    EXPECT_EQ(received.position, sent.position);
    EXPECT_EQ(received.rotation.w, 1.0f);
    EXPECT_EQ(received.velocity, sent.velocity);
    EXPECT_EQ(received.angularVelocity, sent.angularVelocity);

    // A rotation that moved by less than 0.0001 in every member is no change.
    RigidbodyNetworkState nudged = sent;
    nudged.rotation.x += 0.00005f;
    BitStream next;
    dynamic_array<uint8_t> nextState;
    NetworkBitPacker delta(next, &nextState, state.data(), static_cast<uint32_t>(state.size()), false);
    EXPECT_FALSE(PackRigidbodyState(nudged, delta));
    EXPECT_EQ(next.GetNumberOfBitsUsed(), 13u) << "one unchanged bit per member";
}

TEST(NetworkStatePackingTest, AReceiverWithFewerAnimationStatesReadsOnlyTheirs)
{
    std::vector<AnimationStateNetworkValues> sent = {{true, 1.0f, 0.5f}, {false, 0.0f, 0.0f}, {true, 0.25f, 2.0f}};
    BitStream stream;
    NetworkBitPacker writer(stream, false);
    PackAnimationState(sent, writer);
    EXPECT_EQ(stream.GetNumberOfBitsUsed(), 3u * (1 + 32 + 32)) << "nine values";

    std::vector<AnimationStateNetworkValues> received(2);
    NetworkBitPacker reader(stream, true);
    PackAnimationState(received, reader);
    EXPECT_TRUE(reader.IsOk());
    EXPECT_TRUE(received[0].enabled);
    EXPECT_EQ(received[0].time, 0.5f);
    EXPECT_FALSE(received[1].enabled);
    EXPECT_EQ(stream.GetNumberOfUnreadBits(), 65u) << "the third state stays unread";
}

TEST(NetworkStatePackingTest, OnlyTheBuiltInAndRegisteredClassesHaveAPacker)
{
    constexpr int kAnimationClassID = 111;
    EXPECT_NE(FindNetworkStatePacker(54), nullptr) << "the rigidbody";
    EXPECT_EQ(FindNetworkStatePacker(kAnimationClassID), nullptr) << "an animation waits for its class";
    auto pack = [](Component&, NetworkBitPacker&, const NetworkMessageInfo&) { return true; };
    RegisterNetworkStatePacker(kAnimationClassID, pack);
    EXPECT_NE(FindNetworkStatePacker(kAnimationClassID), nullptr);
    RegisterNetworkStatePacker(kAnimationClassID, nullptr);
    EXPECT_EQ(FindNetworkStatePacker(kAnimationClassID), nullptr);
}
} // namespace
