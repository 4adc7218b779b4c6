using OrvexEngine;

namespace RestKitBenchmarks
{
    // Takes the texts the plain loop queues to it.
    public class PlainReceiver : MonoBehaviour
    {
        public static int received;

        public void receive(string text)
        {
            received += text.Length > 0 ? 1 : 0;
        }
    }

    // 10,000 requests a frame through the analytics binding: each asks the
    // package for an ad for a space it has none for, and the package answers
    // the space's name back to FlurryManager, whose event a handler hears.
    public static class RoundTripBench
    {
        public const int kPerFrame = 10000;
        static string[] s_Spaces;
        static int s_Heard;

        public static int Prepare()
        {
            s_Spaces = new string[kPerFrame];
            for (int i = 0; i < kPerFrame; ++i)
                s_Spaces[i] = "space " + i;
            FlurryManager.spaceDidFailToReceiveAdEvent += OnAnswer;
            return kPerFrame;
        }

        static void OnAnswer(string space)
        {
            s_Heard += space.Length > 0 ? 1 : 0;
        }

        public static string Space(int index)
        {
            return s_Spaces[index];
        }

        public static int Ask()
        {
            for (int i = 0; i < kPerFrame; ++i)
                FlurryBinding.FetchAdForSpace(s_Spaces[i], 1);
            return kPerFrame;
        }

        // What was heard since the last look, by the handler and by the plain receiver.
        public static int TakeHeard()
        {
            int heard = s_Heard + PlainReceiver.received;
            s_Heard = 0;
            PlainReceiver.received = 0;
            return heard;
        }
    }
}
