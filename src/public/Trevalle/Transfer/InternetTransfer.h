#pragma once
// File transfers to and from the game's web and download servers: HTTP
// download and upload, and BitTorrent download, behind one polled interface.

#include <cstdint>
#include <string>

struct STRU_TRANSFER_REQUEST {
    std::wstring source; // download: URL; upload: URL to post to; torrent: torrent file path
    std::wstring local;  // download and torrent: folder to save into; upload: file to send
};

enum : uint8_t {
    TRANSFER_IDLE = 0,
    TRANSFER_CONNECTING = 1,
    TRANSFER_RUNNING = 2,
    TRANSFER_DONE = 3,
    TRANSFER_FAILED = 4,
    TRANSFER_CHECKING = 5,
};

enum : uint8_t {
    INTERNET_TRANSFER_HTTP_DOWNLOAD = 0,
    INTERNET_TRANSFER_BT_DOWNLOAD = 1,
    INTERNET_TRANSFER_HTTP_UPLOAD = 2,
};

class IInternetTransfer {
public:
    virtual ~IInternetTransfer() = default;
    // True when the transfer was accepted and its work begun.
    virtual bool Start(const STRU_TRANSFER_REQUEST& request) = 0;
    // Housekeeping from the caller's thread (call once per frame).
    virtual int Update() = 0;
    virtual uint8_t GetState() = 0;
    // Address of a word holding the address of the transfer's local result
    // (download: std::wstring path; torrent: std::vector<std::wstring> of
    // file paths), or of a word holding 0. The word lives as long as the transfer.
    virtual const uintptr_t* GetTransferInfo() = 0;
    virtual uint32_t GetDoneSize() = 0;
    virtual uint32_t GetTotalSize() = 0;
    // Web seeds and trackers from a seed list file; -1 where not supported.
    virtual int AddWebSeeds(const char* seedListPath) = 0;
};

// 0 HTTP download, 1 BitTorrent download, 2 HTTP upload; anything else null.
IInternetTransfer* CreateInternetTransfer(uint8_t type);
// Null is ignored; an upload whose worker is alive is stopped first.
void ReleaseInternetTransfer(uint8_t type, IInternetTransfer* transfer);
