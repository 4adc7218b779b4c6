#pragma once
// The physics part of the sample bundle: its physics scene (a floor, a stack of
// falling boxes, an interpolated ball and a balloon lifted by a constant
// force), built under a root object made by the bundle writer.

namespace Orvex
{
class GameObject;
}

void AddPhysicsScene(Orvex::GameObject& root);
// Level 0's physics messages: a crate that logs its first touch falling
// through a sensor trigger that logs who enters, a weight on a hinge that
// breaks, and a prober casting a ray down once a second.
void AddPhysicsEvents(Orvex::GameObject& crate, Orvex::GameObject& sensor, Orvex::GameObject& lamp,
                      Orvex::GameObject& prober);
