using OrvexEngine;

public delegate void ItemSnappedHandler(IUIListObject item);

// An item of a scrolling list: a single control (UIListEntry) or a group of
// parts under one object (UIListEntryGroup). Edges are in the item's local
// units, relative to its own position, y growing upwards.
public interface IUIListObject : IUIObject
{
    bool IsContainer { get; }
    void FindOuterEdges();
    Vector2 TopLeftEdge { get; }
    Vector2 BottomRightEdge { get; }
    void Hide(bool hide);
    // Drawn by a sprite manager: such items stay active while hidden.
    bool Managed { get; }
    // World space.
    Rect3D ClippingRect { get; set; }
    bool Clipped { get; set; }
    void Unclip();
    void UpdateCollider();
    UIScrollingList List { get; set; }
    int Index { get; set; }
    string Text { get; set; }
    SpriteText TextObject { get; }
    bool Selected { get; set; }
    // Releases the item's meshes.
    void Delete();
    Camera RenderCamera { get; set; }
    void UpdateCamera();
}

// One item a list makes from a prefab at start: none as the prefab takes
// the first entry's, an empty text gives the item none.
[System.Serializable]
public class PrefabEntry
{
    public GameObject prefab;
    public string text;
}
