using OrvexEngine;

// The menu's navigation: the handlers its buttons call beside the panel
// switches the buttons make themselves, and the three menu pieces, which
// move together between the layouts of their anchor arrays (2 the main
// menu, 3 a sub-panel).
public partial class MenuController
{
    const int MainMenuLayout = 2;
    const int SubPanelLayout = 3;

    // The back button of a sub-panel returns to the panel it was opened
    // from: its target is written before anything else.
    public void OpenSubPanel()
    {
        OpenSubPanelFrom(GameLiterals.MainPanel);
    }

    public void OpenDeeperPanel()
    {
        OpenSubPanelFrom(GameLiterals.SecondPanel);
    }

    void OpenSubPanelFrom(string backTarget)
    {
        BackButton().panelName = backTarget;
        LeaveMainMenu();
        PiecesTo(SubPanelLayout);
        if (adEdition)
            MoPubBinding.DestroyBanner();
        FlurryBinding.LogEvent(GameLiterals.SubPanelOpenedEvent, false);
        ReportAchievement(GameLiterals.SubPanelAchievementPhone, GameLiterals.SubPanelAchievementTablet);
    }

    public void OpenOverlayPanel()
    {
        LeaveMainMenu();
        FlurryBinding.LogEvent(GameLiterals.OverlayPanelOpenedEvent, false);
    }

    public void OpenSidePanel()
    {
        LeaveMainMenu();
        PiecesTo(SubPanelLayout);
        FlurryBinding.LogEvent(GameLiterals.SidePanelOpenedEvent, false);
    }

    public void OpenQuietPanel()
    {
        LeaveMainMenu();
        PiecesTo(SubPanelLayout);
    }

    public void ReturnToMainMenu()
    {
        PiecesTo(MainMenuLayout);
        ArmAttract(0.5f);
    }

    // Back from a deeper panel to the second panel leaves the attract cycle
    // off.
    public void ReturnByBackButton()
    {
        PiecesTo(MainMenuLayout);
        if (BackButton().panelName == GameLiterals.MainPanel)
            ArmAttract(0.5f);
    }

    // A slide still running would carry the pieces on to where it was
    // going: it is stopped before they are placed.
    public void SnapToMainMenu()
    {
        StopPieceMoves();
        PlacePieces(MainMenuLayout);
        ArmAttract(0.5f);
    }

    public void RearmAttract()
    {
        ArmAttract(0.5f);
    }

    public void LeaveMainMenu()
    {
        if (newsShown)
            HideNews();
        attractArmed = false;
        attractIndex = 0;
        menuBroadcastRoot.BroadcastMessage(GameLiterals.LeaveMainMessage, SendMessageOptions.DontRequireReceiver);
    }

    public void ApplyNoBannerLayout()
    {
        bannerLayoutObject.SetActiveRecursively(false);
        noBannerLayoutObject.SetActiveRecursively(true);
        layoutShiftA.transform.localPosition = noBannerLayoutPositions[0];
        layoutShiftB.transform.localPosition = noBannerLayoutPositions[1];
        layoutShiftC.transform.localPosition = noBannerLayoutPositions[2];
    }

    UIPanelSwitchButton BackButton()
    {
        return (UIPanelSwitchButton)navigationControls[0];
    }

    // Half a real second at the scale of the moment, the menu easing.
    void PiecesTo(int layout)
    {
        SlideTo(menuPieceA, menuPieceAnchorsA[layout]);
        SlideTo(menuPieceB, menuPieceAnchorsB[layout]);
        SlideTo(menuPieceC, menuPieceAnchorsC[layout]);
    }

    static void SlideTo(GameObject piece, Transform anchor)
    {
        Tween.MoveTo(piece, Tween.Hash(GameLiterals.TweenPosition, anchor, GameLiterals.TweenDuration,
                                       RealTime.TweenSeconds(0.5f), GameLiterals.TweenEasing,
                                       GameLiterals.MenuEasing));
    }

    void PlacePieces(int layout)
    {
        Place(menuPieceA, menuPieceAnchorsA[layout]);
        Place(menuPieceB, menuPieceAnchorsB[layout]);
        Place(menuPieceC, menuPieceAnchorsC[layout]);
    }

    void StopPieceMoves()
    {
        Tween.Stop(menuPieceA, GameLiterals.TweenMoveTweens);
        Tween.Stop(menuPieceB, GameLiterals.TweenMoveTweens);
        Tween.Stop(menuPieceC, GameLiterals.TweenMoveTweens);
    }

    // Position, then Euler angles, then scale, at once.
    static void Place(GameObject placed, Transform anchor)
    {
        Transform t = placed.transform;
        t.position = anchor.position;
        t.eulerAngles = anchor.eulerAngles;
        t.localScale = anchor.localScale;
    }
}
