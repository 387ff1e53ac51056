/*
 * Implements the HTTP download and upload transfers on libcurl and the factory that creates every
 * transfer type. Each transfer runs its request on a worker thread; the shared base holds the
 * request fields, a mutex-guarded worker state and failure text, and a Perform loop that drives
 * one easy handle through a private multi handle so a cancel can wake it. A download reads the
 * first reply's headers to decide whether to write the body, finish at once, or issue a second
 * ranged GET for the rest of a partial local file. An upload worker sleeps on a condition variable
 * between requests and posts the file's raw bytes.
 */
#include "public/Trevalle/Transfer/HttpTransfer.h"

#include "public/Trevalle/Basefun.h"
#include "public/Trevalle/Transfer/BTDownload.h"

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <limits>

#include <curl/curl.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <sys/types.h>
#include <unistd.h>

namespace {

constexpr size_t kUploadChunk = 4095;
constexpr long kDownloadBuffer = 512 * 1024; // libcurl's largest receive buffer

// curl_global_init is not thread-safe, so it runs once across all transfer objects, whichever is
// constructed first.
void GlobalInitCurl()
{
    static std::once_flag once;
    std::call_once(once, [] { curl_global_init(CURL_GLOBAL_DEFAULT); });
}

// UTF-8 with controls, spaces and non-ASCII bytes percent-encoded; everything
// else (including "%", "?" and "&") passes as the server wrote it.
std::string EscapeForUrl(const std::wstring& text)
{
    // Each escaped byte becomes % and two upper-case hex digits: a space gives "%20", and the
    // UTF-8 bytes C3 A9 of é give "%C3%A9".
    static const char kHex[] = "0123456789ABCDEF";
    const std::string utf8 = WideToUtf8String(text);
    std::string out;
    for (unsigned char c : utf8) {
        if (c <= 0x20 || c >= 0x7F || c == '"' || c == '<' || c == '>' || c == '\\' || c == '^' || c == '`' ||
            c == '{' || c == '|' || c == '}') {
            out += '%';
            out += kHex[c >> 4];
            out += kHex[c & 15];
        } else {
            out += char(c);
        }
    }
    return out;
}

// A host name of letters, digits, dots, dashes, underscores, or a bracketed
// address; nothing that would change what curl connects to ("@", "/", "#").
bool IsPlainHost(const std::wstring& host)
{
    // Empty hosts are refused; colons and brackets admit forms such as "host:8080" and "[::1]".
    if (host.empty())
        return false;
    return std::all_of(host.begin(), host.end(), [](wchar_t c) {
        return (c >= L'a' && c <= L'z') || (c >= L'A' && c <= L'Z') || (c >= L'0' && c <= L'9') || c == L'.' ||
               c == L'-' || c == L'_' || c == L'[' || c == L']' || c == L':';
    });
}

// Compares the first strlen(prefix) bytes case-insensitively; only text is folded, so prefix must
// be lower case. size bounds the read, since header data from libcurl is not NUL-terminated.
bool StartsWithNoCase(const char* text, size_t size, const char* prefix)
{
    const size_t n = std::strlen(prefix);
    if (size < n)
        return false;
    for (size_t i = 0; i < n; ++i)
        if (std::tolower(static_cast<unsigned char>(text[i])) != prefix[i])
            return false;
    return true;
}

} // namespace

// ---------------------------------------------------------------------------

bool SplitHttpUrl(const std::wstring& url, std::wstring& host, std::wstring& path, std::wstring& fileName)
{
    std::wstring rest = url;
    if (rest.find(L"http://") != std::wstring::npos)
        rest.erase(0, std::min<size_t>(7, rest.size()));
    const size_t slash = rest.find(L'/');
    if (slash == std::wstring::npos)
        return false;
    host = rest.substr(0, slash);
    path = rest.substr(slash);
    // rfind cannot miss, as a slash was found; a path ending in "/" gives an empty fileName.
    fileName = rest.substr(rest.rfind(L'/') + 1);
    return true;
}

std::wstring PlainFileName(const std::wstring& name)
{
    // Cuts the query or fragment, then any directory part, so "dir/a.zip?x=1" becomes "a.zip";
    // ".", ".." and names holding NUL give an empty result, which Start rejects.
    std::wstring plain = name.substr(0, name.find_first_of(L"?#"));
    const size_t sep = plain.find_last_of(L"/\\");
    if (sep != std::wstring::npos)
        plain.erase(0, sep + 1);
    if (plain == L"." || plain == L".." || plain.find(L'\0') != std::wstring::npos)
        return std::wstring();
    return plain;
}

// ---------------------------------------------------------------------------

CHttpTransferBase::CHttpTransferBase()
{
    GlobalInitCurl();
}

CHttpTransferBase::~CHttpTransferBase() = default;

int CHttpTransferBase::GetWorkerState() const
{
    // Read under m_lock because the worker thread writes these fields.
    std::lock_guard<std::mutex> lock(m_lock);
    return m_workerState;
}

std::string CHttpTransferBase::GetLastFailure() const
{
    std::lock_guard<std::mutex> lock(m_lock);
    return m_failure;
}

void CHttpTransferBase::SetConnectTo(const std::string& mapping)
{
    m_connectTo = mapping;
}

// Updates the state under the lock, then notifies after releasing it, waking the upload worker's
// wait.
void CHttpTransferBase::SetWorkerState(int state)
{
    {
        std::lock_guard<std::mutex> lock(m_lock);
        m_workerState = state;
    }
    m_wake.notify_all();
}

// Keeps the first failure text and drops later ones: a short write followed by curl's abort
// message still reports the short write.
void CHttpTransferBase::Fail(const char* text)
{
    std::lock_guard<std::mutex> lock(m_lock);
    if (m_failure.empty())
        m_failure = text;
}

// Only m_failure is cleared under the lock; Start calls this after the previous worker has been
// joined.
void CHttpTransferBase::ResetContext()
{
    m_url.clear();
    m_host.clear();
    m_path.clear();
    m_fileName.clear();
    m_local.clear();
    m_cancel = false;
    m_stop = false;
    m_done = 0;
    m_total = 0;
    std::lock_guard<std::mutex> lock(m_lock);
    m_failure.clear();
}

// Holding m_multiLock keeps Perform from clearing and destroying the multi handle between the null
// test and the wakeup; the wakeup breaks curl_multi_poll early so a cancel is seen without waiting
// out the full second.
void CHttpTransferBase::WakePerform()
{
    std::lock_guard<std::mutex> lock(m_multiLock);
    if (m_multi != nullptr)
        curl_multi_wakeup(static_cast<CURLM*>(m_multi));
}

bool CHttpTransferBase::PrepareEasy(void* handle, const char* agent, void* headerList)
{
    CURL* easy = static_cast<CURL*>(handle);
    if (!IsPlainHost(m_host)) {
        Fail("bad host name");
        return false;
    }
    const std::string url = "http://" + EscapeForUrl(m_host) + EscapeForUrl(m_path);
    curl_easy_setopt(easy, CURLOPT_URL, url.c_str());
    curl_easy_setopt(easy, CURLOPT_PORT, 80L);
    curl_easy_setopt(easy, CURLOPT_PROTOCOLS_STR, "http");
    curl_easy_setopt(easy, CURLOPT_REDIR_PROTOCOLS_STR, "http");
    curl_easy_setopt(easy, CURLOPT_USERAGENT, agent);
    curl_easy_setopt(easy, CURLOPT_NOSIGNAL, 1L);
    curl_easy_setopt(easy, CURLOPT_CONNECTTIMEOUT, 30L);
    // A server that stops sending for a minute is gone.
    curl_easy_setopt(easy, CURLOPT_LOW_SPEED_LIMIT, 1L);
    curl_easy_setopt(easy, CURLOPT_LOW_SPEED_TIME, 60L);
    if (headerList != nullptr)
        curl_easy_setopt(easy, CURLOPT_HTTPHEADER, static_cast<curl_slist*>(headerList));
    return true;
}

// Drives the easy handle through a private multi handle: each round checks m_cancel, performs,
// then polls for up to a second. A cancel or multi failure recorded in the loop is kept over the
// transfer's own result. Once the multi exists, the handle is detached and the connect-to list
// freed on every path, so the easy handle can run again.
int CHttpTransferBase::Perform(void* handle)
{
    CURL* easy = static_cast<CURL*>(handle);
    CURLM* multi = curl_multi_init();
    if (multi == nullptr)
        return CURLE_OUT_OF_MEMORY;
    curl_slist* connectTo = nullptr;
    // m_connectTo, when set, is one CONNECT_TO mapping that changes where curl connects without
    // changing the URL.
    if (!m_connectTo.empty()) {
        connectTo = curl_slist_append(nullptr, m_connectTo.c_str());
        curl_easy_setopt(easy, CURLOPT_CONNECT_TO, connectTo);
    }
    curl_multi_add_handle(multi, easy);
    {
        // Published under m_multiLock so WakePerform can reach it from another thread.
        std::lock_guard<std::mutex> lock(m_multiLock);
        m_multi = multi;
    }
    int running = 1;
    CURLcode result = CURLE_OK;
    while (running != 0) {
        if (m_cancel) {
            result = CURLE_ABORTED_BY_CALLBACK;
            break;
        }
        if (curl_multi_perform(multi, &running) != CURLM_OK) {
            result = CURLE_RECV_ERROR;
            break;
        }
        if (running == 0)
            break;
        curl_multi_poll(multi, nullptr, 0, 1000, nullptr);
    }
    int queued = 0;
    // Only the DONE message for this easy handle supplies the result, and only when the loop set
    // none.
    while (CURLMsg* msg = curl_multi_info_read(multi, &queued))
        if (msg->msg == CURLMSG_DONE && msg->easy_handle == easy && result == CURLE_OK)
            result = msg->data.result;
    {
        std::lock_guard<std::mutex> lock(m_multiLock);
        m_multi = nullptr;
    }
    curl_multi_remove_handle(multi, easy);
    curl_multi_cleanup(multi);
    // Cleared before the list is freed so the easy handle keeps no pointer to it when reused for a
    // second GET.
    curl_easy_setopt(easy, CURLOPT_CONNECT_TO, nullptr);
    curl_slist_free_all(connectTo);
    return result;
}

// ---------------------------------------------------------------------------
// Download

// One download: the first GET judges the reply and the local file; a partial
// local file asks a second GET for the rest.
struct CHttpDownload::Job {
    // Negative outcomes mean no decision yet or a ranged second GET is needed; non-negative ones
    // are final worker states that Finish returns.
    enum : int { kNoOutcome = -1, kResumeNeeded = -2 };

    CHttpDownload& d;
    CURL* easy = nullptr;
    std::string folder;
    std::string file;
    int fd = -1;
    // resume and from describe the second, ranged request; resumeFrom carries the local size from
    // the first reply to it.
    bool resume = false;
    uint64_t from = 0;
    // The header block being read.
    bool haveLength = false;
    uint64_t length = 0;
    std::string contentRange;
    bool accepted = false; // the body goes to the file
    int outcome = kNoOutcome;
    uint64_t resumeFrom = 0;
    bool writeFailed = false;

    explicit Job(CHttpDownload& owner) : d(owner) {}
    ~Job()
    {
        if (fd >= 0)
            close(fd);
        if (easy != nullptr)
            curl_easy_cleanup(easy);
    }

    // Header callback. A status line resets the length and range, so only the final block's values
    // count; the blank line ending a block is where Judge runs. Returning less than n makes curl
    // abort the transfer.
    static size_t OnHeader(char* data, size_t size, size_t count, void* user)
    {
        auto* job = static_cast<Job*>(user);
        const size_t n = size * count;
        if (StartsWithNoCase(data, n, "http/")) {
            // A new header block (after a redirect or an interim reply).
            job->haveLength = false;
            job->length = 0;
            job->contentRange.clear();
        } else if (StartsWithNoCase(data, n, "content-length:")) {
            // 15 is the length of "content-length:"; the value is trimmed and taken only as 1 to
            // 19 digits, so "12a" or a blank value leaves haveLength false.
            std::string v(data + 15, n - 15);
            const size_t b = v.find_first_not_of(" \t");
            const size_t e = v.find_last_not_of(" \t\r\n");
            v = b == std::string::npos ? std::string() : v.substr(b, e - b + 1);
            if (!v.empty() && v.size() <= 19 && v.find_first_not_of("0123456789") == std::string::npos) {
                job->haveLength = true;
                job->length = std::strtoull(v.c_str(), nullptr, 10);
            }
        } else if (StartsWithNoCase(data, n, "content-range:")) {
            // 14 skips "content-range:"; leading blanks are skipped later in Judge.
            job->contentRange.assign(data + 14, n - 14);
        } else if (n <= 2 && (n == 0 || data[0] == '\r' || data[0] == '\n')) {
            // Reached on the blank line that ends a header block.
            long status = 0;
            curl_easy_getinfo(job->easy, CURLINFO_RESPONSE_CODE, &status);
            // 1xx replies and redirects are passed over; 304 and every other final status is
            // judged.
            if (status < 200 || (status >= 300 && status < 400 && status != 304))
                return n; // interim reply or redirect: the final reply follows
            // A false Judge returns 0, aborting the transfer; Finish then reports the outcome
            // Judge recorded rather than curl's write error.
            return job->Judge(status) ? n : 0;
        }
        return n;
    }

    // Body callback: refuses data until Judge has accepted the reply, or once cancelled, which
    // makes curl abort. Writes loop until the whole chunk is on disk, retrying after EINTR.
    static size_t OnBody(char* data, size_t size, size_t count, void* user)
    {
        auto* job = static_cast<Job*>(user);
        const size_t n = size * count;
        if (!job->accepted || job->d.m_cancel)
            return 0;
        size_t at = 0;
        while (at < n) {
            const ssize_t w = write(job->fd, data + at, n - at);
            if (w < 0 && errno == EINTR)
                continue;
            if (w <= 0) {
                job->writeFailed = true;
                job->d.Fail("short write to the local file");
                return 0;
            }
            at += size_t(w);
        }
        // m_done counts bytes written from the start point Judge chose.
        job->d.m_done += uint32_t(n);
        return n;
    }

    // Records the failure text and final state, and returns false so the header callback aborts.
    bool Reject(const char* text, int state)
    {
        d.Fail(text);
        outcome = state;
        return false;
    }

    // End of the final header block: accept the body, or decide now.
    bool Judge(long status)
    {
        // First request: needs a 200 with a numeric Content-Length that fits 32 bits. The local
        // file's size then decides: equal means complete with no body read, larger fails, smaller
        // but non-zero asks for a ranged retry, and empty starts writing. A length of 1000 with a
        // 400-byte file sets resumeFrom to 400.
        if (!resume) {
            if (status != 200)
                return Reject("Error：指定的服务器路径或文件名错误!", WORKER_FAILED);
            if (!haveLength)
                return Reject("Error：HttpQueryInfo", WORKER_FAILED);
            if (length > std::numeric_limits<uint32_t>::max())
                return Reject("file too large", WORKER_FAILED);
            // The folder is created when missing (one level).
            std::string dir = folder;
            // Trailing slashes are dropped so stat and mkdir see "a/b" for "a/b/", while "/" stays
            // as it is.
            while (dir.size() > 1 && dir.back() == '/')
                dir.pop_back();
            struct stat st{};
            // A missing parent makes mkdir fail, which then shows up as the FileCreate rejection
            // from open.
            if (!dir.empty() && stat(dir.c_str(), &st) != 0)
                mkdir(dir.c_str(), 0755);
            // No O_TRUNC: existing bytes stay so their count can be compared with the length;
            // directories, devices and other non-regular files are rejected.
            fd = open(file.c_str(), O_WRONLY | O_CREAT | O_CLOEXEC, 0644);
            if (fd < 0 || fstat(fd, &st) != 0 || !S_ISREG(st.st_mode))
                return Reject("Error：FileCreate", WORKER_FAILED);
            d.m_total = uint32_t(length);
            const auto have = uint64_t(st.st_size);
            if (have == length) {
                outcome = WORKER_COMPLETED;
                return false; // nothing to read
            }
            if (have > length)
                return Reject("the local file is longer than the server's", WORKER_FAILED);
            if (have > 0) {
                resumeFrom = have;
                outcome = kResumeNeeded;
                return false;
            }
            d.m_done = 0;
            accepted = true;
            return true;
        }
        // Second request: a 206 must carry a Content-Range starting at the offset asked for, e.g.
        // "bytes 400-999/1000" for from 400; writing then continues there with m_done starting at
        // 400.
        if (status == 206) {
            // The reply must start where we asked.
            const std::string want = "bytes " + std::to_string(from) + "-";
            const size_t b = contentRange.find_first_not_of(" \t");
            if (b == std::string::npos || contentRange.compare(b, want.size(), want) != 0)
                return Reject("unexpected content range", WORKER_FAILED);
            if (lseek(fd, off_t(from), SEEK_SET) < 0)
                return Reject("cannot seek the local file", WORKER_FAILED);
            d.m_done = uint32_t(from);
            accepted = true;
            return true;
        }
        if (status == 200) {
            // The server ignored the range: the file starts again.
            if (ftruncate(fd, 0) != 0 || lseek(fd, 0, SEEK_SET) < 0)
                return Reject("cannot rewrite the local file", WORKER_FAILED);
            d.m_done = 0;
            accepted = true;
            return true;
        }
        return Reject("Error：指定的服务器路径或文件名错误!", WORKER_FAILED);
    }

    // A cancel wins over everything, then a decision Judge recorded, then a write error, then
    // curl's code. A clean finish still needs an accepted body whose count equals the length; for
    // a resumed file m_done began at the offset, so the count covers the whole file.
    int Finish(CURLcode rc)
    {
        if (d.m_cancel)
            return WORKER_CANCELLED;
        if (outcome >= 0)
            return outcome;
        if (writeFailed)
            return WORKER_FAILED;
        if (rc != CURLE_OK) {
            d.Fail(curl_easy_strerror(rc));
            return WORKER_FAILED;
        }
        if (!accepted || d.m_done != d.m_total) {
            d.Fail("the reply ended early");
            return WORKER_FAILED;
        }
        return WORKER_COMPLETED;
    }

    // Runs the first GET; if Judge asked for a resume and no cancel came, the same easy handle
    // gets a Range of "<offset>-" and runs again. The file descriptor opened during the first
    // request stays open for the second.
    int Run()
    {
        folder = WidePathToLocal(d.m_local);
        // Start leaves m_local ending in a separator, so plain concatenation gives the file's
        // path.
        file = WidePathToLocal(d.m_local + d.m_fileName);
        easy = curl_easy_init();
        if (easy == nullptr) {
            d.Fail("InternetOpen() failed");
            return WORKER_FAILED;
        }
        if (!d.PrepareEasy(easy, "MyAgent", nullptr))
            return WORKER_FAILED;
        curl_easy_setopt(easy, CURLOPT_HTTPGET, 1L);
        curl_easy_setopt(easy, CURLOPT_FOLLOWLOCATION, 1L);
        curl_easy_setopt(easy, CURLOPT_MAXREDIRS, 5L);
        curl_easy_setopt(easy, CURLOPT_HEADERFUNCTION, &Job::OnHeader);
        curl_easy_setopt(easy, CURLOPT_HEADERDATA, this);
        curl_easy_setopt(easy, CURLOPT_WRITEFUNCTION, &Job::OnBody);
        curl_easy_setopt(easy, CURLOPT_WRITEDATA, this);
        // Large reads: a file arrives in a few dozen writes instead of one per 16 KB.
        curl_easy_setopt(easy, CURLOPT_BUFFERSIZE, kDownloadBuffer);
        auto rc = static_cast<CURLcode>(d.Perform(easy));
        if (outcome == kResumeNeeded && !d.m_cancel) {
            resume = true;
            from = resumeFrom;
            outcome = kNoOutcome;
            const std::string range = std::to_string(from) + "-";
            // CURLOPT_RANGE copies the string, so range may go out of scope afterwards.
            curl_easy_setopt(easy, CURLOPT_RANGE, range.c_str());
            rc = static_cast<CURLcode>(d.Perform(easy));
        }
        return Finish(rc);
    }
};

CHttpDownload::CHttpDownload() = default;

// A worker that has not finished is cancelled and woken before the join, so the destructor does
// not wait out a slow transfer.
CHttpDownload::~CHttpDownload()
{
    if (m_worker.joinable()) {
        if (!m_stop) {
            m_cancel = true;
            WakePerform();
        }
        // Set before the join so Update does not try to join the same thread.
        m_joined = true;
        m_worker.join();
    }
}

// Only flags the cancel and wakes curl; the worker sees it at its next perform round or body write
// and ends as cancelled.
void CHttpDownload::Cancel()
{
    m_cancel = true;
    WakePerform();
}

// Checks the URL and folder (non-empty, at most kMaxUrlChars), refuses while a worker runs, joins
// one that has ended, then resets the context and launches a new worker. A completed, failed or
// cancelled download may start again, and a partial local file then resumes.
bool CHttpDownload::Start(const STRU_TRANSFER_REQUEST& request)
{
    if (request.source.empty() || request.local.empty() || request.source.size() > kMaxUrlChars ||
        request.local.size() > kMaxUrlChars)
        return false;
    std::wstring host, path, fileName;
    if (!SplitHttpUrl(request.source, host, path, fileName))
        return false;
    fileName = PlainFileName(fileName);
    if (host.empty() || path.empty() || fileName.empty())
        return false;
    {
        std::lock_guard<std::mutex> lock(m_lock);
        // A cancelled download has ended too: it may be started again (and resume).
        if (m_workerState != WORKER_IDLE && m_workerState != WORKER_COMPLETED && m_workerState != WORKER_FAILED &&
            m_workerState != WORKER_CANCELLED)
            return false; // busy: the running download keeps its path
    }
    // The previous worker has ended (its state is final): collect it.
    if (m_worker.joinable())
        m_worker.join();
    ResetContext();
    m_joined = false;
    m_url = request.source;
    m_host = host;
    m_path = path;
    m_fileName = fileName;
    m_local = request.local;
    // local was checked non-empty, so back() is valid; a backslash is added when the folder lacks
    // a trailing separator.
    if (m_local.back() != L'\\' && m_local.back() != L'/')
        m_local += L'\\';
    // m_localPath is the string GetTransferInfo points the caller at.
    m_localPath = m_local + m_fileName;
    // Set before the thread starts, so a second Start already finds the download busy.
    SetWorkerState(WORKER_START);
    m_worker = std::thread(&CHttpDownload::Work, this);
    return true;
}

// Joins the worker once it reports completed or failed; a cancelled worker is joined by the next
// Start or the destructor. Always returns 0.
int CHttpDownload::Update()
{
    const int state = GetWorkerState();
    if ((state == WORKER_COMPLETED || state == WORKER_FAILED) && !m_joined) {
        m_joined = true;
        if (m_worker.joinable())
            m_worker.join();
    }
    return 0;
}

uint8_t CHttpDownload::GetState()
{
    const int state = GetWorkerState();
    if (state == WORKER_COMPLETED)
        return TRANSFER_DONE;
    if (state == WORKER_FAILED)
        return TRANSFER_FAILED;
    if (state >= 2 && state <= 5)
        return TRANSFER_RUNNING;
    return TRANSFER_IDLE;
}

const uintptr_t* CHttpDownload::GetTransferInfo()
{
    // One word per download: another download cannot redirect it, and it
    // never outlives the path it points at.
    m_infoWord = reinterpret_cast<uintptr_t>(&m_localPath);
    return &m_infoWord;
}

// Worker thread body. The Job's file and curl handle are released when this function returns,
// after the final state and m_stop are set; the destructor reads m_stop to skip the cancel.
void CHttpDownload::Work()
{
    SetWorkerState(WORKER_RUNNING);
    Job job(*this);
    int state = job.Run();
    // A cancel overrides whatever the job returned, a completion included.
    if (m_cancel)
        state = WORKER_CANCELLED;
    SetWorkerState(state);
    m_stop = true;
}

// ---------------------------------------------------------------------------
// Upload

struct CHttpUpLoad::Job {
    CHttpUpLoad& u;
    FILE* fp = nullptr;
    uint64_t size = 0;
    uint64_t sent = 0;
    bool readFailed = false;

    explicit Job(CHttpUpLoad& owner) : u(owner) {}
    ~Job()
    {
        if (fp != nullptr)
            std::fclose(fp);
    }

    // Read callback: hands curl at most kUploadChunk bytes a call and never more than the declared
    // size; returning 0 once size bytes are sent ends the body. m_done follows the bytes read.
    static size_t OnRead(char* buffer, size_t size, size_t count, void* user)
    {
        auto* job = static_cast<Job*>(user);
        const size_t want = std::min<uint64_t>({uint64_t(size) * count, kUploadChunk, job->size - job->sent});
        if (want == 0)
            return 0;
        const size_t got = std::fread(buffer, 1, want, job->fp);
        if (got == 0) {
            // The file shrank under us: what we promised cannot be sent.
            job->readFailed = true;
            return CURL_READFUNC_ABORT;
        }
        job->sent += got;
        job->u.m_done = uint32_t(job->sent);
        return got;
    }

    // The server's reply body is read and discarded.
    static size_t OnReply(char*, size_t size, size_t count, void*) { return size * count; }
};

CHttpUpLoad::CHttpUpLoad() = default;

CHttpUpLoad::~CHttpUpLoad()
{
    StopWorker();
}

// m_stop is set under the lock so the worker's wait cannot miss it, then the worker is woken and
// joined. The worker checks m_stop only between uploads, so this waits for a running upload to
// end.
void CHttpUpLoad::StopWorker()
{
    if (!m_worker.joinable())
        return;
    {
        std::lock_guard<std::mutex> lock(m_lock);
        m_stop = true;
    }
    m_wake.notify_all();
    m_worker.join();
}

// Unlike the download, local names the file to send. A live worker waiting for work is handed the
// request through WORKER_START and a notify; otherwise a new worker thread starts.
bool CHttpUpLoad::Start(const STRU_TRANSFER_REQUEST& request)
{
    if (request.source.empty() || request.local.empty() || request.source.size() > kMaxUrlChars)
        return false;
    std::wstring host, path, fileName;
    if (!SplitHttpUrl(request.source, host, path, fileName) || host.empty() || path.empty())
        return false;
    {
        std::lock_guard<std::mutex> lock(m_lock);
        if (m_workerState != WORKER_IDLE && m_workerState != WORKER_COMPLETED && m_workerState != WORKER_FAILED)
            return false;
    }
    // A joinable worker at this point has finished its last upload and waits in Work for
    // WORKER_START or m_stop.
    const bool alive = m_worker.joinable();
    m_url.clear();
    m_done = 0;
    m_total = 0;
    {
        std::lock_guard<std::mutex> lock(m_lock);
        m_failure.clear();
        m_url = request.source;
        m_host = host;
        m_path = path;
        m_fileName = fileName;
        m_local = request.local;
        // Setting WORKER_START under the same lock as the fields means the worker's wait returns
        // only once the whole request is in place.
        m_workerState = WORKER_START;
    }
    if (alive) {
        m_wake.notify_all(); // the waiting worker takes the new request
    } else {
        // Cleared before the new thread starts, as a StopWorker after an earlier upload left it
        // set.
        m_stop = false;
        m_worker = std::thread(&CHttpUpLoad::Work, this);
    }
    return true;
}

// A finished upload stops and joins its worker, so the next Start creates a new one.
int CHttpUpLoad::Update()
{
    const int state = GetWorkerState();
    if (state == WORKER_COMPLETED || state == WORKER_FAILED)
        StopWorker();
    return 0;
}

uint8_t CHttpUpLoad::GetState()
{
    const int state = GetWorkerState();
    if (state == WORKER_COMPLETED)
        return TRANSFER_DONE;
    if (state == WORKER_FAILED)
        return TRANSFER_FAILED;
    // Idle and start states also report running.
    return TRANSFER_RUNNING;
}

const uintptr_t* CHttpUpLoad::GetTransferInfo()
{
    // Uploads expose no local path, so the word is 0.
    m_infoWord = 0;
    return &m_infoWord;
}

void CHttpUpLoad::Work()
{
    // Worker loop: waits for WORKER_START or m_stop, marks running, uploads, publishes the result,
    // and waits again.
    for (;;) {
        {
            std::unique_lock<std::mutex> lock(m_lock);
            // Sleep until a request or the stop arrives, instead of spinning.
            m_wake.wait(lock, [this] { return m_stop || m_workerState == WORKER_START; });
            if (m_stop)
                return;
            m_workerState = WORKER_RUNNING;
        }
        const int state = UploadOnce();
        SetWorkerState(state);
    }
}

// Sends the file as one POST body after checking it is a regular, non-empty file that fits 32
// bits. Success needs curl to finish cleanly, a 2xx status, every byte sent and no read failure;
// otherwise the failure text is curl's error or the status, e.g. "HTTP status 500".
int CHttpUpLoad::UploadOnce()
{
    std::wstring local;
    {
        std::lock_guard<std::mutex> lock(m_lock);
        // Copied under the lock because Start writes m_local from the owner's thread.
        local = m_local;
    }
    Job job(*this);
    job.fp = std::fopen(WidePathToLocal(local).c_str(), "rb");
    if (job.fp == nullptr) {
        // Nothing was sent: that is a failure, not a finished upload.
        Fail("cannot open the file to send");
        return WORKER_FAILED;
    }
    struct stat st{};
    if (fstat(fileno(job.fp), &st) != 0 || !S_ISREG(st.st_mode) || st.st_size <= 0) {
        Fail("the file to send is empty");
        return WORKER_FAILED;
    }
    if (uint64_t(st.st_size) > std::numeric_limits<uint32_t>::max()) {
        Fail("the file to send is too large");
        return WORKER_FAILED;
    }
    job.size = uint64_t(st.st_size);
    m_total = uint32_t(job.size);

    CURL* easy = curl_easy_init();
    if (easy == nullptr) {
        std::puts("Failed to open session");
        Fail("Failed to open session");
        return WORKER_FAILED;
    }
    // The body is the file's raw bytes: no form type, and no wait for a
    // "100 Continue" that old servers never send.
    curl_slist* headers = curl_slist_append(nullptr, "Content-Type:");
    headers = curl_slist_append(headers, "Expect:");
    int state = WORKER_FAILED;
    // PrepareEasy has already recorded a failure when it returns false.
    if (PrepareEasy(easy, "HttpSendRequestEx", headers)) {
        curl_easy_setopt(easy, CURLOPT_POST, 1L);
        // The declared size fixes Content-Length, so OnRead must deliver exactly that many bytes.
        curl_easy_setopt(easy, CURLOPT_POSTFIELDSIZE_LARGE, curl_off_t(job.size));
        curl_easy_setopt(easy, CURLOPT_READFUNCTION, &Job::OnRead);
        curl_easy_setopt(easy, CURLOPT_READDATA, &job);
        curl_easy_setopt(easy, CURLOPT_WRITEFUNCTION, &Job::OnReply);
        const auto rc = static_cast<CURLcode>(Perform(easy));
        long status = 0;
        curl_easy_getinfo(easy, CURLINFO_RESPONSE_CODE, &status);
        if (rc == CURLE_OK && status >= 200 && status < 300 && job.sent == job.size && !job.readFailed) {
            std::puts("HttpSend Success");
            state = WORKER_COMPLETED;
        } else if (rc != CURLE_OK) {
            if (rc == CURLE_COULDNT_CONNECT || rc == CURLE_COULDNT_RESOLVE_HOST)
                std::puts("Failed to connect");
            Fail(curl_easy_strerror(rc));
        } else {
            Fail(("HTTP status " + std::to_string(status)).c_str());
        }
    } else {
        std::puts("Failed to connect");
    }
    curl_slist_free_all(headers);
    curl_easy_cleanup(easy);
    return state;
}

// ---------------------------------------------------------------------------
// Factory

IInternetTransfer* CreateInternetTransfer(uint8_t type)
{
    // Returns null for an unknown type; the caller hands what it gets back to
    // ReleaseInternetTransfer.
    switch (type) {
    case INTERNET_TRANSFER_HTTP_DOWNLOAD: return new CHttpDownload();
    case INTERNET_TRANSFER_BT_DOWNLOAD: return CreateBTDownload();
    case INTERNET_TRANSFER_HTTP_UPLOAD: return new CHttpUpLoad();
    default: return nullptr;
    }
}

void ReleaseInternetTransfer(uint8_t type, IInternetTransfer* transfer)
{
    if (transfer == nullptr)
        return;
    // An upload's worker is stopped and joined before the delete; other types rely on their
    // destructors alone.
    if (type == INTERNET_TRANSFER_HTTP_UPLOAD)
        if (auto* upload = dynamic_cast<CHttpUpLoad*>(transfer))
            upload->StopWorker();
    delete transfer;
}
