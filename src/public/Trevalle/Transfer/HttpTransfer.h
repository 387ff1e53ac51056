#pragma once
// HTTP download (GET into a folder) and upload (POST of a file's bytes) over
// libcurl, each on a worker thread of its own. The caller polls the state and
// the byte counts; the worker alone touches the network and the local file.

#include "public/Trevalle/Transfer/InternetTransfer.h"

#include <atomic>
#include <condition_variable>
#include <cstdint>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

// Splits "http://host/dir/file": host before the first "/", path from it on
// (query included), file name after the last "/". When "http://" appears
// anywhere, the first seven characters are dropped. False without a "/".
bool SplitHttpUrl(const std::wstring& url, std::wstring& host, std::wstring& path, std::wstring& fileName);

// The name a download saves under: the text after the last "/" or "\",
// without query or fragment; empty when nothing plain is left ("", ".", "..").
std::wstring PlainFileName(const std::wstring& name);

class CHttpTransferBase : public IInternetTransfer {
public:
    // Worker states.
    enum : int {
        WORKER_IDLE = 0,
        WORKER_START = 1,
        WORKER_RUNNING = 2,
        WORKER_CANCELLED = 6,
        WORKER_COMPLETED = 7,
        WORKER_FAILED = 8,
    };
    static constexpr size_t kMaxUrlChars = 255;

    CHttpTransferBase();
    ~CHttpTransferBase() override;
    CHttpTransferBase(const CHttpTransferBase&) = delete;
    CHttpTransferBase& operator=(const CHttpTransferBase&) = delete;

    uint32_t GetDoneSize() override { return m_done.load(); }
    uint32_t GetTotalSize() override { return m_total.load(); }
    int AddWebSeeds(const char*) override { return -1; }

    int GetWorkerState() const;
    // Why the last transfer failed ("" when it did not).
    std::string GetLastFailure() const;
    // Connects "host:80" somewhere else ("host:80:127.0.0.1:8080"), as curl's
    // connect-to does; for servers reached through another address.
    void SetConnectTo(const std::string& mapping);

protected:
    void SetWorkerState(int state);
    void Fail(const char* text);
    // Clears the context for a new request (caller holds no worker).
    void ResetContext();
    // Runs one prepared curl handle to the end, or until the cancel flag is set.
    int Perform(void* easy);
    // Common options: URL from host and path, port 80, timeouts, connect-to.
    bool PrepareEasy(void* easy, const char* agent, void* headerList);
    void WakePerform();

    // The context.
    std::wstring m_url;
    std::wstring m_host;
    std::wstring m_path;
    std::wstring m_fileName;
    std::wstring m_local;
    std::atomic<bool> m_cancel{false};
    std::thread m_worker;
    std::atomic<bool> m_stop{false};
    std::atomic<uint32_t> m_done{0};
    std::atomic<uint32_t> m_total{0};

    mutable std::mutex m_lock; // guards the worker state, the failure text and the wake-up
    std::condition_variable m_wake;
    int m_workerState = WORKER_IDLE;
    std::string m_failure;

private:
    std::mutex m_multiLock;
    void* m_multi = nullptr; // the running curl multi handle, for prompt wake-ups
    std::string m_connectTo;
};

class CHttpDownload : public CHttpTransferBase {
public:
    CHttpDownload();
    ~CHttpDownload() override;

    bool Start(const STRU_TRANSFER_REQUEST& request) override;
    int Update() override;
    uint8_t GetState() override;
    const uintptr_t* GetTransferInfo() override;

    // Asks a running download to stop early; it ends in the cancelled state.
    void Cancel();
    const std::wstring& GetLocalPath() const { return m_localPath; }

private:
    struct Job;
    friend struct Job;
    void Work();

    std::wstring m_localPath;
    uintptr_t m_infoWord = 0;
    bool m_joined = true;
};

class CHttpUpLoad : public CHttpTransferBase {
public:
    CHttpUpLoad();
    ~CHttpUpLoad() override;

    bool Start(const STRU_TRANSFER_REQUEST& request) override;
    int Update() override;
    uint8_t GetState() override;
    const uintptr_t* GetTransferInfo() override;

    bool IsWorkerAlive() const { return m_worker.joinable(); }
    // Stops the worker after the upload it is running, and waits for it.
    void StopWorker();

private:
    struct Job;
    friend struct Job;
    void Work();
    int UploadOnce();

    uintptr_t m_infoWord = 0;
};
