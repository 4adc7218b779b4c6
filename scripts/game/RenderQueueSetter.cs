using OrvexEngine;

// Sets the render queue of the listed materials when its scene starts, then
// removes itself (the component, not its object). Materials are shared
// assets, so the queue holds for every object that uses them for the rest
// of the run.
public class RenderQueueSetter : MonoBehaviour
{
    public RenderQueueGroup[] groups;

    private void Start()
    {
        if (groups != null)
        {
            for (int g = 0; g < groups.Length; ++g)
            {
                RenderQueueGroup group = groups[g];
                if (group == null || group.materials == null)
                    continue;
                for (int m = 0; m < group.materials.Length; ++m)
                {
                    if (group.materials[m] != null)
                        group.materials[m].renderQueue = group.renderQueue;
                }
            }
        }
        Destroy(this);
    }
}
