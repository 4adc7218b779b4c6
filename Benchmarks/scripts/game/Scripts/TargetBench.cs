using System;
using System.Collections;
using OrvexEngine;

namespace GameBenchmarks
{
    // What the relays' parents do with a caught object: count it.
    public class CatchCounter : MonoBehaviour
    {
        public int caught;

        public void Catch(GameObject thrown)
        {
            caught += 1;
        }
    }

    // The catch relay written by hand: the catch methods of its object and
    // its parents found once and kept as delegates, called straight; the
    // same quiet quarter of a real second after it fires.
    public class HandCatchTrigger : MonoBehaviour
    {
        public bool armed = true;
        Action<GameObject>[] receivers;

        public void Cache()
        {
            int count = 0;
            for (Transform t = transform; t != null; t = t.parent)
                count += t.GetComponent(typeof(CatchCounter)) != null ? 1 : 0;
            receivers = new Action<GameObject>[count];
            int i = 0;
            for (Transform t = transform; t != null; t = t.parent)
            {
                CatchCounter counter = t.GetComponent(typeof(CatchCounter)) as CatchCounter;
                if (counter != null)
                    receivers[i++] = counter.Catch;
            }
        }

        public void OnTriggerEnter(Collider other)
        {
            if (!armed)
                return;
            GameObject thrown = other.gameObject;
            for (int i = 0; i < receivers.Length; ++i)
                receivers[i](thrown);
            armed = false;
            StartCoroutine(Rearm(0.25f * Time.timeScale));
        }

        IEnumerator Rearm(float gameSeconds)
        {
            yield return new WaitForSeconds(gameSeconds);
            armed = true;
        }
    }

    // A thousand catch relays under one chain of three parents, the top one
    // counting the catches, and one object that enters them all.
    public static class TargetBench
    {
        const int Relays = 1000;

        static CatchTrigger[] s_Game;
        static HandCatchTrigger[] s_Hand;
        static Collider s_Thrown;
        static CatchCounter s_GameCounter;
        static CatchCounter s_HandCounter;

        static Transform Chain(string name, out CatchCounter counter)
        {
            GameObject top = new GameObject(name + " top");
            counter = (CatchCounter)top.AddComponent(typeof(CatchCounter));
            GameObject middle = BenchScene.Child(name + " middle", top.transform);
            return BenchScene.Child(name + " bottom", middle.transform).transform;
        }

        public static bool Make()
        {
            GameObject thrown = new GameObject("thrown");
            s_Thrown = (Collider)thrown.AddComponent(typeof(BoxCollider));
            Transform game = Chain("game", out s_GameCounter);
            Transform hand = Chain("hand", out s_HandCounter);
            s_Game = new CatchTrigger[Relays];
            s_Hand = new HandCatchTrigger[Relays];
            for (int i = 0; i < Relays; ++i)
            {
                s_Game[i] = BenchScene.Add<CatchTrigger>("relay", game);
                s_Hand[i] = BenchScene.Add<HandCatchTrigger>("relay", hand);
                s_Hand[i].Cache();
            }
            return true;
        }

        // Both chains and the entering object switched on again (other
        // benchmarks' scenes switch off every scene but their own, and a
        // relay on a switched-off object has no parents to reach), or made
        // again when another benchmark's level load took them.
        public static void Run()
        {
            if (!s_Thrown || !s_GameCounter || !s_HandCounter || !s_Game[0] || !s_Hand[0])
                Make();
            s_Thrown.gameObject.SetActiveRecursively(true);
            s_GameCounter.gameObject.SetActiveRecursively(true);
            s_HandCounter.gameObject.SetActiveRecursively(true);
        }

        // Every relay of the side entered once.
        public static void Enter(bool game)
        {
            Collider thrown = s_Thrown;
            if (game)
            {
                CatchTrigger[] relays = s_Game;
                for (int i = 0; i < relays.Length; ++i)
                    relays[i].OnTriggerEnter(thrown);
            }
            else
            {
                HandCatchTrigger[] relays = s_Hand;
                for (int i = 0; i < relays.Length; ++i)
                    relays[i].OnTriggerEnter(thrown);
            }
        }

        // Ready for the next entries, their pending re-arming dropped.
        public static void Rearm(bool game)
        {
            if (game)
            {
                foreach (CatchTrigger relay in s_Game)
                {
                    relay.StopAllCoroutines();
                    relay.armed = true;
                }
            }
            else
            {
                foreach (HandCatchTrigger relay in s_Hand)
                {
                    relay.StopAllCoroutines();
                    relay.armed = true;
                }
            }
        }

        // The handles of the re-arm steps collected and their engine records
        // queued for release now, while the program runs, not while it exits.
        public static void Settle()
        {
            GC.Collect();
            GC.WaitForPendingFinalizers();
        }

        // The catches counted on each side, to show that both did the work.
        public static string Caught()
        {
            return s_GameCounter.caught + " " + s_HandCounter.caught;
        }
    }
}
