using OrvexEngine;

// A sound source's volume or pitch; nothing is announced.
public abstract class LumoAudioAnimation<TSelf> : LumoSubjectAnimation<float, AudioSource, TSelf>
    where TSelf : LumoAudioAnimation<TSelf>, new()
{
    protected LumoAudioAnimation(ANIM_TYPE kind)
    {
        type = kind;
        pingPong = false;
    }

    protected override bool HasTarget { get { return subject != null; } }

    protected override float Sum(float a, float b)
    {
        return a + b;
    }

    protected override float Difference(float a, float b)
    {
        return a - b;
    }

    protected override float Evaluate()
    {
        return interpolator(elapsed, start, delta, passDuration);
    }

    protected override AudioSource FindSubject(GameObject holder)
    {
        return holder.GetComponent(typeof(AudioSource)) as AudioSource;
    }

    protected override float FirstOf(AnimSettings settings)
    {
        return settings.float1;
    }

    protected override float SecondOf(AnimSettings settings)
    {
        return settings.float2;
    }
}

public class AudioVolumeAnimation : LumoAudioAnimation<AudioVolumeAnimation>
{
    public AudioVolumeAnimation() : base(ANIM_TYPE.AudioVolume)
    {
    }

    protected override float ReadValue()
    {
        return subject.volume;
    }

    protected override void WriteValue(float value)
    {
        subject.volume = value;
    }
}

public class AudioPitchAnimation : LumoAudioAnimation<AudioPitchAnimation>
{
    public AudioPitchAnimation() : base(ANIM_TYPE.AudioPitch)
    {
    }

    protected override float ReadValue()
    {
        return subject.pitch;
    }

    protected override void WriteValue(float value)
    {
        subject.pitch = value;
    }
}
