#pragma once
// The sample's sounds: the listener on the director (which survives the
// level switch) at the origin, the Mover (two units in front of it) looping
// a two-tone WAV in 3D, so that its balance shifts right as it drifts along
// x, and level 1's greeter
// streaming an Ogg Vorbis copy of the tones.

class DataFolderWriter;
namespace Orvex
{
class GameObject;
}

void AddSampleSounds(DataFolderWriter& writer, Orvex::GameObject& listener, Orvex::GameObject& voice,
                     Orvex::GameObject& mover,
                     Orvex::GameObject& greeter);
