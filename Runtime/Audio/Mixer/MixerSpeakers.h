#pragma once
// Where a sound lands among the speakers. Azimuths are radians around the
// listener: 0 straight ahead, positive to the right. Stereo pans by the sine
// of the azimuth (a sound behind comes back towards the middle); wider
// layouts pan between the two speakers around the azimuth. Gains keep the
// sound's power.

namespace Mixer
{
// Output channels of a speaker mode (the surround modes keep OpenAL's 5.1 and
// 7.1 orders, with a silent low-frequency channel).
int OutputChannelCount(int speakerMode);
// Per output channel, for a point at the azimuth spread over width radians.
void SpeakerGains(int speakerMode, float azimuth, float width, float* gains);
// 2D: a mono sound panned between the front pair (-1 left, 1 right).
void PanGains(int speakerMode, float pan, float* gains);
} // namespace Mixer
