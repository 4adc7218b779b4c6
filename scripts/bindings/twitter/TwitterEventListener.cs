using System.Collections;
using OrvexEngine;

// Logs every event of TwitterManager while enabled.
public class TwitterEventListener : MonoBehaviour
{
    void OnEnable()
    {
        TwitterManager.twitterLoginSucceededEvent += OnLoginSucceeded;
        TwitterManager.twitterLoginDidFailEvent += OnLoginDidFail;
        TwitterManager.twitterPostSucceededEvent += OnPostSucceeded;
        TwitterManager.twitterPostDidFailEvent += OnPostDidFail;
        TwitterManager.twitterHomeTimelineDidFinishEvent += OnHomeTimelineDidFinish;
        TwitterManager.twitterHomeTimelineDidFailEvent += OnHomeTimelineDidFail;
        TwitterManager.twitterRequestDidFinishEvent += OnRequestDidFinish;
        TwitterManager.twitterRequestDidFailEvent += OnRequestDidFail;
        TwitterManager.tweetSheetCompletedEvent += OnTweetSheetCompleted;
    }

    void OnDisable()
    {
        TwitterManager.twitterLoginSucceededEvent -= OnLoginSucceeded;
        TwitterManager.twitterLoginDidFailEvent -= OnLoginDidFail;
        TwitterManager.twitterPostSucceededEvent -= OnPostSucceeded;
        TwitterManager.twitterPostDidFailEvent -= OnPostDidFail;
        TwitterManager.twitterHomeTimelineDidFinishEvent -= OnHomeTimelineDidFinish;
        TwitterManager.twitterHomeTimelineDidFailEvent -= OnHomeTimelineDidFail;
        TwitterManager.twitterRequestDidFinishEvent -= OnRequestDidFinish;
        TwitterManager.twitterRequestDidFailEvent -= OnRequestDidFail;
        TwitterManager.tweetSheetCompletedEvent -= OnTweetSheetCompleted;
    }

    void OnLoginSucceeded()
    {
        Debug.Log("twitterLoginSucceededEvent");
    }

    void OnLoginDidFail(string reason)
    {
        Debug.Log("twitterLoginDidFailEvent: " + reason);
    }

    void OnPostSucceeded()
    {
        Debug.Log("twitterPostSucceededEvent");
    }

    void OnPostDidFail(string reason)
    {
        Debug.Log("twitterPostDidFailEvent: " + reason);
    }

    void OnHomeTimelineDidFinish(ArrayList statuses)
    {
        Debug.Log("twitterHomeTimelineDidFinishEvent: " + (statuses != null ? statuses.Count : 0) + " statuses");
    }

    void OnHomeTimelineDidFail(string error)
    {
        Debug.Log("twitterHomeTimelineDidFailEvent: " + error);
    }

    void OnRequestDidFinish(object result)
    {
        if (result != null)
            Debug.Log("twitterRequestDidFinishEvent: a " + result.GetType().Name);
        else
            Debug.Log("twitterRequestDidFinishEvent: no JSON in the answer");
    }

    void OnRequestDidFail(string error)
    {
        Debug.Log("twitterRequestDidFailEvent: " + error);
    }

    void OnTweetSheetCompleted(bool sent)
    {
        Debug.Log("tweetSheetCompletedEvent: " + sent);
    }
}
