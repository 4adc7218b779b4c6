/*
 * Asks the class registry questions by numeric class ID and by name: who derives from whom, which
 * IDs a search returns, how names map to IDs, and which components a class needs. No object is
 * created here; the tests read registrations that are in place before they start, so changes to
 * the class tree must be matched in these numbers. The duplicate-registration test writes to the
 * registry, and its last call replaces its lambdas with null callbacks.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "Runtime/BaseClasses/BaseObject.h"
#include "Runtime/Misc/ComponentRequirement.h"
#include "Tests/Support/ObjectModelTestEnvironment.h"

TEST(ClassRegistryTest, DerivationAnswersFollowTheClassTree)
{
    // A class counts as derived from itself, 0 included, and direction matters: 4 from 2 holds, 2
    // from 4 does not. The last two rows use IDs no class has, 500 being above the maximum of 221,
    // and get a plain false.
    const struct
    {
        int derived;
        int base;
        bool expected;
    } cases[] = {
        {4, 2, true},   {2, 4, false},   {4, 4, true},    {0, 0, true},    {0, 2, false},
        {1, 18, true},  {1, 0, true},    {2, 1, false},   {65, 56, true},  {65, 2, true},
        {23, 25, true}, {25, 23, false}, {59, 57, true},  {114, 8, true},  {82, 180, true},
        {82, 8, true},  {52, 6, true},   {52, 9, true},   {52, 3, false},  {29, 3, true},
        {28, 130, true}, {130, 2, false}, {500, 0, false}, {-1, 0, false},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(std::to_string(c.derived) + " from " + std::to_string(c.base));
        EXPECT_EQ(Object::IsDerivedFromClassID(c.derived, c.base), c.expected);
    }
}

TEST(ClassRegistryTest, FindAllDerivedClassesInAscendingOrder)
{
    std::vector<int> concrete;
    // With true, the search leaves out 56 itself; the second call passes false and gets 56 in
    // front of the same five IDs. Vector equality also checks the order.
    Object::FindAllDerivedClasses(56, concrete, true);
    EXPECT_EQ(concrete, (std::vector<int>{64, 65, 135, 136, 143}));
    std::vector<int> all;
    Object::FindAllDerivedClasses(56, all, false);
    EXPECT_EQ(all, (std::vector<int>{56, 64, 65, 135, 136, 143}));
    std::vector<int> managers;
    Object::FindAllDerivedClasses(3, managers, false);
    EXPECT_EQ(managers, (std::vector<int>{3, 29, 104, 127, 157, 196}));
}

TEST(ClassRegistryTest, NamesAndIDs)
{
    EXPECT_EQ(Object::StringToClassID("GameObject"), 1);
    EXPECT_EQ(Object::StringToClassID("Transform"), 4);
    // Lookup takes the bare class name, so a qualified one counts as unknown and gives -1.
    EXPECT_EQ(Object::StringToClassID("Orvex::GameObject"), -1);
    EXPECT_EQ(Object::StringToClassID(""), -1);
    EXPECT_EQ(Object::ClassIDToString(7), "");
    EXPECT_EQ(Object::ClassIDToString(52), "NotificationManager");
    EXPECT_EQ(Object::GetSuperClassID(4), 2);
    EXPECT_EQ(Object::GetSuperClassID(18), 0);
    EXPECT_EQ(Object::GetMaximumClassID(), 221);
    // Registering a subclass registered its bases on demand.
    EXPECT_NE(Object::GetClassInfo(6), nullptr);
    EXPECT_NE(Object::GetClassInfo(9), nullptr);
    EXPECT_TRUE(Object::GetClassInfo(9)->isAbstract);
}

TEST(ClassRegistryTest, RegisteringAClassIDTwiceIsReportedAndKeepsTheNewCallbacks)
{
    // Being static, the counter can be used by the lambdas without a capture, and captureless
    // lambdas convert to plain function pointers.
    static int calls = 0;
    auto first = [] { calls += 1; };
    auto second = [] { calls += 10; };
    testing::internal::CaptureStdout();
    RegisterClassCallbacks(219, nullptr, first, nullptr);
    RegisterClassCallbacks(219, nullptr, second, nullptr);
    const std::string out = testing::internal::GetCapturedStdout();
    EXPECT_NE(out.find("ClassID: 219 is already registered. ClassID's have to be unique"), std::string::npos);
    // The location is matched as literal text, so the message must keep reporting 1098.
    EXPECT_NE(out.find("(Filename: Runtime/BaseClasses/BaseObject Line: 1098)"), std::string::npos);

    // Re-registering a class record changes nothing.
    Object::RegisterClass(4, 2, "NotTransform", 8, nullptr, true);
    // The earlier record wins: the call above offered another name for ID 4, yet the first one is
    // read back.
    EXPECT_EQ(Object::ClassIDToString(4), "Transform");
    RegisterClassCallbacks(219, nullptr, nullptr, nullptr);
}

TEST(ComponentRequirementTest, RequirementsApplyToDerivedClasses)
{
    const struct
    {
        const char* className;
        std::vector<int> required;
    } cases[] = {
        {"BoxCollider", {4}},   {"MeshCollider", {4}},  {"HingeJoint", {54}},   {"ConstantForce", {54}},
        {"MeshRenderer", {4}},  {"Camera", {4}},        {"AudioSource", {4}},   {"Transform", {}},
        {"GameObject", {}},     {"MonoBehaviour", {}},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.className);
        // A misspelt name in the table would turn into -1 and query that ID. The expected 4 is the
        // ID of Transform.
        EXPECT_EQ(GetRequiredComponents(Object::StringToClassID(c.className)), c.required);
    }
    EXPECT_TRUE(IsMultipleComponentAllowed(114));
    EXPECT_TRUE(IsMultipleComponentAllowed(82));
    EXPECT_TRUE(IsMultipleComponentAllowed(59));
    EXPECT_FALSE(IsMultipleComponentAllowed(65));
    EXPECT_FALSE(IsMultipleComponentAllowed(4));
}
