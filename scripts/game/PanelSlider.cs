using OrvexEngine;

// Slides two panels together between two layouts: each has a first and a
// second local position. While the leading panel moves, the GUI manager
// takes no input, so that no control is pressed mid-slide.
//
// The slider takes one counted hold on the manager's input for as long as a
// slide of its leading panel runs: a new slide takes the running one's hold
// over (the replaced tween never completes), and a hold whose slide is gone
// without completing (stopped, replaced by a tween of some other kind) or
// whose slider is switched off is given back. Other holds on the manager are
// kept.
public class PanelSlider : MonoBehaviour
{
    public GameObject panelA;
    public GameObject panelB;
    public float slideTime;
    public Vector3 panelAFirst;
    public Vector3 panelASecond;
    public Vector3 panelBFirst;
    public Vector3 panelBSecond;

    // The manager whose input this slider holds, or none.
    UIManager heldManager;

    public void SlideToSecond()
    {
        Slide(panelASecond, panelBSecond);
    }

    public void SlideToFirst()
    {
        Slide(panelAFirst, panelBFirst);
    }

    void Slide(Vector3 leading, Vector3 following)
    {
        float duration = RealTime.TweenSeconds(slideTime);
        Tween.MoveTo(panelA, Tween.Hash(GameLiterals.TweenPosition, leading,
                                        GameLiterals.TweenDuration, duration,
                                        GameLiterals.TweenEasing, Tween.EaseKind.BackOut,
                                        GameLiterals.TweenIsLocal, true,
                                        GameLiterals.TweenStartMethod, GameLiterals.SlideStartMethod,
                                        GameLiterals.TweenStartTarget, gameObject,
                                        GameLiterals.TweenCompletionMethod, GameLiterals.SlideCompleteMethod,
                                        GameLiterals.TweenCompletionTarget, gameObject));
        Tween.MoveTo(panelB, Tween.Hash(GameLiterals.TweenPosition, following,
                                        GameLiterals.TweenDuration, duration,
                                        GameLiterals.TweenIsLocal, true,
                                        GameLiterals.TweenEasing, Tween.EaseKind.BackOut));
    }

    // The leading panel's slide starts.
    public void BlockInput()
    {
        if (heldManager || !enabled)
            return;
        UIManager manager = UIManager.Instance;
        if (!manager)
            return;
        manager.BlockInput();
        heldManager = manager;
    }

    // The leading panel's slide has arrived.
    public void UnblockInput()
    {
        Release();
    }

    public void Update()
    {
        if (heldManager && !LeadingPanelSlides())
            Release();
    }

    public void OnDisable()
    {
        Release();
    }

    bool LeadingPanelSlides()
    {
        if (!panelA)
            return false;
        foreach (Component component in panelA.GetComponents(typeof(Tween)))
        {
            Tween tween = (Tween)component;
            if (tween.isRunning && tween.kind == GameLiterals.TweenMoveKind)
                return true;
        }
        return false;
    }

    void Release()
    {
        UIManager manager = heldManager;
        heldManager = null;
        if (manager)
            manager.UnblockInput();
    }
}
