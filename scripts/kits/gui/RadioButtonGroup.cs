using System.Collections.Generic;
using OrvexEngine;

// A member of a radio group: any control with an on/off value and a name.
public interface IRadioButton
{
    bool Value { get; set; }
    string name { get; set; }
}

// The radio buttons that allow at most one of them on, keyed by a number:
// by default the instance identity of their parent transform, so that the
// buttons under one parent form one group. Groups are kept for the run.
public class RadioButtonGroup
{
    public List<IRadioButton> members;
    public int groupId;
    public static List<RadioButtonGroup> groups = new List<RadioButtonGroup>();

    public RadioButtonGroup(int id)
    {
        members = new List<IRadioButton>();
        groupId = id;
        groups.Add(this);
    }

    // The group of that key, made when there is none.
    public static RadioButtonGroup GetGroup(int id)
    {
        RadioButtonGroup found = Find(id);
        return found ?? new RadioButtonGroup(id);
    }

    static RadioButtonGroup Find(int id)
    {
        foreach (RadioButtonGroup g in groups)
            if (g.groupId == id)
                return g;
        return null;
    }

    public static IRadioButton GetSelected(GameObject parent)
    {
        if (parent == null)
        {
            Debug.LogError("RadioButtonGroup.GetSelected: there is no parent to find the group of");
            return null;
        }
        return GetSelected(parent.transform.GetHashCode());
    }

    // The first member that is on; looking makes no group.
    public static IRadioButton GetSelected(int id)
    {
        RadioButtonGroup g = Find(id);
        if (g == null)
            return null;
        foreach (IRadioButton member in g.members)
            if (UIControlSupport.Alive(member) && member.Value)
                return member;
        return null;
    }

    // Every other member is switched off through its own value setter, of
    // whatever kind it is, so that a tab also takes its panel away.
    // Members that are gone are let go.
    public void SwitchOthersOff(IRadioButton on)
    {
        members.RemoveAll(delegate(IRadioButton m) { return !UIControlSupport.Alive(m); });
        foreach (IRadioButton member in members.ToArray())
        {
            if (IsSame(member, on) || !UIControlSupport.Alive(member))
                continue;
            member.Value = false;
        }
    }

    public void Join(IRadioButton member)
    {
        if (!members.Contains(member))
            members.Add(member);
    }

    public void Leave(IRadioButton member)
    {
        members.Remove(member);
    }

    // Engine objects are the same when they stand for the same object.
    static bool IsSame(IRadioButton a, IRadioButton b)
    {
        Object ea = a as Object, eb = b as Object;
        if ((object)ea != null && (object)eb != null)
            return ea == eb;
        return ReferenceEquals(a, b);
    }
}
