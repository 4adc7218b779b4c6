using OrvexEngine;

// A push button that loads a scene on its click, a frame later: at once
// (after the click delay), or once a loading panel has come in.
public class UISceneLoadButton : UIPushButton
{
    // Called by name, so that the click delay applies.
    const string kLoadMethod = "LoadScene";

    public string sceneName;
    public UIPanelBase loadingPanel;
    // One load per click that started one: taps while the loading panel
    // comes in, or within the click delay, add none.
    bool loadPending;

    public static new UISceneLoadButton Create(string name, Vector3 position)
    {
        return Create(name, position, Quaternion.identity);
    }

    public static new UISceneLoadButton Create(string name, Vector3 position, Quaternion rotation)
    {
        return (UISceneLoadButton)UIControlSupport.AddToNewObject(typeof(UISceneLoadButton), name, position,
                                                                  rotation);
    }

    public override void ReceivePointer(ref POINTER_INFO ptr)
    {
        base.ReceivePointer(ref ptr);
        if (!IsClickEvent(ref ptr) || loadPending)
            return;
        loadPending = true;
        if (loadingPanel == null)
        {
            Invoke(kLoadMethod, invokeDelay);
            return;
        }
        loadingPanel.AddTransitionEndListener(LoadingPanelEnded);
        UIPanelManager manager = loadingPanel.Container as UIPanelManager;
        if (manager != null)
            manager.BringIn(loadingPanel, UIPanelManager.Automatic);
        else
            loadingPanel.BringIn();
    }

    // The listener hears the end of whatever the panel ran last; a run cut
    // short by the bring-in is not the bring-in, which it waits for again.
    void LoadingPanelEnded(UIPanelBase panel, LumoTransition transition)
    {
        if (destroyed)
            return;
        if (!ReferenceEquals(transition, panel.GetTransition(UIPanelBase.BringInForward)) &&
            !ReferenceEquals(transition, panel.GetTransition(UIPanelBase.BringInBack)))
        {
            panel.AddTransitionEndListener(LoadingPanelEnded);
            return;
        }
        LoadScene();
    }

    public void LoadScene()
    {
        if (destroyed)
            return;
        StartCoroutine(DeferredSteps.LoadLevelAfterFrame(SceneToLoad));
    }

    string SceneToLoad()
    {
        loadPending = false;
        return sceneName;
    }

    public override void Copy(SpriteRoot source)
    {
        Copy(source, (int)UIControlCopyFlags.All);
    }

    public override void Copy(SpriteRoot source, int flags)
    {
        base.Copy(source, flags);
        UISceneLoadButton other = source as UISceneLoadButton;
        if (other == null || (flags & (int)UIControlCopyFlags.Settings) == 0)
            return;
        sceneName = other.sceneName;
        loadingPanel = other.loadingPanel;
    }
}
