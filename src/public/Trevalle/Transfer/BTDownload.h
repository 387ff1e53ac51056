#pragma once
// BitTorrent download of one torrent into a folder, through a libtorrent
// session of its own. No thread of its own: the caller pumps it with Update()
// every frame; libtorrent works on its own threads behind the session.

#include "public/Trevalle/Transfer/InternetTransfer.h"
#include "public/Trevalle/Transfer/TrackerWatchdog.h"

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

struct STRU_BT_CONFIG {
    // Where ".dht_state" and the "<info-hash>.btresume" files live ("" = current directory).
    std::string stateFolder;
    // [bt] download_rate_limit / upload_rate_limit.
    std::wstring launcherIni = L"launcher.ini";
    // DHT bootstrap routers, "host:port" separated by commas.
    std::string dhtRouters = "router.bittorrent.com:6881,router.utorrent.com:6881,dht.transmissionbt.com:6881";
    // First port of the listening range; the next ten are tried when it is taken.
    std::string listenInterfaces = "0.0.0.0:6881,[::]:6881";
    int listenRetries = 10;
    bool enableDht = true;
    bool enableLsd = true;
    bool enableUpnp = true;
    bool enableNatPmp = true;
    // Used for a "url" or "tracker" entry that the seed list lacks; empty skips it.
    std::string defaultWebHost;
};

class CBTDownload : public IInternetTransfer {
public:
    explicit CBTDownload(const STRU_BT_CONFIG& config = STRU_BT_CONFIG());
    // Injected clock and random numbers for the tracker watchdog.
    CBTDownload(const STRU_BT_CONFIG& config, CTrackerWatchdog::Clock clock, CTrackerWatchdog::Random random);
    ~CBTDownload() override;
    CBTDownload(const CBTDownload&) = delete;
    CBTDownload& operator=(const CBTDownload&) = delete;

    bool Start(const STRU_TRANSFER_REQUEST& request) override;
    // Pumps the session; returns the number of connected peers.
    int Update() override;
    uint8_t GetState() override;
    const uintptr_t* GetTransferInfo() override;
    uint32_t GetDoneSize() override;
    uint32_t GetTotalSize() override;
    // 1 when the seed list was read, 0 when it does not open.
    int AddWebSeeds(const char* seedListPath) override;

    // The torrent state in the numbers the watchdog and GetState use (-1 before the first update).
    int GetTorrentState() const { return m_torrentState; }
    const std::string& GetLastError() const { return m_lastError; }
    const CTrackerWatchdog& Watchdog() const { return m_watchdog; }
    std::string ResumeFilePath() const;
    std::string DhtStateFilePath() const;
    // Trackers the torrent had when it started.
    const std::vector<std::pair<std::string, int>>& TorrentTrackers() const { return m_trackers; }

    // libtorrent 2.0 torrent state -> the numbers above.
    static int TranslateState(int state, bool connectingToTracker);
    // Those numbers -> TRANSFER_* (-1, no status yet, gives TRANSFER_IDLE).
    static uint8_t TransferStateOf(int torrentState);
    // A session setting by libtorrent's name, as text ("" when unknown or no session).
    std::string GetSessionSetting(const char* name) const;
    // "launcher.ini" rate: below 1 (or absent) means no limit, which libtorrent writes as 0.
    static int RateLimitSetting(int configured);

private:
    struct Impl;
    void SaveResumeData(bool wait);

    STRU_BT_CONFIG m_config;
    std::unique_ptr<Impl> m_impl;
    CTrackerWatchdog m_watchdog;
    std::vector<std::pair<std::string, int>> m_trackers;
    std::vector<std::wstring> m_localFiles;
    std::wstring m_saveFolder;
    int m_torrentState = -1;
    uintptr_t m_infoWord = 0;
    std::string m_lastError;
};

// The factory's type 1: a download with the default configuration.
IInternetTransfer* CreateBTDownload();
