using System;
using System.Collections;
using OrvexEngine;

// The analytics client's answers about ad spaces. A scene holds the
// manager; its object takes the class's name, which native answers are
// addressed to.
public class FlurryManager : MonoBehaviour
{
    public static event Action<string> spaceDidReceiveAdEvent;
    public static event Action<string> spaceDidFailToReceiveAdEvent;
    // The reward's user cookies and "adSpace"; null when the payload is no JSON object.
    public static event Action<Hashtable> spaceDidRewardEvent;
    public static event Action<string> spaceDidDismissEvent;
    public static event Action<string> spaceWillLeaveApplicationEvent;
    public static event Action<string> spaceDidFailToRenderEvent;

    void Awake()
    {
        gameObject.name = GetType().FullName;
        DontDestroyOnLoad(this);
    }

    public void spaceDidReceiveAd(string space)
    {
        if (spaceDidReceiveAdEvent != null)
            spaceDidReceiveAdEvent(space);
    }

    public void spaceDidFailToReceiveAd(string space)
    {
        if (spaceDidFailToReceiveAdEvent != null)
            spaceDidFailToReceiveAdEvent(space);
    }

    public void spaceDidReward(string json)
    {
        if (spaceDidRewardEvent != null)
            spaceDidRewardEvent(json.HashtableFromJson());
    }

    public void spaceDidDismiss(string space)
    {
        if (spaceDidDismissEvent != null)
            spaceDidDismissEvent(space);
    }

    public void spaceWillLeaveApplication(string space)
    {
        if (spaceWillLeaveApplicationEvent != null)
            spaceWillLeaveApplicationEvent(space);
    }

    public void spaceDidFailToRender(string space)
    {
        if (spaceDidFailToRenderEvent != null)
            spaceDidFailToRenderEvent(space);
    }
}
