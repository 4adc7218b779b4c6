// The front end's music: the first track from the resources, a fade-out
// that leaves the source playing at volume 0 after 1.75 real seconds at
// either time scale, a fade-in that plays it again up to full volume, and
// silence without a track.

#include "Tests/scripts/game/MenuSceneSupport.h"

namespace
{
class MenuMusicPlayerTest : public MenuSceneTest
{
};

TEST_F(MenuMusicPlayerTest, AFadeOutKeepsTheTrackPlayingSilentAndAFadeInPlaysItToFullVolume)
{
    for (float scale : {1.0f, 2.0f})
    {
        SCOPED_TRACE("x" + std::to_string(scale));
        Build(kReturn, scale);
        EXPECT_EQ(Scene("Music"), "silent 1 Track1");
        CallStatic("MenuScene", "FadeMusic", {Text("FadeIn")});
        Until(0.5);
        EXPECT_EQ(Scene("Music"), "playing 1 Track1");
        CallStatic("MenuScene", "FadeMusic", {Text("FadeOut")});
        Until(2.1);
        EXPECT_NE(Scene("Music"), "playing 0 Track1") << "still fading";
        Until(2.35);
        EXPECT_EQ(Scene("Music"), "playing 0 Track1");
        CallStatic("MenuScene", "FadeMusic", {Text("FadeIn")});
        Frames(1);
        EXPECT_EQ(Scene("Music").substr(0, 8), "playing ");
        Until(4.2);
        EXPECT_EQ(Scene("Music"), "playing 1 Track1");
        CallStatic("MenuScene", "DestroyScene");
    }
}

TEST_F(MenuMusicPlayerTest, WithoutItsTrackTheFadesActOnASilentSource)
{
    RemoveResource("music/track1");
    Build(kReturn);
    CallStatic("MenuScene", "FadeMusic", {Text("FadeIn")});
    Until(2.0);
    EXPECT_EQ(Scene("Music"), "silent 1 none");
    CallStatic("MenuScene", "FadeMusic", {Text("FadeOut")});
    Until(4.0);
    EXPECT_EQ(Scene("Music"), "silent 0 none");
}
} // namespace
