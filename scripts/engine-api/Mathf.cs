using System;

namespace OrvexEngine
{
    // Scalar helpers. The transcendental functions widen to double, call the
    // class library and round the result back to float.
    public struct Mathf
    {
        // 1e-6 (0x358637BD) and 9.403955e-38 (0x02000000, eight times the
        // smallest normal float).
        private const float kApproximatelyRelative = 1e-6f;
        private const float kApproximatelyFloor = 9.403955e-38f;

        public static float Sin(float f)
        {
            return (float)Math.Sin(f);
        }

        public static float Cos(float f)
        {
            return (float)Math.Cos(f);
        }

        public static float Asin(float f)
        {
            return (float)Math.Asin(f);
        }

        public static float Sqrt(float f)
        {
            return (float)Math.Sqrt(f);
        }

        public static float Pow(float f, float p)
        {
            return (float)Math.Pow(f, p);
        }

        public static float Exp(float power)
        {
            return (float)Math.Exp(power);
        }

        // The natural logarithm: the callers only take ratios of differences.
        public static float Log(float f)
        {
            return (float)Math.Log(f);
        }

        public static float Floor(float f)
        {
            return (float)Math.Floor(f);
        }

        // Halfway values go to the even neighbour.
        public static float Round(float f)
        {
            return (float)Math.Round(f);
        }

        public static int FloorToInt(float f)
        {
            return (int)Math.Floor(f);
        }

        // -0 and NaN come back as given.
        public static float Abs(float f)
        {
            return f < 0f ? -f : f;
        }

        // The smallest int raises the class library's overflow exception.
        public static int Abs(int value)
        {
            return Math.Abs(value);
        }

        public static float Min(float a, float b)
        {
            return a < b ? a : b;
        }

        public static int Min(int a, int b)
        {
            return a < b ? a : b;
        }

        public static float Max(float a, float b)
        {
            return a > b ? a : b;
        }

        public static int Max(int a, int b)
        {
            return a > b ? a : b;
        }

        // min is tested first; a NaN value comes back unchanged.
        public static float Clamp(float value, float min, float max)
        {
            if (value < min)
                value = min;
            else if (value > max)
                value = max;
            return value;
        }

        public static int Clamp(int value, int min, int max)
        {
            if (value < min)
                value = min;
            else if (value > max)
                value = max;
            return value;
        }

        public static float Clamp01(float value)
        {
            if (value < 0f)
                return 0f;
            if (value > 1f)
                return 1f;
            return value;
        }

        public static float Lerp(float from, float to, float t)
        {
            return from + (to - from) * Clamp01(t);
        }

        public static bool Approximately(float a, float b)
        {
            return Abs(b - a) < Max(kApproximatelyRelative * Max(Abs(a), Abs(b)), kApproximatelyFloor);
        }

        public static float Repeat(float t, float length)
        {
            return t - Floor(t / length) * length;
        }

        // In (-180, 180].
        public static float DeltaAngle(float current, float target)
        {
            float delta = Repeat(target - current, 360f);
            if (delta > 180f)
                delta -= 360f;
            return delta;
        }

        public static float SmoothDamp(float current, float target, ref float currentVelocity, float smoothTime)
        {
            return SmoothDamp(current, target, ref currentVelocity, smoothTime, Single.PositiveInfinity, Time.deltaTime);
        }

        // A critically damped spring step that never overshoots the target.
        public static float SmoothDamp(float current, float target, ref float currentVelocity, float smoothTime,
                                       float maxSpeed, float deltaTime)
        {
            smoothTime = Max(0.0001f, smoothTime);
            float omega = 2f / smoothTime;
            float x = omega * deltaTime;
            float exp = 1f / (1f + x + 0.48f * x * x + 0.235f * x * x * x);
            float change = current - target;
            float originalTo = target;
            float maxChange = maxSpeed * smoothTime;
            change = Clamp(change, -maxChange, maxChange);
            target = current - change;
            float temp = (currentVelocity + omega * change) * deltaTime;
            currentVelocity = (currentVelocity - omega * temp) * exp;
            float output = target + (change + temp) * exp;
            if (originalTo - current > 0f == output > originalTo)
            {
                output = originalTo;
                currentVelocity = (output - originalTo) / deltaTime;
            }
            return output;
        }

        public static float SmoothDampAngle(float current, float target, ref float currentVelocity, float smoothTime)
        {
            return SmoothDampAngle(current, target, ref currentVelocity, smoothTime, Single.PositiveInfinity,
                                   Time.deltaTime);
        }

        public static float SmoothDampAngle(float current, float target, ref float currentVelocity, float smoothTime,
                                            float maxSpeed, float deltaTime)
        {
            target = current + DeltaAngle(current, target);
            return SmoothDamp(current, target, ref currentVelocity, smoothTime, maxSpeed, deltaTime);
        }
    }
}
