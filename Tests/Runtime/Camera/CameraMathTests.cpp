// The camera's matrices, pixel rectangles, point conversions and culling
// planes, with the numbers a script would see.

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "Runtime/Camera/CameraCullingParameters.h"
#include "Runtime/Camera/CameraUtil.h"
#include "Runtime/Graphics/RenderTexture.h"
#include "Tests/Runtime/Camera/CameraTestSupport.h"
#include "math/Quaternion.h"

namespace
{
// Goes through the rounding table below, where a plain clamp would not catch it because each
// ordered comparison with NaN is false.
constexpr float kNaN = std::numeric_limits<float>::quiet_NaN();

// Takes four components, so a Vector3f such as the one from ScreenToViewportPoint reaches it by
// conversion and its w must be finite as well.
bool IsFinite(const Vector4f& v)
{
    return std::isfinite(v.x) && std::isfinite(v.y) && std::isfinite(v.z) && std::isfinite(v.w);
}

using CameraMathTest = CameraTest;

TEST_F(CameraMathTest, ProjectionsHaveTheTextbookElements)
{
    Camera& camera = NewCamera("Camera");
    camera.SetAspect(1.5f);
    const Matrix4x4f& perspective = camera.GetProjectionMatrix();
    // The field of view is 60 degrees from top to bottom, so element 5 is 1 / tan(30 degrees) =
    // 1.7320508, and element 0 is that over the aspect, 1.7320508 / 1.5 = 1.1547005. Elements are
    // stored column by column: 11 is row 3, column 2, where -1 puts the negated view depth into w
    // for the perspective divide.
    EXPECT_NEAR(perspective[5], 1.7320508f, 1e-6f);
    EXPECT_NEAR(perspective[0], 1.1547005f, 1e-6f);
    EXPECT_FLOAT_EQ(perspective[11], -1.0f);

    camera.SetOrthographic(true);
    // The orthographic size is half the view's height. With aspect 2 the half width is 5 * 2 = 10,
    // so a point at x = 10 lands exactly on the right edge, clip x 1.
    camera.SetOrthographicSize(5.0f);
    camera.SetAspect(2.0f);
    Vector3f clip;
    ASSERT_TRUE(camera.GetWorldToClipMatrix().PerspectiveMultiplyPoint3(Vector3f(10.0f, 0.0f, 5.0f), clip));
    EXPECT_NEAR(clip.x, 1.0f, 1e-6f);
}

TEST_F(CameraMathTest, PixelRectanglesAreClippedToTheTarget)
{
    // Each viewport is scaled by the 480 x 320 window and then cut to it. From 0.8 with width 0.5
    // the rectangle runs from 384 to 624 and is cut at 480, leaving 96. A negative start moves to
    // 0 and loses that part of its width. A start beyond the right edge stays at 576, and only the
    // width drops to 0.
    const struct
    {
        Rectf viewport;
        Rectf expected;
    } cases[] = {
        {{0.0f, 0.0f, 1.0f, 1.0f}, {0.0f, 0.0f, 480.0f, 320.0f}},
        {{0.5f, 0.0f, 0.5f, 1.0f}, {240.0f, 0.0f, 240.0f, 320.0f}},
        {{0.8f, 0.0f, 0.5f, 1.0f}, {384.0f, 0.0f, 96.0f, 320.0f}},
        {{-0.5f, 0.5f, 1.0f, 1.0f}, {0.0f, 160.0f, 240.0f, 160.0f}},
        {{1.2f, 0.0f, 0.5f, 1.0f}, {576.0f, 0.0f, 0.0f, 320.0f}},
    };
    Camera& camera = NewCamera("Camera");
    for (const auto& c : cases)
    {
        camera.SetNormalizedViewportRect(c.viewport);
        const Rectf rect = camera.GetPixelRect();
        SCOPED_TRACE(c.viewport.x);
        EXPECT_EQ(rect, c.expected);
    }

    auto* texture = CreateObject<RenderTexture>(kAfterLoadCreatedInCode, kMemTexture);
    texture->SetWidth(256);
    texture->SetHeight(256);
    // With a target texture the full viewport measures 256 x 256, so the size comes from the
    // texture and no longer from the window.
    camera.SetNormalizedViewportRect(Rectf(0.0f, 0.0f, 1.0f, 1.0f));
    camera.SetTargetTexture(texture);
    EXPECT_EQ(camera.GetPixelRect(), Rectf(0.0f, 0.0f, 256.0f, 256.0f));
    // The camera lets go of the texture before it is deleted, so no later call can reach it
    // through the camera.
    camera.SetTargetTexture(nullptr);
    DeleteObject(texture);
}

TEST(CameraUtilTest, RectanglesRoundHalfUpAndSizesNeverGoNegative)
{
    // Rounding acts like floor(value + 0.5): -0.5 becomes 0, where rounding away from zero would
    // give -1, and -0.6 becomes -1. Sizes go through the same rounding and are then held at 0 or
    // more. NaN turns into 0 and 1e20 stops at the largest int, since converting either directly
    // to int is undefined in C++.
    const struct
    {
        float value;
        int coordinate;
        int size;
    } cases[] = {
        {-0.5f, 0, 0}, {-0.6f, -1, 0}, {99.5f, 100, 100}, {0.49f, 0, 0}, {-3.0f, -3, 0}, {kNaN, 0, 0}, {1e20f, 2147483647, 2147483647},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.value);
        const RectInt rect = RectfToRectInt(Rectf(c.value, c.value, c.value, c.value));
        EXPECT_EQ(rect.x, c.coordinate);
        EXPECT_EQ(rect.y, c.coordinate);
        EXPECT_EQ(rect.width, c.size);
        EXPECT_EQ(rect.height, c.size);
    }
}

TEST_F(CameraMathTest, PointsProjectAndComeBack)
{
    for (const bool orthographic : {false, true})
    {
        SCOPED_TRACE(orthographic ? "orthographic" : "perspective");
        Camera& camera = NewCamera("Camera", Vector3f(1.0f, 2.0f, 3.0f));
        camera.SetOrthographic(orthographic);
        camera.SetOrthographicSize(5.0f);
        // Ten units straight ahead of a camera at z = 3, so it projects to the middle of the 480 x
        // 320 window. The z of a screen point is the distance along the view axis in world units,
        // not a 0 to 1 depth, and the way back depends on it.
        const Vector3f ahead(1.0f, 2.0f, 13.0f);
        const Vector3f screen = camera.WorldToScreenPoint(ahead);
        ExpectNear(screen, Vector3f(240.0f, 160.0f, 10.0f));
        ExpectNear(camera.ScreenToWorldPoint(screen), ahead, 1e-3f);
        ExpectNear(camera.ScreenToWorldPoint(Vector3f(240.0f, 160.0f, 10.0f)), ahead, 1e-3f);
        // Two units right, one down and five ahead: a point on the axis would come back even if x
        // and y were scaled wrongly.
        const Vector3f offCentre(3.0f, 1.0f, 8.0f);
        ExpectNear(camera.ScreenToWorldPoint(camera.WorldToScreenPoint(offCentre)), offCentre, 1e-3f);
        // A point ten units behind the camera is told apart by its negative z.
        EXPECT_LT(camera.WorldToScreenPoint(Vector3f(1.0f, 2.0f, -7.0f)).z, 0.0f);
        ExpectNear(camera.WorldToViewportPoint(ahead), Vector3f(0.5f, 0.5f, 10.0f));
    }
}

TEST_F(CameraMathTest, RaysStartOnTheNearPlaneOrFallBackWithoutNaN)
{
    Camera& camera = NewCamera("Camera", Vector3f(0.0f, 0.0f, -5.0f));
    const Ray centre = camera.ScreenPointToRay(Vector2f(240.0f, 160.0f));
    // The ray starts on the near plane, not at the camera: -5 + 0.3 = -4.7.
    ExpectNear(centre.origin, Vector3f(0.0f, 0.0f, -4.7f));
    ExpectNear(centre.direction, Vector3f(0.0f, 0.0f, 1.0f));

    // No height to unproject from: the fallback ray, not NaN.
    const Rectf degenerate[] = {{0.0f, 0.0f, 1.0f, 0.0f}, {0.0f, 0.0f, 0.0f, 1.0f}};
    // One rectangle lacks height and the other lacks width. Both give a ray from the camera's own
    // position along its forward axis, and both give aspect 1.
    for (const Rectf& viewport : degenerate)
    {
        camera.SetNormalizedViewportRect(viewport);
        const Ray ray = camera.ScreenPointToRay(Vector2f(10.0f, 10.0f));
        ExpectNear(ray.origin, Vector3f(0.0f, 0.0f, -5.0f));
        ExpectNear(ray.direction, Vector3f(0.0f, 0.0f, 1.0f));
        EXPECT_TRUE(IsFinite(camera.ScreenToViewportPoint(Vector3f(1.0f, 1.0f, 1.0f))));
        EXPECT_FLOAT_EQ(camera.GetAspect(), 1.0f) << "a rectangle without height keeps aspect 1";
    }
}

TEST_F(CameraMathTest, AnExplicitAspectSurvivesResizesUntilReset)
{
    Camera& camera = NewCamera("Camera");
    EXPECT_FLOAT_EQ(camera.GetAspect(), 1.5f);
    manager->SetWindowRect(Rectf(0.0f, 0.0f, 320.0f, 480.0f));
    EXPECT_FLOAT_EQ(camera.GetAspect(), 320.0f / 480.0f);
    // An aspect set by hand stops following the window: the resize back to 480 x 320 would
    // otherwise make it 1.5 again. ResetAspect takes it from the current window at once, without
    // waiting for another resize.
    camera.SetAspect(2.0f);
    manager->SetWindowRect(Rectf(0.0f, 0.0f, 480.0f, 320.0f));
    EXPECT_FLOAT_EQ(camera.GetAspect(), 2.0f);
    camera.ResetAspect();
    EXPECT_FLOAT_EQ(camera.GetAspect(), 1.5f);
}

TEST_F(CameraMathTest, ProjectionNearAndFarComeFromAnExplicitMatrixUnlessItIsSkewed)
{
    Camera& camera = NewCamera("Camera");
    camera.SetProjectionMatrix(Matrix4x4f::MakePerspective(60.0f, 1.0f, 2.0f, 50.0f));
    EXPECT_NEAR(camera.GetProjectionNear(), 2.0f, 1e-3f);
    EXPECT_NEAR(camera.GetProjectionFar(), 50.0f, 1e-2f);
    Matrix4x4f skewed = Matrix4x4f::MakePerspective(60.0f, 1.0f, 2.0f, 50.0f);
    // Row 0, column 2 shears x by depth. With such a matrix the clip distances are no longer read
    // from its elements, and the camera's own near 0.3 and far 1000 are returned instead of 2 and
    // 50.
    skewed.Get(0, 2) = 0.25f;
    camera.SetProjectionMatrix(skewed);
    EXPECT_FLOAT_EQ(camera.GetProjectionNear(), 0.3f);
    EXPECT_FLOAT_EQ(camera.GetProjectionFar(), 1000.0f);
}

TEST_F(CameraMathTest, ShaderValuesStayFiniteAtAnOrthographicNearOfZero)
{
    Camera& camera = NewCamera("Camera");
    camera.SetOrthographic(true);
    // A near of 0 would make a far / near ratio infinite. Orthographic cameras may keep it, so the
    // shader values have to cope with it.
    camera.SetNear(0.0f);
    camera.CheckConsistency();
    EXPECT_FLOAT_EQ(camera.GetNear(), 0.0f) << "orthographic cameras keep near 0";
    camera.SetCameraShaderProps();
    const BuiltinShaderParams& params = device->GetBuiltinParamValues();
    for (int index : {kShaderVecZBufferParams, kShaderVecProjectionParams, kShaderVecScreenParams})
        EXPECT_TRUE(IsFinite(params.GetVectorParam(index))) << GetBuiltinVectorParamName(index);

    camera.SetOrthographic(false);
    camera.SetNear(0.5f);
    camera.SetFar(100.0f);
    camera.SetCameraShaderProps();
    // The reference obtained earlier sees the new values, because the second SetCameraShaderProps
    // call writes into the same device parameters. With near 0.5 and far 100, y is 100 / 0.5 =
    // 200, x is 1 - 200 = -199 and w is 200 / 100 = 2.
    const Vector4f z = params.GetVectorParam(kShaderVecZBufferParams);
    EXPECT_FLOAT_EQ(z.y, 200.0f);
    EXPECT_FLOAT_EQ(z.x, -199.0f);
    EXPECT_FLOAT_EQ(z.w, 2.0f);
}

TEST(CameraUtilTest, DegeneratePlanesLetEverythingPassInsteadOfNaN)
{
    // An all-zero matrix yields normals of length 0, and normalizing those would divide by zero.
    // Each plane is tested alone against a box a million units away, so one rejecting plane cannot
    // hide behind the others.
    Plane planes[6];
    Matrix4x4f zero;
    for (float& element : zero.data)
        element = 0.0f;
    ExtractProjectionPlanes(zero, planes);
    for (const Plane& plane : planes)
    {
        EXPECT_TRUE(std::isfinite(plane.d));
        EXPECT_TRUE(IntersectAABBPlanes(AABB(Vector3f(1e6f, 0.0f, 0.0f), Vector3f::one), &plane, 1));
    }
}

TEST_F(CameraMathTest, FrustumPlanesSitAtTheClipDistancesWhateverTheMatrixSays)
{
    Camera& camera = NewCamera("Camera", Vector3f(0.0f, 0.0f, 0.0f));
    CullingParameters parameters;
    camera.CalculateCullingParameters(parameters);
    const Plane& nearPlane = parameters.cullingPlanes[kPlaneNear];
    const Plane& farPlane = parameters.cullingPlanes[kPlaneFar];
    // A point lies on a plane when Dot(normal, point) + d is 0. The far plane gets a wider
    // tolerance because floats near 1000 are coarser.
    EXPECT_NEAR(Dot(nearPlane.normal, Vector3f(0.0f, 0.0f, 0.3f)) + nearPlane.d, 0.0f, 1e-5f);
    EXPECT_NEAR(Dot(farPlane.normal, Vector3f(0.0f, 0.0f, 1000.0f)) + farPlane.d, 0.0f, 1e-3f);
    EXPECT_EQ(parameters.planeCount, 6);
    EXPECT_EQ(parameters.layerCullMode, kLayerCullPlanar);
    // Index 31 is the last layer; with no distance of its own set here, it reaches as far as the
    // far plane.
    EXPECT_FLOAT_EQ(parameters.layerCullDistances[31], 1000.0f);

    CameraCullingParameters light;
    SetupCameraCullingParameters(camera, Vector3f::zero, light);
    ExpectNear(light.viewDirection, Vector3f(0.0f, 0.0f, 1.0f));
    EXPECT_NEAR(Dot(light.frustumPlanes[4].normal, Vector3f(0.0f, 0.0f, 0.3f)) + light.frustumPlanes[4].d, 0.0f, 1e-5f);
    EXPECT_NEAR(Dot(light.frustumPlanes[5].normal, Vector3f(0.0f, 0.0f, 1000.0f)) + light.frustumPlanes[5].d, 0.0f,
                1e-3f);
}

TEST_F(CameraMathTest, AnObliqueProjectionIsCulledWithTheStandardOne)
{
    Camera& camera = NewCamera("Camera");
    Matrix4x4f oblique = camera.GetProjectionMatrix();
    // Row 2 produces clip z, so this element makes depth depend on x.
    oblique.Get(2, 0) = 0.5f; // the near plane tilted
    camera.SetProjectionMatrix(oblique);
    CameraCullingParameters parameters;
    SetupCameraCullingParameters(camera, Vector3f::zero, parameters);
    // The expected matrix is projection times view, in that order, built from the camera's own
    // clip distances. Culling leaves the tilted matrix aside, and after the reset it agrees with
    // the drawing matrix again.
    Matrix4x4f standard = camera.GetImplicitProjectionMatrix(0.3f, 1000.0f);
    standard *= camera.GetWorldToCameraMatrix();
    EXPECT_TRUE(CompareApproximately(parameters.cullingMatrix, standard, 1e-5f));

    camera.ResetProjectionMatrix();
    SetupCameraCullingParameters(camera, Vector3f::zero, parameters);
    EXPECT_TRUE(CompareApproximately(parameters.cullingMatrix, camera.GetWorldToClipMatrix(), 1e-6f));
}

TEST(CameraCullingParametersTest, SpotPyramidCornersLieAtTheRange)
{
    Vector3f corners[5];
    // The second argument is the cotangent of half the cone angle. For 45 degrees it is 1, so at
    // range 10 the base reaches 10 / 1 = 10 to each side. Corner 0 is the tip, and corners 1 and 3
    // are opposite each other on the base.
    CalculateSpotLightPyramid(10.0f, 1.0f / std::tan(3.14159265f / 4.0f), Matrix4x4f::identity, corners);
    ExpectNear(corners[0], Vector3f::zero);
    ExpectNear(corners[1], Vector3f(-10.0f, -10.0f, 10.0f), 1e-3f);
    ExpectNear(corners[3], Vector3f(10.0f, 10.0f, 10.0f), 1e-3f);
    // The raw normal is the cross product without normalizing: 2 * 3 = 6 along z, twice the
    // triangle's area.
    ExpectNear(CalculateRawTriangleNormal(Vector3f::zero, Vector3f(2.0f, 0.0f, 0.0f), Vector3f(0.0f, 3.0f, 0.0f)),
               Vector3f(0.0f, 0.0f, 6.0f));
}
// Scene-building tools run with no render manager: a live camera there can
// still change depth, be turned off and go away.
TEST_F(CameraMathTest, ACameraWithoutARenderManagerChangesDepthAndGoesQuietly)
{
    // The slot is emptied before the camera exists, so being added, re-sorted, disabled and
    // destroyed all happen without a manager. It is filled again before the fixture's own
    // teardown.
    SetGlobalManager(kRenderManager, nullptr);
    Camera& camera = NewCamera("Camera");
    camera.SetDepth(3.0f);
    EXPECT_EQ(camera.GetDepth(), 3.0f);
    camera.SetEnabled(false);
    camera.SetEnabled(true);
    DestroyTestGameObject(&camera.GetGameObject());
    SetGlobalManager(kRenderManager, manager);
    EXPECT_TRUE(Log().empty());
}
} // namespace
