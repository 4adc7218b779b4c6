using OrvexEngine;

// The kit's own behaviour: it runs the REST client's request coroutines.
public sealed class RestKitBehaviour : MonoBehaviour
{
}
