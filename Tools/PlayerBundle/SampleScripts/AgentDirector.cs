using OrvexEngine;

// Sends the agents under it on their way when the level starts: the two
// walkers swap ends and pass each other, the two climbers take the link up
// the ledge one after the other. Logs what each does as it changes, and
// where they all are once a second.
public class AgentDirector : MonoBehaviour
{
    private NavMeshAgent[] agents;
    private Vector3[] lastPositions;
    private string[] states;
    private Vector3[] starts;
    private float nextReport;
    private float closestWalkers = float.PositiveInfinity;
    private bool walkersPassed;

    void Start()
    {
        agents = new NavMeshAgent[transform.childCount];
        lastPositions = new Vector3[agents.Length];
        states = new string[agents.Length];
        starts = new Vector3[agents.Length];
        for (int i = 0; i < agents.Length; ++i)
        {
            agents[i] = transform.GetChild(i).GetComponent<NavMeshAgent>();
            lastPositions[i] = agents[i].transform.position;
            starts[i] = lastPositions[i];
            states[i] = "standing";
        }
        Send("Walker A", agents[1].transform.position);
        Send("Walker B", agents[0].transform.position);
        Send("Climber 1", new Vector3(9.0f, 1.5f, 9.0f));
        Send("Climber 2", new Vector3(10.0f, 1.5f, 10.0f));
        nextReport = Time.time + 1.0f;
    }

    void Send(string name, Vector3 target)
    {
        foreach (NavMeshAgent agent in agents)
        {
            if (agent.name == name)
                Debug.Log(string.Format("{0} is sent to {1}: {2}", name, Format(target), agent.SetDestination(target)));
        }
    }

    void Update()
    {
        if (Time.deltaTime <= 0.0f)
            return;
        for (int i = 0; i < agents.Length; ++i)
        {
            Vector3 position = agents[i].transform.position;
            float speed = Vector3.Distance(position, lastPositions[i]) / Time.deltaTime;
            // Slow near the start is starting, not waiting.
            bool going = Vector3.Distance(position, starts[i]) > 0.5f;
            string state = StateOf(agents[i], speed, going);
            lastPositions[i] = position;
            if (state == null || state == states[i])
                continue;
            Debug.Log(string.Format("{0} is {1} at {2}", agents[i].name, state, Format(position)));
            states[i] = state;
        }
        WatchWalkers();
        if (Time.time < nextReport)
            return;
        nextReport += 1.0f;
        string line = "Agents:";
        foreach (NavMeshAgent agent in agents)
            line += string.Format(" {0} {1}", agent.name, Format(agent.transform.position));
        Debug.Log(line);
    }

    static string StateOf(NavMeshAgent agent, float speed, bool going)
    {
        if (agent.pathPending)
            return "walking";
        if (agent.isOnOffMeshLink)
            return "on the link";
        if (agent.remainingDistance < 0.15f)
            return "there";
        // Between the end of a link and the next corners it has no path for a frame.
        if (!agent.hasPath)
            return null;
        // Held up, it brakes to (almost) a stop.
        return going && speed < 0.3f ? "waiting" : "walking";
    }

    // The walkers pass when they stop coming closer.
    void WatchWalkers()
    {
        float distance = Vector3.Distance(agents[0].transform.position, agents[1].transform.position);
        if (!walkersPassed && distance > closestWalkers + 0.01f)
        {
            walkersPassed = true;
            Debug.Log(string.Format("The walkers pass each other {0:F2} apart", closestWalkers));
        }
        closestWalkers = Mathf.Min(closestWalkers, distance);
    }

    static string Format(Vector3 v)
    {
        return string.Format("({0:F2}, {1:F2}, {2:F2})", v.x, v.y, v.z);
    }
}
