using System;
using OrvexEngine;

// Materials that RenderQueueSetter gives one render queue.
[Serializable]
public class RenderQueueGroup
{
    public Material[] materials;
    public int renderQueue;
}
