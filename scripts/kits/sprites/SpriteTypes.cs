using OrvexEngine;

public enum SpritePlane
{
    XY = 0,
    XZ = 1,
    YZ = 2,
}

public enum QuadWinding
{
    CounterClockwise = 0,
    Clockwise = 1,
}

public enum SpriteAnchor
{
    UpperLeft = 0,
    UpperCenter = 1,
    UpperRight = 2,
    MiddleLeft = 3,
    MiddleCenter = 4,
    MiddleRight = 5,
    LowerLeft = 6,
    LowerCenter = 7,
    LowerRight = 8,
    FrameOffset = 9,
}

public delegate void SizeChangedDelegate(float width, float height, SpriteRoot sprite);

// Objects sized in screen pixels through a render camera.
public interface ICameraDependent
{
    void UpdateCamera();
    void SetCamera(Camera camera);
    Camera RenderCamera { get; set; }
}

// Hooks of the editing front end.
public interface ISpriteEditorHooks
{
    void EditorRefreshRelay();
    void EditorRefreshProxy();
    void EditorRefresh();
    void SetState(int index);
    int GetStateIndex(string name);
    Vector2 GetNativePixelSize(System.Func<string, string> pathFromId, System.Func<string, Texture2D> loadAsset);
}

// Anything that a scrolling container clips against a rectangle.
public interface IClipTarget
{
    bool Clipped { get; set; }
    Rect3D ClippingRect { get; set; }
}
