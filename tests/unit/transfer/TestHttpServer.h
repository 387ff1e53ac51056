#pragma once
// A small HTTP/1.1 server on 127.0.0.1 for transfer tests. Each path has a
// scripted reply: status, Content-Length sent or not, Range honoured or
// ignored, a slow body; every request is recorded with its body.

#include <atomic>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <map>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

struct STRU_TEST_HTTP_REPLY {
    int status = 200;
    std::string body;
    bool sendLength = true;
    bool honourRange = true;
    size_t chunk = 0;        // > 0: the body goes out in pieces of this size...
    int chunkDelayMs = 0;    // ...with this pause between them
    std::string contentType; // empty: none
    size_t cutAfter = SIZE_MAX; // the connection drops after this many body bytes
};

struct STRU_TEST_HTTP_REQUEST {
    std::string method;
    std::string target;                       // path and query as sent
    std::map<std::string, std::string> headers; // names in lower case
    std::string body;
};

class CTestHttpServer {
public:
    using Handler = std::function<STRU_TEST_HTTP_REPLY(const STRU_TEST_HTTP_REQUEST&)>;

    CTestHttpServer();
    ~CTestHttpServer();
    CTestHttpServer(const CTestHttpServer&) = delete;
    CTestHttpServer& operator=(const CTestHttpServer&) = delete;

    uint16_t Port() const { return m_port; }
    // The reply for a path (query ignored); unknown paths get 404.
    void Set(const std::string& path, const STRU_TEST_HTTP_REPLY& reply);
    // A handler that answers every request not set by path.
    void SetHandler(Handler handler);
    std::vector<STRU_TEST_HTTP_REQUEST> Requests() const;
    // curl connect-to mapping that sends host:80 here.
    std::string ConnectTo(const std::string& host) const;

private:
    void AcceptLoop();
    void Serve(int fd);
    bool SendAll(int fd, const char* data, size_t size);

    int m_listen = -1;
    uint16_t m_port = 0;
    std::atomic<bool> m_stop{false};
    std::thread m_acceptor;
    mutable std::mutex m_lock;
    std::vector<std::thread> m_connections;
    std::map<std::string, STRU_TEST_HTTP_REPLY> m_routes;
    Handler m_handler;
    std::vector<STRU_TEST_HTTP_REQUEST> m_requests;
};
