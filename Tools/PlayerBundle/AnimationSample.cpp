/*
 * Builds two looping clips in code, one turning the child "Blade" and one swinging it, and gives
 * them to a new Animation component on the spinner. The curves find their target by the path
 * "Blade", so the child must keep that name. Both clips last 2 s and end in the pose they start
 * with, which lets them loop without a jump.
 */
#include "Tools/PlayerBundle/AnimationSample.h"

#include <cmath>

#include "Runtime/Animation/Animation.h"
#include "Runtime/Animation/AnimationClip.h"
#include "Tools/DataFolderWriter/DataFolderWriter.h"
#include "Tools/PlayerBundle/SampleObjects.h"

namespace
{
using sample::Make;

Quaternionf TurnY(float degrees)
{
    // A quaternion holds half the angle, so dividing by 360 both halves and converts to radians:
    // 90 degrees gives 0.785, and y and w are both 0.707.
    const float half = degrees * 3.14159265f / 360.0f;
    return Quaternionf(0.0f, std::sin(half), 0.0f, std::cos(half));
}

AnimationClip& MakeClip(const char* name)
{
    AnimationClip& clip = Make<AnimationClip>();
    clip.SetName(name);
    clip.SetWrapMode(kWrapModeLoop);
    return clip;
}

// One turn and one bob of the blade every 2 s.
AnimationClip& MakeSpin()
{
    AnimationClip& clip = MakeClip("Spin");
    QuaternionCurve turn;
    Vector3Curve bob;
    turn.path = bob.path = "Blade";
    for (int key = 0; key <= 4; ++key)
    {
        // Keys at 0, 0.5, 1, 1.5 and 2 s turn the blade by 0, 90, 180, 270 and 360 degrees at
        // heights 0, 0.5, 0, 0.5 and 0. Quarter steps keep the direction of the turn unambiguous.
        const float time = 0.5f * key;
        turn.curve.GetKeys().push_back(KeyframeTpl<Quaternionf>(time, TurnY(90.0f * key)));
        bob.curve.GetKeys().push_back(KeyframeTpl<Vector3f>(time, Vector3f(0.0f, key % 2 ? 0.5f : 0.0f, 0.0f)));
    }
    clip.GetRotationCurves().push_back(turn);
    clip.GetPositionCurves().push_back(bob);
    AnimationEvent beat;
    beat.time = 1.0f;
    beat.functionName = "OnBeat";
    beat.intParameter = 1;
    clip.GetEvents().push_back(beat);
    return clip;
}

// The blade swinging side to side, facing ahead.
AnimationClip& MakeSway()
{
    AnimationClip& clip = MakeClip("Sway");
    // A constant rotation, so that a fade from Spin also brings the blade back to facing ahead.
    QuaternionCurve ahead;
    ahead.path = "Blade";
    ahead.curve.GetKeys().push_back(KeyframeTpl<Quaternionf>(0.0f, Quaternionf::identity));
    ahead.curve.GetKeys().push_back(KeyframeTpl<Quaternionf>(2.0f, Quaternionf::identity));
    clip.GetRotationCurves().push_back(ahead);
    Vector3Curve sway;
    sway.path = "Blade";
    const float xs[] = {0.0f, 1.0f, 0.0f, -1.0f, 0.0f};
    for (int key = 0; key <= 4; ++key)
        sway.curve.GetKeys().push_back(KeyframeTpl<Vector3f>(0.5f * key, Vector3f(xs[key], 0.0f, 0.0f)));
    clip.GetPositionCurves().push_back(sway);
    return clip;
}
} // namespace

void AddSampleAnimation(DataFolderWriter& writer, Orvex::GameObject& spinner)
{
    AnimationClip& spin = MakeSpin();
    AnimationClip& sway = MakeSway();
    writer.Add(DataFolderWriter::SharedAssetsFileName(0), spin);
    writer.Add(DataFolderWriter::SharedAssetsFileName(0), sway);
    Animation& animation = Make<Animation>();
    spinner.AddComponentInternal(&animation);
    // Spin is the default clip; the list holds both, so that Sway belongs to the component too.
    animation.SetClip(&spin);
    animation.SetClips({&spin, &sway});
}
