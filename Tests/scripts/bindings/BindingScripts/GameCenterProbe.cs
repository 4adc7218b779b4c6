using System;
using System.Collections;
using System.Collections.Generic;
using System.Globalization;
using System.Reflection;
using System.Threading;
using OrvexEngine;

namespace BehaviourTests
{
    // The Game Center records as the tests read them: one field of the one
    // record a payload gives, in a fixed text form, under a chosen culture.
    public static class GameCenterProbe
    {
        // The list builder of the record class over "[" + objects + "]";
        // "count:<n>" for an empty field name, else the first record's field.
        public static string Field(string recordClass, string objects, string field, string culture)
        {
            CultureInfo before = Thread.CurrentThread.CurrentCulture;
            Thread.CurrentThread.CurrentCulture = new CultureInfo(culture);
            try
            {
                Type type = typeof(GameCenterScore).Assembly.GetType(recordClass);
                IList records = (IList)type.GetMethod("FromJson").Invoke(null, new object[] { "[" + objects + "]" });
                if (field == "")
                    return "count:" + records.Count;
                if (records.Count == 0)
                    return "skipped";
                return Show(type.GetField(field).GetValue(records[0]));
            }
            finally
            {
                Thread.CurrentThread.CurrentCulture = before;
            }
        }

        public static string Show(object value)
        {
            if (value == null)
                return "null";
            if (value is DateTime)
                return ((DateTime)value).ToString("o", CultureInfo.InvariantCulture);
            if (value is float)
                return ((float)value).ToString("R", CultureInfo.InvariantCulture);
            return value.ToString();
        }

        public static string Challenge(string json)
        {
            GameCenterChallenge challenge = new GameCenterChallenge(JsonExtensions.HashtableFromJson(json));
            return challenge.state + " " + Show(challenge.score == null ? null : challenge.score.GetType().Name) + " " +
                   Show(challenge.achievement) + " " + Show(challenge.issueDate);
        }

        // "id=title" pairs, sorted, or "null".
        public static string Leaderboards(string json)
        {
            List<GameCenterLeaderboard> boards = GameCenterLeaderboard.FromJson(json);
            if (boards == null)
                return "null";
            List<string> pairs = new List<string>();
            foreach (GameCenterLeaderboard board in boards)
                pairs.Add(board.leaderboardId + "=" + board.title);
            pairs.Sort(StringComparer.Ordinal);
            return string.Join(" ", pairs.ToArray());
        }

        public static string IsNull(string recordClass, string json)
        {
            Type type = typeof(GameCenterScore).Assembly.GetType(recordClass);
            return (type.GetMethod("FromJson").Invoke(null, new object[] { json }) == null).ToString();
        }

        // How many handlers each event of the manager has, as "name=count"
        // for the events that have any.
        public static string Subscribers(string managerClass)
        {
            Type type = typeof(GameCenterScore).Assembly.GetType(managerClass);
            List<string> counts = new List<string>();
            foreach (EventInfo managerEvent in type.GetEvents(BindingFlags.Static | BindingFlags.Public))
            {
                FieldInfo field = type.GetField(managerEvent.Name, BindingFlags.Static | BindingFlags.NonPublic);
                Delegate handlers = field.GetValue(null) as Delegate;
                if (handlers != null)
                    counts.Add(field.Name + "=" + handlers.GetInvocationList().Length);
            }
            counts.Sort(StringComparer.Ordinal);
            return counts.Count + ": " + string.Join(" ", counts.ToArray());
        }
    }
}
