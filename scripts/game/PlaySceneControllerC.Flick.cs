using OrvexEngine;

// The flick, the queue of throwable objects, the timer label and the hit and
// miss accounting of the third kind's controller (data and flow in
// PlaySceneControllerC.cs). A touch that begins inside the touch area while
// an object is armed is tracked; its release turns the vertical distance
// into a power (SwipePower), and a strong and quick enough flick launches
// the object in hand and issues the next one.
public partial class PlaySceneControllerC
{
    public void Update()
    {
        if (state != Playing || paused)
            return;
        ShowTimer();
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
            return;
        }
        if ((phase != TouchPhase.Ended && phase != TouchPhase.Canceled) || !tracking)
            return;
        int deviceClass = (int)DeviceInfo.GetDeviceClass();
        bool tablet = DeviceInfo.GetDeviceModel() == GameLiterals.LargeTabletModel ||
                      SwipePower.IsTabletClass(deviceClass);
        power = SwipePower.Measure(touchStart.y, touch.position.y, layout, deviceClass, tablet, referencePower);
        flickTime = Time.time - touchStartTime;
        flickSpeed = power / flickTime;
        releaseX = touch.position.x;
        if (power >= minPower && flickTime <= maxFlickTime)
            Launch();
        tracking = false;
    }

    void Launch()
    {
        throwArmed = 0;
        shots += 1f;
        if (currentObject)
            currentObject.SendMessage(GameLiterals.LaunchMessageC);
        if (soundOn)
            audio.PlayOneShot(throwSound);
        IssueNextObject();
    }

    public static bool IsInTouchArea(Vector2 point, Rect area)
    {
        return area.Contains(point);
    }

    // The touch area by the screen width the social helper recorded. On the
    // large tablet the scene's tablet area is in half-size pixels: it is
    // doubled once, in the scene's own array.
    public void ChooseTouchArea()
    {
        layout = TouchAreaChoice.Choose(touchAreas, SocialHelper.Instance ? SocialHelper.Instance.screenWidth : Screen.width);
        touchArea = touchAreas[layout];
    }

    // The children of the first stage's set of throwable objects, in child
    // order, each named with its place in the queue.
    void BuildThrowQueue()
    {
        GameObject set = stage < throwableSets.Length ? throwableSets[stage] : null;
        Transform parent = set ? set.transform : null;
        int count = parent ? parent.childCount : 0;
        throwQueue = new GameObject[count];
        for (int j = 0; j < count; ++j)
        {
            GameObject thrown = parent.GetChild(j).gameObject;
            thrown.name = thrown.name + Decimal(j + 1);
            throwQueue[j] = thrown;
        }
    }

    // The queue cycles through its objects; none is issued while a stage is
    // over. An object the queue reaches again while it is still out from its
    // last throw comes home first: the time-out of that throw would
    // otherwise take it from the hand, and a flick would then throw nothing.
    public void IssueNextObject()
    {
        if (state == StageOver || throwQueue.Length == 0)
            return;
        currentObject = throwQueue[queueIndex];
        SimpleProjectile thrown = currentObject ? currentObject.GetComponent<SimpleProjectile>() : null;
        if (thrown && thrown.phase != 0)
            thrown.ResetProjectile();
        currentObject.active = true;
        objectsIssued += 1;
        queueIndex = queueIndex == throwQueue.Length - 1 ? 0 : queueIndex + 1;
        queueListener.SendMessage(GameLiterals.CurrentObjectMessageC, currentObject);
    }

    // The issued object has reached the hand: the next flick may throw it.
    public void ReadyCurrentObject()
    {
        if (!currentObject)
            return;
        currentObject.transform.parent = null;
        throwArmed = 1;
        currentObject.SendMessage(GameLiterals.ObjectReadyMessage, SendMessageOptions.DontRequireReceiver);
    }

    public void CountIssuedUp()
    {
        objectsIssued += 1;
    }

    public void CountIssuedDown()
    {
        objectsIssued -= 1;
    }

    public void RegisterHit(int index)
    {
        RegisterResult(index, true);
    }

    public void RegisterMiss(int index)
    {
        RegisterResult(index, false);
    }

    void RegisterResult(int index, bool hit)
    {
        if (!CountsReport(index))
            return;
        GameObject slot = slots[index];
        if (slot)
        {
            Tween.Stop(slot);
            // Opaque again, whatever its blink left it at.
            Renderer shown = slot.renderer;
            Material look = shown ? shown.material : null;
            if (look)
            {
                Color colour = look.color;
                look.color = new Color(colour.r, colour.g, colour.b, 1f);
            }
            slot.transform.localScale = Vector3.one;
            AnimatedSpriteBase sprite = slot.GetComponent<AnimatedSpriteBase>();
            if (sprite)
                sprite.PlayAnim(hit ? GameLiterals.SlotHitAnimation : GameLiterals.SlotMissAnimation);
        }
        if (hit)
        {
            hits += 1;
            stageHits[stage - 1] += 1;
        }
        else
        {
            misses += 1;
            stageMisses[stage - 1] += 1;
        }
        targetsDone += 1;
        stageTargetsDone += 1;
        CheckStageComplete();
    }

    // A report the stage in play can count: in play, for one of its targets,
    // the first for that target.
    bool CountsReport(int index)
    {
        string problem = null;
        if (state != Playing || stageEnding)
            problem = GameLiterals.ReportNotInPlay;
        else if (index < 0 || index >= stageTargets || index >= counted.Length)
            problem = GameLiterals.ReportNoSuchTarget;
        else if (counted[index])
            problem = GameLiterals.ReportRepeated;
        if (problem != null)
        {
            Debug.LogWarning(string.Format(System.Globalization.CultureInfo.InvariantCulture,
                                           GameLiterals.IgnoredReportWarning, index, stage, problem));
            return false;
        }
        counted[index] = true;
        return true;
    }

    public void CheckStageComplete()
    {
        if (stageEnding || stageTargetsDone < stageTargets)
            return;
        stageEnding = true;
        StartCoroutine(StageEndRoutine(stageEndDelay));
    }
}
