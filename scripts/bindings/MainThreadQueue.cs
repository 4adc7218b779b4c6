using System;
using System.Collections.Generic;
using OrvexEngine;

// Actions queued from any thread, run on the main thread in queue order,
// each once. The queue is swapped out under the lock and run without it, so
// an action may queue more (they run next frame) and a queuing thread never
// waits for an action to finish.
public sealed class MainThreadQueue : MonoBehaviour
{
    private readonly object m_Lock = new object();
    private Queue<Action> m_Queue = new Queue<Action>();
    private Queue<Action> m_Running = new Queue<Action>();

    public void Enqueue(Action action)
    {
        lock (m_Lock)
            m_Queue.Enqueue(action);
    }

    void Update()
    {
        lock (m_Lock)
        {
            Queue<Action> swapped = m_Running;
            m_Running = m_Queue;
            m_Queue = swapped;
        }
        while (m_Running.Count > 0)
        {
            Action action = m_Running.Dequeue();
            try
            {
                action();
            }
            catch (Exception failure)
            {
                Debug.LogError("A queued action failed: " + failure);
            }
        }
    }
}
