using OrvexEngine;

namespace OrvexTests
{
    // The script half of the particle binding tests, under the probe name the
    // binding test support calls.
    public static class BindingProbe
    {
        public static void SetEmit(ParticleEmitter emitter, bool emit)
        {
            emitter.emit = emit;
        }

        public static ParticleEmitter EmitterOf(GameObject gameObject)
        {
            return gameObject.particleEmitter;
        }

        public static void PlayWithChildren(ParticleSystem system)
        {
            system.Play();
        }

        public static void PlayAlone(ParticleSystem system)
        {
            system.Play(false);
        }

        public static float DurationOf(ParticleSystem system)
        {
            return system.duration;
        }
    }
}
