using System.Runtime.CompilerServices;

namespace OrvexEngine
{
    // Walks its game object on the level's navigation mesh: a destination
    // becomes a path, the agent steers around the others on it, stops by
    // itself within its stopping distance and writes its place and heading
    // into the Transform every frame.
    public sealed class NavMeshAgent : Behaviour
    {
        // Walks to the point of the mesh nearest the target; false when there
        // is none, or the agent is not placed on a mesh.
        public bool SetDestination(Vector3 target)
        {
            return INTERNAL_CALL_SetDestination(ref target);
        }

        [MethodImpl(MethodImplOptions.InternalCall)]
        public extern void ResetPath();

        // The last destination accepted, on the mesh.
        public Vector3 destination
        {
            get { Vector3 value; INTERNAL_get_destination(out value); return value; }
        }

        // Infinity while the end of the path is not in sight.
        public extern float remainingDistance { [MethodImpl(MethodImplOptions.InternalCall)] get; }
        public extern bool hasPath { [MethodImpl(MethodImplOptions.InternalCall)] get; }
        public extern bool pathPending { [MethodImpl(MethodImplOptions.InternalCall)] get; }
        public extern bool isPathValid { [MethodImpl(MethodImplOptions.InternalCall)] get; }
        public extern bool isPathPartial { [MethodImpl(MethodImplOptions.InternalCall)] get; }
        public extern bool isPathStale { [MethodImpl(MethodImplOptions.InternalCall)] get; }
        public extern bool isOnOffMeshLink { [MethodImpl(MethodImplOptions.InternalCall)] get; }

        public extern float radius { [MethodImpl(MethodImplOptions.InternalCall)] get; [MethodImpl(MethodImplOptions.InternalCall)] set; }
        public extern float height { [MethodImpl(MethodImplOptions.InternalCall)] get; [MethodImpl(MethodImplOptions.InternalCall)] set; }
        public extern float baseOffset { [MethodImpl(MethodImplOptions.InternalCall)] get; [MethodImpl(MethodImplOptions.InternalCall)] set; }
        public extern float speed { [MethodImpl(MethodImplOptions.InternalCall)] get; [MethodImpl(MethodImplOptions.InternalCall)] set; }
        public extern float acceleration { [MethodImpl(MethodImplOptions.InternalCall)] get; [MethodImpl(MethodImplOptions.InternalCall)] set; }
        // Degrees per second.
        public extern float angularSpeed { [MethodImpl(MethodImplOptions.InternalCall)] get; [MethodImpl(MethodImplOptions.InternalCall)] set; }
        public extern float stoppingDistance { [MethodImpl(MethodImplOptions.InternalCall)] get; [MethodImpl(MethodImplOptions.InternalCall)] set; }
        public extern bool autoRepath { [MethodImpl(MethodImplOptions.InternalCall)] get; [MethodImpl(MethodImplOptions.InternalCall)] set; }
        public extern bool updatePosition { [MethodImpl(MethodImplOptions.InternalCall)] get; [MethodImpl(MethodImplOptions.InternalCall)] set; }
        public extern bool updateRotation { [MethodImpl(MethodImplOptions.InternalCall)] get; [MethodImpl(MethodImplOptions.InternalCall)] set; }
        // The navigation layers it may walk on, one bit per layer.
        public extern int walkableMask { [MethodImpl(MethodImplOptions.InternalCall)] get; [MethodImpl(MethodImplOptions.InternalCall)] set; }
        // Which of the crowd's 8 avoidance settings steer it.
        public extern int avoidanceSet { [MethodImpl(MethodImplOptions.InternalCall)] get; [MethodImpl(MethodImplOptions.InternalCall)] set; }

        [MethodImpl(MethodImplOptions.InternalCall)]
        private extern bool INTERNAL_CALL_SetDestination(ref Vector3 target);

        [MethodImpl(MethodImplOptions.InternalCall)]
        private extern void INTERNAL_get_destination(out Vector3 value);
    }
}
