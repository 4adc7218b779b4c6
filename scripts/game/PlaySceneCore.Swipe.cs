using OrvexEngine;

// The throw gesture and the projectile queue. A touch that begins inside the
// touch area while a projectile is armed is tracked; its release turns the
// vertical distance into a power (SwipePower), and a strong and quick enough
// swipe launches the projectile in hand and issues the next one. The pool
// the queue walks is the set's own (IssuePool).
public abstract partial class PlaySceneCore
{
    // The squared acceleration (in g) above which the device counts as shaken.
    const float ShakeThreshold = 2.25f;
    const int StreakLength = 10;

    // A special projectile sits in the pool in place of a displaced one.
    public bool specialInserted;

    // The pool the next projectile is issued from.
    protected abstract GameObject[] IssuePool { get; }

    public abstract void NextProjectile();

    public virtual void Update()
    {
        if (state != Playing || paused)
            return;
        if (shakeArmed && Input.acceleration.sqrMagnitude > ShakeThreshold)
        {
            announcer.SendMessage(GameLiterals.ShakeMessage);
            shakeArmed = false;
        }
        if (streak == StreakLength)
        {
            announcer.SendMessage(GameLiterals.StreakMessage);
            streak = 0;
        }
        Touch[] touches = Input.touches;
        for (int i = 0; i < touches.Length; ++i)
            TrackTouch(touches[i]);
    }

    void TrackTouch(Touch touch)
    {
        TouchPhase phase = touch.phase;
        if (phase == TouchPhase.Began)
        {
            if (IsInTouchArea(touch.position, touchArea) && throwArmed == 1)
            {
                touchStart = touch.position;
                touchStartTime = Time.time;
                tracking = true;
            }
        }
        else if ((phase == TouchPhase.Ended || phase == TouchPhase.Canceled) && tracking)
        {
            int deviceClass = (int)DeviceInfo.GetDeviceClass();
            bool tablet = DeviceInfo.GetDeviceModel() == GameLiterals.LargeTabletModel ||
                          SwipePower.IsTabletClass(deviceClass);
            power = SwipePower.Measure(touchStart.y, touch.position.y, screenClass, deviceClass, tablet, powerCap);
            swipeTime = Time.time - touchStartTime;
            releaseX = touch.position.x;
            OnSwipeMeasured();
            if (power >= minPower && swipeTime <= maxSwipeTime)
                Throw();
            tracking = false;
        }
    }

    // The second set also derives a speed from the measures.
    protected virtual void OnSwipeMeasured()
    {
    }

    void Throw()
    {
        throwArmed = 0;
        throws += 1f;
        currentProjectile.SendMessage(GameLiterals.LaunchMessage);
        if (soundOn)
            audio.PlayOneShot(throwSound);
        NextProjectile();
    }

    public bool IsInTouchArea(Vector2 point, Rect area)
    {
        return area.Contains(point);
    }

    // The touch area by the screen width the social helper recorded when it
    // woke. On the large tablet the scene's tablet area is in half-size
    // pixels: it is doubled once, in the scene's own array.
    public void ChooseTouchArea()
    {
        screenClass = TouchAreaChoice.Choose(touchAreas, SocialHelper.Instance.screenWidth);
        touchArea = touchAreas[screenClass];
    }

    // The issued projectile has reached the hand: it leaves the presenter and
    // the next swipe may throw it.
    public void ProjectileReady()
    {
        currentProjectile.transform.parent = null;
        ShowNextIndicator();
        throwArmed = 1;
        currentProjectile.SendMessage(GameLiterals.ObjectReadyMessage);
    }

    // The indicator shows the kind of the projectile issued next, by its tag.
    public void ShowNextIndicator()
    {
        nextIndicator.PlayAnim(IssuePool[poolIndex].tag);
    }

    // The special projectile takes the place of the one that would be issued
    // next. While one swap is pending a second changes nothing: it would make
    // the special projectile its own displaced one and lose the projectile it
    // stood in for.
    public virtual void InsertSpecialProjectile()
    {
        if (specialInserted)
            return;
        specialInserted = true;
        GameObject[] pool = IssuePool;
        displacedIndex = poolIndex;
        displacedProjectile = pool[poolIndex];
        pool[poolIndex] = specialProjectile;
        ShowNextIndicator();
    }

    // Puts the displaced projectile back when its pool is still the one in
    // use. The swap ends either way, so a later swap starts afresh and a
    // restore without a swap changes no pool.
    public void RestoreDisplacedProjectile()
    {
        if (!specialInserted)
            return;
        specialInserted = false;
        if (DisplacedPoolInUse())
            IssuePool[displacedIndex] = displacedProjectile;
    }

    protected virtual bool DisplacedPoolInUse()
    {
        return true;
    }

    // Counts a projectile out as it is issued. One whose slot comes round
    // while it is still out (a pool shorter than the projectiles in flight,
    // or a level's pool sharing another level's) is counted already: it comes
    // home once, and counted twice it would hold the round's end off for good.
    protected void CountIssued(GameObject projectile)
    {
        ProjectileCore core = projectile.GetComponent<ProjectileCore>();
        if (core == null || core.IsHome)
            liveProjectiles += 1;
    }

    public void AddLiveProjectile()
    {
        liveProjectiles += 1;
    }

    // Never below none: a projectile counted home twice, or one that was
    // never issued, must not hide one that is still out.
    public void RemoveLiveProjectile()
    {
        if (liveProjectiles > 0)
            liveProjectiles -= 1;
    }

    public void ShakeForModeZero()
    {
        ShakeForMode(0);
    }

    public void ShakeForModeOne()
    {
        ShakeForMode(1);
    }

    void ShakeForMode(int mode)
    {
        if (!paused && shakeArmed && shakeModeSource.mode == mode)
        {
            announcer.SendMessage(GameLiterals.ShakeMessage);
            shakeArmed = false;
        }
    }

    public void SetSpecialMode(bool on)
    {
        specialMode = on;
    }
}
