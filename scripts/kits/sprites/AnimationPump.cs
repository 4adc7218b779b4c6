using OrvexEngine;

// An object the pump steps once a frame; it carries its own list links.
public interface IAnimationPumpItem
{
    bool StepFrames(float elapsed);
    IAnimationPumpItem PrevItem { get; set; }
    IAnimationPumpItem NextItem { get; set; }
}

// One behaviour steps every playing frame animation, so animated sprites need
// no update message of their own. The list is intrusive: adding and removing
// allocate nothing. The pump object outlives level loads, since sprites kept
// across a load stay on its list.
public class AnimationPump : MonoBehaviour
{
    const string kObjectName = "AnimationPump";

    static AnimationPump instance;
    static IAnimationPumpItem head;
    static IAnimationPumpItem cursor;
    static IAnimationPumpItem nextToStep;
    static bool running;

    // The seconds handed to the items each frame: the engine's scaled frame
    // time unless a test puts its own clock here.
    public static System.Func<float> FrameTime;

    public static AnimationPump Instance
    {
        get
        {
            if (instance == null)
            {
                GameObject go = new GameObject(kObjectName);
                DontDestroyOnLoad(go);
                instance = (AnimationPump)go.AddComponent(typeof(AnimationPump));
            }
            return instance;
        }
    }

    // An item already on the list stays where it is (a second link would make a ring).
    public static void Add(IAnimationPumpItem item)
    {
        if (item == null || item == head || item.PrevItem != null)
            return;
        if (head == null)
        {
            head = item;
            Instance.StartPump();
            return;
        }
        item.NextItem = head;
        head.PrevItem = item;
        head = item;
    }

    // An item on no list (never added, or removed before) is left alone; one
    // the walk has read ahead hands the walk on to its successor.
    public static void Remove(IAnimationPumpItem item)
    {
        if (item == null)
            return;
        if (item == nextToStep)
            nextToStep = item.NextItem;
        if (item == head)
        {
            head = item.NextItem;
            if (head != null)
                head.PrevItem = null;
        }
        else if (item.PrevItem != null)
        {
            item.PrevItem.NextItem = item.NextItem;
            if (item.NextItem != null)
                item.NextItem.PrevItem = item.PrevItem;
        }
        item.NextItem = null;
        item.PrevItem = null;
    }

    public static bool IsRunning { get { return running; } }

    public static float TimeScale { get { return Time.timeScale; } set { Time.timeScale = value; } }

    public void Awake()
    {
        instance = this;
        running = false;
    }

    public void StartPump()
    {
        running = true;
    }

    public void Update()
    {
        if (!running)
            return;
        StepAll(FrameTime != null ? FrameTime() : Time.deltaTime);
    }

    // Sprites, nearly every item, are stepped through their class: a virtual
    // call and a field read instead of two calls through the interface.
    static void StepAll(float elapsed)
    {
        for (cursor = head; cursor != null; cursor = nextToStep)
        {
            IAnimationPumpItem item = cursor;
            SpriteBase sprite = item as SpriteBase;
            if ((object)sprite != null)
            {
                nextToStep = sprite.PumpNext;
                sprite.StepFrames(elapsed);
            }
            else
            {
                nextToStep = item.NextItem;
                item.StepFrames(elapsed);
            }
        }
        nextToStep = null;
    }

    // Unlinks every item, so that each can be added again later.
    public void ClearAll()
    {
        while (head != null)
        {
            IAnimationPumpItem item = head;
            head = item.NextItem;
            item.NextItem = null;
            item.PrevItem = null;
        }
        cursor = null;
        nextToStep = null;
        instance = null;
    }

    public void OnDestroy()
    {
        if (instance == this)
            ClearAll();
    }
}
