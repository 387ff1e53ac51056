/*
 * Runs a loopback HTTP/1.1 server on a kernel-chosen port for tests. A background thread accepts
 * connections and starts one thread per connection; each thread reads a single request, records
 * it, answers with a scripted reply and closes. Replies come from a per-path table filled by Set,
 * else from the handler given to SetHandler, else a 404. Routes, handler, recorded requests and
 * connection threads are shared under m_lock. Every loop polls in 20 ms steps and checks the
 * atomic m_stop, so the destructor can end them all.
 */
#include "TestHttpServer.h"

#include <arpa/inet.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <algorithm>
#include <cctype>
#include <chrono>
#include <cstring>
#include <stdexcept>

CTestHttpServer::CTestHttpServer()
{
    m_listen = socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
    if (m_listen < 0)
        throw std::runtime_error("socket");
    int one = 1;
    setsockopt(m_listen, SOL_SOCKET, SO_REUSEADDR, &one, sizeof one);
    sockaddr_in addr{};
    addr.sin_family = AF_INET;
    addr.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    // Port 0 lets the kernel choose a free port, and getsockname below reads back which one it
    // chose.
    addr.sin_port = 0;
    if (bind(m_listen, reinterpret_cast<sockaddr*>(&addr), sizeof addr) != 0 || listen(m_listen, 64) != 0)
        throw std::runtime_error("bind");
    socklen_t len = sizeof addr;
    getsockname(m_listen, reinterpret_cast<sockaddr*>(&addr), &len);
    m_port = ntohs(addr.sin_port);
    // The acceptor starts last, after the socket listens and m_port is set, so the thread never
    // sees a half-built server.
    m_acceptor = std::thread(&CTestHttpServer::AcceptLoop, this);
}

CTestHttpServer::~CTestHttpServer()
{
    // Setting m_stop first lets the acceptor and every Serve loop leave within about one 20 ms
    // poll, so the joins below finish.
    m_stop = true;
    m_acceptor.join();
    close(m_listen);
    // Connection threads are swapped out under the lock but joined outside it, because Serve takes
    // m_lock itself. The acceptor is already joined, so no new thread can be added meanwhile.
    std::vector<std::thread> connections;
    {
        std::lock_guard<std::mutex> lock(m_lock);
        connections.swap(m_connections);
    }
    for (std::thread& t : connections)
        t.join();
}

void CTestHttpServer::Set(const std::string& path, const STRU_TEST_HTTP_REPLY& reply)
{
    std::lock_guard<std::mutex> lock(m_lock);
    // A later Set for the same path replaces the earlier reply.
    m_routes[path] = reply;
}

void CTestHttpServer::SetHandler(Handler handler)
{
    std::lock_guard<std::mutex> lock(m_lock);
    m_handler = std::move(handler);
}

std::vector<STRU_TEST_HTTP_REQUEST> CTestHttpServer::Requests() const
{
    std::lock_guard<std::mutex> lock(m_lock);
    return m_requests;
}

std::string CTestHttpServer::ConnectTo(const std::string& host) const
{
    return host + ":80:127.0.0.1:" + std::to_string(m_port);
}

void CTestHttpServer::AcceptLoop()
{
    while (!m_stop) {
        pollfd p{m_listen, POLLIN, 0};
        // The 20 ms timeout keeps m_stop checked even when no client connects; a timeout or poll
        // error just loops again.
        if (poll(&p, 1, 20) <= 0)
            continue;
        const int fd = accept4(m_listen, nullptr, nullptr, SOCK_CLOEXEC);
        if (fd < 0)
            continue;
        std::lock_guard<std::mutex> lock(m_lock);
        m_connections.emplace_back(&CTestHttpServer::Serve, this, fd);
    }
}

bool CTestHttpServer::SendAll(int fd, const char* data, size_t size)
{
    while (size > 0) {
        // MSG_NOSIGNAL keeps a closed peer from raising SIGPIPE. Partial sends advance the
        // pointer, and an error or a zero-byte send returns false.
        const ssize_t n = send(fd, data, size, MSG_NOSIGNAL);
        if (n <= 0)
            return false;
        data += n;
        size -= size_t(n);
    }
    return true;
}

namespace {

// Reads until the predicate holds on what arrived, or the peer or the server stops.
bool ReadMore(int fd, std::string& in, const std::atomic<bool>& stop)
{
    // Waits in 20 ms polls and returns true after the first successful recv, however few bytes it
    // appended. A poll error, a closed or failing peer, or m_stop gives false.
    char buf[8192];
    while (!stop) {
        pollfd p{fd, POLLIN, 0};
        const int r = poll(&p, 1, 20);
        if (r < 0)
            return false;
        if (r == 0)
            continue;
        const ssize_t n = recv(fd, buf, sizeof buf, 0);
        if (n <= 0)
            return false;
        in.append(buf, size_t(n));
        return true;
    }
    return false;
}

std::string Lower(std::string s)
{
    // The cast to unsigned char keeps bytes above 127 valid input for tolower.
    for (char& c : s)
        c = char(std::tolower(static_cast<unsigned char>(c)));
    return s;
}

std::string Trim(const std::string& s)
{
    const size_t b = s.find_first_not_of(" \t");
    // Trailing \r is removed as well, but leading \r is not. "  text/plain\r" becomes
    // "text/plain", and a value of only blanks becomes empty.
    const size_t e = s.find_last_not_of(" \t\r");
    return b == std::string::npos ? std::string() : s.substr(b, e - b + 1);
}

const char* Reason(int status)
{
    switch (status) {
    case 200: return "OK";
    case 206: return "Partial Content";
    case 404: return "Not Found";
    case 416: return "Range Not Satisfiable";
    case 500: return "Internal Server Error";
    default: return "Status";
    }
}

} // namespace

void CTestHttpServer::Serve(int fd)
{
    std::string in;
    size_t headerEnd;
    // If the peer closes or the server stops before the blank line ending the headers, the
    // connection is dropped unanswered and nothing is recorded.
    while ((headerEnd = in.find("\r\n\r\n")) == std::string::npos)
        if (!ReadMore(fd, in, m_stop)) {
            close(fd);
            return;
        }
    STRU_TEST_HTTP_REQUEST req;
    {
        const std::string head = in.substr(0, headerEnd);
        size_t lineEnd = head.find("\r\n");
        const std::string requestLine = head.substr(0, lineEnd);
        // For "GET /a?x=1 HTTP/1.1", sp1 is 3 and sp2 is 10, which gives method "GET" and target
        // "/a?x=1".
        const size_t sp1 = requestLine.find(' ');
        const size_t sp2 = requestLine.find(' ', sp1 + 1);
        req.method = requestLine.substr(0, sp1);
        req.target = requestLine.substr(sp1 + 1, sp2 - sp1 - 1);
        size_t at = lineEnd == std::string::npos ? head.size() : lineEnd + 2;
        while (at < head.size()) {
            size_t end = head.find("\r\n", at);
            if (end == std::string::npos)
                end = head.size();
            const std::string line = head.substr(at, end - at);
            const size_t colon = line.find(':');
            // Lines without a colon are skipped, and a repeated header name keeps only its last
            // value.
            if (colon != std::string::npos)
                req.headers[Lower(line.substr(0, colon))] = Trim(line.substr(colon + 1));
            at = end + 2;
        }
    }
    in.erase(0, headerEnd + 4);
    if (auto it = req.headers.find("content-length"); it != req.headers.end()) {
        // The body is whatever arrived, up to want bytes. If the peer closes early the body is
        // shorter, and bytes past want are ignored.
        const size_t want = std::stoul(it->second);
        while (in.size() < want)
            if (!ReadMore(fd, in, m_stop))
                break;
        req.body = in.substr(0, want);
    }

    STRU_TEST_HTTP_REPLY reply;
    {
        std::lock_guard<std::mutex> lock(m_lock);
        m_requests.push_back(req);
        // The query is cut off before the lookup, so "/a?x=1" uses the route for "/a".
        const std::string path = req.target.substr(0, req.target.find('?'));
        // The handler runs while m_lock is held, so it must not call Set, SetHandler or Requests
        // on this server.
        if (auto it = m_routes.find(path); it != m_routes.end())
            reply = it->second;
        else if (m_handler)
            reply = m_handler(req);
        else
            reply.status = 404, reply.body = "not found";
    }

    std::string body = reply.body;
    int status = reply.status;
    std::string extra;
    if (status == 200 && reply.honourRange) {
        if (auto it = req.headers.find("range"); it != req.headers.end() && it->second.rfind("bytes=", 0) == 0) {
            const std::string rangeText = it->second.substr(6);
            const size_t dash = rangeText.find('-');
            const size_t total = body.size();
            size_t first = std::stoul(rangeText.substr(0, dash));
            size_t last = dash + 1 < rangeText.size() ? std::stoul(rangeText.substr(dash + 1)) : total - 1;
            last = std::min(last, total == 0 ? 0 : total - 1);
            if (first >= total) {
                status = 416;
                extra = "Content-Range: bytes */" + std::to_string(total) + "\r\n";
                body.clear();
            } else {
                status = 206;
                extra = "Content-Range: bytes " + std::to_string(first) + "-" + std::to_string(last) + "/" +
                        std::to_string(total) + "\r\n";
                body = body.substr(first, last - first + 1);
            }
        }
    }
    std::string head = "HTTP/1.1 " + std::to_string(status) + " " + Reason(status) + "\r\n";
    head += "Connection: close\r\n";
    // Without Content-Length, the client can find the end of the body only when the connection
    // closes.
    if (reply.sendLength)
        head += "Content-Length: " + std::to_string(body.size()) + "\r\n";
    if (!reply.contentType.empty())
        head += "Content-Type: " + reply.contentType + "\r\n";
    head += extra + "\r\n";
    bool ok = SendAll(fd, head.data(), head.size());
    // The cut comes after the header is built, so Content-Length still announces the full size and
    // the client sees a short body followed by a close.
    if (body.size() > reply.cutAfter)
        body.resize(reply.cutAfter);
    if (req.method != "HEAD") {
        // A chunk of 0 sends the whole body in one piece; taking the max with 1 keeps the step
        // above zero.
        const size_t chunk = reply.chunk > 0 ? reply.chunk : std::max<size_t>(body.size(), 1);
        for (size_t at = 0; ok && at < body.size() && !m_stop; at += chunk) {
            ok = SendAll(fd, body.data() + at, std::min(chunk, body.size() - at));
            if (reply.chunkDelayMs > 0)
                std::this_thread::sleep_for(std::chrono::milliseconds(reply.chunkDelayMs));
        }
    }
    shutdown(fd, SHUT_WR);
    // Let the client read the whole reply before the socket goes.
    char sink[256];
    // Drains client input for at most 50 polls of 20 ms, about one second, and ends early once the
    // client closes.
    for (int i = 0; i < 50 && !m_stop; ++i) {
        pollfd p{fd, POLLIN, 0};
        if (poll(&p, 1, 20) > 0 && recv(fd, sink, sizeof sink, 0) <= 0)
            break;
    }
    close(fd);
}
