using System;
using System.Collections;
using OrvexEngine;

// Twitter's answers as events. A scene holds the manager; its object takes
// the class's name, which the native side addresses its answers to.
// Payloads are decoded only when someone listens.
public class TwitterManager : MonoBehaviour
{
    public static event Action twitterLoginSucceededEvent;
    // The reason: the service's text, "cancelled", or the connection's error.
    public static event Action<string> twitterLoginDidFailEvent;
    public static event Action twitterPostSucceededEvent;
    public static event Action<string> twitterPostDidFailEvent;
    // The statuses, each a Hashtable; null for an empty answer.
    public static event Action<ArrayList> twitterHomeTimelineDidFinishEvent;
    public static event Action<string> twitterHomeTimelineDidFailEvent;
    // The answer decoded from JSON; null when it is none.
    public static event Action<object> twitterRequestDidFinishEvent;
    public static event Action<string> twitterRequestDidFailEvent;
    // True when the user sent the tweet, false when they cancelled.
    public static event Action<bool> tweetSheetCompletedEvent;

    void Awake()
    {
        gameObject.name = GetType().FullName;
        DontDestroyOnLoad(this);
    }

    private static void Raise(Action handlers)
    {
        if (handlers != null)
            handlers();
    }

    private static void Raise(Action<string> handlers, string text)
    {
        if (handlers != null)
            handlers(text);
    }

    public void twitterLoginSucceeded(string ignored)
    {
        Raise(twitterLoginSucceededEvent);
    }

    public void twitterLoginDidFail(string reason)
    {
        Raise(twitterLoginDidFailEvent, reason);
    }

    public void twitterPostSucceeded(string ignored)
    {
        Raise(twitterPostSucceededEvent);
    }

    public void twitterPostDidFail(string reason)
    {
        Raise(twitterPostDidFailEvent, reason);
    }

    // An answer that is no JSON array (the service's error object, say)
    // raises nothing and says so once.
    public void twitterHomeTimelineDidFinish(string json)
    {
        Action<ArrayList> handlers = twitterHomeTimelineDidFinishEvent;
        if (handlers == null)
            return;
        if (string.IsNullOrEmpty(json))
        {
            handlers(null);
            return;
        }
        ArrayList statuses = json.FromJson() as ArrayList;
        if (statuses == null)
        {
            Debug.LogWarning("TwitterManager: the home timeline is no JSON array; no event");
            return;
        }
        handlers(statuses);
    }

    public void twitterHomeTimelineDidFail(string error)
    {
        Raise(twitterHomeTimelineDidFailEvent, error);
    }

    public void twitterRequestDidFinish(string json)
    {
        Action<object> handlers = twitterRequestDidFinishEvent;
        if (handlers != null)
            handlers(json.FromJson());
    }

    public void twitterRequestDidFail(string error)
    {
        Raise(twitterRequestDidFailEvent, error);
    }

    public void tweetSheetCompleted(string sent)
    {
        Action<bool> handlers = tweetSheetCompletedEvent;
        if (handlers != null)
            handlers(sent == "1");
    }
}
