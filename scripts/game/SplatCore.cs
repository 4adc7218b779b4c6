using System.Collections;
using OrvexEngine;

// A paint splat on the screen of a swiping set: when a pop-up target scores,
// each splat pops up with a picture chosen by the projectile's kind, at a
// random size and offset around its place, fades out while it slides down
// along one of seven easing curves, and hides at the end of the slide.
//
// A splat shown again while it still fades starts over: the animations of
// the last showing are cancelled (their end callbacks with them) and its
// pending slide is stale, so neither can cut the new showing short.
public abstract class SplatCore : MonoBehaviour
{
    // The picture's animation index by projectile kind.
    static readonly int[] s_PictureOfKind = { 0, 1, 3, 4, 5, 2, 1, 5, 6 };
    // The slide's easing by curve index.
    static readonly LumoAnimation.Interpolator[] s_SlideCurves = {
        LumoAnimation.Linear, LumoAnimation.CubicIn, LumoAnimation.ExponentialIn, LumoAnimation.QuadraticIn,
        LumoAnimation.QuarticIn, LumoAnimation.QuinticIn, LumoAnimation.SinusoidalIn,
    };

    public Transform ownTransform;
    public AnimatedSpriteBase sprite;
    public float baseX;
    public float baseY;
    public int offsetRange = 10;
    public int minScale = 4;
    public int maxScale = 20;
    public float fadeDuration = 4.5f;
    public float minSlideDelay = 0.1f;
    public float maxSlideDelay = 0.2f;
    public int minSlideDistance = 50;
    public int maxSlideDistance = 145;
    public float popDuration = 0.15f;
    public float slideDelay;
    public int slideDistance;
    public int slideCurve;

    // Counts the showings; a slide or a hide made for an earlier one is stale.
    public int showing;
    public LumoAnimation slide;

    public void Start()
    {
        ownTransform = transform;
        sprite = GetComponent<AnimatedSpriteBase>();
    }

    public void Show(ProjectileCore p)
    {
        gameObject.active = true;
        // A splat first shown before its own start has run.
        if (!ownTransform)
            Start();
        CancelAnimations();
        showing += 1;
        slide = null;
        int kind = p.kind;
        if (kind >= 0 && kind < s_PictureOfKind.Length)
            sprite.PlayAnim(s_PictureOfKind[kind]);
        int s = Random.Range(minScale, maxScale + 1);
        int dx = Random.Range(-offsetRange, offsetRange + 1);
        int dy = Random.Range(-offsetRange, offsetRange + 1);
        slideDelay = Random.Range(minSlideDelay, maxSlideDelay);
        slideDistance = Random.Range(minSlideDistance, maxSlideDistance + 1);
        slideCurve = Random.Range(0, 7);
        ownTransform.localScale = new Vector3(s, s, s);
        ownTransform.localPosition = new Vector3(baseX + dx, baseY + dy, 0f);
        sprite.SetColor(Color.white);
        LocalScaleAnimation.Do(gameObject, LumoAnimation.ANIM_MODE.FromTo, new Vector3(minScale, minScale, minScale),
                               new Vector3(s, s, s), LumoAnimation.SinusoidalIn, RealTime.TweenSeconds(popDuration), 0f,
                               null, StartFade);
    }

    void CancelAnimations()
    {
        if (!LumoAnimationManager.Exists)
            return;
        LumoAnimationManager.Instance.Cancel(gameObject);
        LumoAnimationManager.Instance.Cancel(sprite);
    }

    // The animation manager completes what still runs when it goes, and it
    // may outlive the splat: a splat gone with its scene fades no more.
    public void StartFade(LumoAnimation pop)
    {
        if (!this)
            return;
        SpriteAlphaAnimation.Do(sprite, LumoAnimation.ANIM_MODE.FromTo, Color.white, new Color(1f, 1f, 1f, 0f),
                                LumoAnimation.SinusoidalIn, RealTime.TweenSeconds(fadeDuration), 0f, null, null);
        StartCoroutine(SlideAway(RealTime.WaitSeconds(slideDelay)));
    }

    IEnumerator SlideAway(float gameSeconds)
    {
        int made = showing;
        return PlayRoutine.After(gameSeconds, () => made == showing && slideCurve >= 0 && slideCurve < s_SlideCurves.Length,
                                 () => {
                                     Vector3 at = ownTransform.localPosition;
                                     slide = LocalPositionAnimation.Do(
                                         gameObject, LumoAnimation.ANIM_MODE.To,
                                         new Vector3(at.x, at.y - slideDistance, at.z), s_SlideCurves[slideCurve],
                                         RealTime.TweenSeconds(fadeDuration), 0f, null, Hide);
                                 });
    }

    public void Hide(LumoAnimation ended)
    {
        if (!this || ended != slide)
            return;
        slide = null;
        gameObject.active = false;
    }
}
