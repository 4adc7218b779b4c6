using OrvexEngine;

// What the two cycling toggles share: a list of states whose last entry is
// the disabled look, so that cycling runs over all entries but the last;
// each entry's first transition; and the editing rows that add and remove
// entries while keeping the disabled look last.
public static class UICycleStates
{
    public const string FirstStateName = "Toggled";
    public const string DisabledStateName = "Disabled";
    public const string FirstTransitionName = "On Toggle";
    public const string DisabledTransitionName = "On Disable";
    // The looks a layer shows while a pointer rests on the toggle or presses
    // it, found among the layer's own states by these names.
    public const string HoverLookName = "Over";
    public const string PressedLookName = "Active";
    public const string AddedStatePrefix = "State ";
    public const int DefaultLabelCount = 4;

    public static LumoTransitionList[] DefaultTransitions()
    {
        return new LumoTransitionList[] {
            new LumoTransitionList(new LumoTransition[] { new LumoTransition(FirstTransitionName) }),
            new LumoTransitionList(new LumoTransition[] { new LumoTransition(DisabledTransitionName) }),
        };
    }

    public static string[] DefaultLabels()
    {
        string[] labels = new string[DefaultLabelCount];
        for (int i = 0; i < labels.Length; ++i)
            labels[i] = UISpriteControl.KEEP_TEXT;
        return labels;
    }

    // The state an index names among the states that cycle (all but the
    // last), negative indexes counted back from the end. A toggle needs one
    // state besides the disabled look; without, it stays in state 0.
    public static bool TryCycleIndex(Object toggle, int index, int count, out int state)
    {
        state = 0;
        int cycling = count - 1;
        if (cycling < 1)
        {
            Debug.LogError("Toggle \"" + toggle.name + "\" has " + Mathf.Max(count, 0) +
                           " states but needs a state besides its disabled look; it stays in state 0");
            return false;
        }
        state = index % cycling;
        if (state < 0)
            state += cycling;
        return true;
    }

    public static LumoTransition FirstTransition(LumoTransitionList[] transitions, int state)
    {
        if (transitions == null || state < 0 || state >= transitions.Length)
            return null;
        LumoTransitionList entry = transitions[state];
        if (entry == null || entry.list == null || entry.list.Length == 0)
            return null;
        return entry.list[0];
    }

    // Stops the transition that runs and starts the state's first one, which
    // is then the one that runs.
    public static LumoTransition Replay(LumoTransition running, LumoTransitionList[] transitions, int state)
    {
        if (running != null)
            running.Stop();
        LumoTransition next = FirstTransition(transitions, state);
        if (next != null)
            next.Start();
        return next;
    }

    public static void AddSubjectToAll(LumoTransitionList[] transitions, GameObject subject)
    {
        if (transitions == null)
            return;
        foreach (LumoTransitionList entry in transitions)
        {
            if (entry == null || entry.list == null)
                continue;
            foreach (LumoTransition t in entry.list)
                if (t != null)
                    t.AddSubject(subject);
        }
    }

    // ---- edit time ----

    public static T[] Insert<T>(T[] items, int at, T item)
    {
        if (items == null)
            items = new T[0];
        at = Mathf.Clamp(at, 0, items.Length);
        T[] longer = new T[items.Length + 1];
        System.Array.Copy(items, 0, longer, 0, at);
        longer[at] = item;
        System.Array.Copy(items, at, longer, at + 1, items.Length - at);
        return longer;
    }

    public static T[] RemoveAt<T>(T[] items, int at)
    {
        if (items == null || at < 0 || at >= items.Length)
            return items;
        T[] shorter = new T[items.Length - 1];
        System.Array.Copy(items, 0, shorter, 0, at);
        System.Array.Copy(items, at + 1, shorter, at, items.Length - at - 1);
        return shorter;
    }

    public static LumoTransitionList NewTransitionList()
    {
        return new LumoTransitionList(new LumoTransition[] { new LumoTransition(FirstTransitionName) });
    }

    // The row above a toggle's state list: add before the disabled look,
    // and, while there are states to spare and the disabled look is not the
    // one selected, remove the selected one. Answers which of the two the
    // user pressed.
    public enum EditRequest
    {
        None,
        Add,
        Remove,
    }

    public static EditRequest DrawStateButtons(int selected, int count, bool compact)
    {
        EditRequest request = EditRequest.None;
        GUIStyle style = compact ? GUI.skin.label : GUI.skin.button;
        GUILayout.BeginHorizontal(GUILayout.MaxWidth(50f));
        if (GUILayout.Button(compact ? "+" : "Add", style))
            request = EditRequest.Add;
        if (CanRemove(selected, count) && GUILayout.Button(compact ? "-" : "Del", style))
            request = EditRequest.Remove;
        GUILayout.EndHorizontal();
        return request;
    }

    public static bool CanRemove(int selected, int count)
    {
        return count > 2 && selected != count - 1;
    }

    // The row below it: the selected state's name, which the disabled look
    // keeps whatever is typed.
    public static string DrawStateName(string name, bool editable)
    {
        GUILayout.BeginHorizontal(GUILayout.MaxWidth(50f));
        GUILayout.Space(20f);
        GUILayout.Label("Name");
        string edited = GUILayout.TextField(name ?? "");
        GUILayout.EndHorizontal();
        return editable ? edited : name;
    }

    // The inspector's choice of the script and method called by name.
    public static MonoBehaviour PickTarget(object picker, MonoBehaviour target, ref string method)
    {
        IInvokeTargetPicker chooser = picker as IInvokeTargetPicker;
        return chooser == null ? target : chooser.PickInvokeTarget(target, ref method);
    }
}
