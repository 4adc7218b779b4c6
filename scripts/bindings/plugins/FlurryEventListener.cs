using System.Collections;
using OrvexEngine;

// Logs every ad-space answer of FlurryManager while enabled.
public class FlurryEventListener : MonoBehaviour
{
    void OnEnable()
    {
        FlurryManager.spaceDidReceiveAdEvent += OnSpaceDidReceiveAd;
        FlurryManager.spaceDidFailToReceiveAdEvent += OnSpaceDidFailToReceiveAd;
        FlurryManager.spaceDidRewardEvent += OnSpaceDidReward;
        FlurryManager.spaceDidDismissEvent += OnSpaceDidDismiss;
        FlurryManager.spaceWillLeaveApplicationEvent += OnSpaceWillLeaveApplication;
        FlurryManager.spaceDidFailToRenderEvent += OnSpaceDidFailToRender;
    }

    void OnDisable()
    {
        FlurryManager.spaceDidReceiveAdEvent -= OnSpaceDidReceiveAd;
        FlurryManager.spaceDidFailToReceiveAdEvent -= OnSpaceDidFailToReceiveAd;
        FlurryManager.spaceDidRewardEvent -= OnSpaceDidReward;
        FlurryManager.spaceDidDismissEvent -= OnSpaceDidDismiss;
        FlurryManager.spaceWillLeaveApplicationEvent -= OnSpaceWillLeaveApplication;
        FlurryManager.spaceDidFailToRenderEvent -= OnSpaceDidFailToRender;
    }

    void OnSpaceDidReceiveAd(string space)
    {
        Debug.Log("spaceDidReceiveAdEvent: " + space);
    }

    void OnSpaceDidFailToReceiveAd(string space)
    {
        Debug.Log("spaceDidFailToReceiveAdEvent: " + space);
    }

    void OnSpaceDidReward(Hashtable reward)
    {
        Debug.Log("spaceDidRewardEvent: " + (reward != null ? reward.Count : 0) + " entries");
    }

    void OnSpaceDidDismiss(string space)
    {
        Debug.Log("spaceDidDismissEvent: " + space);
    }

    void OnSpaceWillLeaveApplication(string space)
    {
        Debug.Log("spaceWillLeaveApplicationEvent: " + space);
    }

    void OnSpaceDidFailToRender(string space)
    {
        Debug.Log("spaceDidFailToRenderEvent: " + space);
    }
}
