using OrvexEngine;

// A running animation's place among its transition's running entries; it
// knows its transition, so a cancelled animation can give it back.
public class TransitionEntry : ListItemBox<LumoAnimation>
{
    public readonly LumoTransition owner;

    public TransitionEntry(LumoTransition owner) : base(null)
    {
        this.owner = owner;
    }
}

// A named set of property animations that play together on a main subject
// (and, for the colour and alpha elements, on extra subjects too), for
// example when a control changes state. It completes when its last finite
// animation finishes; endless ones may keep running. Each element is a kind
// with its parameter record, stored side by side as settings.
[System.Serializable]
public class LumoTransition
{
    public delegate void TransitionCompletedDelegate(LumoTransition transition);
    public delegate void TransitionStartedDelegate(LumoTransition transition);

    // Between an element's index and its kind in the element names.
    const string kElementNameSeparator = " - ";

    public string name;
    public LumoAnimation.ANIM_TYPE[] animationTypes = new LumoAnimation.ANIM_TYPE[0];
    public AnimSettings[] animParams = new AnimSettings[0];
    LumoLinkedList<ListItemBox<LumoAnimation>> runningEntries;
    LumoLinkedList<ListItemBox<LumoAnimation>> freeEntries = new LumoLinkedList<ListItemBox<LumoAnimation>>();
    GameObject mainSubject;
    LumoLinkedList<ListItemBox<GameObject>> extraSubjects = new LumoLinkedList<ListItemBox<GameObject>>();
    TransitionCompletedDelegate completedDelegate;
    TransitionStartedDelegate startedDelegate;
    public bool edited;
    bool forcedStop;

    public LumoTransition(string name)
    {
        this.name = name;
    }

    public LumoTransition() : this("")
    {
    }

    public event TransitionCompletedDelegate Completed
    {
        add { completedDelegate += value; }
        remove { completedDelegate -= value; }
    }

    public event TransitionStartedDelegate Started
    {
        add { startedDelegate += value; }
        remove { startedDelegate -= value; }
    }

    public GameObject MainSubject { get { return mainSubject; } set { mainSubject = value; } }

    public LumoLinkedList<ListItemBox<GameObject>> ExtraSubjects { get { return extraSubjects; } }

    // Walked most recently added first.
    public void AddSubject(GameObject obj)
    {
        if (extraSubjects == null)
            extraSubjects = new LumoLinkedList<ListItemBox<GameObject>>();
        extraSubjects.Add(new ListItemBox<GameObject>(obj));
    }

    public void RemoveSubject(GameObject obj)
    {
        if (extraSubjects == null)
            return;
        for (ListItemBox<GameObject> s = extraSubjects.Head; s != null; s = s.NextItem)
        {
            if (s.value == obj)
            {
                extraSubjects.Remove(s);
                return;
            }
        }
    }

    // Stops the previous run first, which completes it.
    public void Start()
    {
        if (mainSubject == null && (extraSubjects == null || extraSubjects.Empty))
            return;
        Stop();
        if (startedDelegate != null)
            startedDelegate(this);
        LumoAnimationManager.Instance.StartTransition(this);
        if (runningEntries == null || runningEntries.Empty)
            CallCompleted();
    }

    // Every running animation jumps to its end.
    public void End()
    {
        TakeDown(true);
    }

    // Every running animation halts; a By one at its end, since its end is
    // where the next run would start from.
    public void Stop()
    {
        TakeDown(false);
    }

    // The animations' own completed calls are cut first, so that the walk is
    // not entered again, and the listeners hear of it once, at the end.
    void TakeDown(bool toEnd)
    {
        if (runningEntries == null || runningEntries.Empty)
            return;
        forcedStop = true;
        LumoAnimationManager manager = LumoAnimationManager.Instance;
        if (runningEntries.Rewind())
        {
            do
            {
                ListItemBox<LumoAnimation> entry = runningEntries.Current;
                LumoAnimation a = entry.value;
                Free(entry);
                if (a != null)
                {
                    a.Completed = null;
                    a.TransitionLink = null;
                    manager.Stop(a, toEnd || a.Mode == LumoAnimation.ANIM_MODE.By);
                }
            } while (runningEntries.MoveNext());
        }
        forcedStop = false;
        CallCompleted();
    }

    public void Pause()
    {
        SetPaused(true);
    }

    public void Unpause()
    {
        SetPaused(false);
    }

    void SetPaused(bool paused)
    {
        if (runningEntries == null)
            return;
        for (ListItemBox<LumoAnimation> e = runningEntries.Head; e != null; e = e.NextItem)
            if (e.value != null)
                e.value.Paused = paused;
    }

    // Endless and zero-length animations do not count.
    public bool IsRunning()
    {
        if (runningEntries == null)
            return false;
        for (ListItemBox<LumoAnimation> e = runningEntries.Head; e != null; e = e.NextItem)
            if (e.value != null && e.value.Duration > 0f)
                return true;
        return false;
    }

    public bool HasRunningAnimations()
    {
        return runningEntries != null && !runningEntries.Empty;
    }

    // The completed callback of every animation this transition starts. The
    // last finite one to finish completes the transition; with only endless
    // ones left, every finite one that finishes completes it again.
    public void OnAnimationFinished(LumoAnimation a)
    {
        TransitionEntry entry = a != null ? a.TransitionLink as TransitionEntry : null;
        if (entry == null || entry.owner != this || runningEntries == null || !ReferenceEquals(entry.value, a))
            return;
        Free(entry);
        a.TransitionLink = null;
        if (completedDelegate == null || forcedStop || IsRunning())
            return;
        CallCompleted();
    }

    // Gives back the entry of an animation that leaves without finishing
    // (cancelled, or pooled by hand), quietly.
    public static void ReleaseLink(LumoAnimation a)
    {
        TransitionEntry entry = a.TransitionLink as TransitionEntry;
        a.TransitionLink = null;
        if (entry != null && ReferenceEquals(entry.value, a) && entry.owner.runningEntries != null)
            entry.owner.Free(entry);
    }

    void Free(ListItemBox<LumoAnimation> entry)
    {
        if (!runningEntries.Remove(entry))
            return;
        entry.value = null;
        if (freeEntries == null)
            freeEntries = new LumoLinkedList<ListItemBox<LumoAnimation>>();
        freeEntries.Add(entry);
    }

    public ListItemBox<LumoAnimation> AddRunningEntry()
    {
        if (runningEntries == null)
            runningEntries = new LumoLinkedList<ListItemBox<LumoAnimation>>();
        if (freeEntries == null)
            freeEntries = new LumoLinkedList<ListItemBox<LumoAnimation>>();
        ListItemBox<LumoAnimation> entry = freeEntries.Head;
        if (entry != null)
            freeEntries.Remove(entry);
        else
            entry = new TransitionEntry(this);
        runningEntries.Add(entry);
        return entry;
    }

    public void CallCompleted()
    {
        if (!forcedStop && completedDelegate != null)
            completedDelegate(this);
    }

    // ---- settings ----

    // Names and subjects stay; the copy is no longer marked as edited.
    public void CopyFrom(LumoTransition src)
    {
        edited = false;
        if (src == null || src.animationTypes == null)
            return;
        animationTypes = (LumoAnimation.ANIM_TYPE[])src.animationTypes.Clone();
        animParams = new AnimSettings[animationTypes.Length];
        for (int i = 0; i < animParams.Length; ++i)
        {
            animParams[i] = new AnimSettings(this);
            if (src.animParams != null && i < src.animParams.Length && src.animParams[i] != null)
                animParams[i].Copy(src.animParams[i]);
        }
    }

    int ElementCount { get { return animationTypes != null ? animationTypes.Length : 0; } }

    // A new local-position element; records missing from a short array are
    // filled in on the way.
    public int AddElement()
    {
        edited = true;
        int count = ElementCount;
        LumoAnimation.ANIM_TYPE[] kinds = new LumoAnimation.ANIM_TYPE[count + 1];
        AnimSettings[] records = new AnimSettings[count + 1];
        for (int i = 0; i < count; ++i)
        {
            kinds[i] = animationTypes[i];
            records[i] = animParams != null && i < animParams.Length && animParams[i] != null ? animParams[i]
                                                                                            : new AnimSettings(this);
        }
        kinds[count] = LumoAnimation.ANIM_TYPE.LocalPosition;
        records[count] = new AnimSettings(this);
        animationTypes = kinds;
        animParams = records;
        return count;
    }

    public AnimSettings AddElement(LumoAnimation.ANIM_TYPE kind)
    {
        int index = AddElement();
        animationTypes[index] = kind;
        return animParams[index];
    }

    public void RemoveElement(int index)
    {
        int count = ElementCount;
        if (index < 0 || index >= count)
        {
            Debug.LogWarning("transition " + name + " has no element " + index + " (it has " + count + ")");
            return;
        }
        edited = true;
        LumoAnimation.ANIM_TYPE[] kinds = new LumoAnimation.ANIM_TYPE[count - 1];
        AnimSettings[] records = new AnimSettings[count - 1];
        for (int i = 0, j = 0; i < count; ++i)
        {
            if (i == index)
                continue;
            kinds[j] = animationTypes[i];
            records[j] = animParams != null && i < animParams.Length ? animParams[i] : new AnimSettings(this);
            ++j;
        }
        animationTypes = kinds;
        animParams = records;
    }

    public void SetElementType(int index, LumoAnimation.ANIM_TYPE kind)
    {
        if (index < 0 || index >= ElementCount)
            return;
        if (animationTypes[index] != kind)
            edited = true;
        animationTypes[index] = kind;
    }

    // One label per element; records owned elsewhere (a copy by value, as
    // the serializer makes them) are claimed on the way.
    public string[] GetElementNames()
    {
        string[] names = new string[ElementCount];
        for (int i = 0; i < names.Length; ++i)
        {
            names[i] = i + kElementNameSeparator + animationTypes[i];
            if (animParams != null && i < animParams.Length && animParams[i] != null && animParams[i].owner != this)
                animParams[i].owner = this;
        }
        return names;
    }
}

// The transitions of one owner, one per state of a control.
[System.Serializable]
public class LumoTransitionList
{
    public LumoTransition[] list = new LumoTransition[0];

    public LumoTransitionList()
    {
    }

    public LumoTransitionList(LumoTransition[] transitions)
    {
        list = transitions;
    }

    // A control's list for the state, null past either end or where none is.
    internal static LumoTransitionList At(LumoTransitionList[] lists, int state)
    {
        return lists != null && state >= 0 && state < lists.Length ? lists[state] : null;
    }

    // A control's transition at the entry of the state's list, null where none is.
    internal static LumoTransition At(LumoTransitionList[] lists, int state, int entry)
    {
        LumoTransitionList list = At(lists, state);
        if (list == null || list.list == null || entry < 0 || entry >= list.list.Length)
            return null;
        return list.list[entry];
    }

    // Every transition of a control's lists, the missing ones passed over.
    internal static void ForEach(LumoTransitionList[] lists, System.Action<LumoTransition> step)
    {
        if (lists == null)
            return;
        foreach (LumoTransitionList list in lists)
        {
            if (list == null || list.list == null)
                continue;
            foreach (LumoTransition t in list.list)
                if (t != null)
                    step(t);
        }
    }

    public string[] GetNames()
    {
        if (list == null)
            return null;
        string[] names = new string[list.Length];
        for (int i = 0; i < list.Length; ++i)
            names[i] = list[i] != null ? list[i].name : null;
        return names;
    }

    public void CopyToOthers(int source)
    {
        CopyToOthers(source, false);
    }

    public void ForceCopyToOthers(int source)
    {
        CopyToOthers(source, true);
    }

    // Unless forced, an empty source copies nothing and transitions edited
    // by hand keep their elements.
    public void CopyToOthers(int source, bool force)
    {
        if (list == null || source < 0 || source >= list.Length || list[source] == null)
            return;
        LumoTransition s = list[source];
        if (!force && (s.animationTypes == null || s.animationTypes.Length == 0))
            return;
        for (int i = 0; i < list.Length; ++i)
        {
            if (i == source || list[i] == null || (!force && list[i].edited))
                continue;
            list[i].CopyFrom(s);
        }
    }

    public void MarkAllEdited()
    {
        if (list == null)
            return;
        foreach (LumoTransition t in list)
            if (t != null)
                t.edited = true;
    }

    public void CopyTo(LumoTransitionList target)
    {
        CopyTo(target, false);
    }

    public void CopyTo(LumoTransitionList target, bool copyEdited)
    {
        if (target == null || target.list == null || list == null)
            return;
        int count = Mathf.Min(list.Length, target.list.Length);
        for (int i = 0; i < count; ++i)
        {
            if (target.list[i] == null || list[i] == null)
                continue;
            target.list[i].CopyFrom(list[i]);
            if (copyEdited)
                target.list[i].edited = list[i].edited;
        }
    }

    public void CloneTo(LumoTransitionList target)
    {
        CloneTo(target, false);
    }

    public void CloneTo(LumoTransitionList target, bool copyEdited)
    {
        if (target == null || target.list == null || list == null)
            return;
        target.list = new LumoTransition[list.Length];
        for (int i = 0; i < list.Length; ++i)
            target.list[i] = new LumoTransition(list[i] != null ? list[i].name : "");
        CopyTo(target, copyEdited);
    }
}
