using OrvexEngine;

// The target objects the stage loader made for one stage, in entry order.
public class StageObjects
{
    public GameObject[] objects;
}
