using System;
using OrvexEngine;

// The projectiles of one level of the first set, in issuing order; the
// controller walks it in a cycle while the level lasts.
[Serializable]
public class LevelPool
{
    public GameObject[] projectiles = new GameObject[0];
}
