using OrvexEngine;

// A panel of a few objects: it fades in and out on real time (a pause does
// not stop it) and switches three arrangements of its items, each between an
// on and an off layout that the scene gives: two item pairs that move, a
// caption whose text changes while one object is shown or hidden, and a
// badge that moves and changes size.
public class LayoutPanel : MonoBehaviour
{
    public GameObject panel;
    public SpriteRoot badge;
    public Component itemA;
    public Component itemB;
    public Component itemC;
    public Component itemD;
    public Component toggledObject;
    public SpriteText caption;
    public Vector3 badgeOnPosition;
    public Vector3 badgeOffPosition;
    public Vector3 itemAOnPosition;
    public Vector3 itemAOffPosition;
    public Vector3 itemBOnPosition;
    public Vector3 itemBOffPosition;
    public Vector3 itemCOnPosition;
    public Vector3 itemCOffPosition;
    public Vector3 itemDOnPosition;
    public Vector3 itemDOffPosition;
    public Vector3 shownPosition;
    public Vector3 altPosition;
    public Vector2 badgeOnSize;
    public Vector2 badgeOffSize;
    public bool shown;

    public void ShowPanel()
    {
        shown = true;
        Show();
    }

    // Cleared at once; the panel stays active, and transparent once faded.
    public void HidePanel()
    {
        FadeOut();
        shown = false;
    }

    // Placed and made transparent at once, then faded in.
    public void Show()
    {
        panel.transform.localPosition = shownPosition;
        panel.SetActiveRecursively(true);
        Fade(0f, 0.1f, GameLiterals.PanelShownMethod);
    }

    public void MoveAndFadeIn()
    {
        panel.transform.localPosition = altPosition;
        FadeIn();
    }

    public void FadeIn()
    {
        Fade(1f, 0.5f, null);
    }

    public void FadeOut()
    {
        Fade(0f, 0.5f, GameLiterals.PanelHiddenMethod);
    }

    public void ResetPosition()
    {
        panel.transform.localPosition = shownPosition;
    }

    void Fade(float alpha, float realSeconds, string completion)
    {
        if (completion == null)
        {
            Tween.FadeTo(panel, Tween.Hash(GameLiterals.TweenAlpha, alpha,
                                           GameLiterals.TweenDuration, realSeconds,
                                           GameLiterals.TweenIgnoreTimeScale, true));
            return;
        }
        Tween.FadeTo(panel, Tween.Hash(GameLiterals.TweenAlpha, alpha,
                                       GameLiterals.TweenDuration, realSeconds,
                                       GameLiterals.TweenIgnoreTimeScale, true,
                                       GameLiterals.TweenCompletionMethod, completion,
                                       GameLiterals.TweenCompletionTarget, gameObject));
    }

    public void ArrangePair(bool on)
    {
        Place(itemC, on ? itemCOnPosition : itemCOffPosition);
        Place(itemA, on ? itemAOnPosition : itemAOffPosition);
    }

    // On: the caption's on text and the toggled object hidden; off: the off
    // text and the object shown.
    public void ArrangeCaption(bool on)
    {
        caption.Text = on ? GameLiterals.PanelCaptionOn : GameLiterals.PanelCaptionOff;
        toggledObject.gameObject.SetActiveRecursively(!on);
        Place(itemB, on ? itemBOnPosition : itemBOffPosition);
        Place(itemD, on ? itemDOnPosition : itemDOffPosition);
    }

    public void ArrangeBadge(bool on)
    {
        badge.transform.localPosition = on ? badgeOnPosition : badgeOffPosition;
        Vector2 size = on ? badgeOnSize : badgeOffSize;
        badge.SetSize(size.x, size.y);
        badge.UpdateCamera();
    }

    static void Place(Component item, Vector3 localPosition)
    {
        item.transform.localPosition = localPosition;
    }
}
