using System.Collections.Generic;
using System.Runtime.CompilerServices;

namespace OrvexEngine
{
    // A module-based particle system and the systems of its children.
    public sealed class ParticleSystem : Component
    {
        public extern float duration
        {
            [MethodImpl(MethodImplOptions.InternalCall)]
            get;
        }

        public void Play()
        {
            Play(true);
        }

        // With children: this system and every system below it that is reached
        // through objects carrying one, in depth-first order.
        public void Play(bool withChildren)
        {
            if (!withChildren)
            {
                Internal_Play(this);
                return;
            }
            foreach (ParticleSystem system in GetParticleSystems(this))
                Internal_Play(system);
        }

        [MethodImpl(MethodImplOptions.InternalCall)]
        private static extern void Internal_Play(ParticleSystem self);

        // Null for a destroyed root.
        internal static ParticleSystem[] GetParticleSystems(ParticleSystem root)
        {
            if (!root)
                return null;
            List<ParticleSystem> systems = new List<ParticleSystem>();
            systems.Add(root);
            GetDirectParticleSystemChildrenRecursive(root.transform, systems);
            return systems.ToArray();
        }

        // A child without a system ends the walk down its branch.
        private static void GetDirectParticleSystemChildrenRecursive(Transform transform, List<ParticleSystem> systems)
        {
            for (int i = 0; i < transform.childCount; ++i)
            {
                Transform child = transform.GetChild(i);
                ParticleSystem system = child.gameObject.GetComponent<ParticleSystem>();
                if (system == null)
                    continue;
                systems.Add(system);
                GetDirectParticleSystemChildrenRecursive(child, systems);
            }
        }
    }
}
