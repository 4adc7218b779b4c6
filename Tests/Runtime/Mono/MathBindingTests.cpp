// The math value types, their internal calls and Transform, driven from the
// script assembly MathBindingTests.dll: the tables run in C# and hand back
// their failures; the layout and constant checks read the managed values as
// the engine's records.

#include <gtest/gtest.h>

#include <bit>
#include <cstddef>
#include <string>
#include <vector>

#include "Runtime/Graphics/Transform.h"
#include "Runtime/Input/TimeManager.h"
#include "Runtime/Scripting/ScriptingUtility.h"
#include "Tests/Runtime/Mono/BindingTestSupport.h"
#include "Tests/Support/ScriptingTestEnvironment.h"
#include "math/AABB.h"
#include "math/Color.h"
#include "math/Matrix4x4.h"
#include "math/Quaternion.h"
#include "math/Rect.h"
#include "math/Vector2.h"
#include "math/Vector3.h"

namespace
{
MonoObject* InvokeTestMethod(const char* className, const char* methodName, std::initializer_list<void*> arguments)
{
    MonoMethod* method = GetTestMethod("OrvexTests", className, methodName);
    if (!method)
        return nullptr;
    std::vector<void*> argumentList(arguments);
    MonoObject* exception = nullptr;
    MonoObject* result =
        mono_runtime_invoke(method, nullptr, argumentList.empty() ? nullptr : argumentList.data(), &exception);
    if (exception)
    {
        MonoObject* inner = nullptr;
        MonoString* text = mono_object_to_string(exception, &inner);
        ADD_FAILURE() << className << "." << methodName << " threw " << (text ? MonoStringToCpp(text) : "");
        return nullptr;
    }
    return result;
}

// A boxed value type of the script assembly read as the engine record T.
template <class T>
T Unbox(MonoObject* boxed)
{
    T value{};
    if (boxed)
        value = *static_cast<T*>(mono_object_unbox(boxed));
    return value;
}

// Runs one C# table; every failure it reports is a test failure.
void ExpectNoTableFailures(const char* className, const char* tableName)
{
    auto* failures = reinterpret_cast<MonoArray*>(InvokeTestMethod(className, tableName, {}));
    ASSERT_NE(failures, nullptr);
    const int count = GetMonoArrayLength(failures);
    for (int i = 0; i < count; ++i)
        ADD_FAILURE() << tableName << ": " << MonoStringToCpp(mono_array_get(failures, MonoString*, i));
    EXPECT_EQ(count, 0);
}

struct FieldLayout
{
    const char* name;
    size_t offset;
};

// The managed struct's size and field offsets (after the object header).
void ExpectLayout(const char* className, size_t size, std::initializer_list<FieldLayout> fields)
{
    MonoClass* klass = GetEngineClass(className);
    ASSERT_NE(klass, nullptr) << className;
    EXPECT_TRUE(mono_class_is_valuetype(klass)) << className;
    uint32_t alignment = 0;
    EXPECT_EQ(static_cast<size_t>(mono_class_value_size(klass, &alignment)), size) << className;
    for (const FieldLayout& field : fields)
    {
        MonoClassField* found = mono_class_get_field_from_name(klass, field.name);
        ASSERT_NE(found, nullptr) << className << "." << field.name;
        EXPECT_EQ(mono_field_get_offset(found) - sizeof(MonoObject), field.offset) << className << "." << field.name;
    }
}

const float kDegreesToRadians = std::bit_cast<float>(0x3C8EFA35u);
const float kRadiansToDegrees = std::bit_cast<float>(0x42652EE1u);

uint32_t Bits(float value)
{
    return std::bit_cast<uint32_t>(value);
}
} // namespace

TEST_F(BindingScriptTest, MathTypesHaveTheLayoutOfTheEngineRecords)
{
    ExpectLayout("Vector2", sizeof(Vector2f), {{"x", offsetof(Vector2f, x)}, {"y", offsetof(Vector2f, y)}});
    ExpectLayout("Vector3", sizeof(Vector3f),
                 {{"x", offsetof(Vector3f, x)}, {"y", offsetof(Vector3f, y)}, {"z", offsetof(Vector3f, z)}});
    // The engine has no Vector4f record; its users store four floats.
    ExpectLayout("Vector4", 4 * sizeof(float), {{"x", 0}, {"y", 4}, {"z", 8}, {"w", 12}});
    ExpectLayout("Quaternion", sizeof(Quaternionf),
                 {{"x", offsetof(Quaternionf, x)},
                  {"y", offsetof(Quaternionf, y)},
                  {"z", offsetof(Quaternionf, z)},
                  {"w", offsetof(Quaternionf, w)}});
    ExpectLayout("Matrix4x4", sizeof(Matrix4x4f),
                 {{"m00", 0}, {"m10", 4}, {"m30", 12}, {"m01", 16}, {"m12", 36}, {"m03", 48}, {"m13", 52}, {"m23", 56},
                  {"m33", 60}});
    ExpectLayout("Color", sizeof(ColorRGBAf),
                 {{"r", offsetof(ColorRGBAf, r)},
                  {"g", offsetof(ColorRGBAf, g)},
                  {"b", offsetof(ColorRGBAf, b)},
                  {"a", offsetof(ColorRGBAf, a)}});
    ExpectLayout("Color32", sizeof(ColorRGBA32),
                 {{"r", offsetof(ColorRGBA32, r)},
                  {"g", offsetof(ColorRGBA32, g)},
                  {"b", offsetof(ColorRGBA32, b)},
                  {"a", offsetof(ColorRGBA32, a)}});
    ExpectLayout("Rect", sizeof(Rectf),
                 {{"m_XMin", offsetof(Rectf, x)},
                  {"m_YMin", offsetof(Rectf, y)},
                  {"m_Width", offsetof(Rectf, width)},
                  {"m_Height", offsetof(Rectf, height)}});
    ExpectLayout("Bounds", sizeof(AABB), {{"m_Center", offsetof(AABB, m_Center)}, {"m_Extents", offsetof(AABB, m_Extent)}});
    ExpectLayout("Ray", 24, {{"m_Origin", 0}, {"m_Direction", 12}});
    ExpectLayout("Plane", 16, {{"m_Normal", 0}, {"m_Distance", 12}});
    ExpectLayout("BoneWeight", 32,
                 {{"m_Weight0", 0}, {"m_Weight3", 12}, {"m_BoneIndex0", 16}, {"m_BoneIndex3", 28}});
    ExpectLayout("Mathf", 1, {});
}

TEST_F(BindingScriptTest, ManagedMathValuesReadAsTheEngineRecords)
{
    const Vector2f v2 = Unbox<Vector2f>(InvokeTestMethod("MathProbe", "MakeVector2", {}));
    EXPECT_EQ(v2.x, 1.0f);
    EXPECT_EQ(v2.y, 2.0f);
    EXPECT_EQ(Unbox<Vector3f>(InvokeTestMethod("MathProbe", "MakeVector3", {})), Vector3f(1.0f, 2.0f, 3.0f));
    const Quaternionf q = Unbox<Quaternionf>(InvokeTestMethod("MathProbe", "MakeQuaternion", {}));
    EXPECT_EQ(q, Quaternionf(1.0f, 2.0f, 3.0f, 4.0f));
    const ColorRGBAf color = Unbox<ColorRGBAf>(InvokeTestMethod("MathProbe", "MakeColor", {}));
    EXPECT_EQ(color.r, 0.25f);
    EXPECT_EQ(color.a, 1.0f);
    const ColorRGBA32 bytes = Unbox<ColorRGBA32>(InvokeTestMethod("MathProbe", "MakeColor32", {}));
    EXPECT_EQ(bytes.r, 1);
    EXPECT_EQ(bytes.a, 4);
    const Rectf rect = Unbox<Rectf>(InvokeTestMethod("MathProbe", "MakeRect", {}));
    EXPECT_EQ(rect.x, 1.0f);
    EXPECT_EQ(rect.height, 4.0f);
    const AABB bounds = Unbox<AABB>(InvokeTestMethod("MathProbe", "MakeBounds", {}));
    EXPECT_EQ(bounds.m_Center, Vector3f(1.0f, 2.0f, 3.0f));
    EXPECT_EQ(bounds.m_Extent, Vector3f(4.0f, 5.0f, 6.0f));

    // m(r, c) = 10 r + c on the script side; column-major in the engine.
    const Matrix4x4f m = Unbox<Matrix4x4f>(InvokeTestMethod("MathProbe", "MakeMatrix", {}));
    for (int row = 0; row < 4; ++row)
    {
        for (int column = 0; column < 4; ++column)
            EXPECT_EQ(m.Get(row, column), static_cast<float>(10 * row + column)) << row << ", " << column;
    }
    EXPECT_EQ(m.GetPosition(), Vector3f(3.0f, 13.0f, 23.0f));

    // And back: an engine matrix passed into script code and inverted there.
    Matrix4x4f trs = Matrix4x4f::MakeTRS(Vector3f(1.0f, 2.0f, 3.0f), AxisAngleToQuaternion(Vector3f::yAxis, 0.5f),
                                         Vector3f(2.0f, 2.0f, 2.0f));
    Matrix4x4f expected;
    InvertMatrix4x4(trs, expected);
    const Matrix4x4f inverse = Unbox<Matrix4x4f>(InvokeTestMethod("MathProbe", "Inverse", {&trs}));
    for (int i = 0; i < 16; ++i)
        EXPECT_EQ(Bits(inverse[i]), Bits(expected[i])) << i;
}

TEST_F(BindingScriptTest, VectorTable)
{
    ExpectNoTableFailures("MathProbe", "VectorTable");
}

TEST_F(BindingScriptTest, QuaternionTable)
{
    ExpectNoTableFailures("MathProbe", "QuaternionTable");
}

TEST_F(BindingScriptTest, MatrixTable)
{
    ExpectNoTableFailures("MathProbe", "MatrixTable");
}

TEST_F(BindingScriptTest, MathfTable)
{
    GetTimeManager().SetTimeScale(1.0f);
    ExpectNoTableFailures("MathProbe", "MathfTable");
}

TEST_F(BindingScriptTest, ColourRectBoundsRayPlaneAndBoneWeightTable)
{
    ExpectNoTableFailures("MathProbe", "RecordTable");
}

// The degree constants are applied in script code around the radian calls:
// the script results match the engine's own functions bit for bit.
TEST_F(BindingScriptTest, EulerConversionUsesTheDegreeConstantsAroundTheRadianCalls)
{
    float x = 90.0f, y = -30.0f, z = 200.0f;
    const Quaternionf scripted = Unbox<Quaternionf>(InvokeTestMethod("MathProbe", "Euler", {&x, &y, &z}));
    const Quaternionf engine = EulerToQuaternion(Vector3f(x, y, z) * kDegreesToRadians);
    EXPECT_EQ(Bits(scripted.x), Bits(engine.x));
    EXPECT_EQ(Bits(scripted.y), Bits(engine.y));
    EXPECT_EQ(Bits(scripted.z), Bits(engine.z));
    EXPECT_EQ(Bits(scripted.w), Bits(engine.w));

    float ninety = 90.0f, zero = 0.0f;
    const Quaternionf quarter = Unbox<Quaternionf>(InvokeTestMethod("MathProbe", "Euler", {&ninety, &zero, &zero}));
    // 90 degrees in radians is the float nearest pi / 2 (0x3FC90FDB), which
    // prints as 1.5707964 at full precision.
    EXPECT_EQ(Bits(90.0f * kDegreesToRadians), 0x3FC90FDBu);
    EXPECT_NEAR(quarter.x, 0.7071068f, 1e-7f);
    EXPECT_NEAR(quarter.w, 0.7071068f, 1e-7f);

    Quaternionf unnormalised(0.1f, 0.7f, -0.2f, 2.0f);
    const Vector3f angles = Unbox<Vector3f>(InvokeTestMethod("MathProbe", "EulerAngles", {&unnormalised}));
    const Vector3f expected = QuaternionToEulerRad(NormalizeOrIdentity(unnormalised)) * kRadiansToDegrees;
    EXPECT_EQ(Bits(angles.x), Bits(expected.x));
    EXPECT_EQ(Bits(angles.y), Bits(expected.y));
    EXPECT_EQ(Bits(angles.z), Bits(expected.z));
}

TEST_F(BindingScriptTest, LookRotationOfAZeroVectorWarnsAndGivesTheIdentity)
{
    LogCapture log;
    testing::internal::CaptureStdout();
    Vector3f zero(0.0f, 0.0f, 0.0f);
    const Quaternionf rotation = Unbox<Quaternionf>(InvokeTestMethod("MathProbe", "LookRotation", {&zero}));
    testing::internal::GetCapturedStdout();
    EXPECT_EQ(rotation, Quaternionf::identity);
    EXPECT_EQ(log.Entries(),
              (std::vector<LogCapture::Entry>{{"Look rotation viewing vector is zero", LogTypeFromMode(kLogModeLog)}}));

    LogCapture quiet;
    Vector3f tiny(0.0f, 0.0f, 2e-5f);
    const Quaternionf along = Unbox<Quaternionf>(InvokeTestMethod("MathProbe", "LookRotation", {&tiny}));
    EXPECT_TRUE(quiet.Entries().empty());
    EXPECT_NEAR(along.w, 1.0f, 1e-6f);
}

TEST_F(BindingScriptTest, AngleAxisConvertsDegreesWithTheFloatPi)
{
    float angle = 60.0f;
    Vector3f axis(0.0f, 3.0f, 0.0f);
    const Quaternionf q = Unbox<Quaternionf>(InvokeTestMethod("MathProbe", "AngleAxis", {&angle, &axis}));
    const float radians = 60.0f * 2.0f * 3.1415927f / 360.0f;
    EXPECT_EQ(q, AxisAngleToQuaternion(Vector3f::yAxis, radians));
    EXPECT_NEAR(q.y, 0.5f, 1e-7f);
}

TEST_F(BindingScriptTest, TransformRoundTripsUnderARotatedScaledParent)
{
    ExpectNoTableFailures("TransformProbe", "RoundTrips");
}

TEST_F(BindingScriptTest, TransformMovementRotationAndLookAt)
{
    ExpectNoTableFailures("TransformProbe", "Movement");
}

TEST_F(BindingScriptTest, TransformChildEnumeration)
{
    ExpectNoTableFailures("TransformProbe", "Children");
}

TEST_F(BindingScriptTest, TransformCallsOnADestroyedTransformRaiseTheNullError)
{
    ExpectNoTableFailures("TransformProbe", "DestroyedReceiver");
}

// What script code set is what the engine transform holds, and the engine's
// world values come back to script code unchanged.
TEST_F(BindingScriptTest, TransformValuesSetFromScriptsAreTheEngineTransformsValues)
{
    MonoObject* posed = InvokeTestMethod("TransformProbe", "MakePosed", {});
    auto* gameObject = ScriptingObjectToObject<GameObject>(posed);
    ASSERT_NE(gameObject, nullptr);
    Transform& transform = gameObject->GetComponent<Transform>();
    ASSERT_NE(transform.GetParent(), nullptr);
    EXPECT_EQ(transform.GetLocalPosition(), Vector3f(0.0f, 1.0f, 2.0f));
    EXPECT_EQ(transform.GetLocalScale(), Vector3f(1.0f, 2.0f, 3.0f));
    // Stored normalised.
    EXPECT_EQ(transform.GetLocalRotation(),
              NormalizeOrIdentity(EulerToQuaternion(Vector3f(90.0f * kDegreesToRadians, 0.0f, 0.0f))));
    const Vector3f world = transform.GetPosition();
    EXPECT_NEAR(world.x, 5.0f, 1e-5f);
    EXPECT_NEAR(world.y, 4.0f, 1e-5f);
    EXPECT_NEAR(world.z, 3.0f, 1e-5f);

    MonoObject* scriptTransform = ObjectToScriptingObject(&transform);
    EXPECT_EQ(Unbox<Vector3f>(InvokeTestMethod("TransformProbe", "GetPosition", {scriptTransform})), world);
    EXPECT_EQ(Unbox<Quaternionf>(InvokeTestMethod("TransformProbe", "GetRotation", {scriptTransform})),
              transform.GetRotation());
    const Matrix4x4f matrix = Unbox<Matrix4x4f>(InvokeTestMethod("TransformProbe", "GetLocalToWorld", {scriptTransform}));
    const Matrix4x4f engineMatrix = transform.GetLocalToWorldMatrix();
    for (int i = 0; i < 16; ++i)
        EXPECT_EQ(Bits(matrix[i]), Bits(engineMatrix[i])) << i;
}
