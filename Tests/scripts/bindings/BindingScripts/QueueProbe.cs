using System.Collections.Generic;
using System.Threading;
using OrvexEngine;

namespace BehaviourTests
{
    // Numbered actions queued from a second thread while the main thread
    // queues its own; each records its number and whether it ran on the main thread.
    public static class QueueProbe
    {
        static readonly List<int> s_Ran = new List<int>();
        static int s_MainThread;
        static int s_OffMain;
        static Thread s_Producer;
        static volatile bool s_Produced;

        static void Record(int number)
        {
            if (Thread.CurrentThread.ManagedThreadId != s_MainThread)
                s_OffMain++;
            s_Ran.Add(number);
        }

        public static void Start(string holder, int count)
        {
            MainThreadQueue queue = (MainThreadQueue)GameObject.Find(holder).GetComponent(typeof(MainThreadQueue));
            s_Ran.Clear();
            s_OffMain = 0;
            s_Produced = false;
            s_MainThread = Thread.CurrentThread.ManagedThreadId;
            s_Producer = new Thread(() => {
                for (int i = 0; i < count; ++i)
                {
                    int number = i;
                    queue.Enqueue(() => Record(number));
                }
                s_Produced = true;
            });
            s_Producer.Start();
            // An action that queues another: it runs in a later pass, once.
            queue.Enqueue(() => queue.Enqueue(() => Record(-1)));
        }

        // "<ran> <off the main thread> <order> <inner runs>" once the producer is done.
        public static string Report(int count)
        {
            if (!s_Produced || s_Ran.Count < count + 1)
                return "waiting " + s_Ran.Count;
            s_Producer.Join();
            int next = 0, inner = 0;
            bool ordered = true;
            foreach (int number in s_Ran)
            {
                if (number == -1)
                    inner++;
                else if (number != next++)
                    ordered = false;
            }
            return s_Ran.Count + " " + s_OffMain + " " + (ordered ? "ordered" : "reordered") + " " + inner;
        }
    }
}
