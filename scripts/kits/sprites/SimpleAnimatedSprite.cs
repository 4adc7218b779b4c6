using OrvexEngine;

// The smallest concrete animated sprite: its definitions and nothing more.
public class SimpleAnimatedSprite : AnimatedSpriteBase
{
    public AnimationDefinition[] animationDefinitions;

    public override AnimationDefinition[] AnimationDefinitions
    {
        get { return animationDefinitions; }
        set { animationDefinitions = value; }
    }

    public override void Awake()
    {
        if (animationDefinitions == null)
            animationDefinitions = new AnimationDefinition[0];
        base.Awake();
        Init();
    }
}
