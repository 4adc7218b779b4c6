#pragma once
// The physics part of the player bundles: the two global managers every
// "mainData" carries, and the sample's physics scene (a floor, a stack of
// falling boxes, an interpolated ball and a balloon lifted by a constant
// force), built under a root object made by the bundle writer.

#include <utility>
#include <vector>

class GameManager;
namespace Orvex
{
class GameObject;
}

// The managers with their global manager slots.
std::vector<std::pair<GameManager*, int>> MakePhysicsManagers();
void AddPhysicsScene(Orvex::GameObject& root);
