using OrvexEngine;

// Steps every running property animation once a frame with the engine's
// scaled frame time (a time scale of 0 freezes them, delays included) and
// recycles them: finished and stopped animations go into an idle pool per
// kind, and new ones come from there first. The state is static; the one
// behaviour that steps it outlives level loads, so transitions running
// across a load still complete. Should it be destroyed anyway, every running
// animation completes once first.
public class LumoAnimationManager : MonoBehaviour
{
    const string kObjectName = "LumoAnimationManager";

    static LumoAnimationManager instance;
    // Indexed by ANIM_TYPE; a kind's list is made when its first animation returns.
    static LumoLinkedList<LumoAnimation>[] idlePools = new LumoLinkedList<LumoAnimation>[LumoAnimation.KindCount];
    static LumoLinkedList<LumoAnimation> runningAnimations = new LumoLinkedList<LumoAnimation>();
    static float frameDelta;

    // Indexed by ANIM_TYPE.
    static readonly System.Func<LumoAnimation>[] s_Kinds = {
        () => new ClipAnimation(), () => new SpriteColorAnimation(), () => new MaterialColorAnimation(),
        () => new TextColorAnimation(), () => new LocalPositionAnimation(), () => new PunchPositionAnimation(),
        () => new JitterPositionAnimation(), () => new ShakePositionAnimation(),
        () => new OscillatePositionAnimation(), () => new LocalScaleAnimation(), () => new PunchScaleAnimation(),
        () => new RotationAnimation(), () => new PunchRotationAnimation(), () => new OscillateRotationAnimation(),
        () => new ShakeRotationAnimation(), () => new AudioVolumeAnimation(), () => new AudioPitchAnimation(),
        () => new ScreenPositionAnimation(), () => new SpriteAlphaAnimation(), () => new TextAlphaAnimation(),
        () => new LocalEulerAnglesAnimation()
    };

    public static LumoAnimationManager Instance
    {
        get
        {
            if (instance == null)
            {
                GameObject go = new GameObject(kObjectName);
                DontDestroyOnLoad(go);
                instance = (LumoAnimationManager)go.AddComponent(typeof(LumoAnimationManager));
            }
            return instance;
        }
    }

    public static bool Exists { get { return instance != null; } }

    public static float TimeScale { get { return Time.timeScale; } set { Time.timeScale = value; } }

    public static int RunningCount { get { return runningAnimations.Count; } }

    // A second manager (one a scene brought along, say) leaves the state to
    // the first and never steps it: the animations would run twice as fast.
    public void Awake()
    {
        if (instance != null && instance != this)
            return;
        instance = this;
        idlePools = new LumoLinkedList<LumoAnimation>[LumoAnimation.KindCount];
        runningAnimations = new LumoLinkedList<LumoAnimation>();
    }

    public void OnDestroy()
    {
        if (!ReferenceEquals(instance, this))
            return;
        LumoLinkedList<LumoAnimation> orphans = runningAnimations;
        instance = null;
        idlePools = new LumoLinkedList<LumoAnimation>[LumoAnimation.KindCount];
        runningAnimations = new LumoLinkedList<LumoAnimation>();
        // Completed callbacks may start animations again; those go to the
        // next manager.
        while (orphans.Head != null)
        {
            LumoAnimation a = orphans.Head;
            orphans.Remove(a);
            a.listed = false;
            if (a.Running)
                a.Complete();
        }
    }

    // Every animation on the list when the update begins steps once; those
    // added meanwhile go to the front and step from the next frame on. The
    // list's own cursor reads ahead, so any of them may leave during the walk
    // (this is the list's Rewind and MoveNext, spelt out for the item type).
    public void Update()
    {
        if (!ReferenceEquals(instance, this))
            return;
        frameDelta = Time.deltaTime;
        if (!runningAnimations.Rewind())
            return;
        for (LumoAnimation a = runningAnimations.Current; a != null; a = runningAnimations.Current)
        {
            if (!a.Step(frameDelta))
                TakeOff(a);
            LumoLinkedList<LumoAnimation> list = runningAnimations;
            LumoAnimation next = list.NextInLine;
            list.Current = next;
            if (next != null)
                list.NextInLine = next.NextItem;
        }
    }

    public LumoAnimation GetAnimation(LumoAnimation.ANIM_TYPE type)
    {
        int kind = (int)type;
        LumoLinkedList<LumoAnimation> pool = kind >= 0 && kind < idlePools.Length ? idlePools[kind] : null;
        if (pool != null && pool.Head != null)
        {
            LumoAnimation a = pool.Head;
            pool.Remove(a);
            a.pooled = false;
            return a;
        }
        return CreateAnimation(type);
    }

    public LumoAnimation CreateAnimation(LumoAnimation.ANIM_TYPE type)
    {
        int kind = (int)type;
        return kind >= 0 && kind < s_Kinds.Length ? s_Kinds[kind]() : null;
    }

    // An animation still on the running list leaves it first, and one still
    // holding a transition's entry gives it back, so nothing can reach it
    // through them once another run has it.
    public void ReturnToPool(LumoAnimation a)
    {
        if (a == null || a.pooled)
            return;
        if (a.listed)
        {
            runningAnimations.Remove(a);
            a.listed = false;
        }
        LumoTransition.ReleaseLink(a);
        a.ClearCallbacks();
        int kind = (int)a.Type;
        // A kind of a script's own has no pool.
        if (kind < 0 || kind >= idlePools.Length)
            return;
        if (idlePools[kind] == null)
            idlePools[kind] = new LumoLinkedList<LumoAnimation>();
        idlePools[kind].Add(a);
        a.pooled = true;
        a.Reset();
    }

    // An animation whose completed callback set it up again is running and
    // still on the list, and stays where it is.
    public void AddRunning(LumoAnimation a)
    {
        if (a == null || a.Running)
            return;
        if (a.pooled)
        {
            Debug.LogWarning(a.Type + " animation set up after it went back to its pool; it does not run");
            return;
        }
        a.MarkRunning();
        if (!a.listed)
        {
            runningAnimations.Add(a);
            a.listed = true;
        }
    }

    // Off the list and into the pool, unless a callback has set it up again.
    static void TakeOff(LumoAnimation a)
    {
        if (a.Running)
            return;
        if (a.listed)
        {
            runningAnimations.Remove(a);
            a.listed = false;
            Instance.ReturnToPool(a);
        }
    }

    public void StartTransition(LumoTransition t)
    {
        if (t == null || t.animationTypes == null)
            return;
        LumoAnimation.ANIM_TYPE[] kinds = t.animationTypes;
        for (int i = 0; i < kinds.Length; ++i)
        {
            LumoAnimation.ANIM_TYPE kind = kinds[i];
            AnimSettings settings = t.animParams != null && i < t.animParams.Length ? t.animParams[i] : null;
            if ((int)kind < 0 || (int)kind >= LumoAnimation.KindCount || settings == null)
            {
                Debug.LogWarning("transition " + t.name + ": element " + i +
                                 (settings == null ? " has no settings" : " has no animation kind " + (int)kind) +
                                 "; skipped");
                continue;
            }
            settings.owner = t;
            if (LumoAnimation.IsColourKind(kind) && t.ExtraSubjects != null && !t.ExtraSubjects.Empty)
            {
                for (ListItemBox<GameObject> s = t.ExtraSubjects.Head; s != null; s = s.NextItem)
                    StartOne(t, kind, settings, s.value);
            }
            if (t.MainSubject != null)
                StartOne(t, kind, settings, t.MainSubject);
        }
    }

    void StartOne(LumoTransition t, LumoAnimation.ANIM_TYPE kind, AnimSettings settings, GameObject subject)
    {
        LumoAnimation a = GetAnimation(kind);
        if (!a.Start(subject, settings))
        {
            ReturnToPool(a);
            return;
        }
        if (a.Running)
        {
            ListItemBox<LumoAnimation> entry = t.AddRunningEntry();
            entry.value = a;
            a.TransitionLink = entry;
        }
    }

    public void Stop(LumoAnimation a)
    {
        Stop(a, false);
    }

    // Ended animations first take their end value; both kinds call completed.
    public void Stop(LumoAnimation a, bool end)
    {
        if (a == null || !a.Running)
            return;
        if (end)
            a.End();
        else
            a.Complete();
        TakeOff(a);
    }

    public void Stop(object subject)
    {
        StopAll(subject, false);
    }

    public void End(object subject)
    {
        StopAll(subject, true);
    }

    public void StopAll(object subject, bool end)
    {
        Sweep(subject, true, -1, end ? Action.End : Action.Complete);
    }

    public void Stop(object subject, LumoAnimation.ANIM_TYPE type, bool end)
    {
        Sweep(subject, true, (int)type, end ? Action.End : Action.Complete);
    }

    // No callback runs, and a transition's entry is freed without completing it.
    public void Cancel(object subject)
    {
        Sweep(subject, true, -1, Action.Cancel);
    }

    public void CancelAll()
    {
        Sweep(null, false, -1, Action.Cancel);
    }

    public void StopAll()
    {
        Sweep(null, false, -1, Action.Complete);
    }

    public void EndAll()
    {
        Sweep(null, false, -1, Action.End);
    }

    public void PauseAll()
    {
        Sweep(null, false, -1, Action.Pause);
    }

    public void UnpauseAll()
    {
        Sweep(null, false, -1, Action.Unpause);
    }

    enum Action
    {
        Complete,
        End,
        Cancel,
        Pause,
        Unpause
    }

    // Walks the running animations with a pooled iterator; callbacks may start
    // and stop others on the way. New ones go to the front, behind the walk,
    // so that one whose completed callback starts it again is not met twice.
    static void Sweep(object subject, bool ofSubject, int kind, Action action)
    {
        LinkedListIterator<LumoAnimation> walk = runningAnimations.Begin();
        while (!walk.Done)
        {
            LumoAnimation a = walk.Current;
            if (!a.Running || (ofSubject && !ReferenceEquals(a.GetSubject(), subject)) ||
                (kind >= 0 && (int)a.Type != kind))
            {
                walk.NextNoRelease();
                continue;
            }
            switch (action)
            {
            case Action.Pause:
            case Action.Unpause:
                a.Paused = action == Action.Pause;
                walk.NextNoRelease();
                continue;
            case Action.End:
                a.End();
                break;
            case Action.Complete:
                a.Complete();
                break;
            default:
                LumoTransition.ReleaseLink(a);
                a.Clear();
                break;
            }
            if (!ReferenceEquals(walk.Current, a) || a.Running)
            {
                // Set up again by its own callback: it stays, and so does the walk's place.
                if (ReferenceEquals(walk.Current, a))
                    walk.NextNoRelease();
                continue;
            }
            // Taking off the head moves the walk to its successor; any other
            // item moves it back to its predecessor.
            bool wasHead = ReferenceEquals(runningAnimations.Head, a);
            TakeOff(a);
            if (!wasHead)
                walk.NextNoRelease();
        }
        walk.End();
    }
}
