/*
 * Checks the HTTP download and upload transfers against a local test server: URL splitting and
 * local file names, the factory, resuming a download from bytes already on disk, failing replies
 * and refused starts, cancel and release, and the upload's POST and its worker. The fixture clears
 * proxy variables, gives each test a fresh temporary folder, and builds transfers whose host
 * files.example is connected to the local server, so URLs keep that name while traffic stays on
 * 127.0.0.1. Tests start a transfer, let WaitFinal call Update every 2 ms until a final state or a
 * 20 s deadline, then inspect the file, the counters and the requests the server logged.
 */
#include "public/Trevalle/Transfer/HttpTransfer.h"

#include "TestHttpServer.h"
#include "TransferTestUtil.h"

#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <memory>
#include <optional>
#include <sstream>
#include <thread>

namespace fs = std::filesystem;
using namespace transfertest;

namespace {

// Never resolved by name; SetConnectTo maps it to the test server.
const char kHost[] = "files.example";

// Polls as a window would each frame until the state is final or a generous
// deadline passes (a hang shows as a failure, not a stuck run).
uint8_t WaitFinal(IInternetTransfer& t, bool (*final)(uint8_t) = nullptr)
{
    // Without a predicate, done and failed are final; the cancel test passes its own that accepts
    // idle.
    auto isFinal = final != nullptr ? final : [](uint8_t s) { return s == TRANSFER_DONE || s == TRANSFER_FAILED; };
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(20);
    uint8_t state = t.GetState();
    while (!isFinal(state) && std::chrono::steady_clock::now() < deadline) {
        std::this_thread::sleep_for(std::chrono::milliseconds(2));
        t.Update();
        state = t.GetState();
    }
    // One more Update after a final state lets the transfer act on it, such as stopping its
    // worker; the state returned is the one read before that call.
    t.Update();
    return state;
}

class HttpTransferTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // Test traffic stays on 127.0.0.1 whatever proxy the machine has.
        for (const char* v : {"http_proxy", "HTTP_PROXY", "all_proxy", "ALL_PROXY"})
            unsetenv(v);
        // Named from the process id and the test name and cleared first, so no run or test sees
        // another's files.
        dir = fs::temp_directory_path() /
              ("transfer-" + std::to_string(getpid()) + "-" +
               ::testing::UnitTest::GetInstance()->current_test_info()->name());
        fs::remove_all(dir);
        fs::create_directories(dir);
    }
    void TearDown() override { fs::remove_all(dir); }

    std::unique_ptr<CHttpDownload> Download()
    {
        auto d = std::make_unique<CHttpDownload>();
        // Routes files.example to the local server instead of resolving it.
        d->SetConnectTo(server.ConnectTo(kHost));
        return d;
    }
    std::unique_ptr<CHttpUpLoad> Upload()
    {
        auto u = std::make_unique<CHttpUpLoad>();
        u->SetConnectTo(server.ConnectTo(kHost));
        return u;
    }
    STRU_TRANSFER_REQUEST Get(const std::string& path, const fs::path& folder) const
    {
        // The URL names the fake host; the second field is the destination folder.
        return {Wide(std::string("http://") + kHost + path), Wide(folder.string())};
    }

    CTestHttpServer server;
    fs::path dir;
};

} // namespace

// --- URL and names --------------------------------------------------------

TEST(HttpUrl, SplitsAsTheServerPathsAreWritten)
{
    struct Case {
        std::wstring url;
        bool ok;
        std::wstring host, path, file;
    };
    // A URL without the scheme still splits; a host with no slash after it fails, while a lone
    // slash succeeds with an empty file name. The file name is everything after the last slash,
    // even inside a query, so "id=3/4" gives "4".
    const std::vector<Case> kCases{
        {L"http://web.example/match/pic/001.jpg", true, L"web.example", L"/match/pic/001.jpg", L"001.jpg"},
        {L"web.example/match/pic/001.jpg", true, L"web.example", L"/match/pic/001.jpg", L"001.jpg"},
        {L"http://web.example", false, L"", L"", L""},
        {L"http://web.example/", true, L"web.example", L"/", L""},
        {L"http://h/a/b.php?id=3/4", true, L"h", L"/a/b.php?id=3/4", L"4"},
        // "http://" anywhere drops the first seven characters, wherever it stands.
        {L"https://h/x?u=http://y", true, L"", L"/h/x?u=http://y", L"y"},
        {L"", false, L"", L"", L""},
    };
    for (const Case& c : kCases) {
        std::wstring host, path, file;
        EXPECT_EQ(SplitHttpUrl(c.url, host, path, file), c.ok) << std::string(c.url.begin(), c.url.end());
        if (c.ok) {
            EXPECT_EQ(host, c.host);
            EXPECT_EQ(path, c.path);
            EXPECT_EQ(file, c.file);
        }
    }
}

TEST(HttpUrl, LocalNameStaysAPlainNameInsideTheFolder)
{
    struct Case {
        std::wstring name, plain;
    };
    // The query or fragment is cut first, then only the part after the last slash or backslash is
    // kept; "." and ".." become empty, and "?x=../../y" is empty because the cut leaves nothing.
    const std::vector<Case> kCases{
        {L"001.jpg", L"001.jpg"},       {L"show.php?id=3", L"show.php"}, {L"a.jpg#top", L"a.jpg"},
        {L"..", L""},                   {L".", L""},                     {L"..\\..\\evil.dll", L"evil.dll"},
        {L"?x=../../y", L""},           {L"", L""},                      {L"图片.png", L"图片.png"},
    };
    for (const Case& c : kCases)
        EXPECT_EQ(PlainFileName(c.name), c.plain);
}

TEST(HttpTransferFactory, TypesAndRelease)
{
    struct Case {
        uint8_t type;
        bool made;
        int webSeeds;
    };
    // The torrent download reads seed lists: a missing one gives 0.
    const std::vector<Case> kCases{{0, true, -1}, {1, true, 0}, {2, true, -1}, {3, false, 0}, {255, false, 0}};
    // Type 1 is the torrent transfer and returns 0 here; the other made types return -1, and types
    // 3 and 255 give no object.
    for (const Case& c : kCases) {
        IInternetTransfer* t = CreateInternetTransfer(c.type);
        EXPECT_EQ(t != nullptr, c.made) << int(c.type);
        if (t != nullptr) {
            EXPECT_EQ(t->AddWebSeeds("seeds.ini"), c.webSeeds);
            EXPECT_EQ(t->GetDoneSize(), 0u);
            EXPECT_EQ(t->GetTotalSize(), 0u);
        }
        // Release is called for every type, including those that made nothing, and also accepts
        // null.
        ReleaseInternetTransfer(c.type, t);
    }
    ReleaseInternetTransfer(2, nullptr);

    // A fresh download is idle; a fresh upload reads as running until it ends.
    CHttpDownload d;
    CHttpUpLoad u;
    EXPECT_EQ(d.GetState(), TRANSFER_IDLE);
    EXPECT_EQ(u.GetState(), TRANSFER_RUNNING);
    EXPECT_EQ(*u.GetTransferInfo(), 0u);
}

// --- Download -------------------------------------------------------------

TEST_F(HttpTransferTest, DownloadAgainstTheLocalFile)
{
    const std::string body = Payload(100000);
    struct Case {
        const char* name;
        std::optional<std::string> local; // what the folder holds before
        bool honourRange;
        uint8_t state;
        std::optional<std::string> after; // what it holds after
        size_t requests;
        const char* range; // Range header of the second request
    };
    const std::string wrongStart = std::string(30000, 'x');
    // The first request never carries Range; only a partial local file leads to a second request
    // for the rest, "bytes=30000-" after 30000 bytes kept. A longer local file fails untouched.
    // When the range is honoured the stale 30000 bytes stay and the rest is appended, since the
    // download trusts what is on disk.
    const std::vector<Case> kCases{
        {"absent", std::nullopt, true, TRANSFER_DONE, body, 1, nullptr},
        {"absent, range ignored", std::nullopt, false, TRANSFER_DONE, body, 1, nullptr},
        {"complete", body, true, TRANSFER_DONE, body, 1, nullptr},
        {"complete, range ignored", body, false, TRANSFER_DONE, body, 1, nullptr},
        {"longer", body + "tail", true, TRANSFER_FAILED, body + "tail", 1, nullptr},
        {"longer, range ignored", body + "tail", false, TRANSFER_FAILED, body + "tail", 1, nullptr},
        {"partial", body.substr(0, 30000), true, TRANSFER_DONE, body, 2, "bytes=30000-"},
        {"partial, range ignored", body.substr(0, 30000), false, TRANSFER_DONE, body, 2, "bytes=30000-"},
        // A server that ignores the range restarts the file: nothing stale survives.
        {"stale partial, range ignored", wrongStart, false, TRANSFER_DONE, body, 2, "bytes=30000-"},
        {"stale partial, range honoured", wrongStart, true, TRANSFER_DONE, wrongStart + body.substr(30000), 2,
         "bytes=30000-"},
    };
    // Numbers each case's path and local file; n is already incremented when the local name is
    // formed, hence n - 1.
    int n = 0;
    for (const Case& c : kCases) {
        SCOPED_TRACE(c.name);
        const std::string path = "/pics/" + std::to_string(n++) + ".jpg";
        STRU_TEST_HTTP_REPLY reply;
        reply.body = body;
        reply.honourRange = c.honourRange;
        server.Set(path, reply);
        const fs::path local = dir / (std::to_string(n - 1) + ".jpg");
        if (c.local)
            WriteFile(local, *c.local);
        const size_t before = server.Requests().size();

        auto d = Download();
        ASSERT_TRUE(d->Start(Get(path, dir)));
        EXPECT_EQ(WaitFinal(*d), c.state) << d->GetLastFailure();
        EXPECT_EQ(ReadFile(local), c.after);
        EXPECT_EQ(d->GetTotalSize(), body.size());
        // Done size is checked only where the file was written, not where the complete or longer
        // file was left as it was.
        if (c.state == TRANSFER_DONE && c.local != c.after) {
            EXPECT_EQ(d->GetDoneSize(), body.size());
        }
        const auto requests = server.Requests();
        ASSERT_EQ(requests.size() - before, c.requests);
        EXPECT_EQ(requests[before].method, "GET");
        EXPECT_EQ(requests[before].headers.count("range"), 0u);
        // Every first request is a GET with user agent "MyAgent".
        EXPECT_EQ(requests[before].headers.at("user-agent"), "MyAgent");
        if (c.range != nullptr) {
            EXPECT_EQ(requests.back().headers.at("range"), c.range);
        }
    }
}

// Bigger than the download's receive buffer, sent in pieces that never line up with it.
TEST_F(HttpTransferTest, ALargeFileArrivesWholeInUnevenPieces)
{
    const std::string body = Payload(1300007, 11);
    STRU_TEST_HTTP_REPLY reply;
    reply.body = body;
    reply.chunk = 70001;
    server.Set("/big/large.bin", reply);
    auto d = Download();
    ASSERT_TRUE(d->Start(Get("/big/large.bin", dir)));
    ASSERT_EQ(WaitFinal(*d), TRANSFER_DONE) << d->GetLastFailure();
    EXPECT_EQ(d->GetDoneSize(), body.size());
    // Compared with EXPECT_TRUE so a failure doesn't print both long strings.
    EXPECT_TRUE(ReadFile(dir / "large.bin") == body);
}

TEST_F(HttpTransferTest, DownloadRepliesThatFail)
{
    struct Case {
        const char* name;
        STRU_TEST_HTTP_REPLY reply;
        uint8_t state;
        bool fileLeft;
    };
    STRU_TEST_HTTP_REPLY notFound;
    notFound.status = 404;
    notFound.body = "<html>missing</html>";
    STRU_TEST_HTTP_REPLY serverError;
    serverError.status = 500;
    serverError.body = "oops";
    STRU_TEST_HTTP_REPLY noLength;
    noLength.body = "a body whose size nobody told";
    noLength.sendLength = false;
    // Left at its defaults, this reply succeeds with no body and leaves an empty file.
    STRU_TEST_HTTP_REPLY empty;
    const std::vector<Case> kCases{
        {"404", notFound, TRANSFER_FAILED, false},
        {"500", serverError, TRANSFER_FAILED, false},
        {"no Content-Length", noLength, TRANSFER_FAILED, false},
        {"empty body", empty, TRANSFER_DONE, true},
    };
    int n = 0;
    for (const Case& c : kCases) {
        SCOPED_TRACE(c.name);
        const std::string name = std::to_string(n++) + ".dat";
        server.Set("/f/" + name, c.reply);
        auto d = Download();
        ASSERT_TRUE(d->Start(Get("/f/" + name, dir)));
        EXPECT_EQ(WaitFinal(*d), c.state);
        // Failed replies leave no file behind; the empty body leaves an empty one.
        EXPECT_EQ(fs::exists(dir / name), c.fileLeft);
    }
    // Nobody listening: a failure too.
    CHttpDownload d;
    d.SetConnectTo(std::string(kHost) + ":80:127.0.0.1:1");
    ASSERT_TRUE(d.Start(Get("/f/x.dat", dir)));
    EXPECT_EQ(WaitFinal(d), TRANSFER_FAILED);
}

TEST_F(HttpTransferTest, DroppedConnectionFailsAndTheNextStartResumes)
{
    const std::string body = Payload(80000);
    STRU_TEST_HTTP_REPLY cut;
    cut.body = body;
    // The server drops the connection after 50000 of 80000 bytes; the total is already known and
    // the bytes received stay on disk.
    cut.cutAfter = 50000;
    server.Set("/big/file.bin", cut);
    auto d = Download();
    ASSERT_TRUE(d->Start(Get("/big/file.bin", dir)));
    EXPECT_EQ(WaitFinal(*d), TRANSFER_FAILED);
    EXPECT_EQ(d->GetTotalSize(), body.size());
    EXPECT_EQ(ReadFile(dir / "file.bin"), body.substr(0, 50000));

    STRU_TEST_HTTP_REPLY whole;
    whole.body = body;
    server.Set("/big/file.bin", whole);
    // The same object starts again and asks only for the missing tail.
    ASSERT_TRUE(d->Start(Get("/big/file.bin", dir)));
    EXPECT_EQ(WaitFinal(*d), TRANSFER_DONE);
    EXPECT_EQ(ReadFile(dir / "file.bin"), body);
    EXPECT_EQ(server.Requests().back().headers.at("range"), "bytes=50000-");
}

TEST_F(HttpTransferTest, DownloadStartRefusals)
{
    struct Case {
        const char* name;
        STRU_TRANSFER_REQUEST request;
    };
    const std::wstring folder = Wide(dir.string());
    const std::vector<Case> kCases{
        {"empty URL", {L"", folder}},
        {"empty folder", {L"http://h/a.jpg", L""}},
        {"no slash", {L"http://h", folder}},
        {"no file name", {L"http://h/dir/", folder}},
        {"dot-dot file name", {L"http://h/dir/..", folder}},
        {"query only", {L"http://h/a/?x=1", folder}},
        {"URL of 256 characters", {L"http://h/" + std::wstring(247, L'a'), folder}},
        {"folder of 256 characters", {L"http://h/a.jpg", std::wstring(256, L'd')}},
    };
    for (const Case& c : kCases) {
        CHttpDownload d;
        EXPECT_FALSE(d.Start(c.request)) << c.name;
        EXPECT_EQ(d.GetState(), TRANSFER_IDLE) << c.name;
    }
    CHttpDownload d;
    d.SetConnectTo(server.ConnectTo(kHost));
    server.Set("/a/q.php", STRU_TEST_HTTP_REPLY{200, "data", true, true, 0, 0, ""});
    // Query text stays on the request but never reaches the file name; the
    // folder gets its separator.
    ASSERT_TRUE(d.Start({Wide(std::string("http://") + kHost + "/a/q.php?id=1&x=..%2F"), Wide(dir.string())}));
    EXPECT_EQ(WaitFinal(d), TRANSFER_DONE);
    // The local path joins the folder and file name with a backslash.
    EXPECT_EQ(d.GetLocalPath(), Wide(dir.string()) + L"\\q.php");
    EXPECT_EQ(ReadFile(dir / "q.php"), std::string("data"));
    EXPECT_EQ(server.Requests().back().target, "/a/q.php?id=1&x=..%2F");
}

TEST_F(HttpTransferTest, DownloadCreatesOneFolderLevel)
{
    server.Set("/p/1.jpg", STRU_TEST_HTTP_REPLY{200, "abc", true, true, 0, 0, ""});
    auto d = Download();
    ASSERT_TRUE(d->Start(Get("/p/1.jpg", dir / "MatchCache")));
    EXPECT_EQ(WaitFinal(*d), TRANSFER_DONE);
    EXPECT_EQ(ReadFile(dir / "MatchCache" / "1.jpg"), std::string("abc"));

    auto deep = Download();
    // Neither a nor a/b exists; one missing level is created but not two, so this fails.
    ASSERT_TRUE(deep->Start(Get("/p/1.jpg", dir / "a" / "b")));
    EXPECT_EQ(WaitFinal(*deep), TRANSFER_FAILED);
}

TEST_F(HttpTransferTest, BusyDownloadRefusesStartAndKeepsItsPath)
{
    // 200000 bytes in 1000-byte chunks 5 ms apart, about a second, so the second Start arrives
    // while the first is busy.
    STRU_TEST_HTTP_REPLY slow;
    slow.body = Payload(200000);
    slow.chunk = 1000;
    slow.chunkDelayMs = 5;
    server.Set("/slow/big.bin", slow);
    server.Set("/fast/next.bin", STRU_TEST_HTTP_REPLY{200, "next", true, true, 0, 0, ""});

    auto d = Download();
    ASSERT_TRUE(d->Start(Get("/slow/big.bin", dir)));
    // Read before the refused start; afterwards it must still point at the first file's path.
    const uintptr_t* info = d->GetTransferInfo();
    EXPECT_FALSE(d->Start(Get("/fast/next.bin", dir)));
    const auto* path = reinterpret_cast<const std::wstring*>(*info);
    EXPECT_EQ(*path, Wide(dir.string()) + L"\\big.bin");
    EXPECT_EQ(WaitFinal(*d), TRANSFER_DONE);
    EXPECT_EQ(ReadFile(dir / "big.bin"), slow.body);

    // Once done it takes the next file, with fresh counters.
    ASSERT_TRUE(d->Start(Get("/fast/next.bin", dir)));
    EXPECT_EQ(WaitFinal(*d), TRANSFER_DONE);
    // Counters start fresh for the new file: "next" is 4 bytes.
    EXPECT_EQ(d->GetDoneSize(), 4u);
    EXPECT_EQ(d->GetTotalSize(), 4u);
    EXPECT_EQ(*reinterpret_cast<const std::wstring*>(*d->GetTransferInfo()), Wide(dir.string()) + L"\\next.bin");

    // Each download has its own info word.
    CHttpDownload other;
    EXPECT_NE(other.GetTransferInfo(), d->GetTransferInfo());
    EXPECT_EQ(*reinterpret_cast<const std::wstring*>(*d->GetTransferInfo()), Wide(dir.string()) + L"\\next.bin");
}

TEST_F(HttpTransferTest, CancelAndReleaseEndASlowDownload)
{
    STRU_TEST_HTTP_REPLY crawl;
    crawl.body = Payload(1 << 20);
    crawl.chunk = 512;
    crawl.chunkDelayMs = 50; // about two minutes in all
    server.Set("/slow/crawl.bin", crawl);

    auto d = Download();
    ASSERT_TRUE(d->Start(Get("/slow/crawl.bin", dir)));
    // Waits with no deadline until some bytes arrive, so the cancel cuts a transfer in progress.
    while (d->GetDoneSize() == 0)
        std::this_thread::sleep_for(std::chrono::milliseconds(2));
    d->Cancel();
    // After Cancel the state goes back to idle, not failed.
    EXPECT_EQ(WaitFinal(*d, [](uint8_t s) { return s == TRANSFER_IDLE; }), TRANSFER_IDLE);
    EXPECT_EQ(d->GetWorkerState(), CHttpTransferBase::WORKER_CANCELLED);
    // What arrived stays for a later resume.
    EXPECT_GT(fs::file_size(dir / "crawl.bin"), 0u);
    EXPECT_LT(fs::file_size(dir / "crawl.bin"), crawl.body.size());

    // A cancelled download takes the next request, and resumes from what it kept.
    const auto kept = fs::file_size(dir / "crawl.bin");
    STRU_TEST_HTTP_REPLY quick;
    quick.body = crawl.body;
    server.Set("/slow/crawl.bin", quick);
    const size_t before = server.Requests().size();
    // Two requests: the unranged first one, then one for the bytes after those kept.
    ASSERT_TRUE(d->Start(Get("/slow/crawl.bin", dir)));
    EXPECT_EQ(WaitFinal(*d), TRANSFER_DONE) << d->GetLastFailure();
    EXPECT_EQ(ReadFile(dir / "crawl.bin"), crawl.body);
    EXPECT_EQ(server.Requests().back().headers.at("range"), "bytes=" + std::to_string(kept) + "-");
    EXPECT_EQ(server.Requests().size() - before, 2u);

    // Releasing a running download stops it (the test would hang otherwise).
    IInternetTransfer* t = CreateInternetTransfer(0);
    // The cast relies on factory type 0 being the HTTP download.
    static_cast<CHttpDownload*>(t)->SetConnectTo(server.ConnectTo(kHost));
    ASSERT_TRUE(t->Start(Get("/slow/crawl.bin", dir / "second")));
    ReleaseInternetTransfer(0, t);
}

// --- Upload ---------------------------------------------------------------

TEST_F(HttpTransferTest, UploadPostsTheFileBytes)
{
    struct Case {
        const char* name;
        std::optional<std::string> file;
        int status;
        uint8_t state;
        bool sent;
    };
    // Status 201 also counts as success; a 404 or 500 still sends the body but ends failed.
    const std::vector<Case> kCases{
        {"small", std::string("MatchWebData"), 200, TRANSFER_DONE, true},
        {"several chunks", Payload(50000, 3), 200, TRANSFER_DONE, true},
        {"binary with zeros", std::string("\0\1\0\2", 4), 201, TRANSFER_DONE, true},
        {"server error", std::string("data"), 500, TRANSFER_FAILED, true},
        {"not found", std::string("data"), 404, TRANSFER_FAILED, true},
        // Nothing to send is no success.
        {"missing file", std::nullopt, 200, TRANSFER_FAILED, false},
        {"empty file", std::string(), 200, TRANSFER_FAILED, false},
    };
    int n = 0;
    for (const Case& c : kCases) {
        SCOPED_TRACE(c.name);
        const std::string path = "/up/" + std::to_string(n) + ".php";
        server.Set(path, STRU_TEST_HTTP_REPLY{c.status, "ok", true, true, 0, 0, ""});
        const fs::path file = dir / ("MatchWebData" + std::to_string(n++) + ".dat");
        if (c.file)
            WriteFile(file, *c.file);
        const size_t before = server.Requests().size();
        auto u = Upload();
        ASSERT_TRUE(u->Start({Wide(std::string("http://") + kHost + path), Wide(file.string())}));
        EXPECT_EQ(WaitFinal(*u), c.state) << u->GetLastFailure();
        const auto requests = server.Requests();
        // A missing or empty file fails without sending any request.
        ASSERT_EQ(requests.size() - before, c.sent ? 1u : 0u);
        if (c.sent) {
            const STRU_TEST_HTTP_REQUEST& r = requests.back();
            EXPECT_EQ(r.method, "POST");
            EXPECT_EQ(r.target, path);
            EXPECT_EQ(r.body, *c.file);
            // The body is the raw file bytes with no Content-Type or Expect header, sent with user
            // agent "HttpSendRequestEx".
            EXPECT_EQ(r.headers.count("content-type"), 0u);
            EXPECT_EQ(r.headers.count("expect"), 0u);
            EXPECT_EQ(r.headers.at("user-agent"), "HttpSendRequestEx");
            EXPECT_EQ(u->GetDoneSize(), c.file->size());
            EXPECT_EQ(u->GetTotalSize(), c.file->size());
        }
    }
}

TEST_F(HttpTransferTest, UploadWorkerTakesTheNextRequest)
{
    server.Set("/up/a", STRU_TEST_HTTP_REPLY{200, "", true, true, 0, 0, ""});
    WriteFile(dir / "one.dat", "first");
    WriteFile(dir / "two.dat", "second!");
    const std::wstring url = Wide(std::string("http://") + kHost + "/up/a");
    CHttpUpLoad u;
    u.SetConnectTo(server.ConnectTo(kHost));
    // Refused before anything is sent: empty URL, empty file path, and a URL with no path.
    EXPECT_FALSE(u.Start({L"", Wide((dir / "one.dat").string())}));
    EXPECT_FALSE(u.Start({url, L""}));
    EXPECT_FALSE(u.Start({L"http://nohost", Wide((dir / "one.dat").string())}));

    ASSERT_TRUE(u.Start({url, Wide((dir / "one.dat").string())}));
    // Poll without Update: the worker stays alive between uploads.
    while (u.GetState() != TRANSFER_DONE)
        std::this_thread::sleep_for(std::chrono::milliseconds(2));
    // Without Update nothing stops the worker between uploads.
    EXPECT_TRUE(u.IsWorkerAlive());
    ASSERT_TRUE(u.Start({url, Wide((dir / "two.dat").string())}));
    EXPECT_EQ(WaitFinal(u), TRANSFER_DONE);
    EXPECT_FALSE(u.IsWorkerAlive()); // Update stopped it once the state was final
    EXPECT_EQ(u.GetState(), TRANSFER_DONE);
    const auto requests = server.Requests();
    ASSERT_EQ(requests.size(), 2u);
    EXPECT_EQ(requests[0].body, "first");
    EXPECT_EQ(requests[1].body, "second!");

    // A stopped worker is started again by the next request.
    ASSERT_TRUE(u.Start({url, Wide((dir / "one.dat").string())}));
    EXPECT_EQ(WaitFinal(u), TRANSFER_DONE);
    EXPECT_EQ(server.Requests().size(), 3u);

    // While an upload runs (the server answers slowly) a new one is refused.
    STRU_TEST_HTTP_REPLY slow;
    slow.body = std::string(2000, 'r');
    slow.chunk = 100;
    slow.chunkDelayMs = 10;
    server.Set("/up/slow", slow);
    // The slow reply keeps the upload waiting; once the server has logged the fourth request, a
    // new Start is refused and no fifth request arrives.
    ASSERT_TRUE(u.Start({Wide(std::string("http://") + kHost + "/up/slow"), Wide((dir / "one.dat").string())}));
    while (server.Requests().size() < 4)
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    EXPECT_FALSE(u.Start({url, Wide((dir / "two.dat").string())}));
    EXPECT_EQ(WaitFinal(u), TRANSFER_DONE);
    EXPECT_EQ(server.Requests().size(), 4u);
}
