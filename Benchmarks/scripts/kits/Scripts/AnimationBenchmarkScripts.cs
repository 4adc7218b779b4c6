using OrvexEngine;

namespace KitBenchmarks
{
    // 1,000 endless local-position animations stepped by the animation
    // manager, against the loop a script would write by hand for the same
    // objects: the same time step and ping-pong fold, the same curve for
    // each component, the same write and the same change message.
    public static class AnimationBench
    {
        const float kPass = 2f;
        static readonly Vector3 kTarget = new Vector3(3f, 2f, 1f);
        static LumoAnimationManager manager;
        static Transform[] handTransforms;
        static float[] handElapsed;
        static float[] handDirection;

        public static bool Make(int count)
        {
            manager = LumoAnimationManager.Instance;
            LumoAnimation.Interpolator curve = LumoAnimation.GetInterpolator(LumoAnimation.EASING_TYPE.QuadraticInOut);
            handTransforms = new Transform[count];
            handElapsed = new float[count];
            handDirection = new float[count];
            for (int i = 0; i < count; ++i)
            {
                LocalPositionAnimation.Do(new GameObject("Animated"), LumoAnimation.ANIM_MODE.To, kTarget, curve, -kPass,
                                          0f, null, null);
                handTransforms[i] = new GameObject("Hand").transform;
                handDirection[i] = 1f;
            }
            return LumoAnimationManager.RunningCount == count;
        }

        public static void KitFrame(int unused)
        {
            manager.Update();
        }

        public static void HandFrame(int unused)
        {
            float dt = Time.deltaTime;
            for (int i = 0; i < handTransforms.Length; ++i)
            {
                float t = handElapsed[i] + dt * handDirection[i];
                if (t >= kPass)
                {
                    handDirection[i] = -1f;
                    t = kPass - (t - kPass);
                }
                else if (t < 0f)
                {
                    handDirection[i] = 1f;
                    t = -t;
                }
                handElapsed[i] = t;
                Transform transform = handTransforms[i];
                transform.localPosition = new Vector3(LumoAnimation.QuadraticInOut(t, 0f, kTarget.x, kPass),
                                                      LumoAnimation.QuadraticInOut(t, 0f, kTarget.y, kPass),
                                                      LumoAnimation.QuadraticInOut(t, 0f, kTarget.z, kPass));
                transform.BroadcastMessage(KitTransform.PositionMessage, SendMessageOptions.DontRequireReceiver);
            }
        }

        // Managed bytes per start and finish of a move once its pool is warm,
        // over the given number of cycles.
        public static long StartAndFinish(int cycles)
        {
            GameObject go = handTransforms[0].gameObject;
            LumoAnimation.Interpolator curve = LumoAnimation.GetInterpolator(LumoAnimation.EASING_TYPE.Linear);
            long before = System.GC.GetTotalMemory(false);
            for (int i = 0; i < cycles; ++i)
                LocalPositionAnimation.Do(go, LumoAnimation.ANIM_MODE.To, kTarget, curve, 1f, 0f, null, null).EndNow();
            return (System.GC.GetTotalMemory(false) - before) / cycles;
        }
    }
}
