#pragma warning disable 1718 // the equality rows compare values with themselves on purpose
using System;
using OrvexEngine;

namespace OrvexTests
{
    // Table-driven checks of the math value types against values worked out
    // by hand. Each table returns its failures;
    // the GoogleTest half expects none. The Make* methods hand boxed values
    // to the C++ half, which reads them as the engine's records.
    public static class MathProbe
    {
        private static float F(int bits)
        {
            return MathCheck.FromBits(bits);
        }

        private const float kHalfSqrt2 = 0.70710678f;

        // Vectors ---------------------------------------------------------------------

        public static string[] VectorTable()
        {
            MathCheck c = new MathCheck();

            // Normalisation threshold 1e-5 (0x3727C5AC).
            c.Exact("Normalize(0)", Vector3.Normalize(new Vector3(0f, 0f, 0f)), new Vector3(0f, 0f, 0f));
            c.Exact("Normalize(1e-6)", Vector3.Normalize(new Vector3(1e-6f, 0f, 0f)), new Vector3(0f, 0f, 0f));
            c.Exact("Normalize(1e-5)", Vector3.Normalize(new Vector3(1e-5f, 0f, 0f)), new Vector3(0f, 0f, 0f));
            c.Exact("Normalize(2e-5)", Vector3.Normalize(new Vector3(2e-5f, 0f, 0f)), new Vector3(1f, 0f, 0f));
            c.Exact("Normalize(3,0,4)", Vector3.Normalize(new Vector3(3f, 0f, 4f)), new Vector3(0.6f, 0f, 0.8f));
            c.Exact("normalized(0,-5,0)", new Vector3(0f, -5f, 0f).normalized, new Vector3(0f, -1f, 0f));
            c.Exact("Normalize(NaN)", Vector3.Normalize(new Vector3(Single.NaN, 0f, 0f)), Vector3.zero);
            c.Exact("Normalize(inf)", Vector3.Normalize(new Vector3(Single.PositiveInfinity, 0f, 0f)),
                    new Vector3(Single.NaN, 0f, 0f));

            // Tolerant equality: squared difference against 0x2EDBE6FE. (1e-5)^2
            // rounds to exactly 0x2EDBE6FE; the second pair squares to 0x2EDBE6FD.
            Vector3 atThreshold = new Vector3(F(0x3727C5AC), 0f, 0f);
            c.Exact("threshold square", atThreshold.sqrMagnitude, F(0x2EDBE6FE));
            c.False("== at the threshold", atThreshold == Vector3.zero);
            c.True("!= at the threshold", atThreshold != Vector3.zero);
            Vector3 belowThreshold = new Vector3(F(0x3727C5AB), F(0x317FFFFD), 0f);
            c.Exact("one ulp below square", belowThreshold.sqrMagnitude, F(0x2EDBE6FD));
            c.True("== one ulp below", belowThreshold == Vector3.zero);
            c.False("!= one ulp below", belowThreshold != Vector3.zero);
            Vector3 nearly = new Vector3(Mathf.Sqrt(9.9e-11f), 0f, 0f);
            c.True("== at 9.9e-11", nearly == Vector3.zero);
            c.False("!= at 9.9e-11", nearly != Vector3.zero);
            c.True("== moved operands", new Vector3(1f, 2f, 3f) == new Vector3(1f, 2f, 3f + 5e-6f));
            c.False("== apart", new Vector3(1f, 2f, 3f) == new Vector3(1f, 2f, 3.001f));
            Vector2 two = new Vector2(F(0x3727C5AC), 0f);
            c.False("Vector2 == at the threshold", two == Vector2.zero);
            c.True("Vector2 != at the threshold", two != Vector2.zero);
            c.True("Vector2 == one ulp below", new Vector2(F(0x3727C5AB), F(0x317FFFFD)) == Vector2.zero);

            // Signed zeros and NaN.
            Vector3 positiveZero = new Vector3(0f, 0f, 0f);
            Vector3 negativeZero = new Vector3(F(unchecked((int)0x80000000)), 0f, 0f);
            c.True("0 == -0", positiveZero == negativeZero);
            c.True("0 Equals -0", positiveZero.Equals(negativeZero));
            c.True("0 hash != -0 hash", positiveZero.GetHashCode() != negativeZero.GetHashCode());
            Vector3 nan = new Vector3(Single.NaN, 1f, 2f);
            c.True("NaN Equals itself", nan.Equals(nan));
            c.False("NaN == itself", nan == nan);
            c.False("NaN != itself", nan != nan);
            c.False("Equals(null)", new Vector3(1f, 2f, 3f).Equals(null));
            c.False("Equals(Vector2)", new Vector3(1f, 2f, 0f).Equals(new Vector2(1f, 2f)));
            c.False("Vector2 Equals(Vector3)", new Vector2(1f, 2f).Equals(new Vector3(1f, 2f, 0f)));
            c.True("Vector4 Equals", new Vector4(1f, 2f, 3f, 4f).Equals(new Vector4(1f, 2f, 3f, 4f)));
            c.False("Vector4 Equals differs in w", new Vector4(1f, 2f, 3f, 4f).Equals(new Vector4(1f, 2f, 3f, 5f)));

            // Hashes by hand: bits(1) 0x3F800000, bits(2) 0x40000000, bits(3) 0x40400000, bits(4) 0x40800000.
            c.Int("Vector3(1,2,3) hash", new Vector3(1f, 2f, 3f).GetHashCode(), 797966336);
            c.Int("Vector3(-1,0.5,-2) hash", new Vector3(-1f, 0.5f, -2f).GetHashCode(), -1283457024);
            c.Int("Vector2(1,2) hash", new Vector2(1f, 2f).GetHashCode(), 1065353216);
            c.Int("Vector4(1,2,3,4) hash", new Vector4(1f, 2f, 3f, 4f).GetHashCode(), 265289728);
            c.Int("Vector4(-1,-2,-3,-4) hash", new Vector4(-1f, -2f, -3f, -4f).GetHashCode(), -1345323008);

            // Indexers.
            Vector3 indexed = new Vector3(1f, 2f, 3f);
            c.Exact("Vector3[0]", indexed[0], 1f);
            c.Exact("Vector3[2]", indexed[2], 3f);
            indexed[1] = 7f;
            c.Exact("Vector3[1] set", indexed.y, 7f);
            c.Throws<IndexOutOfRangeException>("Vector3[-1]", delegate { float f = indexed[-1]; });
            c.Throws<IndexOutOfRangeException>("Vector3[3]", delegate { float f = indexed[3]; });
            c.Throws<IndexOutOfRangeException>("Vector3[3] set", delegate { indexed[3] = 9f; });
            c.Exact("Vector3 unchanged after a failed set", indexed, new Vector3(1f, 7f, 3f));
            Vector2 pair = new Vector2(5f, 6f);
            c.Exact("Vector2[1]", pair[1], 6f);
            c.Throws<IndexOutOfRangeException>("Vector2[2]", delegate { float f = pair[2]; });
            c.Throws<IndexOutOfRangeException>("Vector2[-1]", delegate { float f = pair[-1]; });

            // Arithmetic.
            c.Exact("a + b", new Vector3(1f, 2f, 3f) + new Vector3(4f, 5f, 6f), new Vector3(5f, 7f, 9f));
            c.Exact("a - b", new Vector3(1f, 2f, 3f) - new Vector3(4f, 6f, 8f), new Vector3(-3f, -4f, -5f));
            c.Exact("-a", -new Vector3(1f, 0f, -3f), new Vector3(-1f, F(unchecked((int)0x80000000)), 3f));
            c.Exact("a * d", new Vector3(1f, 2f, 3f) * 2f, new Vector3(2f, 4f, 6f));
            c.Exact("d * a", 0.5f * new Vector3(1f, 2f, 3f), new Vector3(0.5f, 1f, 1.5f));
            c.Exact("a / d", new Vector3(1f, 2f, 3f) / 4f, new Vector3(0.25f, 0.5f, 0.75f));
            c.Exact("a / 0", new Vector3(1f, -1f, 0f) / 0f,
                    new Vector3(Single.PositiveInfinity, Single.NegativeInfinity, Single.NaN));
            c.Exact("Scale", Vector3.Scale(new Vector3(1f, 2f, 3f), new Vector3(4f, 5f, -6f)), new Vector3(4f, 10f, -18f));
            c.Exact("Dot", Vector3.Dot(new Vector3(1f, 2f, 3f), new Vector3(4f, 5f, 6f)), 32f);
            c.Exact("Distance", Vector3.Distance(new Vector3(1f, 2f, 3f), new Vector3(4f, 6f, 3f)), 5f);
            c.Exact("Magnitude", Vector3.Magnitude(new Vector3(3f, 4f, 12f)), 13f);
            c.Exact("SqrMagnitude", Vector3.SqrMagnitude(new Vector3(3f, 4f, 12f)), 169f);
            c.Exact("sqrMagnitude", new Vector3(1f, 2f, 2f).sqrMagnitude, 9f);
            c.Exact("Min", Vector3.Min(new Vector3(1f, 5f, -2f), new Vector3(3f, 4f, -1f)), new Vector3(1f, 4f, -2f));
            c.Exact("Max", Vector3.Max(new Vector3(1f, 5f, -2f), new Vector3(3f, 4f, -1f)), new Vector3(3f, 5f, -1f));
            c.Exact("Min(NaN, 1) is b", Vector3.Min(new Vector3(Single.NaN, 0f, 0f), new Vector3(1f, 0f, 0f)).x, 1f);
            c.Exact("Min(1, NaN) is b", Vector3.Min(new Vector3(1f, 0f, 0f), new Vector3(Single.NaN, 0f, 0f)).x, Single.NaN);
            c.Exact("zero", Vector3.zero, new Vector3(0f, 0f, 0f));
            c.Exact("one", Vector3.one, new Vector3(1f, 1f, 1f));
            c.Exact("forward", Vector3.forward, new Vector3(0f, 0f, 1f));
            c.Exact("up", Vector3.up, new Vector3(0f, 1f, 0f));
            c.Exact("right", Vector3.right, new Vector3(1f, 0f, 0f));
            Vector2 v2 = new Vector2(1f, 2f) + new Vector2(3f, 5f);
            c.True("Vector2 +", v2.x == 4f && v2.y == 7f);
            v2 = new Vector2(1f, 2f) - new Vector2(3f, 5f);
            c.True("Vector2 -", v2.x == -2f && v2.y == -3f);
            v2 = -new Vector2(1f, -2f) * 3f;
            c.True("Vector2 negate and scale", v2.x == -3f && v2.y == 6f);
            c.Exact("Vector2 sqrMagnitude", new Vector2(3f, 4f).sqrMagnitude, 25f);
            c.Exact("Vector2.SqrMagnitude", Vector2.SqrMagnitude(new Vector2(-3f, 4f)), 25f);

            // Conversions.
            Vector2 dropped = new Vector3(1f, 2f, 3f);
            Vector3 widened = dropped;
            c.Exact("Vector3 -> Vector2 -> Vector3", widened, new Vector3(1f, 2f, 0f));
            Vector3 fromFour = new Vector4(1f, 2f, 3f, 4f);
            c.Exact("Vector4 -> Vector3", fromFour, new Vector3(1f, 2f, 3f));
            Vector4 two4 = new Vector4(1f, 2f);
            c.True("Vector4(x, y)", two4.x == 1f && two4.y == 2f && two4.z == 0f && two4.w == 0f);
            Vector3 defaulted = new Vector3();
            c.Exact("default Vector3", defaulted, Vector3.zero);

            // Text forms.
            c.Text("Vector3.ToString", new Vector3(1f, 2.25f, -3f).ToString(), "(1.0, 2.3, -3.0)");
            c.Text("Vector2.ToString", new Vector2(0.5f, 10f).ToString(), "(0.5, 10.0)");
            c.Text("Vector4.ToString", new Vector4(1f, 2f, 3f, 4f).ToString(), "(1.0, 2.0, 3.0, 4.0)");
            return c.Failures();
        }

        // Rotations and matrices --------------------------------------------------------

        public static string[] QuaternionTable()
        {
            MathCheck c = new MathCheck();
            const float e = 1e-6f;
            Quaternion id = Quaternion.identity;

            c.Exact("identity", id, new Quaternion(0f, 0f, 0f, 1f));
            c.Exact("default is all zeros", new Quaternion(), new Quaternion(0f, 0f, 0f, 0f));
            c.Exact("identity * point", id * new Vector3(1f, 2f, 3f), new Vector3(1f, 2f, 3f));
            c.Exact("identity * identity", id * id, id);

            // Hamilton products: i j = k, j i = -k, i i = -1.
            Quaternion i = new Quaternion(1f, 0f, 0f, 0f);
            Quaternion j = new Quaternion(0f, 1f, 0f, 0f);
            c.Exact("i j", i * j, new Quaternion(0f, 0f, 1f, 0f));
            c.Exact("j i", j * i, new Quaternion(0f, 0f, -1f, 0f));
            c.Exact("i i", i * i, new Quaternion(0f, 0f, 0f, -1f));
            c.Exact("(1,2,3,4)(5,6,7,8)", new Quaternion(1f, 2f, 3f, 4f) * new Quaternion(5f, 6f, 7f, 8f),
                    new Quaternion(24f, 48f, 48f, -6f));
            c.Exact("Dot", Quaternion.Dot(new Quaternion(1f, 2f, 3f, 4f), new Quaternion(5f, 6f, 7f, 8f)), 70f);

            // The point rotation is not normalised: (0,0,0,2) scales by 1 - 0 ... (w only: 1).
            c.Exact("unnormalised w only", new Quaternion(0f, 0f, 0f, 2f) * new Vector3(1f, 2f, 3f), new Vector3(1f, 2f, 3f));
            c.Exact("(1,0,0,0) turns half about x", new Quaternion(1f, 0f, 0f, 0f) * new Vector3(1f, 2f, 3f),
                    new Vector3(1f, -2f, -3f));

            // Euler: z first, then x, then y (qy * qx * qz).
            c.Near("Euler(90,0,0)", Quaternion.Euler(90f, 0f, 0f), new Quaternion(kHalfSqrt2, 0f, 0f, kHalfSqrt2), e);
            c.Near("Euler(0,90,0) * x", Quaternion.Euler(0f, 90f, 0f) * Vector3.right, new Vector3(0f, 0f, -1f), e);
            c.Near("Euler(0,0,90) * x", Quaternion.Euler(0f, 0f, 90f) * Vector3.right, new Vector3(0f, 1f, 0f), e);
            c.Near("Euler(90,0,0) * y", Quaternion.Euler(90f, 0f, 0f) * Vector3.up, new Vector3(0f, 0f, 1f), e);
            Quaternion xy = Quaternion.Euler(new Vector3(90f, 90f, 0f));
            c.Near("Euler(90,90,0) * x", xy * Vector3.right, new Vector3(0f, 0f, -1f), e);
            c.Near("Euler(90,90,0) * y", xy * Vector3.up, new Vector3(1f, 0f, 0f), e);
            c.Near("Euler(90,90,0) * z", xy * Vector3.forward, new Vector3(0f, -1f, 0f), e);
            Quaternion zx = Quaternion.Euler(90f, 0f, 90f);
            c.Near("Euler(90,0,90) * x", zx * Vector3.right, new Vector3(0f, 0f, 1f), e);
            c.Near("Euler(10,20,30).eulerAngles", Quaternion.Euler(10f, 20f, 30f).eulerAngles, new Vector3(10f, 20f, 30f), 1e-3f);
            c.Near("Euler(-10,0,0).eulerAngles in 0..360", Quaternion.Euler(-10f, 0f, 0f).eulerAngles, new Vector3(350f, 0f, 0f), 1e-3f);
            c.Near("identity.eulerAngles", id.eulerAngles, Vector3.zero, 0f);
            c.Near("zero quaternion eulerAngles (identity fallback)", new Quaternion().eulerAngles, Vector3.zero, 0f);
            c.Near("scaled quaternion eulerAngles", new Quaternion(0f, 0f, 0f, 5f).eulerAngles, Vector3.zero, 0f);

            // Inverse flips the signs only.
            Quaternion inverse = Quaternion.Inverse(id);
            c.Int("Inverse(identity).x is -0", MathCheck.Bits(inverse.x), unchecked((int)0x80000000));
            c.Int("Inverse(identity).z is -0", MathCheck.Bits(inverse.z), unchecked((int)0x80000000));
            c.Exact("Inverse(identity).w", inverse.w, 1f);
            c.Exact("Inverse not normalised", Quaternion.Inverse(new Quaternion(1f, 2f, 3f, 4f)), new Quaternion(-1f, -2f, -3f, 4f));

            // AngleAxis in degrees.
            c.Exact("AngleAxis(90, zero)", Quaternion.AngleAxis(90f, Vector3.zero), id);
            c.Exact("AngleAxis(90, 1e-7 axis)", Quaternion.AngleAxis(90f, new Vector3(1e-7f, 0f, 0f)), id);
            c.Near("AngleAxis(90, (0,0,2))", Quaternion.AngleAxis(90f, new Vector3(0f, 0f, 2f)), new Quaternion(0f, 0f, kHalfSqrt2, kHalfSqrt2), e);
            c.Near("AngleAxis(180, y) * x", Quaternion.AngleAxis(180f, Vector3.up) * Vector3.right, new Vector3(-1f, 0f, 0f), e);
            c.Near("AngleAxis(-90, x) * y", Quaternion.AngleAxis(-90f, Vector3.right) * Vector3.up, new Vector3(0f, 0f, -1f), e);

            // FromToRotation and LookRotation.
            c.Near("FromTo(x, y) * x", Quaternion.FromToRotation(Vector3.right, new Vector3(0f, 3f, 0f)) * Vector3.right, Vector3.up, e);
            c.Exact("FromTo(zero, y)", Quaternion.FromToRotation(Vector3.zero, Vector3.up), id);
            c.Exact("FromTo(x, 1e-6)", Quaternion.FromToRotation(Vector3.right, new Vector3(0f, 1e-6f, 0f)), id);
            c.Near("LookRotation(z)", Quaternion.LookRotation(Vector3.forward), id, e);
            c.Near("LookRotation(x) * z", Quaternion.LookRotation(new Vector3(2f, 0f, 0f)) * Vector3.forward, Vector3.right, e);
            c.Near("LookRotation(x) * y", Quaternion.LookRotation(new Vector3(2f, 0f, 0f)) * Vector3.up, Vector3.up, e);
            c.Near("LookRotation(up) falls back to FromTo", Quaternion.LookRotation(Vector3.up) * Vector3.forward, Vector3.up, e);

            // Slerp clamps t in the engine.
            Quaternion quarter = Quaternion.AngleAxis(90f, Vector3.up);
            c.Near("Slerp half way", Quaternion.Slerp(id, quarter, 0.5f), Quaternion.AngleAxis(45f, Vector3.up), e);
            c.Exact("Slerp 1.5 == Slerp 1", Quaternion.Slerp(id, quarter, 1.5f), Quaternion.Slerp(id, quarter, 1f));
            c.Exact("Slerp -1 == Slerp 0", Quaternion.Slerp(id, quarter, -1f), Quaternion.Slerp(id, quarter, 0f));
            c.Exact("Slerp NaN == Slerp 0", Quaternion.Slerp(id, quarter, float.NaN), Quaternion.Slerp(id, quarter, 0f));
            c.Near("Slerp 1", Quaternion.Slerp(id, quarter, 1f), quarter, e);

            // Inequality on the dot product, threshold 0x3F7FFFEF.
            Quaternion unit = Quaternion.Euler(30f, 40f, 50f);
            Quaternion negated = new Quaternion(-unit.x, -unit.y, -unit.z, -unit.w);
            c.False("q != q", unit != unit);
            c.True("q != -q", unit != negated);
            c.True("zero != zero", new Quaternion() != new Quaternion());
            Quaternion nan = new Quaternion(Single.NaN, 0f, 0f, 1f);
            c.False("NaN != NaN", nan != nan);
            c.True("dot exactly 0.999999 is unequal", new Quaternion(0f, 0f, 0f, 1f) != new Quaternion(0f, 0f, 0f, 0.999999f));
            c.False("dot above 0.999999 is equal", new Quaternion(0f, 0f, 0f, 1f) != new Quaternion(0f, 0f, 0f, 0.9999995f));

            // Hash and Equals.
            c.Int("Quaternion(1,2,3,4) hash", new Quaternion(1f, 2f, 3f, 4f).GetHashCode(), 265289728);
            c.True("Equals exact", new Quaternion(1f, 2f, 3f, 4f).Equals(new Quaternion(1f, 2f, 3f, 4f)));
            c.False("Equals Vector4", new Quaternion(1f, 2f, 3f, 4f).Equals(new Vector4(1f, 2f, 3f, 4f)));
            c.True("Equals NaN", nan.Equals(nan));
            c.Text("ToString shares the Vector4 text", new Quaternion(1f, 2f, 3f, 4f).ToString(), new Vector4(1f, 2f, 3f, 4f).ToString());
            return c.Failures();
        }

        public static string[] MatrixTable()
        {
            MathCheck c = new MathCheck();
            const float e = 1e-5f;
            Matrix4x4 id = Matrix4x4.identity;
            for (int index = 0; index < 16; ++index)
                c.Exact("identity[" + index + "]", id[index], index % 5 == 0 ? 1f : 0f);
            c.Exact("identity.MultiplyPoint", id.MultiplyPoint(new Vector3(1f, 2f, 3f)), new Vector3(1f, 2f, 3f));
            Matrix4x4 halving = id;
            halving.m33 = 2f;
            c.Exact("m33 2 halves MultiplyPoint", halving.MultiplyPoint(new Vector3(1f, 2f, 3f)), new Vector3(0.5f, 1f, 1.5f));
            c.Exact("m33 2 leaves MultiplyPoint3x4", halving.MultiplyPoint3x4(new Vector3(1f, 2f, 3f)), new Vector3(1f, 2f, 3f));
            Matrix4x4 flat = id;
            flat.m33 = 0f;
            c.Exact("zero w gives infinities", flat.MultiplyPoint(new Vector3(1f, -1f, 0f)),
                    new Vector3(Single.PositiveInfinity, Single.NegativeInfinity, Single.NaN));

            // Indexing: element (r, c) at r + 4c.
            Matrix4x4 m = new Matrix4x4();
            m.m12 = 7f;
            m.m01 = 4f;
            m.m03 = 12f;
            c.Exact("[1,2] reads index 9", m[1, 2], 7f);
            c.Exact("[9]", m[9], 7f);
            c.Exact("[4,0] reads index 4 (m01)", m[4, 0], 4f);
            c.Exact("[12] is m03", m[12], 12f);
            c.Throws<IndexOutOfRangeException>("[16]", delegate { float f = m[16]; });
            c.Throws<IndexOutOfRangeException>("[-1]", delegate { float f = m[-1]; });
            c.Throws<IndexOutOfRangeException>("[0,4]", delegate { float f = m[0, 4]; });
            c.Throws<IndexOutOfRangeException>("GetColumn(4)", delegate { m.GetColumn(4); });
            Vector4 column = m.GetColumn(3);
            c.True("GetColumn(3)", column.x == 12f && column.y == 0f && column.z == 0f && column.w == 0f);

            // Products, TRS and inverses by hand.
            Matrix4x4 translate = Matrix4x4.TRS(new Vector3(1f, 0f, 0f), Quaternion.identity, Vector3.one);
            Matrix4x4 scale = Matrix4x4.TRS(Vector3.zero, Quaternion.identity, new Vector3(2f, 2f, 2f));
            c.Exact("translate * scale", (translate * scale).MultiplyPoint3x4(new Vector3(1f, 1f, 1f)), new Vector3(3f, 2f, 2f));
            c.Exact("scale * translate", (scale * translate).MultiplyPoint3x4(new Vector3(1f, 1f, 1f)), new Vector3(4f, 2f, 2f));
            c.Exact("identity * m", id * translate, translate);
            Matrix4x4 trs = Matrix4x4.TRS(new Vector3(1f, 2f, 3f), Quaternion.Euler(0f, 90f, 0f), new Vector3(2f, 1f, 1f));
            c.Near("TRS point", trs.MultiplyPoint3x4(Vector3.right), new Vector3(1f, 2f, 1f), e);
            c.Exact("TRS translation m03", trs.m03, 1f);
            c.Exact("TRS translation [13]", trs[13], 2f);
            c.Exact("TRS translation [2,3]", trs[2, 3], 3f);
            c.Exact("TRS bottom row", trs.GetColumn(3).w, 1f);
            Matrix4x4 uniform = Matrix4x4.TRS(new Vector3(1f, 2f, 3f), Quaternion.identity, new Vector3(2f, 2f, 2f));
            c.Near("Inverse(TRS) point", Matrix4x4.Inverse(uniform).MultiplyPoint3x4(new Vector3(3f, 4f, 5f)), Vector3.one, e);
            c.Near("inverse * m", trs.inverse * trs, id, e);
            Matrix4x4 zeroRow = id;
            zeroRow.m11 = 0f;
            c.Exact("singular inverse is zero", Matrix4x4.Inverse(zeroRow), new Matrix4x4());

            // Hash and Equals.
            c.Int("identity hash", id.GetHashCode(), -879230976);
            Matrix4x4 signed = id;
            signed.m10 = F(unchecked((int)0x80000000));
            c.True("+0 and -0 Equals", id.Equals(signed));
            c.False("Equals differs", id.Equals(translate));
            c.False("Equals other type", id.Equals(new Vector4()));
            return c.Failures();
        }

        // Scalar math, colours and geometry records ------------------------------------

        public static string[] MathfTable()
        {
            MathCheck c = new MathCheck();
            c.Exact("Clamp01(-0.5)", Mathf.Clamp01(-0.5f), 0f);
            c.Exact("Clamp01(1.5)", Mathf.Clamp01(1.5f), 1f);
            c.Exact("Clamp01(NaN)", Mathf.Clamp01(Single.NaN), Single.NaN);
            c.Exact("Clamp01(0.25)", Mathf.Clamp01(0.25f), 0.25f);
            c.Exact("Lerp(0, 10, 2)", Mathf.Lerp(0f, 10f, 2f), 10f);
            c.Exact("Lerp(0, 10, -1)", Mathf.Lerp(0f, 10f, -1f), 0f);
            c.Exact("Lerp(2, 4, 0.25)", Mathf.Lerp(2f, 4f, 0.25f), 2.5f);
            c.Exact("DeltaAngle(350, 10)", Mathf.DeltaAngle(350f, 10f), 20f);
            c.Exact("DeltaAngle(10, 350)", Mathf.DeltaAngle(10f, 350f), -20f);
            c.Exact("DeltaAngle(0, 180)", Mathf.DeltaAngle(0f, 180f), 180f);
            c.Exact("DeltaAngle(0, 540)", Mathf.DeltaAngle(0f, 540f), 180f);
            c.Exact("DeltaAngle(0, -190)", Mathf.DeltaAngle(0f, -190f), 170f);
            c.Exact("Repeat(-1, 360)", Mathf.Repeat(-1f, 360f), 359f);
            c.Exact("Repeat(725, 360)", Mathf.Repeat(725f, 360f), 5f);
            c.Exact("Repeat(1, 0) is NaN", Mathf.Repeat(1f, 0f), Single.NaN);
            c.True("Approximately(1, 1.0000005)", Mathf.Approximately(1f, 1.0000005f));
            c.False("Approximately(1, 1.000002)", Mathf.Approximately(1f, 1.000002f));
            c.False("Approximately(0, 1e-37)", Mathf.Approximately(0f, 1e-37f));
            c.True("Approximately(0, 1e-38)", Mathf.Approximately(0f, 1e-38f));
            c.True("Approximately(-0, 0)", Mathf.Approximately(F(unchecked((int)0x80000000)), 0f));
            c.Int("FloorToInt(-0.5)", Mathf.FloorToInt(-0.5f), -1);
            c.Int("FloorToInt(2.9)", Mathf.FloorToInt(2.9f), 2);
            c.Exact("Floor(-0.5)", Mathf.Floor(-0.5f), -1f);
            c.Exact("Round(2.5)", Mathf.Round(2.5f), 2f);
            c.Exact("Round(3.5)", Mathf.Round(3.5f), 4f);
            c.Exact("Round(-2.5)", Mathf.Round(-2.5f), F(unchecked((int)0xC0000000)));
            c.Exact("Abs(-3)", Mathf.Abs(-3f), 3f);
            c.Exact("Abs(-0) stays -0", Mathf.Abs(F(unchecked((int)0x80000000))), F(unchecked((int)0x80000000)));
            c.Exact("Abs(NaN)", Mathf.Abs(Single.NaN), Single.NaN);
            c.Int("Abs(int -5)", Mathf.Abs(-5), 5);
            c.Throws<OverflowException>("Abs(int.MinValue)", delegate { Mathf.Abs(Int32.MinValue); });
            c.Exact("Min(NaN, 1)", Mathf.Min(Single.NaN, 1f), 1f);
            c.Exact("Min(1, NaN)", Mathf.Min(1f, Single.NaN), Single.NaN);
            c.Exact("Max(NaN, 1)", Mathf.Max(Single.NaN, 1f), 1f);
            c.Exact("Max(1, NaN)", Mathf.Max(1f, Single.NaN), Single.NaN);
            c.Int("Min(int)", Mathf.Min(3, -4), -4);
            c.Int("Max(int)", Mathf.Max(3, -4), 3);
            c.Exact("Clamp(5, 0, 1)", Mathf.Clamp(5f, 0f, 1f), 1f);
            c.Exact("Clamp(-5, 0, 1)", Mathf.Clamp(-5f, 0f, 1f), 0f);
            c.Exact("Clamp(NaN, 0, 1)", Mathf.Clamp(Single.NaN, 0f, 1f), Single.NaN);
            c.Exact("Clamp(5, 10, 0): min first", Mathf.Clamp(5f, 10f, 0f), 10f);
            c.Exact("Clamp(20, 10, 0): then max", Mathf.Clamp(20f, 10f, 0f), 0f);
            c.Exact("Clamp(-20, 10, 0)", Mathf.Clamp(-20f, 10f, 0f), 10f);
            c.Int("Clamp(int 5, 10, 0)", Mathf.Clamp(5, 10, 0), 10);
            c.Int("Clamp(int 7, 0, 5)", Mathf.Clamp(7, 0, 5), 5);
            c.Exact("Sqrt(2)", Mathf.Sqrt(2f), (float)Math.Sqrt(2.0));
            c.Exact("Sqrt(-1)", Mathf.Sqrt(-1f), Single.NaN);
            c.Exact("Pow(2, 10)", Mathf.Pow(2f, 10f), 1024f);
            c.Exact("Exp(0)", Mathf.Exp(0f), 1f);
            c.Exact("Log(1)", Mathf.Log(1f), 0f);
            c.Near("Log(e)", Mathf.Log((float)Math.E), 1f, 1e-7f);
            c.Exact("Sin(0)", Mathf.Sin(0f), 0f);
            c.Exact("Cos(0)", Mathf.Cos(0f), 1f);
            c.Near("Asin(1)", Mathf.Asin(1f), 1.5707964f, 0f);

            // SmoothDamp, worked out step by step: c 0, t 10, v 0, s 1, dt 0.1:
            // omega 2, x 0.2, k = 1 / 1.22108 = 0.8189472; change -10; temp -2;
            // v = 4k = 3.2757885; output = 10 - 12k = 0.17263413.
            float velocity = 0f;
            float output = Mathf.SmoothDamp(0f, 10f, ref velocity, 1f, Single.PositiveInfinity, 0.1f);
            c.Near("SmoothDamp step", output, 0.17263413f, 1e-6f);
            c.Near("SmoothDamp velocity", velocity, 3.2757885f, 1e-6f);
            // maxSpeed 1 limits the change to 1: v = 0.4k, output = 1 - 1.2k.
            velocity = 0f;
            output = Mathf.SmoothDamp(0f, 10f, ref velocity, 1f, 1f, 0.1f);
            c.Near("SmoothDamp limited step", output, 0.017263413f, 1e-6f);
            c.Near("SmoothDamp limited velocity", velocity, 0.32757887f, 1e-6f);
            // Without overshoot the step stays short of the target: c 0, t 1,
            // s 0.1, dt 1: omega 20, k = 1 / 2093; v = 400k; output = 1 - 21k.
            velocity = 0f;
            output = Mathf.SmoothDamp(0f, 1f, ref velocity, 0.1f, Single.PositiveInfinity, 1f);
            c.Near("SmoothDamp large step", output, 1f - 21f / 2093f, 1e-6f);
            c.Near("SmoothDamp large step velocity", velocity, 400f / 2093f, 1e-6f);
            // A step that would pass the target returns it exactly, velocity 0:
            // v 100 gives temp 9.8 and output 1 + 8.8k > 1.
            velocity = 100f;
            output = Mathf.SmoothDamp(0f, 1f, ref velocity, 1f, Single.PositiveInfinity, 0.1f);
            c.Exact("SmoothDamp overshoot returns the target", output, 1f);
            c.Exact("SmoothDamp overshoot velocity", velocity, 0f);
            // smoothTime 0 becomes 0.0001: omega 20000, x 10000, k = 1 / 235048010001,
            // output = 1 + 20004.5k, a hair above 1 (coming from above, not clamped).
            velocity = 5f;
            output = Mathf.SmoothDamp(3f, 1f, ref velocity, 0.0f, Single.PositiveInfinity, 0.5f);
            c.Exact("SmoothDamp smoothTime 0 (0.0001)", output, F(0x3F800001));
            velocity = 0f;
            output = Mathf.SmoothDamp(0f, 1f, ref velocity, 0.1f, Single.PositiveInfinity, 0f);
            c.Exact("SmoothDamp dt 0 stays", output, 0f);
            c.Exact("SmoothDamp dt 0 velocity", velocity, 0f);
            velocity = 1f;
            output = Mathf.SmoothDamp(1f, 1f, ref velocity, 0.1f, Single.PositiveInfinity, 0f);
            c.Exact("SmoothDamp dt 0 at goal clamps", output, 1f);
            c.Exact("SmoothDamp dt 0 at goal velocity NaN", velocity, Single.NaN);
            // The angle form takes the short way: 350 towards 10 goes towards 370.
            velocity = 1000f;
            output = Mathf.SmoothDampAngle(350f, 10f, ref velocity, 1f, Single.PositiveInfinity, 0.1f);
            c.Exact("SmoothDampAngle overshoot lands on 370", output, 370f);
            c.Exact("SmoothDampAngle overshoot velocity", velocity, 0f);
            velocity = 0f;
            float angleStep = Mathf.SmoothDampAngle(350f, 10f, ref velocity, 1f, Single.PositiveInfinity, 0.1f);
            float linearVelocity = 0f;
            float linearStep = Mathf.SmoothDamp(350f, 370f, ref linearVelocity, 1f, Single.PositiveInfinity, 0.1f);
            c.Exact("SmoothDampAngle is SmoothDamp to current + DeltaAngle", angleStep, linearStep);
            c.Exact("SmoothDampAngle velocity", velocity, linearVelocity);
            // The four-argument forms use Time.deltaTime.
            velocity = 0f;
            float implicitStep = Mathf.SmoothDamp(0f, 10f, ref velocity, 1f);
            float explicitVelocity = 0f;
            float explicitStep = Mathf.SmoothDamp(0f, 10f, ref explicitVelocity, 1f, Single.PositiveInfinity, Time.deltaTime);
            c.Exact("SmoothDamp uses Time.deltaTime", implicitStep, explicitStep);
            c.Exact("SmoothDamp uses Time.deltaTime (velocity)", velocity, explicitVelocity);
            velocity = 0f;
            implicitStep = Mathf.SmoothDampAngle(350f, 10f, ref velocity, 1f);
            explicitVelocity = 0f;
            explicitStep = Mathf.SmoothDampAngle(350f, 10f, ref explicitVelocity, 1f, Single.PositiveInfinity, Time.deltaTime);
            c.Exact("SmoothDampAngle uses Time.deltaTime", implicitStep, explicitStep);
            return c.Failures();
        }

        public static string[] RecordTable()
        {
            MathCheck c = new MathCheck();

            // Colours.
            Color yellow = Color.yellow;
            c.Exact("yellow.g is 235/255", yellow.g, 235f / 255f);
            c.Exact("yellow.b is 4/255", yellow.b, 4f / 255f);
            c.True("red", Color.red.Equals(new Color(1f, 0f, 0f, 1f)));
            c.True("white", Color.white.Equals(new Color(1f, 1f, 1f)));
            c.True("black", Color.black.Equals(new Color(0f, 0f, 0f, 1f)));
            c.True("cyan", Color.cyan.Equals(new Color(0f, 1f, 1f, 1f)));
            c.True("3-argument alpha is 1", new Color(0.1f, 0.2f, 0.3f).a == 1f);
            Color sum = new Color(0.5f, 0.75f, 1f, 1f) + new Color(0.75f, 0.5f, 0.5f, 0.5f);
            c.True("sum is not clamped", sum.Equals(new Color(1.25f, 1.25f, 1.5f, 1.5f)));
            Color product = new Color(0.5f, 2f, 1f, 0.5f) * new Color(0.5f, 0.25f, 0f, 0.5f);
            c.True("product", product.Equals(new Color(0.25f, 0.5f, 0f, 0.25f)));
            Vector4 asVector = new Color(1f, 2f, 3f, 4f);
            c.True("Color -> Vector4", asVector.Equals(new Vector4(1f, 2f, 3f, 4f)));
            c.Int("Color hash is the Vector4 hash", new Color(1f, 2f, 3f, 4f).GetHashCode(), 265289728);
            c.False("Color Equals Vector4", new Color(1f, 2f, 3f, 4f).Equals(new Vector4(1f, 2f, 3f, 4f)));
            Color32 bytes = new Color(1.2f, 0.5f, -1f, 1f);
            c.True("Color32 from (1.2, 0.5, -1, 1)", bytes.r == 255 && bytes.g == 127 && bytes.b == 0 && bytes.a == 255);
            c.Text("Color32.ToString", new Color32(1, 2, 3, 4).ToString(), "RGBA(1, 2, 3, 4)");
            c.Text("Color.ToString", new Color(1f, 0.5f, 0f, 1f).ToString(), "RGBA(1.000, 0.500, 0.000, 1.000)");

            // Rect.
            Rect r = new Rect(0f, 0f, 10f, 10f);
            c.True("Contains (0,0)", r.Contains(new Vector2(0f, 0f)));
            c.False("Contains (10,5)", r.Contains(new Vector2(10f, 5f)));
            c.False("Contains (5,10)", r.Contains(new Vector2(5f, 10f)));
            c.True("Contains (9.999,9.999)", r.Contains(new Vector2(9.999f, 9.999f)));
            c.False("Contains (-0.001,5)", r.Contains(new Vector2(-0.001f, 5f)));
            c.False("negative width contains nothing", new Rect(10f, 0f, -10f, 10f).Contains(new Vector2(5f, 5f)));
            Rect moved = r;
            moved.xMin = 2f;
            c.True("xMin = 2 keeps the right edge", moved.Equals(new Rect(2f, 0f, 8f, 10f)));
            moved.yMin = -5f;
            c.True("yMin = -5 keeps the bottom edge", moved.Equals(new Rect(2f, -5f, 8f, 15f)));
            moved.xMax = 4f;
            moved.yMax = 1f;
            c.True("xMax and yMax", moved.Equals(new Rect(2f, -5f, 2f, 6f)));
            moved.x = 10f;
            c.True("set_x moves without resizing", moved.Equals(new Rect(10f, -5f, 2f, 6f)));
            c.Exact("xMax", moved.xMax, 12f);
            c.Exact("yMax", moved.yMax, 1f);
            c.True("MinMaxRect", Rect.MinMaxRect(1f, 2f, 4f, 6f).Equals(new Rect(1f, 2f, 3f, 4f)));
            Rect set = new Rect();
            set.Set(1f, 2f, 3f, 4f);
            c.True("Set", set.Equals(new Rect(1f, 2f, 3f, 4f)));
            c.False("!= same", set != new Rect(1f, 2f, 3f, 4f));
            c.True("!= height", set != new Rect(1f, 2f, 3f, 5f));
            c.True("!= NaN", new Rect(Single.NaN, 0f, 0f, 0f) != new Rect(Single.NaN, 0f, 0f, 0f));
            c.True("Equals NaN", new Rect(Single.NaN, 0f, 0f, 0f).Equals(new Rect(Single.NaN, 0f, 0f, 0f)));
            c.Int("Rect hash (x, width, y, height)", new Rect(1f, 2f, 3f, 4f).GetHashCode(), 247463936);

            // Bounds.
            Bounds b = new Bounds(new Vector3(1f, 2f, 3f), new Vector3(2f, 4f, 6f));
            c.Exact("extents are half the size", b.extents, new Vector3(1f, 2f, 3f));
            c.Exact("size", b.size, new Vector3(2f, 4f, 6f));
            c.Exact("min", b.min, Vector3.zero);
            c.Exact("max", b.max, new Vector3(2f, 4f, 6f));
            Bounds inside = b;
            inside.Encapsulate(new Vector3(1f, 1f, 1f));
            c.True("Encapsulate inside changes nothing", inside.Equals(b));
            inside.Encapsulate(new Vector3(5f, 0f, 0f));
            c.Exact("Encapsulate outside: centre", inside.center, new Vector3(2.5f, 2f, 3f));
            c.Exact("Encapsulate outside: extents", inside.extents, new Vector3(2.5f, 2f, 3f));
            Bounds minMax = new Bounds();
            minMax.SetMinMax(new Vector3(-1f, -2f, -3f), new Vector3(3f, 2f, 1f));
            c.Exact("SetMinMax centre", minMax.center, new Vector3(1f, 0f, -1f));
            c.Exact("SetMinMax extents", minMax.extents, new Vector3(2f, 2f, 2f));
            Bounds hashed = new Bounds();
            hashed.center = new Vector3(1f, 2f, 3f);
            hashed.extents = new Vector3(0.5f, -1f, 1.5f);
            c.Int("Bounds hash", hashed.GetHashCode(), 340787200);
            c.False("Bounds Equals other", hashed.Equals(b));

            // Ray and plane.
            Ray ray = new Ray(new Vector3(1f, 2f, 3f), new Vector3(0f, 0f, -5f));
            c.Exact("ray direction normalised", ray.direction, new Vector3(0f, 0f, -1f));
            c.Exact("ray origin", ray.origin, new Vector3(1f, 2f, 3f));
            c.Exact("short ray direction is zero", new Ray(Vector3.zero, new Vector3(1e-5f, 0f, 0f)).direction, Vector3.zero);
            Plane plane = new Plane(new Vector3(0f, 2f, 0f), new Vector3(0f, 1f, 0f));
            c.Exact("plane normal normalised", plane.normal, Vector3.up);
            c.Exact("plane distance from the given normal", plane.distance, -2f);
            c.Exact("GetDistanceToPoint", plane.GetDistanceToPoint(new Vector3(0f, 1f, 0f)), -1f);
            float enter;
            c.False("parallel ray misses", plane.Raycast(new Ray(Vector3.zero, Vector3.right), out enter));
            c.Exact("parallel enter", enter, 0f);
            Plane ground = new Plane(Vector3.up, Vector3.zero);
            c.True("ray down hits", ground.Raycast(new Ray(new Vector3(0f, 5f, 0f), new Vector3(0f, -1f, 0f)), out enter));
            c.Exact("ray down enter", enter, 5f);
            c.False("hit behind the origin", ground.Raycast(new Ray(new Vector3(0f, -5f, 0f), new Vector3(0f, -1f, 0f)), out enter));
            c.Exact("hit behind enter", enter, -5f);
            ground.SetNormalAndPosition(new Vector3(0f, 0f, 3f), new Vector3(0f, 0f, 2f));
            c.Exact("SetNormalAndPosition normal", ground.normal, Vector3.forward);
            c.Exact("SetNormalAndPosition distance", ground.distance, -6f);

            // Bone weights.
            BoneWeight w = new BoneWeight();
            w.weight0 = 0.5f;
            w.boneIndex0 = 3;
            BoneWeight same = new BoneWeight();
            same.weight0 = 0.5f;
            same.boneIndex0 = 3;
            c.True("BoneWeight Equals", w.Equals(same));
            same.boneIndex0 = 4;
            c.False("BoneWeight index differs", w.Equals(same));
            c.Int("BoneWeight hash", w.GetHashCode(), 3 ^ (MathCheck.Bits(0.5f) << 5));
            return c.Failures();
        }

        // Values for the C++ half ---------------------------------------------------------

        public static Vector2 MakeVector2() { return new Vector2(1f, 2f); }
        public static Vector3 MakeVector3() { return new Vector3(1f, 2f, 3f); }
        public static Vector4 MakeVector4() { return new Vector4(1f, 2f, 3f, 4f); }
        public static Quaternion MakeQuaternion() { return new Quaternion(1f, 2f, 3f, 4f); }
        public static Color MakeColor() { return new Color(0.25f, 0.5f, 0.75f, 1f); }
        public static Color32 MakeColor32() { return new Color32(1, 2, 3, 4); }
        public static Rect MakeRect() { return new Rect(1f, 2f, 3f, 4f); }
        public static Bounds MakeBounds() { return new Bounds(new Vector3(1f, 2f, 3f), new Vector3(8f, 10f, 12f)); }

        // m(r, c) = 10 r + c, so the C++ half can tell rows from columns.
        public static Matrix4x4 MakeMatrix()
        {
            Matrix4x4 m = new Matrix4x4();
            m.m00 = 0f; m.m01 = 1f; m.m02 = 2f; m.m03 = 3f;
            m.m10 = 10f; m.m11 = 11f; m.m12 = 12f; m.m13 = 13f;
            m.m20 = 20f; m.m21 = 21f; m.m22 = 22f; m.m23 = 23f;
            m.m30 = 30f; m.m31 = 31f; m.m32 = 32f; m.m33 = 33f;
            return m;
        }

        public static Quaternion Euler(float x, float y, float z) { return Quaternion.Euler(x, y, z); }
        public static Vector3 EulerAngles(Quaternion q) { return q.eulerAngles; }
        public static Quaternion LookRotation(Vector3 forward) { return Quaternion.LookRotation(forward); }
        public static Matrix4x4 TRS(Vector3 t, Quaternion r, Vector3 s) { return Matrix4x4.TRS(t, r, s); }
        public static Matrix4x4 Inverse(Matrix4x4 m) { return Matrix4x4.Inverse(m); }
        public static Quaternion AngleAxis(float angle, Vector3 axis) { return Quaternion.AngleAxis(angle, axis); }
    }
}
