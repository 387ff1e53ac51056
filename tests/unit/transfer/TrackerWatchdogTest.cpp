/*
 * Drives CTrackerWatchdog with a hand-moved clock, a scripted random source and a fake torrent
 * that records every call. The tests check when the tracker queue rotates and which web seeds are
 * added. A Fixture steps the clock and calls Run, and each test compares rotation times or
 * recorded calls with expected lists. Those lists pin the timing rule: the first Run in a state
 * starts its clock, and a rotation fires at the first Run after its mark has passed, not at the
 * Run that lands on it.
 */
#include "public/Trevalle/Transfer/TrackerWatchdog.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

namespace {

// Stores or counts every call, so tests can check what the watchdog asked the torrent to do.
struct FakeTorrent : ITrackerTarget {
    bool valid = true;
    std::vector<std::string> seeds;
    std::vector<std::vector<std::pair<std::string, int>>> replaced;
    int reannounces = 0;

    bool IsValid() const override { return valid; }
    void AddUrlSeed(const std::string& url) override { seeds.push_back(url); }
    void ReplaceTrackers(const std::vector<std::pair<std::string, int>>& t) override { replaced.push_back(t); }
    void ForceReannounce() override { ++reannounces; }
};

struct Fixture {
    double now = 100.0;
    std::vector<uint32_t> randoms;
    size_t nextRandom = 0;
    // The clock reads now, which tests move by hand. The random source cycles through randoms and
    // yields 0 when the list is empty.
    CTrackerWatchdog dog{[this] { return now; },
                         [this] { return randoms.empty() ? 0u : randoms[nextRandom++ % randoms.size()]; }};
    FakeTorrent torrent;

    // Runs every step seconds from the current time to end; returns the times
    // (relative to start) at which a rotation happened.
    std::vector<double> RunUntil(double end, double step, int state, int peers = 0, int rate = 0)
    {
        const double start = now;
        std::vector<double> times;
        // The 1e-9 slack keeps the final step that lands on end despite rounding, so RunUntil(22,
        // 0.25, ...) runs 89 times, from 0 to 22.
        for (; now - start <= end + 1e-9; now += step) {
            const int before = dog.Rotations();
            dog.Run(torrent, state, peers, rate);
            // Times are rounded to hundredths so they compare exactly with the expected lists.
            if (dog.Rotations() != before)
                times.push_back(std::round((now - start) * 100) / 100);
        }
        return times;
    }
};

} // namespace

TEST(TrackerWatchdog, SlowDownloadRotatesAtGrowingIntervalsThenEveryUpdate)
{
    Fixture f;
    for (int i = 0; i < 40; ++i)
        f.dog.AddTracker("http://t" + std::to_string(i) + "/announce", 0);
    const std::vector<double> times = f.RunUntil(40, 0.25, CTrackerWatchdog::STATE_DOWNLOADING);
    std::vector<double> expected;
    // Rotation number n (from 1) comes at the first 0.25 step past 4 + n seconds in the state, so
    // 25 rotations fall at 5.25 through 29.25.
    for (int k = 5; k <= 29; ++k)
        expected.push_back(k + 0.25); // about 5, 6, 7 ... 29 seconds in
    // Once the mark reaches 30 seconds, every Run rotates, so the other 15 rotations follow at
    // 29.5, 29.75 and so on up to 33.
    for (double t = 29.5; expected.size() < 40; t += 0.25)
        expected.push_back(t); // from 30 seconds of interval on: every update
    EXPECT_EQ(times, expected);
    // Every queued tracker moved once: no more rotations.
    EXPECT_EQ(f.dog.Rotations(), 40);
    // Forty rotations of forty trackers, each moving the front entry to the back, bring t0 to the
    // front again.
    EXPECT_EQ(f.dog.Queue().front().first, "http://t0/announce");
}

TEST(TrackerWatchdog, RotationDependsOnStateAndSpeed)
{
    struct Case {
        const char* name;
        int state;
        int peers;
        int rate;
        std::vector<double> times;
    };
    // These states count 5 seconds from the last rotation, giving 5.25, 10.5 and so on, and go on
    // past the queue size. Slow downloads and metadata stop after two rotations, one per queued
    // tracker. Five peers or a rate of 16000 means no rotation, while 4 peers at 15999 still
    // counts as slow.
    const std::vector<Case> kCases{
        // Connecting: every 5 seconds, with no limit (the queue holds 2).
        {"connecting", CTrackerWatchdog::STATE_CONNECTING, 0, 0, {5.25, 10.5, 15.75, 21.0}},
        {"checking", CTrackerWatchdog::STATE_CHECKING, 0, 0, {5.25, 10.5, 15.75, 21.0}},
        {"queued", CTrackerWatchdog::STATE_QUEUED, 0, 0, {5.25, 10.5, 15.75, 21.0}},
        {"slow download", CTrackerWatchdog::STATE_DOWNLOADING, 4, 15999, {5.25, 6.25}},
        {"metadata", CTrackerWatchdog::STATE_METADATA, 0, 0, {5.25, 6.25}},
        {"enough peers", CTrackerWatchdog::STATE_DOWNLOADING, 5, 0, {}},
        {"fast enough", CTrackerWatchdog::STATE_DOWNLOADING, 0, 16000, {}},
        {"finished", CTrackerWatchdog::STATE_FINISHED, 0, 0, {}},
        {"seeding", CTrackerWatchdog::STATE_SEEDING, 0, 0, {}},
        {"allocating", CTrackerWatchdog::STATE_ALLOCATING, 0, 0, {}},
    };
    for (const Case& c : kCases) {
        SCOPED_TRACE(c.name);
        Fixture f;
        f.dog.AddTracker("http://a/announce", 0);
        f.dog.AddTracker("http://b/announce", 1);
        // The first look records the state; the clock for it starts there.
        EXPECT_EQ(f.RunUntil(22, 0.25, c.state, c.peers, c.rate), c.times);
        // One forced reannounce comes with each rotation.
        EXPECT_EQ(f.torrent.reannounces, int(c.times.size()));
        if (!c.times.empty()) {
            // The torrent is given the whole queue, first entry moved to the end.
            const std::vector<std::pair<std::string, int>> first{{"http://b/announce", 1}, {"http://a/announce", 0}};
            // Each tracker keeps its second value as it moves, so b keeps 1 and a keeps 0.
            EXPECT_EQ(f.torrent.replaced.front(), first);
        }
    }
}

TEST(TrackerWatchdog, StateChangeRestartsTheWatch)
{
    Fixture f;
    f.dog.AddTracker("http://a/announce", 0);
    f.dog.Run(f.torrent, CTrackerWatchdog::STATE_CONNECTING, 0, 0);
    f.now += 4;
    // Downloading starts at +4, so its clock begins here and not at the connecting Run.
    f.dog.Run(f.torrent, CTrackerWatchdog::STATE_DOWNLOADING, 0, 0); // new state at +4
    f.now += 4;
    f.dog.Run(f.torrent, CTrackerWatchdog::STATE_DOWNLOADING, 0, 0); // only 4 seconds in it
    EXPECT_EQ(f.dog.Rotations(), 0);
    f.now += 1.5;
    // At +9.5 the download state is 5.5 seconds old, past its 5-second mark, so the first rotation
    // fires.
    f.dog.Run(f.torrent, CTrackerWatchdog::STATE_DOWNLOADING, 0, 0);
    EXPECT_EQ(f.dog.Rotations(), 1);
}

TEST(TrackerWatchdog, NothingToRotateOrNoTorrent)
{
    Fixture empty;
    EXPECT_TRUE(empty.RunUntil(20, 0.5, CTrackerWatchdog::STATE_CONNECTING).empty());
    EXPECT_TRUE(empty.torrent.replaced.empty());

    Fixture invalid;
    invalid.dog.AddTracker("http://a/announce", 0);
    invalid.torrent.valid = false;
    // A torrent that reports itself invalid gets neither a rotation nor a reannounce, even with a
    // tracker queued.
    EXPECT_TRUE(invalid.RunUntil(20, 0.5, CTrackerWatchdog::STATE_CONNECTING).empty());
    EXPECT_EQ(invalid.torrent.reannounces, 0);
}

TEST(TrackerWatchdog, WebSeedPick)
{
    struct Case {
        const char* name;
        std::vector<std::string> listed;
        int count;
        std::vector<uint32_t> randoms;
        int state;
        std::vector<std::string> added;
        bool flagged;
    };
    const std::vector<std::string> four{"s0", "s1", "s2", "s3"};
    // The expected picks split the list into count groups of listed/count entries and take the
    // random number modulo the group size. With 4 and 2, randoms 1 and 7 give offsets 1 and 7 % 2
    // = 1, so s1 and s3. With 7 and 3, groups start at 0, 2 and 4, so 1, 0 and 1 give b, c and f.
    const std::vector<Case> kCases{
        // One from each half of the list.
        {"2 of 4, low picks", four, 2, {0, 0}, CTrackerWatchdog::STATE_DOWNLOADING, {"s0", "s2"}, true},
        {"2 of 4, high picks", four, 2, {1, 7}, CTrackerWatchdog::STATE_DOWNLOADING, {"s1", "s3"}, true},
        {"3 of 7", {"a", "b", "c", "d", "e", "f", "g"}, 3, {1, 0, 1}, 2, {"b", "c", "f"}, true},
        {"all of 4", four, 4, {5, 5, 5, 5}, CTrackerWatchdog::STATE_CHECKING, four, true},
        // Counts the division cannot take.
        {"count 0", four, 0, {}, CTrackerWatchdog::STATE_DOWNLOADING, {}, true},
        {"count above the list", four, 9, {}, CTrackerWatchdog::STATE_DOWNLOADING, four, true},
        {"empty list", {}, 2, {}, CTrackerWatchdog::STATE_DOWNLOADING, {}, true},
        // A seeding torrent needs none and keeps waiting.
        {"seeding", four, 2, {0, 0}, CTrackerWatchdog::STATE_SEEDING, {}, false},
    };
    for (const Case& c : kCases) {
        SCOPED_TRACE(c.name);
        Fixture f;
        f.randoms = c.randoms;
        for (const std::string& s : c.listed)
            f.dog.AddWebSeed(s);
        f.dog.SetWebSeedCount(c.count);
        f.dog.Run(f.torrent, c.state, 0, 0);
        f.dog.Run(f.torrent, c.state, 0, 0); // added once only
        EXPECT_EQ(f.torrent.seeds, c.added);
        // A count of 0 or an empty list still sets the flag with nothing added; only the seeding
        // case leaves it unset.
        EXPECT_EQ(f.dog.WebSeedsAdded(), c.flagged);
    }
}
