#pragma once
// The sample's animation: the Spinner plays "Spin" on its own (its child
// "Blade" turning once and bobbing every 2 s, an event at 1 s calling
// OnBeat (1)), and its script fades over to "Sway" at 2 s.

class DataFolderWriter;
namespace Orvex
{
class GameObject;
}

void AddSampleAnimation(DataFolderWriter& writer, Orvex::GameObject& spinner);
