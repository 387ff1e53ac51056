/*
 * Checks the torrent download class on loopback only: how libtorrent states and rate limits are
 * translated, how a seed-list ini fills the watchdog's web seeds and tracker queue, which session
 * settings a start applies, and how bad torrent files fail. Two end-to-end tests download a real
 * file, one from a plain libtorrent seeder that a local HTTP tracker names as the only peer, one
 * from a web seed served by the local HTTP server. The fixture gives each test its own temporary
 * folder with seed, get and state subfolders and the payload written into seed. MakeTorrent turns
 * that file into a .torrent, and PumpUntilDone drives Update the way a frame loop would.
 */
#include "public/Trevalle/Transfer/BTDownload.h"

#include "TestHttpServer.h"
#include "TransferTestUtil.h"

#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <thread>

#include <libtorrent/alert_types.hpp>
#include <libtorrent/bencode.hpp>
#include <libtorrent/create_torrent.hpp>
#include <libtorrent/session.hpp>
#include <libtorrent/settings_pack.hpp>
#include <libtorrent/torrent_flags.hpp>
#include <libtorrent/torrent_info.hpp>

namespace fs = std::filesystem;
using namespace transfertest;

namespace {

// Settings that keep a session on 127.0.0.1 with nothing sent elsewhere.
lt::settings_pack LoopbackSettings()
{
    // Port 0 lets the system pick a free port; with DHT, local discovery, UPnP and NAT-PMP off and
    // no bootstrap nodes, the session only reaches peers it is told about.
    lt::settings_pack sp;
    sp.set_str(lt::settings_pack::listen_interfaces, "127.0.0.1:0");
    sp.set_bool(lt::settings_pack::enable_dht, false);
    sp.set_bool(lt::settings_pack::enable_lsd, false);
    sp.set_bool(lt::settings_pack::enable_upnp, false);
    sp.set_bool(lt::settings_pack::enable_natpmp, false);
    sp.set_str(lt::settings_pack::dht_bootstrap_nodes, "");
    sp.set_bool(lt::settings_pack::allow_multiple_connections_per_ip, true);
    return sp;
}

STRU_BT_CONFIG LoopbackConfig(const fs::path& dir)
{
    // The same loopback limits set through the transfer's own config; launcher.ini lives in the
    // test folder, so a test controls the rate limits by writing or removing that file.
    STRU_BT_CONFIG c;
    c.stateFolder = dir.string();
    c.launcherIni = Wide((dir / "launcher.ini").string());
    c.dhtRouters = "";
    c.listenInterfaces = "127.0.0.1:0";
    c.listenRetries = 0;
    c.enableDht = c.enableLsd = c.enableUpnp = c.enableNatPmp = false;
    return c;
}

class BTDownloadTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // The folder joins the process id and the test name so concurrent runs and separate tests
        // never share files; remove_all clears anything a crashed run left behind.
        dir = fs::temp_directory_path() / ("bt-" + std::to_string(getpid()) + "-" +
                                           ::testing::UnitTest::GetInstance()->current_test_info()->name());
        fs::remove_all(dir);
        fs::create_directories(dir / "seed");
        fs::create_directories(dir / "get");
        fs::create_directories(dir / "state");
        payload = Payload(1 << 20, 99);
        // Written here because MakeTorrent hashes the file from dir/seed and the seeder serves it
        // from there.
        WriteFile(dir / "seed" / "payload.bin", payload);
    }
    void TearDown() override { fs::remove_all(dir); }

    // A torrent of seed/payload.bin, written to dir/payload.torrent.
    fs::path MakeTorrent(const std::string& tracker)
    {
        lt::file_storage files;
        lt::add_files(files, (dir / "seed" / "payload.bin").string());
        // Pieces of 64 KiB, so the payload is split across several pieces for the peers to
        // exchange.
        lt::create_torrent ct(files, 64 * 1024);
        // An empty tracker string gives a torrent with no tracker, used where peers come from a
        // web seed or are not needed.
        if (!tracker.empty())
            ct.add_tracker(tracker);
        lt::set_piece_hashes(ct, (dir / "seed").string());
        std::vector<char> buf;
        lt::bencode(std::back_inserter(buf), ct.generate());
        const fs::path path = dir / "payload.torrent";
        WriteFile(path, std::string(buf.begin(), buf.end()));
        return path;
    }

    fs::path dir;
    std::string payload;
};

// Pumps the transfer as a frame loop would until it reports done.
uint8_t PumpUntilDone(CBTDownload& bt, int seconds)
{
    // No sleep between calls; if the deadline passes first the state returned is not done and the
    // caller's assertion fails.
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(seconds);
    while (bt.GetState() != TRANSFER_DONE && std::chrono::steady_clock::now() < deadline)
        bt.Update();
    return bt.GetState();
}

} // namespace

TEST(BTDownloadStates, TranslatedToTheNumbersTheCallerKnows)
{
    struct Case {
        int lt;
        bool connecting;
        int watch;
        uint8_t transfer;
    };
    // Each case traces two steps: TranslateState turns a libtorrent state and the connecting flag
    // into a watch number, then TransferStateOf turns that number into the caller's state.
    // Downloading gives 4 (running) but 2 (connecting) while connecting, and checking_resume_data
    // gives 0, which also reads as connecting.
    const std::vector<Case> kCases{
        {lt::torrent_status::checking_files, false, 1, TRANSFER_CHECKING},
        {lt::torrent_status::downloading_metadata, false, 3, TRANSFER_RUNNING},
        {lt::torrent_status::downloading, false, 4, TRANSFER_RUNNING},
        {lt::torrent_status::downloading, true, 2, TRANSFER_CONNECTING},
        {lt::torrent_status::finished, false, 5, TRANSFER_DONE},
        {lt::torrent_status::seeding, false, 6, TRANSFER_DONE},
        {6, false, 7, TRANSFER_CONNECTING}, // allocating
        {lt::torrent_status::checking_resume_data, false, 0, TRANSFER_CONNECTING},
    };
    for (const Case& c : kCases) {
        EXPECT_EQ(CBTDownload::TranslateState(c.lt, c.connecting), c.watch) << c.lt;
        EXPECT_EQ(CBTDownload::TransferStateOf(c.watch), c.transfer) << c.lt;
    }
    // Watch numbers outside 0 to 7 map to idle.
    EXPECT_EQ(CBTDownload::TransferStateOf(-1), TRANSFER_IDLE);
    EXPECT_EQ(CBTDownload::TransferStateOf(8), TRANSFER_IDLE);

    // Unlimited is 0 now, where it was -1.
    struct Rate {
        int configured, setting;
    };
    // Any configured rate at or below zero becomes the setting 0; positive rates pass through
    // unchanged.
    for (Rate r : {Rate{0, 0}, Rate{-1, 0}, Rate{-500, 0}, Rate{1, 1}, Rate{250000, 250000}})
        EXPECT_EQ(CBTDownload::RateLimitSetting(r.configured), r.setting);
}

TEST_F(BTDownloadTest, SeedListFile)
{
    // The url list declares four entries but leaves out url2; the announce list holds two
    // trackers.
    WriteFile(dir / "seeds.ini",
              "[url-list]\nnum=4\nurl0=http://w0/f\nurl1=http://w1/f\nurl3=http://w3/f\nwebseedcount=2\n"
              "[announce-list]\nnum=2\ntracker0=http://t0/announce\ntracker1=http://t1/announce\n");
    STRU_BT_CONFIG config = LoopbackConfig(dir);
    config.defaultWebHost = "http://default/f";
    CBTDownload bt(config);
    // AddWebSeeds returns 1 for a seed list it read, and 0 for a missing path or a null pointer,
    // as checked below.
    EXPECT_EQ(bt.AddWebSeeds((dir / "seeds.ini").string().c_str()), 1);
    // The missing url2 takes the default host.
    EXPECT_EQ(bt.Watchdog().WebSeeds(),
              (std::vector<std::string>{"http://w0/f", "http://w1/f", "http://default/f", "http://w3/f"}));
    EXPECT_EQ(bt.Watchdog().WebSeedCount(), 2);
    // Trackers are queued in file order as pairs of URL and 0.
    ASSERT_EQ(bt.Watchdog().Queue().size(), 2u);
    EXPECT_EQ(bt.Watchdog().Queue()[1], (std::pair<std::string, int>{"http://t1/announce", 0}));

    CBTDownload none(LoopbackConfig(dir));
    EXPECT_EQ(none.AddWebSeeds((dir / "missing.ini").string().c_str()), 0);
    EXPECT_EQ(none.AddWebSeeds(nullptr), 0);
    EXPECT_TRUE(none.Watchdog().WebSeeds().empty());
}

TEST_F(BTDownloadTest, SessionSettingsAndRateLimits)
{
    const fs::path torrent = MakeTorrent("");
    struct Case {
        const char* ini; // launcher.ini text, null for none
        const char* down;
        const char* up;
    };
    const std::vector<Case> kCases{
        {nullptr, "0", "0"},
        {"[bt]\ndownload_rate_limit=0\nupload_rate_limit=-3\n", "0", "0"},
        {"[bt]\ndownload_rate_limit=1\n", "1", "0"},
        {"[bt]\ndownload_rate_limit=250000\nupload_rate_limit=40000\n", "250000", "40000"},
    };
    for (const Case& c : kCases) {
        SCOPED_TRACE(c.ini != nullptr ? c.ini : "no launcher.ini");
        // Removed before each case so the previous case's limits don't carry over; a null text
        // means the defaults apply.
        fs::remove(dir / "launcher.ini");
        if (c.ini != nullptr)
            WriteFile(dir / "launcher.ini", c.ini);
        CBTDownload bt(LoopbackConfig(dir));
        ASSERT_TRUE(bt.Start({Wide(torrent.string()), Wide((dir / "get").string())})) << bt.GetLastError();
        EXPECT_EQ(bt.GetSessionSetting("download_rate_limit"), c.down);
        EXPECT_EQ(bt.GetSessionSetting("upload_rate_limit"), c.up);
    }

    STRU_BT_CONFIG config = LoopbackConfig(dir);
    // Three routers that must appear verbatim in dht_bootstrap_nodes, even though DHT itself stays
    // off.
    config.dhtRouters = "r1.example:6881,r2.example:6881,r3.example:6881";
    CBTDownload bt(config);
    ASSERT_TRUE(bt.Start({Wide(torrent.string()), Wide((dir / "get").string())}));
    // The fixed values a start writes into the session, read back as strings.
    const std::vector<std::pair<const char*, std::string>> kSettings{
        {"user_agent", "libtorrent/0.12.0.0"},
        {"peer_fingerprint", "-LT0C00-"},
        {"use_dht_as_fallback", "0"},
        {"allow_multiple_connections_per_ip", "1"},
        {"dht_max_peers_reply", "50"},
        {"dht_search_branching", "5"},
        {"dht_max_fail_count", "20"},
        {"connections_limit", "60"},
        {"unchoke_slots_limit", "60"},
        {"dht_bootstrap_nodes", config.dhtRouters},
        {"enable_dht", "0"},
        {"enable_lsd", "0"},
        {"enable_upnp", "0"},
        {"enable_natpmp", "0"},
    };
    for (const auto& [name, value] : kSettings)
        EXPECT_EQ(bt.GetSessionSetting(name), value) << name;
    // Started once only.
    EXPECT_FALSE(bt.Start({Wide(torrent.string()), Wide((dir / "get").string())}));
}

TEST_F(BTDownloadTest, TorrentFilesThatDoNotLoad)
{
    // A bencoded dictionary whose info is an integer, so the file parses but holds no torrent.
    WriteFile(dir / "garbage.torrent", "d4:infoi3ee");
    struct Case {
        const char* name;
        fs::path path;
    };
    const std::vector<Case> kCases{{"missing", dir / "none.torrent"}, {"not a torrent", dir / "garbage.torrent"}};
    for (const Case& c : kCases) {
        CBTDownload bt(LoopbackConfig(dir));
        EXPECT_FALSE(bt.Start({Wide(c.path.string()), Wide((dir / "get").string())})) << c.name;
        EXPECT_FALSE(bt.GetLastError().empty()) << c.name;
        // After a failed start Update returns 0 and the transfer stays idle with both sizes 0.
        EXPECT_EQ(bt.Update(), 0);
        EXPECT_EQ(bt.GetState(), TRANSFER_IDLE);
        EXPECT_EQ(bt.GetDoneSize(), 0u);
        EXPECT_EQ(bt.GetTotalSize(), 0u);
    }
}

TEST_F(BTDownloadTest, DownloadsFromALoopbackPeerFoundByTheTracker)
{
    CTestHttpServer tracker;
    const fs::path torrent = MakeTorrent("http://127.0.0.1:" + std::to_string(tracker.Port()) + "/announce");

    // The seeder: a plain session holding the complete file, in seed mode.
    lt::session_params sp;
    sp.settings = LoopbackSettings();
    lt::session seeder(std::move(sp));
    lt::add_torrent_params atp;
    auto seederInfo = std::make_shared<lt::torrent_info>(torrent.string());
    // The seeder waits to be found: announcing, it would be handed itself.
    seederInfo->clear_trackers();
    atp.ti = seederInfo;
    atp.save_path = (dir / "seed").string();
    // Seed mode takes the file as complete instead of checking it before serving.
    atp.flags |= lt::torrent_flags::seed_mode;
    // Active at once: a queued torrent turns incoming peers away.
    atp.flags &= ~(lt::torrent_flags::auto_managed | lt::torrent_flags::paused);
    lt::torrent_handle seeding = seeder.add_torrent(atp);
    int port = 0;
    // Waits up to 500 rounds of 10 ms for the seeder to have a listen port and reach the seeding
    // state before the tracker names it.
    for (int i = 0; i < 500 && (port == 0 || seeding.status().state != lt::torrent_status::seeding); ++i) {
        port = seeder.listen_port();
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    ASSERT_NE(port, 0);
    ASSERT_EQ(seeding.status().state, lt::torrent_status::seeding);

    // The tracker names the seeder as the one peer (compact form).
    STRU_TEST_HTTP_REPLY announce;
    announce.body = std::string("d8:intervali1800e5:peers6:") + char(127) + char(0) + char(0) + char(1) +
                    char((port >> 8) & 0xFF) + char(port & 0xFF) + "e";
    tracker.Set("/announce", announce);

    {
        // The block ends before the .dht_state check, so bt is destroyed first and the test
        // expects the file to exist after that.
        CBTDownload bt(LoopbackConfig(dir / "state"));
        EXPECT_EQ(bt.GetState(), TRANSFER_IDLE); // before the first update
        ASSERT_TRUE(bt.Start({Wide(torrent.string()), Wide((dir / "get").string())})) << bt.GetLastError();
        EXPECT_EQ(bt.GetTotalSize(), payload.size());
        ASSERT_EQ(PumpUntilDone(bt, 60), TRANSFER_DONE);
        EXPECT_EQ(bt.GetDoneSize(), payload.size());
        EXPECT_EQ(ReadFile(dir / "get" / "payload.bin"), payload);
        EXPECT_EQ(bt.TorrentTrackers().size(), 1u);
        // GetTransferInfo points at a word holding the address of the transfer's list of local
        // file paths.
        const auto* files = reinterpret_cast<const std::vector<std::wstring>*>(*bt.GetTransferInfo());
        ASSERT_EQ(files->size(), 1u);
        EXPECT_EQ(files->front(), Wide((dir / "get" / "payload.bin").string()));

        // The finished torrent saves its resume data on its own.
        const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(10);
        // Update keeps running until the resume file appears or 10 s pass.
        while (!fs::exists(bt.ResumeFilePath()) && std::chrono::steady_clock::now() < deadline)
            bt.Update();
        EXPECT_TRUE(fs::exists(bt.ResumeFilePath()));
        EXPECT_EQ(fs::path(bt.ResumeFilePath()).parent_path(), dir / "state");
    }
    EXPECT_TRUE(fs::exists(dir / "state" / ".dht_state"));
    EXPECT_FALSE(tracker.Requests().empty());

    // Started again over the complete file and its resume data: done without a peer.
    tracker.Set("/announce", STRU_TEST_HTTP_REPLY{200, "d8:intervali1800e5:peers0:e", true, true, 0, 0, ""});
    // A new transfer on the same state folder; the tracker now returns no peers, so finishing
    // shows the result comes from the complete file and the saved resume data.
    CBTDownload again(LoopbackConfig(dir / "state"));
    ASSERT_TRUE(again.Start({Wide(torrent.string()), Wide((dir / "get").string())}));
    EXPECT_EQ(PumpUntilDone(again, 30), TRANSFER_DONE);
}

TEST_F(BTDownloadTest, DownloadsFromAWebSeed)
{
    // The HTTP server plays the web seed, serving the whole payload at the path named in
    // seeds.ini; the torrent has no tracker.
    CTestHttpServer web;
    STRU_TEST_HTTP_REPLY file;
    file.body = payload;
    web.Set("/files/payload.bin", file);
    const fs::path torrent = MakeTorrent("");
    WriteFile(dir / "seeds.ini", "[url-list]\nnum=1\nurl0=http://127.0.0.1:" + std::to_string(web.Port()) +
                                     "/files/payload.bin\nwebseedcount=1\n[announce-list]\nnum=0\n");
    CBTDownload bt(LoopbackConfig(dir / "state"));
    ASSERT_EQ(bt.AddWebSeeds((dir / "seeds.ini").string().c_str()), 1);
    ASSERT_TRUE(bt.Start({Wide(torrent.string()), Wide((dir / "get").string())}));
    ASSERT_EQ(PumpUntilDone(bt, 60), TRANSFER_DONE);
    EXPECT_EQ(ReadFile(dir / "get" / "payload.bin"), payload);
    EXPECT_TRUE(bt.Watchdog().WebSeedsAdded());
    // At least one request must carry a Range header, showing the web seed was read by byte range;
    // header names are looked up in lower case.
    bool ranged = false;
    for (const auto& r : web.Requests())
        ranged = ranged || r.headers.count("range") != 0;
    EXPECT_TRUE(ranged);
}
