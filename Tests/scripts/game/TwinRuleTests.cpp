// The twin rule, by reflection: each second-set class runs its first-set
// twin's coroutines under the same names (or those the names table gives),
// and keeps its own fields in the order its description gives them, with
// the fields it adds after them.

#include <string>

#include "Tests/scripts/game/GameTestSupport.h"

// Puts questions to TwinProbe on the script side and compares the text it returns, so the classes
// are known here by name only. One test asks once for the whole list of coroutine pairs. The other
// walks a table of classes and asks about each through FieldOrder, then feeds the same helper two
// wrong lists to show that it does report faults. Neither test leaves state for the other.
class TwinRuleTest : public GameTest
{
protected:
    // Returns an empty string when the order holds, otherwise the faults joined by a comma and a
    // space. The names in fields are separated by bare commas and stand in the order the class
    // must keep.
    static std::string FieldOrder(const char* className, const char* fields, bool deep)
    {
        // The strings go over as script strings made by Text, the flag by its address. That
        // address is of this function's own parameter, so it stays valid for the whole call.
        return Probe("TwinProbe", "FieldOrder", {Text(className), Text(fields), &deep});
    }
};

TEST_F(TwinRuleTest, EverySecondSetCoroutineHasItsTwinsName)
{
    // The answer has two parts split by a semicolon: the pairs found, then whatever failed to
    // match.
    const std::string pairs = Probe("TwinProbe", "CoroutinePairs");
    // Nothing may follow the separator: an answer ending in "; X" would yield "; X" here and fail.
    // An answer with no semicolon at all makes substr throw, which fails the test too.
    EXPECT_EQ(pairs.substr(pairs.find(';')), "; ") << pairs;
    // An empty list of pairs would also satisfy the check above, so one known entry must be
    // present to prove that the probe found classes to compare.
    EXPECT_NE(pairs.find("ProjectileB(1)"), std::string::npos) << pairs;
}

TEST_F(TwinRuleTest, TheSecondSetsClassesKeepTheirFieldsInTheirOrder)
{
    struct Case
    {
        const char* className;
        // Own: the class's own fields; deep: all it has, the shared core's first.
        bool deep;
        const char* fields;
    };
    // Adjacent literals join into one string, so each piece except a row's last needs its trailing
    // comma. Without it, "hitCounts" and "countdownObject" would fuse into one name that the class
    // does not have.
    const Case cases[] = {
        {"PlaySceneControllerB", false,
         "laneTimer,panelManager,roundControl,levelSelector,levelLabel,effectsReceiver,scoreText,hitCounts,"
         "countdownObject,countdownSprite,announcer,shakeModeSource,projectilePool,lapThresholds,currentProjectile,"
         "specialProjectile,displacedProjectile,projectileListener,nextIndicator,stageListener,secondListener,"
         "startListener,oneShotTarget,specialEndTarget,bonusHolder,touchAreas,extraObjects,throwSound,messagePopup,"
         "messageSprite,resultsTarget,loadingOverlay,useLaneTimer,state,throwArmed,paused,lane0Open,lane1Open,"
         "lane2OpenA,lane2OpenB,lane3Open,screenClass,level,score,streak,specialCount,bonusProgress,bonusBlock,throws,"
         "hits,accuracy,countdownStep,shakeArmed,liveProjectiles,lap,lapReached,poolIndex,displacedIndex,oneShotSent,"
         "eventCount,specialMode,blastCount,touchArea,tracking,touchStart,touchStartTime,minPower,powerCap,"
         "maxSwipeTime,power,swipeTime,swipeSpeed,releaseX,voiceOn,soundOn,musicOn,effectsOn,vibrationOn"},
        {"ProjectileB", true,
         "homeParent,face,holder,throwSound,throwLineNames,randomLineNames,points,lastSurface,voiceClip,kind,phase,"
         "homePosition,homeRotation,forceScaleX,forceScaleY,forceScaleZ,spinScale,horizontalRatio,swipeRatio,forceX,"
         "forceY,forceZ,spinZ,surfaceChanges,timeoutArmed,timeoutStart,timeoutElapsed,timeoutLength,voicePlaying"},
        {"ProjectileGrabberB", false, "heldObject,homePosition,displayPosition,carryTime,kind,holdOffsets"},
        {"RollingCrosserB", true,
         "mover,hitTarget,hitSound,homePosition,laneAStartX1,laneAStartX2,laneBStartX1,laneBStartX2,laneAZ,laneBZ,"
         "rolling,speed,direction,queuedCrossings,launchPending"},
        {"CameraFitB", true, "cameraRef,referenceWidth,referenceHeight,homePosition"},
        {"PopUpTargetB", true,
         "rightSprite,leftSprite,activeAnimation,rightAnimation,leftAnimation,rightHitEffect,leftHitEffect,hitter,"
         "sidekick,spotCountPerLevel,hiddenPositions,shownPositions,breakPoint,catchPoint,hitSound,secondHitSound,"
         "sidekickSound,dustEmitter,splashEmitterA,splashEmitterB,splats,brokenProps,scoreText,scoreTextObject,"
         "kindColours,bodyMaterial,state,levelBonus,spotIndex,catchOffsets,stopped,reaction,onLeftSide"},
        {"SplatB", true,
         "ownTransform,sprite,baseX,baseY,offsetRange,minScale,maxScale,fadeDuration,minSlideDelay,maxSlideDelay,"
         "minSlideDistance,maxSlideDistance,popDuration,slideDelay,slideDistance,slideCurve"},
        {"TargetSpeechB", false, "sprite,clips,owner,body,currentClip,revealPositions,speaking"},
        {"VoicePlayerB", false,
         "speakerSprite,messageTarget,indexedLines,kindLines,reactionLines,catchLines,stepLines,levelResultLines,"
         "dialogueLines,characterLineA,bonusLine,targetLine,characterLineB,controllerLine,bestScoreLine,throwLine,"
         "objectLine,bonusPropLine,tappedCharacterLine,chanceDivisor,speechLineSaid"},
        {"FlyingCrosserB", false, "scoreText,scoreTextTransform,scorePopup,startXA,startXB,startZ,scoreTextHome"},
        {"BossCharacterB", false,
         "visitTimer,defeatScoreTextA,defeatScoreObjectA,defeatScoreTextB,defeatScoreObjectB,stage"},
        {"MainBasketB", false, "caught"},
        {"BonusCatcherB", false, "levelPoints"},
        {"ResultsScreenB", false,
         "scoreText,bestText,counterTexts,statTextA,statTextB,infoText,onlineObject,leaderboardObject,modeObjectA,"
         "modeObjectB,modeObjectC,modeObjectD,modeObjectE,alertButtons,resultsShown,score,standingRequested"},

        {"PanelSlider", false, "panelA,panelB,slideTime,panelAFirst,panelASecond,panelBFirst,panelBSecond"},
        {"LayoutPanel", false,
         "panel,badge,itemA,itemB,itemC,itemD,toggledObject,caption,badgeOnPosition,badgeOffPosition,itemAOnPosition,"
         "itemAOffPosition,itemBOnPosition,itemBOffPosition,itemCOnPosition,itemCOffPosition,itemDOnPosition,"
         "itemDOffPosition,shownPosition,altPosition,badgeOnSize,badgeOffSize,shown"},
    };
    // The expectation is not fatal, so one run reports every class whose order is broken.
    for (const Case& c : cases)
    {
        // All rows share one assertion, and this puts the class's name into its failure message.
        SCOPED_TRACE(c.className);
        EXPECT_EQ(FieldOrder(c.className, c.fields, c.deep), "");
    }
    // The check itself: a field listed out of its place, one that is not
    // there, and a listed field after one of the class's own are faults.
    EXPECT_EQ(FieldOrder("ProjectileGrabberB", "homePosition,heldObject,nothing", false),
              "missing nothing, homePosition out of order");
    // The list leaves out kind, which the class declares between carryTime and holdOffsets. An
    // unlisted field counts as the class's own addition, so the listed holdOffsets behind it is
    // the fault. Unlisted fields at the end are accepted, as the previous check shows: it omits
    // displayPosition and those after it without a complaint about them.
    EXPECT_EQ(FieldOrder("ProjectileGrabberB", "heldObject,homePosition,displayPosition,carryTime,holdOffsets", false),
              "holdOffsets after a field of its own");
}
