using System.Runtime.CompilerServices;

namespace OrvexEngine
{
    // A legacy particle emitter: the component that owns its game object's
    // particles and makes new ones while it emits.
    public class ParticleEmitter : Component
    {
        // Turning emission back on starts from where the emitter stands now.
        public extern bool emit
        {
            [MethodImpl(MethodImplOptions.InternalCall)]
            set;
        }
    }

    // The game object's legacy particle emitter, or null.
    public sealed partial class GameObject
    {
        public extern ParticleEmitter particleEmitter
        {
            [MethodImpl(MethodImplOptions.InternalCall)]
            get;
        }
    }
}
