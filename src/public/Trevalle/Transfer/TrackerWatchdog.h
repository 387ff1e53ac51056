#pragma once
// Keeps a slow torrent moving: adds the chosen web seeds once, and rotates the
// tracker list while the torrent connects or downloads slowly. Pure code: the
// clock, the random numbers and the torrent are given to it.

#include <cstdint>
#include <deque>
#include <functional>
#include <string>
#include <utility>
#include <vector>

// What the watchdog does to the torrent.
class ITrackerTarget {
public:
    virtual ~ITrackerTarget() = default;
    virtual bool IsValid() const = 0;
    virtual void AddUrlSeed(const std::string& url) = 0;
    virtual void ReplaceTrackers(const std::vector<std::pair<std::string, int>>& trackers) = 0;
    virtual void ForceReannounce() = 0;
};

class CTrackerWatchdog {
public:
    using Clock = std::function<double()>;   // seconds
    using Random = std::function<uint32_t()>;

    // Torrent states as the watchdog counts them.
    enum : int {
        STATE_QUEUED = 0,
        STATE_CHECKING = 1,
        STATE_CONNECTING = 2,
        STATE_METADATA = 3,
        STATE_DOWNLOADING = 4,
        STATE_FINISHED = 5,
        STATE_SEEDING = 6,
        STATE_ALLOCATING = 7,
    };
    static constexpr double kFirstInterval = 5.0;
    static constexpr double kIntervalCap = 30.0;
    static constexpr int kFewPeers = 5;
    static constexpr int kSlowRate = 16000; // bytes per second

    CTrackerWatchdog(Clock clock, Random random);

    void AddTracker(const std::string& url, int tier) { m_queue.emplace_back(url, tier); }
    void AddWebSeed(const std::string& url) { m_webSeeds.push_back(url); }
    void SetWebSeedCount(int count) { m_webSeedCount = count; }

    // One look at the torrent: state, connected peers, download rate.
    void Run(ITrackerTarget& torrent, int state, int peers, int downloadRate);
    // Moves the first tracker to the end and gives the torrent the new order.
    void Rotate(ITrackerTarget& torrent);

    const std::deque<std::pair<std::string, int>>& Queue() const { return m_queue; }
    const std::vector<std::string>& WebSeeds() const { return m_webSeeds; }
    int WebSeedCount() const { return m_webSeedCount; }
    bool WebSeedsAdded() const { return m_webSeedsAdded; }
    int Rotations() const { return m_rotations; }
    double RetryInterval() const { return m_retryInterval; }

private:
    void AddWebSeeds(ITrackerTarget& torrent);

    Clock m_clock;
    Random m_random;
    std::deque<std::pair<std::string, int>> m_queue;
    std::vector<std::string> m_webSeeds;
    int m_webSeedCount = 0;
    bool m_webSeedsAdded = false;
    int m_watchState = 0;
    double m_watchSince = 0;
    double m_retryInterval = kFirstInterval;
    int m_rotations = 0;
};
