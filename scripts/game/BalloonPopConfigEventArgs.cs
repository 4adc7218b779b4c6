using OrvexEngine;

// The argument of the stage loader's stage-built event: the loader's own
// game object.
public class BalloonPopConfigEventArgs
{
    public GameObject configObject;

    public BalloonPopConfigEventArgs(GameObject configObject)
    {
        this.configObject = configObject;
    }
}
