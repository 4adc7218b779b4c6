using OrvexEngine;

// Buttons over MoPubBinding for trying the plugin by hand, on a sample ad
// unit.
public class MoPubDemoGUI : MonoBehaviour
{
    private const string kSampleApplicationId = "000000000";
    private const string kSampleKeywords = "game,sample";

    private string m_AdUnitId = "sample-ad-unit";

    void OnGUI()
    {
        DemoButtonColumns buttons = new DemoButtonColumns(new Vector2(310, 80), new Vector2(150, 40), 10);
        if (buttons.Left("Create Banner (bottom right)"))
            MoPubBinding.CreateBanner(0, 6, m_AdUnitId);
        if (buttons.Left("Create Banner (top centre)"))
            MoPubBinding.CreateBanner(0, 1, m_AdUnitId);
        if (buttons.Left("Destroy Banner"))
            MoPubBinding.DestroyBanner();
        if (buttons.Left("Show Banner"))
            MoPubBinding.ShowBanner(true);
        if (buttons.Left("Hide Banner"))
            MoPubBinding.ShowBanner(false);

        if (buttons.Right("Request Interstitial"))
            MoPubBinding.RequestInterstitialAd(m_AdUnitId, null);
        if (buttons.Right("Show Interstitial"))
            MoPubBinding.ShowInterstitialAd(m_AdUnitId);
        if (buttons.Right("Report App Open"))
            MoPubBinding.ReportApplicationOpen(kSampleApplicationId);
        if (buttons.Right("Refresh Ad"))
            MoPubBinding.RefreshAd(kSampleKeywords);
        if (buttons.Right("Enable Location Support"))
            MoPubBinding.EnableLocationSupport(true);
    }
}
