#pragma once
// The sample's particle fountain: a cone emitting upwards at a steady rate
// with a burst at the start of every cycle, under gravity, fading and
// shrinking over each particle's life, and a splash of sparks where each
// particle dies. It is simulated every frame; drawing comes later.

namespace Orvex
{
class GameObject;
}

// The splash is a child of the fountain made by the bundle writer.
void AddParticleFountain(Orvex::GameObject& fountain, Orvex::GameObject& splashObject);
