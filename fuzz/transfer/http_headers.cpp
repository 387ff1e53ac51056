// HTTP answer headers of the download: a server on 127.0.0.1 answers every request with the input
// bytes as they are (status line, headers, body) and closes. Every URL, redirects included, goes
// through it as the proxy, so nothing leaves this machine.
#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <chrono>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <mutex>
#include <string>
#include <thread>

#include "FuzzFiles.h"
#include "public/Trevalle/Transfer/HttpTransfer.h"

namespace {

// Guards g_answer, which the fuzz thread replaces per input and the server thread copies per
// connection.
std::mutex g_lock;
std::string g_answer;

// Runs forever on a detached thread and handles one connection at a time, so a second request
// waits until the first is answered and closed.
void Serve(int listener)
{
    for (;;) {
        const int fd = accept(listener, nullptr, nullptr);
        if (fd < 0)
            continue;
        // A 200 ms receive timeout keeps a client that never ends its headers from holding the
        // only server thread.
        timeval tv{0, 200000};
        setsockopt(fd, SOL_SOCKET, SO_RCVTIMEO, &tv, sizeof tv);
        std::string request;
        char buf[4096];
        // Reads until the blank line that ends the headers, or 64 KiB; the request is only
        // consumed, never looked at.
        while (request.find("\r\n\r\n") == std::string::npos && request.size() < 65536) {
            const ssize_t n = recv(fd, buf, sizeof buf, 0);
            if (n <= 0)
                break;
            request.append(buf, size_t(n));
        }
        std::string answer;
        {
            std::lock_guard<std::mutex> hold(g_lock);
            // Copied under the lock, so the send loop works on a stable string even if the next
            // input is assigned meanwhile.
            answer = g_answer;
        }
        for (size_t at = 0; at < answer.size();) {
            // MSG_NOSIGNAL keeps a client that has closed early from raising SIGPIPE; a partial
            // send resumes at the offset reached.
            const ssize_t n = send(fd, answer.data() + at, answer.size() - at, MSG_NOSIGNAL);
            if (n <= 0)
                break;
            at += size_t(n);
        }
        close(fd);
    }
}

void StartServer()
{
    const int listener = socket(AF_INET, SOCK_STREAM, 0);
    sockaddr_in addr{};
    addr.sin_family = AF_INET;
    // The port is left 0, so the kernel picks a free one, which getsockname reads back into addr.
    addr.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    socklen_t len = sizeof addr;
    if (listener < 0 || bind(listener, reinterpret_cast<sockaddr*>(&addr), len) != 0 || listen(listener, 16) != 0 ||
        getsockname(listener, reinterpret_cast<sockaddr*>(&addr), &len) != 0)
        std::abort();
    const std::string proxy = "http://127.0.0.1:" + std::to_string(ntohs(addr.sin_port));
    // Clears the other proxy variables, so only http_proxy remains set for the download.
    for (const char* v : {"no_proxy", "NO_PROXY", "all_proxy", "ALL_PROXY", "HTTPS_PROXY", "https_proxy"})
        unsetenv(v);
    setenv("http_proxy", proxy.c_str(), 1);
    std::thread(Serve, listener).detach();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    // A static initialiser, so the server starts once, on the first input.
    static const bool started = (StartServer(), true);
    (void)started;
    if (size > 8192)
        return 0;
    {
        std::lock_guard<std::mutex> hold(g_lock);
        g_answer.assign(reinterpret_cast<const char*>(data), size);
    }
    const std::string folder = ombrel_fuzz::ScratchDir() + "/dl/";
    // Emptied each run, so the partial file exists only for odd-sized inputs.
    std::filesystem::remove_all(folder);
    // Every other run finds half a file there, so the resuming request is read too.
    if (size % 2 == 1)
        ombrel_fuzz::WriteInput("dl/file.bin", data, size / 2);
    CHttpDownload download;
    STRU_TRANSFER_REQUEST request;
    request.source = L"http://files.example/dir/file.bin";
    request.local = std::wstring(folder.begin(), folder.end());
    if (download.Start(request)) {
        const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(10);
        uint8_t state = download.GetState();
        // Polls every 200 µs until done, failed or 10 seconds pass, so an answer that never
        // completes still ends the run.
        while (state != TRANSFER_DONE && state != TRANSFER_FAILED && std::chrono::steady_clock::now() < deadline) {
            std::this_thread::sleep_for(std::chrono::microseconds(200));
            download.Update();
            state = download.GetState();
        }
        download.GetTransferInfo();
        download.GetDoneSize();
        download.GetTotalSize();
    }
    return 0;
}
