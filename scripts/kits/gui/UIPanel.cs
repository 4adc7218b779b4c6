using OrvexEngine;

// The plain panel: the panel base with its four transitions, whose
// animations the scene or a script gives them.
public class UIPanel : UIPanelBase
{
    public LumoTransitionList transitions = NewTransitions();

    public override LumoTransitionList Transitions
    {
        get { return transitions; }
    }

    public static UIPanel Create(string name, Vector3 position)
    {
        return Create(name, position, Quaternion.identity);
    }

    public static UIPanel Create(string name, Vector3 position, Quaternion rotation)
    {
        return (UIPanel)UIControlSupport.AddToNewObject(typeof(UIPanel), name, position, rotation);
    }
}
