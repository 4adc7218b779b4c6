namespace OrvexEngine
{
    // Four skinning weights, then their four bone indexes: 32 bytes.
    public struct BoneWeight
    {
        // Filled by the engine (mesh bone weights) and by the field serializer.
#pragma warning disable 649
        private float m_Weight0;
        private float m_Weight1;
        private float m_Weight2;
        private float m_Weight3;
        private int m_BoneIndex0;
        private int m_BoneIndex1;
        private int m_BoneIndex2;
        private int m_BoneIndex3;
#pragma warning restore 649

        public float weight0
        {
            get { return m_Weight0; }
            set { m_Weight0 = value; }
        }

        public float weight1
        {
            get { return m_Weight1; }
        }

        public float weight2
        {
            get { return m_Weight2; }
        }

        public float weight3
        {
            get { return m_Weight3; }
        }

        public int boneIndex0
        {
            get { return m_BoneIndex0; }
            set { m_BoneIndex0 = value; }
        }

        public int boneIndex1
        {
            get { return m_BoneIndex1; }
        }

        public int boneIndex2
        {
            get { return m_BoneIndex2; }
        }

        public int boneIndex3
        {
            get { return m_BoneIndex3; }
        }

        public override int GetHashCode()
        {
            return boneIndex0 ^ (boneIndex1 << 2) ^ (boneIndex2 >> 2) ^ (boneIndex3 >> 1) ^
                   (FloatBits.Of(weight0) << 5) ^ (FloatBits.Of(weight1) << 4) ^ (FloatBits.Of(weight2) >> 4) ^
                   (FloatBits.Of(weight3) >> 3);
        }

        public override bool Equals(object other)
        {
            if (!(other is BoneWeight))
                return false;
            BoneWeight bw = (BoneWeight)other;
            return boneIndex0 == bw.boneIndex0 && boneIndex1 == bw.boneIndex1 && boneIndex2 == bw.boneIndex2 &&
                   boneIndex3 == bw.boneIndex3 &&
                   new Vector4(weight0, weight1, weight2, weight3).Equals(
                       new Vector4(bw.weight0, bw.weight1, bw.weight2, bw.weight3));
        }
    }
}
