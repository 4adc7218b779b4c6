// The guest character of a set as the commentary sees it: while the guest
// holds the floor (talking, or waiting for its answer) other lines keep quiet.
public interface IGuestGate
{
    bool CanSpeak();
}
