using System.Collections;
using OrvexEngine;

// Audio tweens (volume and pitch of a source), play-clip tweens (a clip
// played once per pass, lasting its length) and the audio follow step.
public partial class Tween
{
    // The table's `source`, else the object's own source; none when neither exists.
    static AudioSource FindSource(GameObject target, Hashtable args)
    {
        AudioSource given = args["source"] as AudioSource;
        return given != null ? given : target.audio;
    }

    void BuildAudioTargets()
    {
        vectors2 = new Vector2[3];
        source = FindSource(gameObject, args);
        if (source == null)
        {
            GiveUp("no 'source' is given and the object has no AudioSource");
            return;
        }
        vectors2[0] = vectors2[1] = vectors2[2] = new Vector2(source.volume, source.pitch);
        if (args["volume"] is float)
            vectors2[1].x = (float)args["volume"];
        if (args["pitch"] is float)
            vectors2[1].y = (float)args["pitch"];
    }

    void ApplyAudio()
    {
        vectors2[2] = new Vector2(curve(vectors2[0].x, vectors2[1].x, progress), curve(vectors2[0].y, vectors2[1].y, progress));
        Vector2 shown = progress == 1f ? vectors2[1] : vectors2[2];
        source.volume = shown.x;
        source.pitch = shown.y;
    }

    void BuildPlayClipTargets()
    {
        // Checked first: a tween that cannot play leaves the object as it was.
        AudioClip clip = args["clip"] as AudioClip;
        if (clip == null)
        {
            GiveUp("'clip' names no AudioClip");
            return;
        }
        source = FindSource(gameObject, args);
        if (source == null)
        {
            source = (AudioSource)gameObject.AddComponent(typeof(AudioSource));
            source.playOnAwake = false;
        }
        source.clip = clip;
        if (args["pitch"] is float)
            source.pitch = (float)args["pitch"];
        if (args["volume"] is float)
            source.volume = (float)args["volume"];
        // At a pitch of 0 or below the clip never ends; the tween lasts the clip.
        float pitch = source.pitch;
        if (pitch > 0f)
        {
            duration = clip.length / pitch;
        }
        else
        {
            Debug.LogWarning("Tween: play-clip at pitch " + pitch + " lasts the clip's length");
            duration = clip.length;
        }
    }

    // The start step plays the clip; the tween itself only lasts it.
    void ApplyPlayClip()
    {
    }

    // Once at every start, so a repeating play-clip tween plays once a pass.
    void PlayClipOnce()
    {
        if (kind == "playclip" && source != null && source.clip != null)
            source.PlayOneShot(source.clip);
    }

    public static void AudioTo(GameObject target, float volume, float pitch, float duration)
    {
        AudioTo(target, Hash("volume", volume, "pitch", pitch, "duration", duration));
    }

    public static void AudioTo(GameObject target, Hashtable table)
    {
        Hashtable args = EntryArgs("AudioTo", target, table);
        if (args != null)
            LaunchLinear(target, args, "audio", "to");
    }

    public static void AudioFrom(GameObject target, float volume, float pitch, float duration)
    {
        AudioFrom(target, Hash("volume", volume, "pitch", pitch, "duration", duration));
    }

    public static void AudioFrom(GameObject target, Hashtable table)
    {
        Hashtable args = EntryArgs("AudioFrom", target, table);
        if (args == null)
            return;
        AudioSource from = FindSource(target, args);
        if (from == null)
        {
            Debug.LogError("Tween.AudioFrom: no 'source' is given and " + target.name + " has no AudioSource; nothing is launched");
            return;
        }
        float volume = from.volume;
        float pitch = from.pitch;
        from.volume = FloatOr(args, "volume", volume);
        from.pitch = FloatOr(args, "pitch", pitch);
        args["volume"] = volume;
        args["pitch"] = pitch;
        LaunchLinear(target, args, "audio", "to");
    }

    public static void PlayClip(GameObject target, AudioClip clip, float delay)
    {
        PlayClip(target, Hash("clip", clip, "startdelay", delay));
    }

    public static void PlayClip(GameObject target, Hashtable table)
    {
        Hashtable args = EntryArgs("PlayClip", target, table);
        if (args != null)
            LaunchAs(target, args, "playclip", null);
    }

    public static void StepAudio(GameObject target, float volume, float pitch, float duration)
    {
        StepAudio(target, Hash("volume", volume, "pitch", pitch, "duration", duration));
    }

    public static void StepAudio(GameObject target, Hashtable table)
    {
        Hashtable args = EntryArgs("StepAudio", target, table);
        if (args == null)
            return;
        AudioSource stepped = FindSource(target, args);
        if (stepped == null)
        {
            Debug.LogError("Tween.StepAudio: no 'source' is given and " + target.name + " has no AudioSource; nothing changes");
            return;
        }
        float time = FollowTime(args);
        float volume = stepped.volume;
        float pitch = stepped.pitch;
        float volumeGoal = FloatOr(args, "volume", volume);
        float pitchGoal = FloatOr(args, "pitch", pitch);
        stepped.volume = DampedAngle(volume, volumeGoal, time);
        stepped.pitch = DampedAngle(pitch, pitchGoal, time);
    }
}
