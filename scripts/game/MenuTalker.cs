using OrvexEngine;

// The front end's intro character: it says the line of the device's service
// family (one per family code, 0 to 3) and, once the line is over, lets the
// front end's intro go on.
public class MenuTalker : VoicedFace
{
    public void Speak()
    {
        SocialHelper helper = SocialHelper.Instance;
        SpeakLine(linePaths[helper ? helper.deviceFamily : 0]);
    }

    // One full turn about z.
    public void Spin()
    {
        Tween.RotateBy(gameObject, new Vector3(0f, 0f, 1f), RealTime.TweenSeconds(1.5f));
    }

    protected override void OnLineEnded()
    {
        MenuController menu = MenuController.Instance;
        if (menu)
            menu.IntroSlideIn();
    }
}
