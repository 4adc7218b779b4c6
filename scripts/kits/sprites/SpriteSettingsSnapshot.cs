using OrvexEngine;

// The settings as last applied at edit time: what changed since, with the
// changes of mode, manager and draw layer replayed through the sprite.
public class SpriteSettingsSnapshot
{
    public SpriteManager spriteManager;
    public Camera renderCamera;
    public bool managed;
    public int drawLayer;
    public int plane;
    public int winding;
    public float width;
    public float height;
    public Vector2 pixelInset;
    public int anchor;
    public Vector3 offset;
    public Color color;
    public bool matchScreenPixels;
    public bool keepTexelDensity;
    public bool startHidden;

    public virtual void OnDrawLayerChanged(SpriteRoot sprite)
    {
        if (!sprite.managed)
            sprite.drawLayer = 0;
        else
            sprite.SetDrawLayer(sprite.drawLayer);
    }

    public virtual void OnManagerChanged(SpriteRoot sprite)
    {
        if (!sprite.managed)
        {
            sprite.spriteManager = null;
            return;
        }
        SpriteManager now = sprite.spriteManager;
        if (spriteManager != null)
            spriteManager.RemoveSprite(sprite);
        if (now != null)
            now.AddSprite(sprite);
    }

    // Runs the mode switch from the old state to the new one.
    public virtual void OnManagedChanged(SpriteRoot sprite)
    {
        bool wanted = sprite.managed;
        sprite.managed = managed;
        sprite.Managed = wanted;
    }

    public virtual bool HasChanged(SpriteRoot sprite)
    {
        if (sprite.managed != managed)
        {
            OnManagedChanged(sprite);
            return true;
        }
        if (sprite.spriteManager != spriteManager)
        {
            OnManagerChanged(sprite);
            return true;
        }
        if (sprite.drawLayer != drawLayer)
        {
            OnDrawLayerChanged(sprite);
            return true;
        }
        if ((int)sprite.plane != plane || (int)sprite.winding != winding || sprite.width != width ||
            sprite.height != height)
            return true;
        if (sprite.pixelInset != pixelInset)
            return true;
        Color c = sprite.color;
        if ((int)sprite.anchor != anchor || sprite.offset != offset || c.r != color.r || c.g != color.g ||
            c.b != color.b || c.a != color.a || sprite.matchScreenPixels != matchScreenPixels ||
            sprite.keepTexelDensity != keepTexelDensity)
            return true;
        if (sprite.renderCamera != renderCamera)
            return true;
        if (sprite.startHidden == startHidden)
            return false;
        sprite.Hide(sprite.startHidden);
        return true;
    }

    public virtual bool Validate(SpriteRoot sprite)
    {
        if (sprite.matchScreenPixels)
            sprite.keepTexelDensity = true;
        return true;
    }

    public virtual void Capture(SpriteRoot sprite)
    {
        spriteManager = sprite.spriteManager;
        renderCamera = sprite.renderCamera;
        managed = sprite.managed;
        drawLayer = sprite.drawLayer;
        plane = (int)sprite.plane;
        winding = (int)sprite.winding;
        width = sprite.width;
        height = sprite.height;
        pixelInset = sprite.pixelInset;
        anchor = (int)sprite.anchor;
        offset = sprite.offset;
        color = sprite.color;
        matchScreenPixels = sprite.matchScreenPixels;
        keepTexelDensity = sprite.keepTexelDensity;
        startHidden = sprite.startHidden;
    }
}
