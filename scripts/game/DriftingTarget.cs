using System.Collections.Generic;
using OrvexEngine;

// A talking target of the first set that drifts slowly across the scene: a
// drift runs from where it is told to the mirror place across the x axis in
// 25 real seconds; a hit makes it say a random line of its own with its
// talking face (with the voice on, and when it has lines), punches it, and
// logs its tag. A reset puts it back where it stood at the start.
public class DriftingTarget : MonoBehaviour
{
    // The face's animations.
    const int Silent = 0;
    const int Talking = 1;

    public Transform ownTransform;
    public AnimatedSpriteBase face;
    public AudioClip voiceClip;
    public string[] voiceLinePaths = new string[0];
    public Vector3 homePosition;
    public float endX;
    public bool talking;
    public Vector3 startPosition;

    public void Awake()
    {
        ownTransform = transform;
        homePosition = ownTransform.position;
    }

    // A drift under way is dropped: the new one starts where it says.
    public void Drift(Vector3 start)
    {
        Tween.Stop(gameObject, true);
        startPosition = start;
        ownTransform.position = start;
        endX = -1f * start.x;
        Tween.MoveTo(gameObject, Tween.Hash(GameLiterals.TweenX, endX,
                                            GameLiterals.TweenDuration, RealTime.TweenSeconds(25f),
                                            GameLiterals.TweenEasing, GameLiterals.MenuEasing));
    }

    public void ResetTarget()
    {
        audio.Stop();
        Tween.Stop(gameObject, true);
        ownTransform.position = homePosition;
    }

    // A hit cuts the line playing.
    public void OnHit()
    {
        AudioSource source = audio;
        source.Stop();
        if (VoiceOn() && voiceLinePaths.Length > 0)
        {
            voiceClip = (AudioClip)Resources.Load(voiceLinePaths[Random.Range(0, voiceLinePaths.Length)]);
            source.clip = voiceClip;
            source.Play();
            face.PlayAnim(Talking);
            talking = true;
        }
        Tween.PunchScale(gameObject, new Vector3(1.1f, 1.1f, 0f), RealTime.TweenSeconds(1f));
        Dictionary<string, string> parameters = new Dictionary<string, string>();
        parameters[GameLiterals.TargetTagParameter] = gameObject.tag;
        FlurryBinding.LogEventWithParameters(GameLiterals.TargetHitEvent, parameters, false);
    }

    // The round's voice switch; without a controller in the scene, the
    // stored setting.
    static bool VoiceOn()
    {
        PlaySceneCore controller = PlaySet.A.controller;
        if (controller)
            return controller.voiceOn;
        return PlayerPrefs.GetInt(GameLiterals.VoicePreference) == 1;
    }

    public void Update()
    {
        if (!talking || audio.isPlaying)
            return;
        voiceClip = null;
        talking = false;
        face.PlayAnim(Silent);
    }
}
