// The BitTorrent download's state files: the web-seed list (through CBTDownload::AddWebSeeds) and
// the torrent, resume and DHT state files, decoded with the same calls CBTDownload::Start makes.
// Start itself is not driven: its session would announce to the trackers a fuzzed torrent names.
// The first byte picks the file.
#include <cstdint>
#include <exception>
#include <vector>

#include <libtorrent/add_torrent_params.hpp>
#include <libtorrent/read_resume_data.hpp>
#include <libtorrent/session_handle.hpp>
#include <libtorrent/session_params.hpp>
#include <libtorrent/torrent_info.hpp>

#include "FuzzFiles.h"
#include "public/Trevalle/Transfer/BTDownload.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    if (size == 0 || size > (1u << 20))
        return 0;
    const uint8_t which = data[0] % 4;
    const lt::span<const char> bytes(reinterpret_cast<const char*>(data + 1), static_cast<long>(size - 1));
    switch (which) {
    case 0: {
        ombrel_fuzz::WriteInput("webseeds.ini", data + 1, size - 1);
        STRU_BT_CONFIG config;
        config.defaultWebHost = (size & 1) ? "http://seed.example/" : "";
        CBTDownload bt(config);
        bt.AddWebSeeds("webseeds.ini");
        bt.Watchdog();
        break;
    }
    case 1: {
        lt::error_code ec;
        lt::torrent_info info(bytes, ec, lt::from_span);
        if (!ec) {
            info.info_hashes().get_best();
            for (const lt::announce_entry& tracker : info.trackers())
                (void)tracker.url.size();
            info.total_size();
        }
        break;
    }
    case 2: {
        lt::error_code ec;
        const lt::add_torrent_params resume = lt::read_resume_data(bytes, ec);
        (void)resume.info_hashes.get_best();
        break;
    }
    default:
        try {
            const lt::session_params params = lt::read_session_params(bytes, lt::session_handle::save_dht_state);
            (void)params.dht_state.nodes.size();
        } catch (const std::exception&) {
        }
        break;
    }
    return 0;
}
