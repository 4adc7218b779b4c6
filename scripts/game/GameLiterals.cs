// Every text the game's scripts use: preference keys, scene, panel and object
// names, message and method names, tags, resource paths, analytics events and
// the texts shown to the player. One constant per role, so that a role that
// recurs is spelt once. A message or method name equals the name of the
// method that receives it (nameof where the receiver is in this assembly)
// and carries [MessageName(typeof(Receiver))], which a test checks.
// Keys, secrets, app ids and addresses are settings (ServiceSettings), never
// constants here.
//
// Sections, in this order: shared; device and services; round loop; targets;
// catchers and results; front end; stages; second set.
public static class GameLiterals
{
    // [SECTION] Shared: scenes, tags, editions.

    // The scenes, by the names the game's manifest gives them and
    // Application.LoadLevel takes: the front end is level 0.
    public const string FrontEndScene = "FrontEnd";
    public const string PlaySceneA = "PlaySceneA";
    public const string PlaySceneB = "PlaySceneB";
    public const string PlaySceneC = "PlaySceneC";

    // The nine projectile tags, by role (projectile tag 1 to 9).
    public const string ProjectileTag1 = "Throwable1";
    public const string ProjectileTag2 = "Throwable2";
    public const string ProjectileTag3 = "Throwable3";
    public const string ProjectileTag4 = "Throwable4";
    public const string ProjectileTag5 = "Throwable5";
    public const string ProjectileTag6 = "Throwable6";
    public const string ProjectileTag7 = "Throwable7";
    public const string ProjectileTag8 = "Throwable8";
    public const string ProjectileTag9 = "Throwable9";

    // The tag of projectile kind k at index k: the roles in the order every
    // table that turns a tag into a kind uses (1, 2, 6, 3, 4, 5, 8, 9, 7).
    public static readonly string[] ProjectileTags = {
        ProjectileTag1, ProjectileTag2, ProjectileTag6, ProjectileTag3, ProjectileTag4,
        ProjectileTag5, ProjectileTag8, ProjectileTag9, ProjectileTag7,
    };

    // The kind k of a projectile tag; -1 for any other text, null included.
    public static int KindOfTag(string tag)
    {
        if (tag == null)
            return -1;
        for (int k = 0; k < ProjectileTags.Length; ++k)
        {
            if (string.Equals(ProjectileTags[k], tag, System.StringComparison.Ordinal))
                return k;
        }
        return -1;
    }

    // The device models of the family tests: the two phone models (A2 also
    // has a service family of its own) and the large tablet.
    public const string DeviceModelA1 = "iPhone";
    public const string DeviceModelA2 = "iPod touch";
    public const string LargeTabletModel = "iPad";

    // The object whose presence in the front-end scene makes the ad edition.
    public const string AdEditionMarker = "AdEditionMarker";
    // The object the front end makes in the ad edition; the play scenes find
    // it by this name.
    public const string AdEditionServiceObject = "AdEditionServices";

    // Setting preferences: a setting is on exactly when its integer is 1.
    public const string SoundPreference = "SoundOn";
    public const string MusicPreference = "MusicOn";
    public const string VoicePreference = "VoiceOn";
    public const string EffectsPreference = "EffectsOn";
    public const string VibrationPreference = "VibrationOn";
    public const string ReturnToSelectionPreference = "ReturnToSelection";

    // Tween argument keys, as the tween kit reads them.
    public const string TweenPosition = "position";
    public const string TweenRotation = "rotation";
    public const string TweenScale = "scale";
    public const string TweenX = "x";
    public const string TweenY = "y";
    public const string TweenZ = "z";
    public const string TweenAlpha = "alpha";
    public const string TweenAmount = "amount";
    public const string TweenDuration = "duration";
    public const string TweenSpeed = "rate";
    public const string TweenEasing = "easing";
    public const string TweenIsLocal = "uselocal";
    public const string TweenIgnoreTimeScale = "unscaledtime";
    public const string TweenLoopType = "repeat";
    public const string TweenFrom = "from";
    public const string TweenTo = "to";
    public const string TweenStartMethod = "onbegin";
    public const string TweenStartTarget = "onbegingameobject";
    public const string TweenUpdateMethod = "onstep";
    public const string TweenUpdateTarget = "onstepgameobject";
    public const string TweenCompletionMethod = "onfinish";
    public const string TweenCompletionTarget = "onfinishgameobject";
    public const string TweenCompletionParameters = "onfinisharg";
    public const string TweenStartParameters = "onbeginarg";
    public const string TweenUpdateParameters = "onsteparg";
    public const string TweenPath = "waypoints";
    public const string TweenPathFlag = "jointopath";

    // The results screens' shared texts: the best score line, the status
    // lines, the share message's common parts, the shared alert and the
    // share analytics.
    public const string BestScoreLabelPrefix = "Best: ";
    public const string OfflineStatusText = "Connect to the internet to share your score";
    public const string LeavingStatusText = "Loading...";
    public const string ShareMessagePrefix = "I scored ";
    public const string ShareMessageMiddleA = " points! ";
    public const string ShareMessageSuffixA = " #phone";
    public const string ShareMessageSuffixB = " #tablet";
    public const string SharedAlertTitle = "Shared";
    public const string SharedAlertMessage = "Your score is on its way.";
    public const string EventSharedOnTwitter = "Shared on Twitter";
    public const string EventSharedOnFacebook = "Shared on Facebook";

    // [SECTION] Device and services.

    // Device classes of other engine players, by model text.
    public const string Class12ModelName1 = "Kestrel Tab 7";
    public const string Class12ModelName2 = "Kestrel Tab 7 LTE";
    public const string Class12ModelFragment = "Kestrel";
    public const string Class13ModelName1 = "Nimbus Pad";
    public const string Class13ModelName2 = "Nimbus Pad 2";
    public const string Class13ModelFragment = "Nimbus";
    public const string Class18ModelName = "Orion X";
    public const string Class19ModelName1 = "Vega One";
    public const string Class19ModelName2 = "Vega One S";
    public const string Class20ModelName1 = "Lyra 10";
    public const string Class20ModelName2 = "Lyra 10 Pro";
    public const string Class21ModelName1 = "Atlas Note";
    public const string Class21ModelName2 = "Atlas Note 2";
    public const string DeviceClassLogPrefix = "Device class: ";
    // {0} the object, {1} the step, {2} the component it lacks.
    public const string DeviceVariantSkippedStep = "DeviceVariant on {0}: its {1} entry needs a {2}; skipped";

    // The settings file in the data folder and the names of its settings
    // (ServiceSettings); the values are never constants.
    public const string ServiceSettingsFile = "services.txt";
    public const string SettingTwitterKey = "twitterConsumerKey";
    public const string SettingTwitterSecret = "twitterConsumerSecret";
    public const string SettingTwitterKeyAd = "twitterConsumerKeyAd";
    public const string SettingTwitterSecretAd = "twitterConsumerSecretAd";
    public const string SettingFacebookAppId = "facebookAppId";
    public const string SettingAnalyticsKeyPhone = "analyticsKeyPhone";
    public const string SettingAnalyticsKeyPhoneAd = "analyticsKeyPhoneAd";
    public const string SettingAnalyticsKeyTablet = "analyticsKeyTablet";
    public const string SettingPushKeyPhone = "pushKeyPhone";
    public const string SettingPushSecretPhone = "pushSecretPhone";
    public const string SettingPushKeyPhoneAd = "pushKeyPhoneAd";
    public const string SettingPushSecretPhoneAd = "pushSecretPhoneAd";
    public const string SettingPushKeyTablet = "pushKeyTablet";
    public const string SettingPushSecretTablet = "pushSecretTablet";
    public const string SettingShareTextAddressPhone = "shareTextAddressPhone";
    public const string SettingShareTextAddressPhoneAd = "shareTextAddressPhoneAd";
    public const string SettingShareTextAddressTablet = "shareTextAddressTablet";
    public const string SettingLinkAddress = "linkAddress";
    public const string SettingLinkHosts = "linkHosts";
    // The settings' log texts; they name a setting, never its value. {0}
    // the setting, {1} the service or the line number.
    public const string SettingsFileMissing = "ServiceSettings: no services.txt in the data folder; no service starts";
    public const string SettingsFileUnreadable =
        "ServiceSettings: services.txt cannot be read or is over 64 KB; no service starts";
    public const string SettingsLineMalformed =
        "ServiceSettings: services.txt line {1} is not \"name = value\"; ignored";
    public const string SettingMissing = "ServiceSettings: {0} is not set; no {1}";
    public const string SettingAddressUnsafe =
        "ServiceSettings: {0} is not an https address (plain http only on loopback); no {1}";

    // The services as the settings' warnings name them.
    public const string ServiceTwitter = "Twitter client";
    public const string ServiceFacebook = "Facebook client";
    public const string ServiceAnalytics = "analytics session";
    public const string ServicePush = "push credentials";
    public const string ServiceShareText = "share text download";
    public const string ServiceLink = "link download";

    // The social services helper: its prefab's resource path, and the text a
    // failed download leaves in place of the share text or the link.
    public const string SocialHelperPrefab = "SocialHelper";
    public const string SocialHelperPrefabMissing = "MenuController: no SocialHelper prefab in the resources";
    public const string DownloadFallbackText = "Come and play with me!";

    // The game service's analytics events.
    public const string EventServiceAvailable = "Game service available";
    public const string EventServiceUnavailable = "Game service unavailable";
    public const string EventAchievementsShown = "Achievements shown";
    public const string EventLeaderboard1Phone = "Leaderboard 1 phone";
    public const string EventLeaderboard1Tablet = "Leaderboard 1 tablet";
    public const string EventLeaderboard2Phone = "Leaderboard 2 phone";
    public const string EventLeaderboard2Tablet = "Leaderboard 2 tablet";
    public const string EventLeaderboard3Phone = "Leaderboard 3 phone";
    public const string EventLeaderboard3Tablet = "Leaderboard 3 tablet";
    public const string EventMailComposerFinished = "Mail composer finished";

    // The three leaderboards the results screens open, by selector, each
    // with a phone and a tablet identifier.
    public const string SelectorLeaderboardView = "BestScoreLeaderboard";
    public const string SelectorResultsLeaderboard = "ResultsLeaderboard";
    public const string SelectorSecondSetLeaderboard = "SecondSetLeaderboard";
    public const string LeaderboardBestScorePhone = "leaderboard.bestscore.phone";
    public const string LeaderboardBestScoreTablet = "leaderboard.bestscore.tablet";
    public const string LeaderboardFamilyA = "leaderboard.results.phone";
    public const string LeaderboardFamilyB = "leaderboard.results.tablet";
    public const string LeaderboardSecondSetPhone = "leaderboard.secondset.phone";
    public const string LeaderboardSecondSetTablet = "leaderboard.secondset.tablet";

    // The mail-a-friend action and its alert without a mail account.
    [MessageName(typeof(AppServices))]
    public const string MailAFriendMessage = nameof(AppServices.MailAFriend);
    public const string AlertOkButton = "OK";
    public const string MailUnavailableTitle = "No Mail Account";
    public const string MailUnavailableMessage = "Set up a mail account in Settings to tell a friend.";

    // The game service button's action.
    [MessageName(typeof(GameServiceButton))]
    public const string GameServiceButtonPressed = nameof(GameServiceButton.ShowAchievementsOrSignIn);

    // The scene objects that select scene variants 2 to 5.
    public const string VariantMarker2 = "SceneVariant2";
    public const string VariantMarker3 = "SceneVariant3";
    public const string VariantMarker4 = "SceneVariant4";
    public const string VariantMarker5 = "SceneVariant5";

    // [SECTION] Round loop.

    // Messages and methods of the first set's round. Those received in this
    // assembly name their receiver; the others reach scene objects of the
    // set's later behaviours.
    [MessageName(typeof(PlaySceneCore))]
    public const string CountdownStepMethod = nameof(PlaySceneCore.CountdownStep);
    [MessageName(typeof(PlaySceneControllerA))]
    public const string ProgressUpdateMethod = nameof(PlaySceneControllerA.SetProgressBar);
    [MessageName(typeof(PlaySceneCore))]
    public const string HideMessageMethod = nameof(PlaySceneCore.HideMessage);
    [MessageName(typeof(PlaySceneCore))]
    public const string HideFirstMessageMethod = nameof(PlaySceneCore.HideFirstMessage);
    [MessageName(typeof(ProjectileCore))]
    public const string LaunchMessage = nameof(ProjectileCore.Arm);
    [MessageName(typeof(ProjectilePresenter))]
    public const string CurrentObjectMessageA = nameof(ProjectilePresenter.OnCurrentObject);
    [MessageName(typeof(ProjectileCore))]
    public const string TimeUpObjectMessage = nameof(ProjectileCore.OnTimeUp);
    [MessageName(typeof(ProjectileCore))]
    public const string ProjectileDoneMessage = nameof(ProjectileCore.OnProjectileDone);
    [MessageName(typeof(ProjectileCore))]
    public const string StickCompleteMethod = nameof(ProjectileCore.OnStickDone);
    [MessageName(typeof(ProjectileCore))]
    public const string StickCompleteMethodB = nameof(ProjectileCore.OnStickDoneB);
    [MessageName(typeof(ProjectileCore))]
    public const string ReturnHomeMessage = nameof(ProjectileCore.ReturnHome);
    [MessageName(typeof(ProjectileCore))]
    public const string StickMessage1 = nameof(ProjectileCore.StickAtWithFace);
    [MessageName(typeof(ProjectileCore))]
    public const string StickMessage2 = nameof(ProjectileCore.StickAtCounted);
    [MessageName(typeof(ProjectileCore))]
    public const string CatchStickMessage = nameof(ProjectileCore.StickAtCountedAlt);
    [MessageName(typeof(CameraFitCore))]
    public const string HitFeedbackMessage = nameof(CameraFitCore.Shake);
    [MessageName(typeof(CameraFitCore))]
    public const string PauseMessage = nameof(CameraFitCore.StopShake);
    [MessageName(typeof(CameraFitCore))]
    public const string ShakeCompleteMethod = nameof(CameraFitCore.ResetPosition);
    [MessageName(typeof(ProjectilePresenter))]
    public const string RetreatedMethod = nameof(ProjectilePresenter.AttachCurrent);
    [MessageName(typeof(ProjectilePresenter))]
    public const string PresentedMethod = nameof(ProjectilePresenter.OnPresented);
    [MessageName(typeof(RoundTimer))]
    public const string TimerCountUpUpdate = nameof(RoundTimer.ShowValue);
    [MessageName(typeof(RoundTimer))]
    public const string TimerCountUpDone = nameof(RoundTimer.AddTimeDone);
    [MessageName(typeof(RoundTimer))]
    public const string TimerPulseDone = nameof(RoundTimer.PulseDone);
    public const string ObjectReadyMessage = "OnObjectReady";
    [MessageName(typeof(BonusBasketCore))]
    public const string ProjectileReleasedMessageA = nameof(BonusBasketCore.ReleaseSpot);
    public const string TimeUpMessage = "OnRoundTimeUp";
    [MessageName(typeof(ResultsPanelCore))]
    public const string ResultsMessage = nameof(ResultsPanelCore.ShowResults);
    public const string RoundResetMessage = "OnRoundReset";
    public const string PlayStartMessage = "OnPlayStart";
    public const string RoundOverMessage = "OnRoundOver";
    public const string ShakeMessage = "OnShake";
    public const string StreakMessage = "OnStreak";
    public const string HalfBarMessage = "OnHalfBar";
    public const string MidBarMessage = "OnMidBar";
    public const string LevelChangeMessage = "EnterLevel";
    public const string OneShotMessage = "OnOneShot";
    public const string ModeMessage = "OnSpecialModeEnd";
    public const string AfterHitLineDoneMessage = "OnAfterHitLineDone";
    public const string AmbientVolumeMessage = "SetAmbientVolume";

    // Panels of the play scenes.
    public const string PausePanel = "PausePanel";
    public const string PlayPanel = "PlayPanel";
    public const string ResultsPanel = "ResultsPanel";

    // Texts shown in the round.
    public const string RoundTimeText = "1:40";
    public const string ProgressLabelInitial = "Level 1";
    public const string ProgressLabelPrefix = "Level ";
    public const string TimeUpText = "Time!";
    public const string TimeSeparator = ":";
    public const string LeadingZero = "0";

    // An EaseKind name.
    public const string MenuEasing = "BackOut";

    // Resources of the round.
    public const string MusicTrack1 = "Music/Track1";
    public const string MusicTrack2 = "Music/Track2";
    public const string MusicTrack3 = "Music/Track3";
    public const string TimerWarningSound = "Sounds/TimerWarning";
    public const string TimerTimeUpSound = "Sounds/TimerTimeUp";
    public const string PlatformSpecificLine = "Voices/ThrowLineDevice";
    public const string ReplacementLine = "Voices/ThrowLineOther";

    // Projectile face animations.
    public const string ProjectileFlyAnimation = "Fly";
    public const string ProjectileStickAnimation = "Stick";
    public const string ProjectileTalkAnimation = "Talk";

    // Analytics events of the round.
    public const string RoundOverEvent = "Round Over";
    public const string FocusLostEvent = "Focus Lost";
    public const string FocusRegainedEvent = "Focus Regained";

    // Achievements of the round, per device family.
    public const string Level2AchievementPhone = "level2.phone";
    public const string Level3AchievementPhone = "level3.phone";
    public const string Level4AchievementPhone = "level4.phone";
    public const string Level5AchievementPhone = "level5.phone";
    public const string Level6AchievementPhone = "level6.phone";
    public const string Level6ExtraAchievementPhone = "level6extra.phone";
    public const string Level7AchievementPhone = "level7.phone";
    public const string Level2AchievementTablet = "level2.tablet";
    public const string Level3AchievementTablet = "level3.tablet";
    public const string Level4AchievementTablet = "level4.tablet";
    public const string Level5AchievementTablet = "level5.tablet";
    public const string Level6AchievementTablet = "level6.tablet";
    public const string Level6ExtraAchievementTablet = "level6extra.tablet";
    public const string Level7AchievementTablet = "level7.tablet";
    public const string BounceAchievementPhone = "bounce.phone";
    public const string BounceAchievementTablet = "bounce.tablet";

    // Log texts of the round.
    public const string MissingLineWarning1 = "The projectile tagged ";
    public const string MissingLineWarning2 = " (";
    public const string MissingLineWarning3 = ") drew a voice line with no name";
    public const string MissingCameraErrorPrefix = "The object ";
    public const string MissingCameraErrorSuffix = " has no camera to fit";
    public const string NoCommentatorLog = "The scene has no commentator: its lines are skipped";
    public const string NoGuestLog = "The scene has no guest: nothing holds the floor";
    public const string NoBossLog = "The scene has no boss: its lines are skipped";
    // The first play scene's probe: its log lines, each after its prefix.
    public const string RoundProbePrefix = "PlaySceneA: ";
    public const string RoundProbeThrow = "throw {0} (power {1})";
    public const string RoundProbeNoThrow = "swipe of power {0}: no throw";
    public const string RoundProbeScore = "score {0}";
    public const string RoundProbePaused = "paused";
    public const string RoundProbeResumed = "resumed";
    public const string RoundProbeCountdown = "countdown";
    public const string RoundProbePlay = "play";
    public const string RoundProbeTimeUp = "TimeUp";
    public const string RoundProbeEndRound = "EndRound";
    public const string RoundProbeResults = "results: score {0}, throws {1}, accuracy {2}";
    public const string TimerFirstPeriodWarning = "{0}: no timer to give a first period";

    // [SECTION] Targets.

    // The pop-up target's tweens, its score text and the second stage of its
    // reactions (reached by an animation event of its own relay); the play
    // start and the round over broadcasts reach it as well.
    [MessageName(typeof(PopUpTargetCore))]
    public const string RiseCompleteMethod = nameof(PopUpTargetCore.OnRisen);
    [MessageName(typeof(PopUpTargetCore))]
    public const string SinkCompleteMethod = nameof(PopUpTargetCore.OnSunk);
    [MessageName(typeof(PopUpTargetCore))]
    public const string ScoreShownMethod = nameof(PopUpTargetCore.OnScoreShown);
    [MessageName(typeof(PopUpTargetCore))]
    public const string AnimationEventRelayMessage = nameof(PopUpTargetCore.ContinueAfterHit);
    [MessageName(typeof(PopUpTargetCore))]
    public const string TargetStopMessage = nameof(PopUpTargetCore.Stop);

    // The pop-up target's clips, material and achievements.
    public const string RightHitClip = "RightHit";
    public const string RightSecondClip = "RightSecond";
    public const string RightRetreatClip = "RightRetreat";
    public const string LeftHitClip = "LeftHit";
    public const string LeftSecondClip = "LeftSecond";
    public const string LeftRetreatClip = "LeftRetreat";
    public const string TargetBodyMaterialKey = "TargetBody";
    public const string BodyColourProperty = "_Color";
    public const string TargetSecondReactionAchievementPhone = "target.second.phone";
    public const string TargetSecondReactionAchievementTablet = "target.second.tablet";

    // The sidekick's sprite animations.
    public const string SidekickReactAnimation = "React";
    public const string SidekickIdleAnimation = "Idle";
    public const string SidekickTalkAnimationRight = "TalkRight";
    public const string SidekickTalkAnimationLeft = "TalkLeft";

    // The boss: the messages a scene driver sends it, its hit by the trigger
    // forwarder of its hit zone, its clips, sounds, material and achievements.
    [MessageName(typeof(BossCharacterCore))]
    public const string BossEnterMessage = nameof(BossCharacterCore.Enter);
    [MessageName(typeof(BossCharacterCore))]
    public const string BossArriveMessage = nameof(BossCharacterCore.Arrive);
    [MessageName(typeof(BossCharacterCore))]
    public const string BossOpenHitWindowMessage = nameof(BossCharacterCore.OpenHitWindow);
    [MessageName(typeof(BossCharacter))]
    public const string BossDefeatMessage = nameof(BossCharacter.Defeat);
    [MessageName(typeof(BossCharacterCore))]
    public const string BossSayLine1Message = nameof(BossCharacterCore.SayLine1);
    [MessageName(typeof(BossCharacterCore))]
    public const string BossSayLine2Message = nameof(BossCharacterCore.SayLine2);
    [MessageName(typeof(BossCharacterCore))]
    public const string BossShakeMessage = nameof(BossCharacterCore.Shake);
    [MessageName(typeof(BossCharacterCore))]
    public const string TriggerForwardMessage = nameof(BossCharacterCore.OnHitBy);
    public const string BossIdleClip = "BossIdle";
    public const string BossEnterClipA = "BossEnterA";
    public const string BossLeaveClipA = "BossLeaveA";
    public const string BossArriveClipA = "BossArriveA";
    public const string BossEnterClipB = "BossEnterB";
    public const string BossLeaveClipB = "BossLeaveB";
    public const string BossArriveClipB = "BossArriveB";
    public const string BossOpenClip = "BossOpen";
    public const string BossCloseClip = "BossClose";
    public const string BossHitSoundPath = "Sounds/BossHit";
    public const string BossCloseSoundPath = "Sounds/BossClose";
    public const string BossEnterSoundPath = "Sounds/BossEnter";
    public const string BossArriveSoundPath = "Sounds/BossArrive";
    public const string BossLeaveSoundPath = "Sounds/BossLeave";
    public const string BossOpenSoundPath = "Sounds/BossOpen";
    public const string BossLine1Path = "Voices/BossLine1";
    public const string BossLine2Path = "Voices/BossLine2";
    public const string BossShakeSoundPath = "Sounds/BossShake";
    // A tween repeat kind by name: the hit zone bobs up and down.
    public const string BossBobOptionValue = "PingPong";
    public const string BossBodyMaterialKey = "BossBody";
    public const string MissingBossMaterialMessage = "The boss has no body material: its colours stay as they are";
    public const string BossDefeatAchievementPhone = "boss.defeat.phone";
    public const string BossDefeatAchievementTablet = "boss.defeat.tablet";
    public const string BossHitAchievementPhone = "boss.hit.phone";
    public const string BossHitAchievementTablet = "boss.hit.tablet";

    // The relays' messages. Those received in this assembly name their
    // receiver; the others reach scene objects.
    public const string CatchRelayMessage = "Catch";
    [MessageName(typeof(ProjectileCore))]
    public const string CollisionReportMessage = nameof(ProjectileCore.TouchSurface);
    [MessageName(typeof(ProjectileCore))]
    public const string CollisionNameMessage = nameof(ProjectileCore.GrazeSurface);
    [MessageName(typeof(ProjectileCore))]
    public const string SurfaceContactMessage = nameof(ProjectileCore.GrazeSurface);
    [MessageName(typeof(ProjectileCore))]
    public const string PickupTakenMessage = nameof(ProjectileCore.ReturnHome);
    public const string PickupUpwardMessage = "OnPickupTaken";
    public const string CollisionUpwardMessage = "OnSurfaceHit";
    public const string CollisionUpwardMessage2 = "OnSurfaceHit2";
    public const string CollisionUpwardMessage3 = "OnSurfaceHit3";
    public const string HitRelayMessage = "OnOneShotHit";
    // {0} the relay's object.
    public const string RelayWithoutParentWarning = "The relay on {0} has no parent: it reports an empty name";

    // The frame-rate display.
    public const string FrameRateNeedsText = "FrameRateDisplay needs a GUIText on its object; it is switched off";
    public const string FrameRateFormat = "0.0";

    // [SECTION] Catchers and results.

    // The crossers' sounds.
    public const string CrosserHitSoundPath = "Sounds/RollerHit";
    public const string CrosserLaunchClipPath = "Sounds/CrosserLaunch";
    public const string CrosserTurnClipPath = "Sounds/CrosserTurn";
    public const string FlyingCrosserHitClipPath = "Sounds/CrosserHit";

    // What the flying crosser tells its rider: a flight with the level's
    // value, a quiet flight or a late word (its release with the value is
    // RiderReleasedMessage, which every rider of the game hears).
    public const string RiderLaunchMessage = "OnRiderLaunched";
    public const string RiderQuietMessage = "OnRiderQuiet";
    public const string RiderVoiceMessage = "OnRiderVoice";

    // The main basket: its sounds, its clips and those of its second part,
    // and its pacing tween's end.
    public const string BasketCatchClipPath = "Sounds/BasketCatch";
    public const string BasketHoldClipPath = "Sounds/BasketHold";
    public const string BasketReleaseClipPath = "Sounds/BasketRelease";
    public const string BasketIdleAnimation = "BasketIdle";
    public const string BasketHitAnimation = "BasketHit";
    public const string BasketHoldAnimation = "BasketHold";
    public const string BasketExtraHitAnimation = "BasketExtraHit";
    public const string BasketExtraReleaseAnimation = "BasketExtraRelease";
    [MessageName(typeof(MainBasketCore))]
    public const string BasketTurnMethod = nameof(MainBasketCore.TurnAround);
    public const string BasketBonusAchievementPhone = "basket.bonus.phone";
    public const string BasketBonusAchievementTablet = "basket.bonus.tablet";

    // The guest's sprite animations (it opens with the projectiles' talk).
    public const string GuestIdleAnimation = "GuestIdle";
    public const string GuestClosingTalkAnimation = "GuestClose";

    // The bonus catcher's clips (it idles with the boss's), and what it tells
    // its done listener when a catch has finished: the fade overlay's fade.
    public const string CatcherOpenClip = "CatcherOpen";
    public const string CatcherCloseClip = "CatcherClose";
    public const string CatcherReleaseClip = "CatcherRelease";
    [MessageName(typeof(FadeOverlayCore))]
    public const string CatchDoneMessage = nameof(FadeOverlayCore.FadeIn);

    // The drifting target's hit in the analytics, with its tag.
    public const string TargetHitEvent = "Drifting Target Hit";
    public const string TargetTagParameter = "Tag";

    // The results panel's preferences: the best score and its level, and
    // the lifetime totals.
    public const string BestScorePreference = "BestScore";
    public const string BestLevelPreference = "BestLevel";
    public const string TotalHitsPreference = "TotalHits";
    public const string TotalSpecialPreference = "TotalSpecial";
    public const string TotalBonusSecondsPreference = "TotalBonusSeconds";
    public const string TotalKind1Preference = "TotalKind1";
    public const string TotalKind2Preference = "TotalKind2";
    public const string TotalKind3Preference = "TotalKind3";
    public const string TotalKind4Preference = "TotalKind4";
    public const string TotalKind5Preference = "TotalKind5";
    public const string TotalKind6Preference = "TotalKind6";
    public const string TotalKind7Preference = "TotalKind7";
    // By counter (total kind N is counter N - 1).
    public static readonly string[] TotalKindPreferences = {
        TotalKind1Preference, TotalKind2Preference, TotalKind3Preference, TotalKind4Preference,
        TotalKind5Preference, TotalKind6Preference, TotalKind7Preference,
    };

    // The results panel's achievements and leaderboards, per device family
    // (the best score's leaderboard is the one the panel opens).
    public const string Score250000AchievementPhone = "score250000.phone";
    public const string Score250000AchievementTablet = "score250000.tablet";
    public const string SharpshooterAchievementPhone = "sharpshooter.phone";
    public const string SharpshooterAchievementTablet = "sharpshooter.tablet";
    public const string TotalHitsAchievementPhone = "totalhits.phone";
    public const string TotalHitsAchievementTablet = "totalhits.tablet";
    public const string SpecialSequencesAchievementPhone = "special.phone";
    public const string SpecialSequencesAchievementTablet = "special.tablet";
    public const string BonusSecondsAchievementPhone = "bonusseconds.phone";
    public const string BonusSecondsAchievementTablet = "bonusseconds.tablet";
    public const string Kind1AchievementPhone = "kind1.phone";
    public const string Kind2AchievementPhone = "kind2.phone";
    public const string Kind3AchievementPhone = "kind3.phone";
    public const string Kind4AchievementPhone = "kind4.phone";
    public const string Kind5AchievementPhone = "kind5.phone";
    public const string Kind6AchievementPhone = "kind6.phone";
    public const string Kind7AchievementPhone = "kind7.phone";
    public const string Kind1AchievementTablet = "kind1.tablet";
    public const string Kind2AchievementTablet = "kind2.tablet";
    public const string Kind3AchievementTablet = "kind3.tablet";
    public const string Kind4AchievementTablet = "kind4.tablet";
    public const string Kind5AchievementTablet = "kind5.tablet";
    public const string Kind6AchievementTablet = "kind6.tablet";
    public const string Kind7AchievementTablet = "kind7.tablet";
    public static readonly string[] KindAchievementsPhone = {
        Kind1AchievementPhone, Kind2AchievementPhone, Kind3AchievementPhone, Kind4AchievementPhone,
        Kind5AchievementPhone, Kind6AchievementPhone, Kind7AchievementPhone,
    };
    public static readonly string[] KindAchievementsTablet = {
        Kind1AchievementTablet, Kind2AchievementTablet, Kind3AchievementTablet, Kind4AchievementTablet,
        Kind5AchievementTablet, Kind6AchievementTablet, Kind7AchievementTablet,
    };
    public const string LeaderboardHitsPerRoundPhone = "leaderboard.hitsperround.phone";
    public const string LeaderboardHitsPerRoundTablet = "leaderboard.hitsperround.tablet";
    public const string LeaderboardTotalHitsPhone = "leaderboard.totalhits.phone";
    public const string LeaderboardTotalHitsTablet = "leaderboard.totalhits.tablet";

    // The results panel's texts (the shared ones are in the shared section).
    public const string PercentSign = "%";
    public const string LevelLabel = "Level ";
    // A phone's post without the ad edition, and a tablet's, take these
    // middles between the score and the share text.
    public const string ShareMessageMiddleA3 = " points on my phone! ";
    public const string ShareMessageMiddleB2 = " points on my tablet! ";

    // The results panel's analytics events.
    public const string LeaderboardOpenedEvent = "Leaderboard Opened";

    // [SUBSECTION] The first play scene's sample.

    // What the content helpers of the first play scene's sample send: the
    // back wall's hits charge the bonus catcher.
    [MessageName(typeof(BonusCatcherCore))]
    public const string SampleChargeMessage = nameof(BonusCatcherCore.Charge);

    // The probe's lines on the catchers, the crossers, the guest, the fade
    // overlay and the drifting target (after RoundProbePrefix). {0} a spot,
    // a tag, a count, a name or an x; {1} a second spot or x.
    public const string SampleGuestArrived = "guest: visit at spot {0}, second spot {1}";
    public const string SampleGuestDialogueDone = "guest: dialogue over, opening line {0}";
    public const string SampleGuestLeft = "guest: left";
    public const string SampleBasketOpened = "bonus basket: open at spot {0}";
    public const string SampleBasketCaught = "bonus basket: caught {0}";
    public const string SampleBasketClosed = "bonus basket: closed";
    public const string SampleMainBasketEntered = "main basket: walks in at level {0}";
    public const string SampleMainBasketCaught = "main basket: caught {0}";
    public const string SampleCrosserOff = "{0}: off from x {1}";
    public const string SampleCrosserHome = "{0}: home";
    public const string SampleCatcherCharge = "bonus catcher: charge {0}";
    public const string SampleCatcherOpened = "bonus catcher: catch mode open";
    public const string SampleCatcherClosed = "bonus catcher: catch mode closed";
    public const string SampleCatcherCaught = "bonus catcher: caught {0}";
    public const string SampleCatcherFinished = "bonus catcher: special sequences {0}";
    public const string SampleFadeIn = "fade overlay: fading in";
    public const string SampleFadeOut = "fade overlay: fading out";
    public const string SampleFadeClear = "fade overlay: clear";
    public const string SampleDriftStarted = "drifting target: drifts from x {0} to x {1}";
    public const string SampleDriftTalks = "drifting target: hit, says a line";
    public const string SampleDriftQuiet = "drifting target: quiet";
    public const string SampleDriftHome = "drifting target: home";
    // The rider's lines: {0} the value the crosser sent.
    public const string SampleRiderLaunched = "rider: launched with {0}";
    public const string SampleRiderQuiet = "rider: quiet";
    public const string SampleRiderVoice = "rider: speaks";
    public const string SampleRiderReleased = "rider: released with {0}";
    // The results panel as it shows the round: {0} the score, {1} the best
    // line, {2} the hits, {3} the accuracy, {4} the level line.
    public const string SampleResultsShown = "results panel: score {0}, \"{1}\", hits {2}, accuracy {3}, \"{4}\"";
    // A preference the results wrote: {0} its key, {1} its value.
    public const string SamplePreferenceWritten = "prefs: {0} = {1}";
    // Game Center's answers to the game's reports: {0} the identifier.
    public const string SampleAchievementReported = "Game Center: achievement {0} reported";
    // The service's refusal of an achievement: {0} its reason.
    public const string SampleAchievementRefused = "Game Center: an achievement not reported ({0})";
    public const string SampleScoreReported = "Game Center: score on {0} reported";
    public const string SampleScoreRefused = "Game Center: score on {0} not reported";

    // [SECTION] Front end.

    // The first-run flag: absent on a first run.
    public const string FirstRunPreference = "FirstRunDone";

    // The menu's panels, by the names of their objects.
    public const string MainPanel = "MainPanel";
    public const string SecondPanel = "SecondPanel";
    public const string FirstRunPanel = "FirstRunPanel";

    // Messages the menu sends to its scene objects: a character's line, the
    // cue at the intro's end and at a launch, a nudge of an attract target
    // (with a Vector3), and the broadcast on leaving the main menu.
    [MessageName(typeof(MenuTalker))]
    public const string VoiceMessage = nameof(MenuTalker.Speak);
    [MessageName(typeof(MenuTalker))]
    public const string MenuCueMessage = nameof(MenuTalker.Spin);
    [MessageName(typeof(AttractNudge))]
    public const string AttractMessage = nameof(AttractNudge.Nudge);
    public const string LeaveMainMessage = "OnLeaveMainMenu";

    // The menu's tween completions.
    [MessageName(typeof(MenuController))]
    public const string ReturnFadeDoneMethod = nameof(MenuController.OnReturnFadeDone);
    [MessageName(typeof(MenuController))]
    public const string IntroPiecesInMethod = nameof(MenuController.IntroPiecesIn);
    [MessageName(typeof(MenuController))]
    public const string IntroPieceCInMethod = nameof(MenuController.IntroPieceCIn);

    // The easing of the intro object's slide (an EaseKind name); the menu
    // pieces slide with MenuEasing.
    public const string IntroSlideEasing = "QuadOut";
    // The tween kit's selector of every move tween of an object.
    public const string TweenMoveTweens = "move";

    // Ad edition: the two objects of which one may take the third place of
    // the ad edition's hide list, and the two further service objects, each
    // named as its prefab's resource path (the first is
    // AdEditionServiceObject).
    public const string OptionalObject1 = "AdOptionalObject1";
    public const string OptionalObject2 = "AdOptionalObject2";
    public const string AdEditionServiceObject2 = "AdEditionServices2";
    public const string AdEditionServiceObject3 = "AdEditionServices3";
    // {0} the resource path.
    public const string ServicePrefabMissing = "MenuController: no prefab {0} in the resources";

    // The video ad client's app id (the ad edition's store identifier) is a
    // setting.
    public const string SettingAdStoreIdentifier = "adStoreIdentifier";
    public const string ServiceVideoAds = "video ad client";

    // Said when the intro character's line has not ended in time.
    public const string IntroLineTimeoutWarning =
        "MenuController: the intro character's line has not ended after 10 s; the intro goes on";

    // Analytics events of the menu.
    public const string MenuPausedEvent = "Menu Paused";
    public const string MenuResumedEvent = "Menu Resumed";
    public const string SubPanelOpenedEvent = "Sub Panel Opened";
    public const string OverlayPanelOpenedEvent = "Overlay Panel Opened";
    public const string SidePanelOpenedEvent = "Side Panel Opened";

    // The sub-panel achievement, per device family.
    public const string SubPanelAchievementPhone = "subpanel.phone";
    public const string SubPanelAchievementTablet = "subpanel.tablet";

    // ---- Front end 2: settings, saved progress, launches, services, news ----

    // Saved progress. The best score and level the menu shows are the
    // results panel's preferences (above).
    public const string HiddenItemsProgressPreference = "HiddenItemsProgress";
    // The flag of hidden item k + 1 at index k.
    public static readonly string[] HiddenItemPreferences = {
        "HiddenItem1", "HiddenItem2", "HiddenItem3", "HiddenItem4", "HiddenItem5", "HiddenItem6", "HiddenItem7",
    };

    // Texts of the score panel and the status line.
    public const string ResetDoneText = "Progress reset";
    public const string ScoreLeadingZeros = "000";

    // The first-run choice: its event, its one parameter and the three values.
    public const string FirstRunChoiceEvent = "First Run Choice";
    public const string FirstRunChoiceParameter = "Choice";
    public const string FirstRunChoice1 = "Option 1";
    public const string FirstRunChoice2 = "Option 2";
    public const string FirstRunChoice3 = "Option 3";

    // The menu's other achievements, per device family.
    public const string HiddenItemsAchievementPhone = "hiddenitems.phone";
    public const string HiddenItemsAchievementTablet = "hiddenitems.tablet";
    public const string NewsAchievementPhone = "news.phone";
    public const string NewsAchievementTablet = "news.tablet";
    public const string LinkAchievementPhone = "link.phone";
    public const string LinkAchievementTablet = "link.tablet";

    // The launch events of the three play scenes.
    public const string LaunchEventA = "First Scene Launched";
    public const string LaunchEventB = "Second Scene Launched";
    public const string LaunchEventC = "Third Scene Launched";

    // Analytics events of the menu's services.
    public const string LinkPromptEvent = "Link Prompt";
    public const string LinkConfirmedEvent = "Link Confirmed";
    public const string AchievementsOpenedEvent = "Achievements Opened";
    public const string StoreLinkEvent = "Store Link";
    // Link handler k + 1's event at index k.
    public static readonly string[] LinkEvents = {
        "Link 1", "Link 2", "Link 3", "Link 4", "Link 5", "Link 6", "Link 7", "Link 8",
    };
    public const string NewsShownEvent = "News Shown";
    public const string NewsTappedEvent = "News Tapped";
    // The news events' one parameter; a tablet's value is LargeTabletModel.
    public const string DeviceParameter = "Device";
    public const string PhoneFamilyValue = "iPhone";

    // The link prompt: its title is also its confirm button's title.
    public const string LinkPromptTitle = "Get the Full Game";
    public const string LinkPromptMessage = "Open the store to get the full game?";
    public const string CancelButton = "Cancel";

    // The review prompt's texts.
    public const string ReviewTitleAd = "Enjoying the free game?";
    public const string ReviewTitleFull = "Enjoying the game?";
    public const string ReviewMessage = "Please take a moment to rate it.";

    // The menu's links, review links and news images are settings. Link
    // handler k + 1's web link at index k; the app links of handlers 1, 2, 5
    // and 6 (an empty entry: the handler has none).
    public static readonly string[] SettingWebLinks = {
        "webLink1", "webLink2", "webLink3", "webLink4", "webLink5", "webLink6", "webLink7", "webLink8",
    };
    public static readonly string[] SettingAppLinks = {
        "appLink1", "appLink2", "", "", "appLink5", "appLink6", "", "",
    };
    // The schemes an app link may have (comma-separated, lower case).
    public const string SettingAppLinkSchemes = "appLinkSchemes";
    public const string SettingStoreLink = "storeLink";
    public const string SettingReviewLinkPhone = "reviewLinkPhone";
    public const string SettingReviewLinkTablet = "reviewLinkTablet";
    // The news image of table row k at index k (heights 480, 960, 1024, 2048).
    public static readonly string[] SettingNewsImages = {
        "newsImage480", "newsImage960", "newsImage1024", "newsImage2048",
    };
    public const string ServiceMenuLinks = "menu link";
    public const string ServiceReviewPrompt = "review prompt";
    public const string ServiceNewsImage = "news image";
    // Named in place of a link that comes from no setting.
    public const string NewsLinkName = "the news link";

    // The news banner's hide ends here.
    [MessageName(typeof(MenuController))]
    public const string NewsHiddenMethod = nameof(MenuController.OnNewsHidden);

    // Warnings of the menu's services. {0} the setting or link by name,
    // never its value.
    public const string LinkRefusedWarning = "MenuController: {0} is not a link the game opens; nothing is opened";
    public const string LinkPromptTimeoutWarning =
        "MenuController: the link prompt has had no answer for 10 s; it is closed";
    // {0} the reason.
    public const string NewsImageRefusedWarning = "MenuController: the news image is refused: {0}";
    public const string NewsNotPng = "not a PNG image";
    public const string NewsTooLarge = "larger than 1 MiB";
    public const string NewsTooWide = "its size is outside twice its place on the screen";
    public const string NewsUndecodable = "it does not decode";
    // The response header that announces a body's length.
    public const string ContentLengthHeader = "Content-Length";

    // [SECTION] Stages.

    // The stage data files: the stage file of stage s and alternative v is
    // the resource StageFilePathPrefix + s + PathNameSeparator + v. The
    // separator also joins the parts of the stage key, of the target names
    // and of the path names.
    public const string StageFilePathPrefix = "Stages/stage";
    public const string PathNameSeparator = "_";
    public const string StageKeySeparator = "-";
    // Target objects are named StageNamePrefix + s + PathNameSeparator +
    // TweenParamsKeyObject + j; the last is also the key of a flying
    // target's tween argument tables that holds the target object.
    public const string StageNamePrefix = "Stage";
    public const string TweenParamsKeyObject = "target";

    // Debug texts of the stage records and of a target.
    public const string EntryPathCodeLabel = "path code ";
    public const string EntryFlightTimeLabel = ", flight time ";
    public const string EntryWaitTimeLabel = ", wait time ";
    public const string EntryPathVariantLabel = ", path variant ";
    public const string EntryKindLabel = ", kind ";
    public const string EntryTextEnd = ".";
    public const string TargetFlightTimeLabel = ", flies for ";
    public const string ConfigStageCountLabel = "stages ";
    public const string ConfigStageLabel = "; stage ";
    public const string ConfigVariantCountLabel = ": alternatives ";
    public const string StageLabelPrefix = "Stage ";
    public const string StageDumpEntryLabel = " entry ";
    public const string StageDumpEntrySeparator = ": ";
    public const string StageDumpEndLine = "End of the stages.";

    // The loader's log texts. {0} the stage key, {1} the targets made.
    public const string StagesBuiltLog = "Stages built: {0}, {1} targets";
    public const string UnknownKindErrorPrefix = "No target prefab for the kind ";
    // A failed load is one error: the prefix, the file, the separator and
    // the problem.
    public const string StageDataErrorPrefix = "Stage data error in ";
    public const string StageDataFileSeparator = ": ";
    public const string StageNoConfigName = "the stage configuration";
    public const string StageBuildName = "the stage targets";

    // The problems of a stage data file: line, field and rule. {0}, {1}, {2}
    // as each text says.
    public const string StageDataLineLabel = "line ";
    public const string StageDataPartSeparator = ", ";
    public const string StageDataCutMark = "...";
    public const string StageDataNoText = "no text to read";
    public const string StageDataMissingFile = "no such text asset in the resources";
    public const string StageDataTooLarge = "larger than the limit of {0} bytes";
    public const string StageDataMalformed = "not well-formed XML: ";
    public const string StageDataNoRoot = "no root element; expected {0}";
    public const string StageDataWrongRoot = "the root element is {0}; expected {1}";
    public const string StageDataNotText = "holds elements where a value belongs";
    public const string StageDataNotWholeNumber = "'{0}' is not a whole number";
    public const string StageDataNotNumber = "'{0}' is not a number";
    public const string StageDataUnknownKind = "'{0}' names no target kind";
    public const string StageDataOutOfRange = "{0} is outside the limit {1} to {2}";
    public const string StageDataTooFewVariants = "{0} values for {1} stages";
    public const string StageDataTooManyValues = "more than the limit of {0} values";
    public const string StageDataTooManyEntries = "more than the limit of {0} entries a stage";
    public const string StageDataNotFinite = "{0} is not a finite number of seconds";
    public const string StageDataSecondsRange = "{0} is outside the limit 0 to {1} seconds";
    public const string StageDataFlightRange = "{0} is outside the limit: above 0, at most {1} seconds";

    // Named tween paths. The name looked up follows the text.
    public const string PathNotFoundLog = "No tween path named ";

    // Trigger relays of the third kind and of the second set. The notice
    // keeps a thrown object in play while it passes through a trigger.
    public const string TriggerForwardMessageC = "OnObjectEntered";
    [MessageName(typeof(SimpleProjectile))]
    public const string TriggerNoticeMessage = nameof(SimpleProjectile.RestartTimeout);
    [MessageName(typeof(FlyingTarget))]
    public const string TargetHitMessage = nameof(FlyingTarget.OnHit);
    public const string PickupUpwardMessageB = "Catch";

    // The flying target: its countdown's two labels (seconds, fraction) and
    // its log texts. {0} the target, {1} its stage, {2} the stage in play.
    public const string TargetTimerLabel1 = "s";
    public const string TargetTimerLabel2 = "";
    public const string TargetNoTimerWarning = " has no countdown timer; it is shown without one";
    public const string OtherStageReportWarning = "{0} of stage {1} reported while stage {2} is in play; not counted";

    // Methods the third kind's controller is reached by (tween callbacks).
    [MessageName(typeof(PlaySceneControllerC))]
    public const string CountdownTickMethod = nameof(PlaySceneControllerC.CountdownTick);
    [MessageName(typeof(PlaySceneControllerC))]
    public const string AppearStartMethod = nameof(PlaySceneControllerC.PlayAppearSound);
    [MessageName(typeof(PlaySceneControllerC))]
    public const string VanishStartMethod = nameof(PlaySceneControllerC.PlayVanishSound);
    [MessageName(typeof(PlaySceneControllerC))]
    public const string SlotHiddenMethod = nameof(PlaySceneControllerC.OnSlotHidden);
    [MessageName(typeof(PlaySceneControllerC))]
    public const string StageBarUpdateMethod = nameof(PlaySceneControllerC.SetStageBarValue);
    // The key of the slot in OnSlotHidden's table.
    public const string SlotParameterKey = "slot";

    // Messages the controller sends to the third kind's scene objects; the
    // object ready message has no receiver there.
    [MessageName(typeof(ObjectPresenter))]
    public const string CurrentObjectMessageC = nameof(ObjectPresenter.OnCurrentObject);
    [MessageName(typeof(SimpleProjectile))]
    public const string TimeUpObjectMessageC = nameof(SimpleProjectile.ReturnHome);
    [MessageName(typeof(ObjectPresenter))]
    public const string QueueStageOverMessage = nameof(ObjectPresenter.Retreat);
    [MessageName(typeof(SimpleProjectile))]
    public const string LaunchMessageC = nameof(SimpleProjectile.Arm);
    [MessageName(typeof(ResultsScreen))]
    public const string ResultsMessageC = nameof(ResultsScreen.ShowResults);

    // Texts of the controller: the stage bar, the slots, the idle timer.
    public const string StageCountLabelPrefix = "Stages: ";
    public const string StageLabelSeparator = "/";
    public const string SlotNamePrefix = "Slot";
    public const string SlotHitAnimation = "Hit";
    public const string SlotMissAnimation = "Miss";
    public const string IdleTimerText = "0%";

    // Analytics of the third kind: the stage event is prefix + stage +
    // suffix, with the stage's miss percentage.
    public const string StageEventPrefix = "Stage ";
    public const string StageEventSuffix = " Complete";
    public const string StageMissPercentParameter = "Miss Percentage";
    public const string MissPercentFormat = "0.00";
    public const string GameOverEventC = "Game Over C";

    // A report the stage in play does not count. {0} the index, {1} the
    // stage, {2} why.
    public const string IgnoredReportWarning = "Target report {0} in stage {1} ignored: {2}";
    public const string ReportNotInPlay = "the stage is not in play";
    public const string ReportNoSuchTarget = "the stage has no such target";
    public const string ReportRepeated = "that target was counted already";

    // The flight of a target: the path name is PathNamePrefix + group (1 to
    // 3) + PathNameSeparator + variant name + direction suffix.
    public const string PathNamePrefix = "Path";
    public const string PathVariantName1 = "A";
    public const string PathVariantName2 = "B";
    public const string PathForwardSuffix = "_Out";
    public const string PathBackwardSuffix = "_Back";
    // The key of the shadow in the flight's update table (the target object
    // is under TweenParamsKeyObject).
    public const string TweenParamsKeyShadow = "shadow";
    [MessageName(typeof(FlyingTarget))]
    public const string FlightStartMethod = nameof(FlyingTarget.AnnounceKind);
    [MessageName(typeof(FlyingTarget))]
    public const string FlightUpdateMethod = nameof(FlyingTarget.OnFlightUpdate);
    [MessageName(typeof(FlyingTarget))]
    public const string FlightCompleteMethod = nameof(FlyingTarget.OnFlightComplete);
    [MessageName(typeof(FlyingTarget))]
    public const string ProgressUpdateMethodC = nameof(FlyingTarget.SetProgress);
    // Sent to a hit target's rider as it is let go; a rider may not listen.
    public const string RiderReleasedMessage = "OnRiderReleased";
    // {0} the target, {1} the path name.
    public const string PathTooShortWarning = "{0}: the tween path {1} has fewer than two points; it misses when its flight time is over";

    // The hand of the third kind.
    [MessageName(typeof(ObjectPresenter))]
    public const string RetreatedMethodC = nameof(ObjectPresenter.AttachCurrent);
    [MessageName(typeof(ObjectPresenter))]
    public const string PresentedMethodC = nameof(ObjectPresenter.OnPresented);

    // The announcer's warning for a line it cannot say. {0} the kind of
    // line, {1} the index asked for, {2} why.
    public const string AnnouncerLineWarning = "Announcer: no {0} line {1} ({2}); nothing said";
    public const string AnnouncerCountdownLines = "countdown";
    public const string AnnouncerStageLines = "stage";
    public const string AnnouncerKindLines = "kind";
    public const string AnnouncerComments = "comment";
    public const string AnnouncerVerdictLines = "verdict";
    public const string AnnouncerNewBestLine = "new-best";
    public const string AnnouncerNoSuchIndex = "outside its lines";
    public const string AnnouncerNoClip = "no clip";

    // The third kind's boss.
    // Its body material and two line paths are the first set's boss's.
    // {0} the clip or the resource path.
    public const string MissingBossClipWarning = "BossCharacterC: no animation clip {0}; its speed is left";
    public const string MissingBossLineWarning = "BossCharacterC: no voice line at {0}; nothing said";

    // The third kind's results screen.
    public const string ThirdSetBestScorePreference = "BestScoreC";
    public const string PercentageNumberFormat = "0.##";
    public const string ShareMessageMiddleA2 = " points in the balloon stages! ";
    public const string ShareMessageMiddleB = " points in the balloon stages on my tablet! ";
    public const string EventRoundShotsC = "Round Shots C";
    // The round in the log: {0} score, {1} hits, {2} misses, {3} shots, {4} the best kept.
    public const string RoundResultsLogC = "Round over: score {0}, {1} hits, {2} misses, {3} shots, best {4}";
    public const string EventRoundMissesC = "Round Misses C";
    public const string EventLeaderboardFromResults = "Leaderboard from results";
    public const string ParameterShots = "Shots";
    public const string ParameterMissPercentage = "Miss Percentage";

    // [SECTION] Second set.

    // The second set's round: the grabber's messages and methods, what the
    // controller sends and logs, the level label.
    [MessageName(typeof(ProjectileGrabberB))]
    public const string CurrentObjectMessageB = nameof(ProjectileGrabberB.Fetch);
    [MessageName(typeof(ProjectileGrabberB))]
    public const string GrabberHomeMethod = nameof(ProjectileGrabberB.TakeHold);
    [MessageName(typeof(ProjectileGrabberB))]
    public const string GrabberDisplayMethod = nameof(ProjectileGrabberB.OnDisplayReached);
    public const string ProjectileReleasedMessageB = "ProjectileLeft";
    public const string LevelStartMessage = "OnLevelStart";
    public const string RoundOverEventB = "Round Over B";
    public const string LevelLabelInitial = "Level 1";
    public const string LevelLabelPrefix = "Level ";

    // The panel slider's tween callbacks, and the tween kind its leading
    // panel's slide is (as the tween kit names its kinds).
    [MessageName(typeof(PanelSlider))]
    public const string SlideStartMethod = nameof(PanelSlider.BlockInput);
    [MessageName(typeof(PanelSlider))]
    public const string SlideCompleteMethod = nameof(PanelSlider.UnblockInput);
    public const string TweenMoveKind = "move";

    // The layout panel's fade completions and its caption's two texts.
    [MessageName(typeof(LayoutPanel))]
    public const string PanelShownMethod = nameof(LayoutPanel.FadeIn);
    [MessageName(typeof(LayoutPanel))]
    public const string PanelHiddenMethod = nameof(LayoutPanel.ResetPosition);
    public const string PanelCaptionOn = "Tap to hide";
    public const string PanelCaptionOff = "Tap to show";

    // The round log's lines: {0} the state entered, or the swipe's power.
    public const string RoundStateLog = "Round state {0}";
    public const string SwipePowerLog = "Swipe power {0}";
    public const string RoundPausedLog = "Round paused";
    public const string RoundResumedLog = "Round resumed";

    // [SUBSECTION] Second set 2.

    // The boss's defeat score tween completion, and its defeat by a thrown
    // object (the hit zone's trigger forwarder sends it).
    [MessageName(typeof(BossCharacterB))]
    public const string DefeatScoreShownMethod = nameof(BossCharacterB.OnDefeatScoreShown);
    [MessageName(typeof(BossCharacterB))]
    public const string BossDefeatMessageB = nameof(BossCharacterB.Defeat);
    // A second-set target sinks to its hiding spots in its parent's space. {0}
    // the target, {1} its parent.
    public const string TargetOffsetParentWarning =
        "{0} sinks to its hiding spots in the space of {1}, which is not at the origin: it sinks elsewhere than it rose from";

    // [SUBSECTION] Second set 3.

    // The main basket's re-entry completion, the special event's end the
    // bonus catcher scores (with the blast count), the best score's key, the
    // standing's milestone and the Facebook sign-in event.
    [MessageName(typeof(MainBasketB))]
    public const string BasketResumeMethod = nameof(MainBasketCore.ResumePatrol);
    [MessageName(typeof(BonusCatcherB))]
    public const string ModeMessageB = nameof(BonusCatcherCore.ScoreCatch);
    public const string SecondSetBestScorePreference = "BestScoreB";
    public const string MilestoneAchievementPhone = "achievement.secondset.million.phone";
    public const string MilestoneAchievementTablet = "achievement.secondset.million.tablet";
    public const string EventFacebookSignedInB = "Signed in to Facebook";

    // [SUBSECTION] Second set sample.

    // The second play scene's probe: its log lines, each after its prefix.
    // {0} a target or a speech part, {1} and {2} what the line says of it.
    public const string SceneProbePrefixB = "PlaySceneB: ";
    public const string ProbeTargetRisesB = "{0} rises at spot {1} (reaction {2})";
    public const string ProbeTargetStandsB = "{0} stands";
    public const string ProbeTargetHitB = "{0} is hit by {1}: it sticks (reaction {2})";
    public const string ProbeTargetScoresB = "{0} scores {1}";
    public const string ProbeTargetSinksB = "{0} sinks";
    public const string ProbeTargetHiddenB = "{0} hides";
    public const string ProbeSplatsShownB = "{0} splats shown";
    public const string ProbeSpeechB = "{0}'s speech part says {1}";
    public const string ProbeVoiceLineB = "voice says {0}";
    // {0} the stage, {1} the pose, {2} the lane.
    public const string ProbeBossEntersB = "boss enters (stage {0}, pose {1})";
    public const string ProbeBossArrivesB = "boss arrives: lane {2} closed (stage {0})";
    public const string ProbeBossTalksB = "boss talks (voice set {0})";
    public const string ProbeBossLeavesB = "boss leaves";
    public const string ProbeBossGoneB = "boss is gone: lane {2} open again, next stage {0}";
    // {0} the x it starts from, {1} the heading.
    public const string ProbeCrosserFliesB = "crosser flies from x {0} heading {1}";
    public const string ProbeCrosserHomeB = "crosser is home";
    public const string ProbeGuestArrivesB = "guest arrives at lane {0} (second spot {1})";
    public const string ProbeGuestSaysB = "guest says {0}";
    public const string ProbeGuestDialogueDoneB = "guest's dialogue is over";
    public const string ProbeGuestOpensB = "guest opens spot {0}";
    public const string ProbeGuestLeavesB = "guest leaves";
    public const string ProbeBonusOpensB = "bonus target opens at spot {0}";
    public const string ProbeBonusClosesB = "bonus target closes";
    public const string ProbeBasketEntersB = "basket walks in";
    public const string ProbeChargeB = "catcher charge {0}";
    public const string ProbeCatchModeOpensB = "catch mode opens: lane 2 closed";
    public const string ProbeCatchModeClosesB = "catch mode closes";
    public const string ProbeCatchB = "catcher catches {0}";
    public const string ProbeReleaseB = "catcher releases {0}";
    public const string ProbeBlastB = "blast (special count {0})";
    public const string ProbeFlashInB = "flash fades in";
    public const string ProbeFlashOutB = "flash fades out";
    public const string ProbeFlashClearB = "flash is clear: special mode over";
    public const string ProbeCatchScoresB = "catch scores {0}";
    public const string ProbeScoreB = "score {0}";
    public const string ProbeResultsB = "results: score {0}, best score stored {1}";
    public const string ProbeTweetSignInB = "tweet: sign-in on the service's own screen";
    public const string ProbeTweetPostingB = "tweet: posting";
    public const string ProbeTweetAnsweredB = "tweet: the post is answered";
    // {0} the button the player answered the alert with.
    public const string ProbeAlertB = "alert answered: {0}";
    public const string ProbeNoClipB = "(nothing)";
}
