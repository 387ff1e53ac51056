/*
 * Runs one BitTorrent download through a libtorrent session owned by this object and reports it
 * through the transfer interface. Start reads and decodes the torrent file, builds the session
 * settings, restores the saved DHT state and any matching resume data, then adds the torrent.
 * Update, called repeatedly by the owner, feeds the torrent's state and peer count to the tracker
 * watchdog, drains alerts to write resume data, and caches the status the getters report. The
 * destructor pauses a torrent that has metadata, waits up to ten seconds for its resume data, and
 * writes the DHT state back. Both state files live under the configured state folder and are
 * replaced through a temporary file.
 */
#include "public/Trevalle/Transfer/BTDownload.h"

#include "public/Trevalle/Basefun.h"
#include "public/Trevalle/IniFile.h"

#include <chrono>
#include <fstream>
#include <random>
#include <thread>

#include <libtorrent/add_torrent_params.hpp>
#include <libtorrent/alert_types.hpp>
#include <libtorrent/announce_entry.hpp>
#include <libtorrent/fingerprint.hpp>
#include <libtorrent/read_resume_data.hpp>
#include <libtorrent/session.hpp>
#include <libtorrent/session_params.hpp>
#include <libtorrent/settings_pack.hpp>
#include <libtorrent/torrent_handle.hpp>
#include <libtorrent/torrent_info.hpp>
#include <libtorrent/torrent_status.hpp>
#include <libtorrent/write_resume_data.hpp>

// The session follows the settings of the 0.12 interface this download was
// written for. Where 2.0 has a different form:
//   session fingerprint L T 0.12.0.0      -> peer_fingerprint "-LT0C00-" form
//   session_settings defaults + agent      -> settings_pack user_agent
//   use_dht_as_fallback off                -> use_dht_as_fallback
//   allow_multiple_connections_per_ip on   -> allow_multiple_connections_per_ip
//   dht_settings max_peers_reply 50        -> dht_max_peers_reply
//   dht_settings search_branching 5        -> dht_search_branching
//   dht_settings max_fail_count 20         -> dht_max_fail_count
//   start_dht(state)                       -> enable_dht + session_params dht state
//   add_dht_router x3                      -> dht_bootstrap_nodes (always set: the
//                                             2.0 default is a public host of its own)
//   set_max_connections 60                 -> connections_limit
//   set_max_uploads 60                     -> unchoke_slots_limit
//   set_download/upload_rate_limit -1      -> download/upload_rate_limit 0
//   listen_on 6881..6891                   -> listen_interfaces + max_retry_port_bind
//   set_severity_level (every alert)       -> alert_mask all
//   dht_state() / entry                    -> session_state + write_session_params_buf
//   compact allocation off                 -> storage_mode_sparse
//   write_resume_data() (blocking)         -> save_resume_data + save_resume_data_alert
//   torrent_handle set_max_connections 60  -> torrent_handle::set_max_connections
// With no 2.0 form: the DHT service port (the DHT shares the listen port),
// the half-open connection limit, the 16 KiB block size (now fixed), the
// sequenced download threshold, peer-country lookups, and Boost.Filesystem's
// name check. Local peer discovery, UPnP and NAT-PMP, unknown to 0.12, are
// settings of the configuration.

namespace {

// Size caps for ReadWhole: 64 MiB for torrent and resume files, 16 MiB for the DHT state; a larger
// file counts as unreadable rather than being loaded.
constexpr size_t kMaxTorrentFile = 64u << 20;
constexpr size_t kMaxStateFile = 16u << 20;

// Reads a whole file of bounded size; false when it does not open or is too large.
bool ReadWhole(const std::string& path, std::vector<char>& out, size_t limit)
{
    // Opening at the end (ate) lets tellg give the file size without a separate stat call.
    std::ifstream in(path, std::ios::binary | std::ios::ate);
    if (!in)
        return false;
    // tellg returns -1 on failure, which the size < 0 test turns into false.
    const std::streamoff size = in.tellg();
    if (size < 0 || size_t(size) > limit)
        return false;
    out.resize(size_t(size));
    in.seekg(0);
    // An empty file gives true with an empty vector; callers that need content check empty()
    // themselves.
    return size == 0 || bool(in.read(out.data(), size));
}

// Writes data to path + ".tmp" first and renames it over path; false when the temporary file
// cannot be written or the rename fails, and in both cases the old file at path is untouched.
bool WriteWhole(const std::string& path, const std::vector<char>& data)
{
    const std::string tmp = path + ".tmp";
    {
        // The inner scope closes the stream before the rename runs.
        std::ofstream out(tmp, std::ios::binary | std::ios::trunc);
        if (!out || !out.write(data.data(), std::streamsize(data.size())))
            return false;
    }
    // Replace in one step so a crash never leaves half a state file.
    return std::rename(tmp.c_str(), path.c_str()) == 0;
}

// Lower-case hex of the 20-byte hash, high nibble first: a byte 0xA7 becomes "a7", so the result
// is 40 characters long.
std::string Hex(const lt::sha1_hash& h)
{
    static const char kDigits[] = "0123456789abcdef";
    std::string s;
    for (char c : h) {
        const auto b = static_cast<unsigned char>(c);
        s += kDigits[b >> 4];
        s += kDigits[b & 15];
    }
    return s;
}

// Seconds on the monotonic clock, the watchdog's default clock; only differences between readings
// mean anything, since steady_clock's epoch is unspecified.
double TickSeconds()
{
    using namespace std::chrono;
    return duration<double>(steady_clock::now().time_since_epoch()).count();
}

// Default random source for the watchdog: one Mersenne Twister per thread, seeded once from
// random_device on first use in that thread.
uint32_t RandomNumber()
{
    static thread_local std::mt19937 engine{std::random_device{}()};
    return engine();
}

// Adapts a torrent handle to the watchdog's ITrackerTarget so the watchdog can add web seeds, swap
// trackers and re-announce without seeing libtorrent. It holds a reference, so it must not outlive
// the handle; Update builds one on the stack for each call.
class HandleTarget : public ITrackerTarget {
public:
    explicit HandleTarget(lt::torrent_handle& handle) : m_handle(handle) {}
    bool IsValid() const override { return m_handle.is_valid(); }
    void AddUrlSeed(const std::string& url) override { m_handle.add_url_seed(url); }
    void ReplaceTrackers(const std::vector<std::pair<std::string, int>>& trackers) override
    {
        std::vector<lt::announce_entry> entries;
        for (const auto& t : trackers) {
            lt::announce_entry e(t.first);
            // announce_entry's tier is 8 bits, so tiers are clamped: -3 becomes 0, 300 becomes
            // 255.
            e.tier = std::uint8_t(std::clamp(t.second, 0, 255));
            entries.push_back(e);
        }
        // replace_trackers drops every tracker the torrent had and installs only these entries.
        m_handle.replace_trackers(entries);
    }
    void ForceReannounce() override { m_handle.force_reannounce(); }

private:
    lt::torrent_handle& m_handle;
};

} // namespace

// Keeps libtorrent types out of the header. status is the last polled snapshot and haveStatus says
// whether one exists yet; infoHash names the resume file, so it must be set before ResumeFilePath
// is used.
struct CBTDownload::Impl {
    std::unique_ptr<lt::session> session;
    lt::torrent_handle handle;
    std::shared_ptr<const lt::torrent_info> info;
    lt::torrent_status status;
    bool haveStatus = false;
    std::string infoHash;
};

// Delegates with the steady-clock seconds and the thread-local generator as the watchdog's clock
// and randomness.
CBTDownload::CBTDownload(const STRU_BT_CONFIG& config) : CBTDownload(config, TickSeconds, RandomNumber) {}

CBTDownload::CBTDownload(const STRU_BT_CONFIG& config, CTrackerWatchdog::Clock clock,
                         CTrackerWatchdog::Random random)
    : m_config(config), m_impl(std::make_unique<Impl>()), m_watchdog(std::move(clock), std::move(random))
{
}

CBTDownload::~CBTDownload()
{
    // Nothing to save when Start never created a session.
    if (!m_impl->session)
        return;
    // Resume data is saved only once metadata is known; pausing first stops transfers before the
    // state is captured.
    if (m_impl->handle.is_valid() && m_impl->handle.status().has_metadata) {
        m_impl->handle.pause();
        // Blocks up to ten seconds for the save_resume_data_alert, writing the resume file if it
        // arrives.
        SaveResumeData(true);
        m_impl->session->remove_torrent(m_impl->handle);
    }
    // The DHT state is written even when the torrent had no metadata, so the next Start can
    // bootstrap from it.
    const lt::session_params state = m_impl->session->session_state(lt::session_handle::save_dht_state);
    WriteWhole(DhtStateFilePath(), lt::write_session_params_buf(state, lt::session_handle::save_dht_state));
    m_impl->session.reset();
}

std::string CBTDownload::ResumeFilePath() const
{
    // Named after the info-hash: a torrent's own name is outside input and
    // may hold separators.
    const std::string name = m_impl->infoHash + ".btresume";
    // With stateFolder "cache" the result is "cache/<40 hex digits>.btresume"; an empty folder
    // keeps the name relative to the working directory.
    return m_config.stateFolder.empty() ? name : m_config.stateFolder + "/" + name;
}

std::string CBTDownload::DhtStateFilePath() const
{
    return m_config.stateFolder.empty() ? ".dht_state" : m_config.stateFolder + "/.dht_state";
}

// Examples: -1 gives 0, 0 gives 0, 5000 gives 5000.
int CBTDownload::RateLimitSetting(int configured)
{
    return configured < 1 ? 0 : configured;
}

// The caller's connecting flag turns plain downloading into connecting; checking_resume_data and
// any value not listed fall to queued.
int CBTDownload::TranslateState(int state, bool connectingToTracker)
{
    switch (state) {
    case lt::torrent_status::checking_files: return CTrackerWatchdog::STATE_CHECKING;
    case lt::torrent_status::downloading_metadata: return CTrackerWatchdog::STATE_METADATA;
    case lt::torrent_status::downloading:
        return connectingToTracker ? CTrackerWatchdog::STATE_CONNECTING : CTrackerWatchdog::STATE_DOWNLOADING;
    case lt::torrent_status::finished: return CTrackerWatchdog::STATE_FINISHED;
    case lt::torrent_status::seeding: return CTrackerWatchdog::STATE_SEEDING;
    case 6: // allocating, which 2.0 no longer reports
        return CTrackerWatchdog::STATE_ALLOCATING;
    case lt::torrent_status::checking_resume_data: return CTrackerWatchdog::STATE_QUEUED;
    default: return CTrackerWatchdog::STATE_QUEUED;
    }
}

// Collapses watchdog states into transfer states: metadata fetching counts as running, while
// queued, connecting and allocating count as connecting; -1 and every other value give idle.
uint8_t CBTDownload::TransferStateOf(int torrentState)
{
    switch (torrentState) {
    case CTrackerWatchdog::STATE_CHECKING: return TRANSFER_CHECKING;
    case CTrackerWatchdog::STATE_METADATA:
    case CTrackerWatchdog::STATE_DOWNLOADING: return TRANSFER_RUNNING;
    case CTrackerWatchdog::STATE_FINISHED:
    case CTrackerWatchdog::STATE_SEEDING: return TRANSFER_DONE;
    case CTrackerWatchdog::STATE_QUEUED:
    case CTrackerWatchdog::STATE_CONNECTING:
    case CTrackerWatchdog::STATE_ALLOCATING: return TRANSFER_CONNECTING;
    default: return TRANSFER_IDLE;
    }
}

std::string CBTDownload::GetSessionSetting(const char* name) const
{
    if (!m_impl->session)
        return std::string();
    // setting_by_name returns a negative id for an unknown name. The id's type bits choose the
    // accessor, so "connections_limit", an int setting, comes back as the text "60".
    const int id = lt::setting_by_name(name);
    if (id < 0)
        return std::string();
    // get_settings returns a copy of the session's current settings.
    const lt::settings_pack pack = m_impl->session->get_settings();
    switch (id & lt::settings_pack::type_mask) {
    case lt::settings_pack::string_type_base: return pack.get_str(id);
    case lt::settings_pack::int_type_base: return std::to_string(pack.get_int(id));
    case lt::settings_pack::bool_type_base: return pack.get_bool(id) ? "1" : "0";
    default: return std::string();
    }
}

// Reads an INI seed list: [url-list] num and url0..url(num-1) become web seeds, webseedcount goes
// to the watchdog, then [announce-list] num and tracker0..tracker(num-1) become tier-0 trackers. A
// missing entry takes defaultWebHost, and empty results are skipped. Only the watchdog is touched,
// never the session, so this works before Start.
int CBTDownload::AddWebSeeds(const char* seedListPath)
{
    CIniFileA ini;
    if (seedListPath == nullptr || !ini.Load(seedListPath))
        return 0;
    uint16_t count = 0;
    ini.GetShort("url-list", "num", count);
    for (uint16_t i = 0; i < count; ++i) {
        std::string url;
        ini.GetValue("url-list", "url" + std::to_string(i), url, m_config.defaultWebHost);
        if (!url.empty())
            m_watchdog.AddWebSeed(url);
    }
    uint16_t use = 0;
    ini.GetShort("url-list", "webseedcount", use);
    m_watchdog.SetWebSeedCount(use);
    ini.GetShort("announce-list", "num", count);
    for (uint16_t i = 0; i < count; ++i) {
        std::string url;
        ini.GetValue("announce-list", "tracker" + std::to_string(i), url, m_config.defaultWebHost);
        if (!url.empty())
            m_watchdog.AddTracker(url, 0);
    }
    // A seed list that loads gives 1 even when it lists nothing.
    return 1;
}

bool CBTDownload::Start(const STRU_TRANSFER_REQUEST& request)
{
    // A second Start on the same object is refused; the session and torrent of the first stay.
    if (m_impl->session) {
        m_lastError = "already started";
        return false;
    }
    // The torrent first: nothing starts for a file that is not one.
    std::vector<char> torrentData;
    if (!ReadWhole(WidePathToLocal(request.source), torrentData, kMaxTorrentFile)) {
        m_lastError = "cannot read the torrent file";
        return false;
    }
    lt::error_code ec;
    // Decoded from memory, so the size cap above also bounds what the parser sees; a bencode or
    // structure error lands in ec instead of throwing.
    auto info = std::make_shared<lt::torrent_info>(lt::span<const char>(torrentData), ec, lt::from_span);
    if (ec) {
        m_lastError = "cannot decode the torrent file: " + ec.message();
        return false;
    }
    m_impl->info = info;
    // This hash, as hex, names the resume file, so it must be set before ResumeFilePath is called
    // below.
    m_impl->infoHash = Hex(info->info_hashes().get_best());

    lt::settings_pack sp;
    sp.set_str(lt::settings_pack::user_agent, "libtorrent/0.12.0.0");
    sp.set_str(lt::settings_pack::peer_fingerprint, lt::generate_fingerprint("LT", 0, 12, 0, 0));
    sp.set_bool(lt::settings_pack::use_dht_as_fallback, false);
    sp.set_bool(lt::settings_pack::allow_multiple_connections_per_ip, true);
    sp.set_int(lt::settings_pack::dht_max_peers_reply, 50);
    sp.set_int(lt::settings_pack::dht_search_branching, 5);
    sp.set_int(lt::settings_pack::dht_max_fail_count, 20);
    sp.set_bool(lt::settings_pack::enable_dht, m_config.enableDht);
    sp.set_str(lt::settings_pack::dht_bootstrap_nodes, m_config.dhtRouters);
    sp.set_bool(lt::settings_pack::enable_lsd, m_config.enableLsd);
    sp.set_bool(lt::settings_pack::enable_upnp, m_config.enableUpnp);
    sp.set_bool(lt::settings_pack::enable_natpmp, m_config.enableNatPmp);
    sp.set_int(lt::settings_pack::connections_limit, 60);
    sp.set_int(lt::settings_pack::unchoke_slots_limit, 60);
    // Both rates stay 0, no limit, when launcher.ini does not load or lacks the keys.
    int download = 0, upload = 0;
    CIniFile launcher;
    if (launcher.Load(m_config.launcherIni)) {
        launcher.GetInt(L"bt", L"download_rate_limit", download, 0);
        launcher.GetInt(L"bt", L"upload_rate_limit", upload, 0);
    }
    sp.set_int(lt::settings_pack::download_rate_limit, RateLimitSetting(download));
    sp.set_int(lt::settings_pack::upload_rate_limit, RateLimitSetting(upload));
    sp.set_str(lt::settings_pack::listen_interfaces, m_config.listenInterfaces);
    sp.set_int(lt::settings_pack::max_retry_port_bind, m_config.listenRetries);
    // Every alert category is enabled; Update and SaveResumeData pop them and act only on finished
    // and resume-data alerts, dropping the rest.
    sp.set_int(lt::settings_pack::alert_mask, lt::alert_category::all);

    // The DHT state of the last session; missing or damaged means none.
    lt::session_params params;
    std::vector<char> dht;
    // An empty state file is treated like a missing one.
    if (ReadWhole(DhtStateFilePath(), dht, kMaxStateFile) && !dht.empty()) {
        try {
            // read_session_params throws on malformed input; the catch falls back to default
            // params, so a damaged state file only loses the saved DHT routing state.
            params = lt::read_session_params(lt::span<const char>(dht), lt::session_handle::save_dht_state);
        } catch (const std::exception&) {
            params = lt::session_params();
        }
    }
    // Assigned after the load, so the settings built above win over anything the state file held.
    params.settings = sp;
    m_impl->session = std::make_unique<lt::session>(std::move(params));

    lt::add_torrent_params atp;
    std::vector<char> resume;
    // Resume files share the 64 MiB cap of torrent files.
    if (ReadWhole(ResumeFilePath(), resume, kMaxTorrentFile) && !resume.empty()) {
        lt::error_code rec;
        // A parse error leaves atp at its defaults, so the torrent starts without resume data.
        lt::add_torrent_params loaded = lt::read_resume_data(lt::span<const char>(resume), rec);
        // Resume data of another torrent is no resume data.
        if (!rec && loaded.info_hashes.get_best() == info->info_hashes().get_best())
            atp = std::move(loaded);
    }
    // ti is set even on loaded resume params, so the freshly decoded torrent supplies the
    // metadata.
    atp.ti = info;
    // The wide save folder is kept for Update, which prefixes it to each file path of the torrent.
    m_saveFolder = request.local;
    atp.save_path = WidePathToLocal(request.local);
    // Sparse storage: files are not preallocated to their full size.
    atp.storage_mode = lt::storage_mode_sparse;
    m_impl->handle = m_impl->session->add_torrent(std::move(atp), ec);
    if (ec) {
        m_lastError = "cannot add the torrent: " + ec.message();
        return false;
    }
    // A per-torrent cap of 60 alongside the session-wide connections_limit of 60.
    m_impl->handle.set_max_connections(60);
    // The trackers recorded are those the handle reports after adding, each given to the watchdog
    // with its tier.
    for (const lt::announce_entry& e : m_impl->handle.trackers()) {
        m_trackers.emplace_back(e.url, e.tier);
        m_watchdog.AddTracker(e.url, e.tier);
    }
    return true;
}

// Asks libtorrent for resume data including the info dictionary; the result arrives later as an
// alert. With wait false, Update's alert loop writes it; with wait true, this polls alerts itself
// and returns on the first save_resume_data_alert (after writing it), on a
// save_resume_data_failed_alert, or after ten seconds.
void CBTDownload::SaveResumeData(bool wait)
{
    m_impl->handle.save_resume_data(lt::torrent_handle::save_info_dict);
    if (!wait)
        return;
    // Bounded: a stuck disk must not hold up the caller for ever.
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(10);
    while (std::chrono::steady_clock::now() < deadline) {
        // Waits up to 100 ms a round, so the deadline is checked at least ten times a second.
        if (m_impl->session->wait_for_alert(lt::milliseconds(100)) == nullptr)
            continue;
        std::vector<lt::alert*> alerts;
        // Alerts popped here that are not about resume data are dropped and never reach Update.
        m_impl->session->pop_alerts(&alerts);
        for (lt::alert* a : alerts) {
            if (auto* saved = lt::alert_cast<lt::save_resume_data_alert>(a)) {
                // The session holds one torrent, so the first resume alert is this torrent's.
                WriteWhole(ResumeFilePath(), lt::write_resume_data_buf(saved->params));
                return;
            }
            if (lt::alert_cast<lt::save_resume_data_failed_alert>(a) != nullptr)
                return;
        }
    }
}

// Pumps one frame: feeds the watchdog, handles alerts, refreshes the cached status and state, and
// fills the local file list once. Returns 0 until Start has added a torrent.
int CBTDownload::Update()
{
    if (!m_impl->session || !m_impl->handle.is_valid())
        return 0;
    lt::torrent_status st = m_impl->handle.status();
    // Connecting means downloading with no peers and no current tracker, such as a fresh torrent
    // whose trackers cannot be reached.
    const bool connecting =
        st.state == lt::torrent_status::downloading && st.num_peers == 0 && st.current_tracker.empty();
    HandleTarget target(m_impl->handle);
    // The watchdog sees the status from before this frame's alerts are handled.
    m_watchdog.Run(target, TranslateState(st.state, connecting), st.num_peers, st.download_rate);

    std::vector<lt::alert*> alerts;
    m_impl->session->pop_alerts(&alerts);
    for (lt::alert* a : alerts) {
        if (auto* finished = lt::alert_cast<lt::torrent_finished_alert>(a)) {
            // On finishing, the connection cap is set again and resume data is requested without
            // waiting; its alert is written by the branch below in a later Update.
            finished->handle.set_max_connections(60);
            finished->handle.save_resume_data(lt::torrent_handle::save_info_dict);
        } else if (auto* saved = lt::alert_cast<lt::save_resume_data_alert>(a)) {
            WriteWhole(ResumeFilePath(), lt::write_resume_data_buf(saved->params));
        }
    }

    // Status is polled a second time so the cached state reflects the alerts just handled.
    m_impl->status = m_impl->handle.status();
    m_impl->haveStatus = true;
    const bool stillConnecting = m_impl->status.state == lt::torrent_status::downloading &&
                                 m_impl->status.num_peers == 0 && m_impl->status.current_tracker.empty();
    m_torrentState = TranslateState(m_impl->status.state, stillConnecting);

    // Each call sleeps 5 ms, so Update always takes at least that long.
    std::this_thread::sleep_for(std::chrono::milliseconds(5));

    // Built once after Start; paths in the torrent are UTF-8 and converted to wide. With folder
    // L"C:\dl" and file "a/b.txt" the entry is L"C:\dl/a/b.txt".
    if (m_localFiles.empty() && m_impl->info) {
        const lt::file_storage& files = m_impl->info->files();
        std::wstring folder = m_saveFolder;
        if (!folder.empty() && folder.back() != L'/' && folder.back() != L'\\')
            folder += L'/';
        for (lt::file_index_t i : files.file_range())
            m_localFiles.push_back(folder + Utf8ToWide(files.file_path(i)));
    }
    return m_impl->status.num_peers;
}

// Until Update or GetDoneSize has cached a status this reports idle, whatever m_torrentState
// holds.
uint8_t CBTDownload::GetState()
{
    return m_impl->haveStatus ? TransferStateOf(m_torrentState) : uint8_t(TRANSFER_IDLE);
}

// The caller gets a pointer to a word holding the address of m_localFiles; both are members, so
// the pointer is usable as long as this object lives.
const uintptr_t* CBTDownload::GetTransferInfo()
{
    m_infoWord = reinterpret_cast<uintptr_t>(&m_localFiles);
    return &m_infoWord;
}

uint32_t CBTDownload::GetDoneSize()
{
    if (!m_impl->handle.is_valid())
        return 0;
    m_impl->status = m_impl->handle.status();
    m_impl->haveStatus = true;
    // The casts keep the low 32 bits of libtorrent's 64-bit byte count.
    return uint32_t(uint64_t(m_impl->status.total_done));
}

uint32_t CBTDownload::GetTotalSize()
{
    if (!m_impl->handle.is_valid())
        return 0;
    // torrent_file returns null until metadata is known; when it returns one, it replaces the info
    // cached by Start.
    if (auto info = m_impl->handle.torrent_file())
        m_impl->info = info;
    if (!m_impl->info)
        return 0;
    return uint32_t(uint64_t(m_impl->info->total_size()));
}

IInternetTransfer* CreateBTDownload()
{
    return new CBTDownload();
}
