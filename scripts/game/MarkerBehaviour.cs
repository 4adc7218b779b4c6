using OrvexEngine;

// A component with no data and no messages: its presence is what counts.
public class MarkerBehaviour : MonoBehaviour
{
}
