using System;
using System.Collections.Generic;
using OrvexEngine;

namespace OrvexTests
{
    // The script half of the agent binding tests, under the probe name the
    // binding test support calls. The tables return their failures.
    public static class BindingProbe
    {
        private sealed class Check
        {
            public readonly List<string> Failures = new List<string>();

            public void That(bool condition, string what)
            {
                if (!condition)
                    Failures.Add(what);
            }

            public void Near(float actual, float expected, string what)
            {
                if (!(Math.Abs(actual - expected) <= 1e-4f))
                    Failures.Add(what + ": " + actual.ToString("R") + " instead of " + expected.ToString("R"));
            }
        }

        // The settings read back what was written; values no walker can
        // have are refused and leave the old one.
        public static string[] Settings(NavMeshAgent agent)
        {
            Check check = new Check();
            agent.radius = 0.3f;
            agent.height = 1.5f;
            agent.baseOffset = 0.25f;
            agent.speed = 2.5f;
            agent.acceleration = 6f;
            agent.angularSpeed = 90f;
            agent.stoppingDistance = 0.5f;
            agent.autoRepath = false;
            agent.updatePosition = false;
            agent.updateRotation = false;
            agent.walkableMask = 5;
            agent.avoidanceSet = 3;
            check.Near(agent.radius, 0.3f, "radius");
            check.Near(agent.height, 1.5f, "height");
            check.Near(agent.baseOffset, 0.25f, "baseOffset");
            check.Near(agent.speed, 2.5f, "speed");
            check.Near(agent.acceleration, 6f, "acceleration");
            check.Near(agent.angularSpeed, 90f, "angularSpeed");
            check.Near(agent.stoppingDistance, 0.5f, "stoppingDistance");
            check.That(!agent.autoRepath && !agent.updatePosition && !agent.updateRotation, "flags");
            check.That(agent.walkableMask == 5, "walkableMask");
            check.That(agent.avoidanceSet == 3, "avoidanceSet");
            agent.speed = float.NaN;
            agent.avoidanceSet = 9;
            check.Near(agent.speed, 2.5f, "speed after NaN");
            check.That(agent.avoidanceSet == 3, "avoidanceSet after 9");
            agent.updatePosition = true;
            agent.updateRotation = true;
            agent.walkableMask = -1;
            return check.Failures.ToArray();
        }

        // A placed agent is sent, reports its path, and is reset.
        public static string[] Walking(NavMeshAgent agent)
        {
            Check check = new Check();
            check.That(!agent.hasPath && !agent.pathPending, "idle at first");
            check.That(agent.SetDestination(new Vector3(7f, 0f, 3f)), "SetDestination");
            check.That(agent.pathPending, "pathPending after SetDestination");
            check.Near(agent.destination.x, 7f, "destination");
            check.That(!agent.SetDestination(new Vector3(float.NaN, 0f, 3f)), "a NaN destination");
            return check.Failures.ToArray();
        }

        public static string[] OnItsWay(NavMeshAgent agent)
        {
            Check check = new Check();
            check.That(agent.hasPath && !agent.pathPending, "hasPath");
            check.That(agent.isPathValid && !agent.isPathPartial && !agent.isPathStale, "path state");
            check.That(!agent.isOnOffMeshLink, "not on a link");
            check.That(agent.remainingDistance < 4.5f, "remainingDistance " + agent.remainingDistance);
            agent.ResetPath();
            check.That(!agent.hasPath, "no path after ResetPath");
            return check.Failures.ToArray();
        }

        // An agent that is not placed answers with the fixed results.
        public static string[] Unplaced(NavMeshAgent agent)
        {
            Check check = new Check();
            check.That(!agent.SetDestination(Vector3.zero), "SetDestination");
            agent.ResetPath();
            check.That(float.IsPositiveInfinity(agent.remainingDistance), "remainingDistance");
            check.That(!agent.hasPath && !agent.pathPending && !agent.isOnOffMeshLink, "state");
            return check.Failures.ToArray();
        }
    }
}
