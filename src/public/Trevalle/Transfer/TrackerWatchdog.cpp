/*
 * Drives a torrent's web seeds and tracker order from the state, peer count and download rate
 * passed to Run on each look. Web seeds go in once, and a state held longer than the retry
 * interval rotates the tracker queue through Rotate. The clock and random source are injected, so
 * timing and seed choice depend only on what they return.
 */
#include "public/Trevalle/Transfer/TrackerWatchdog.h"

#include <algorithm>

CTrackerWatchdog::CTrackerWatchdog(Clock clock, Random random)
    : m_clock(std::move(clock)), m_random(std::move(random))
{
    // The first state is timed from construction, not from the first Run.
    m_watchSince = m_clock();
}

void CTrackerWatchdog::AddWebSeeds(ITrackerTarget& torrent)
{
    const auto listed = int(m_webSeeds.size());
    std::vector<std::string> picked;
    if (m_webSeedCount > 0 && listed > 0) {
        if (m_webSeedCount >= listed) {
            // Asked for as many as there are, or more: use them all.
            picked = m_webSeeds;
        } else {
            // One seed from each of count equal buckets of the list.
            const int bucket = listed / m_webSeedCount;
            for (int i = 0; i < m_webSeedCount; ++i)
                picked.push_back(m_webSeeds[size_t(i * bucket + int(m_random() % uint32_t(bucket)))]);
        }
    }
    if (torrent.IsValid())
        for (const std::string& url : picked)
            torrent.AddUrlSeed(url);
}

void CTrackerWatchdog::Run(ITrackerTarget& torrent, int state, int peers, int downloadRate)
{
    // The flag is set even when the torrent is invalid and nothing was added, so seeds are never
    // tried again.
    if (!m_webSeedsAdded && state != STATE_SEEDING) {
        AddWebSeeds(torrent);
        m_webSeedsAdded = true;
    }
    const double now = m_clock();
    if (state != m_watchState) {
        m_watchState = state;
        m_watchSince = now;
        // A call that sees a new state only restarts the timer and never rotates.
        return;
    }
    switch (state) {
    case STATE_QUEUED:
    case STATE_CHECKING:
    case STATE_CONNECTING:
        if (now - m_watchSince > m_retryInterval) {
            Rotate(torrent);
            m_watchSince = now;
            if (m_retryInterval >= kIntervalCap)
                m_retryInterval = kFirstInterval;
        }
        break;
    case STATE_METADATA:
    case STATE_DOWNLOADING:
        // The timer is not reset here, so once the interval has passed every later call adds a
        // second until the cap sends it back to 5. Rotation stops once m_rotations reaches the
        // queue size.
        if (now - m_watchSince > m_retryInterval) {
            if (m_rotations < int(m_queue.size()) && peers < kFewPeers && downloadRate < kSlowRate)
                Rotate(torrent);
            m_retryInterval += 1.0;
            if (m_retryInterval >= kIntervalCap)
                m_retryInterval = kFirstInterval;
        }
        break;
    default:
        break;
    }
}

void CTrackerWatchdog::Rotate(ITrackerTarget& torrent)
{
    if (!torrent.IsValid() || m_queue.empty())
        return;
    // Example: [A, B, C] becomes [B, C, A], and the whole new order replaces the torrent's
    // trackers.
    m_queue.push_back(m_queue.front());
    m_queue.pop_front();
    torrent.ReplaceTrackers(std::vector<std::pair<std::string, int>>(m_queue.begin(), m_queue.end()));
    torrent.ForceReannounce();
    ++m_rotations;
}
