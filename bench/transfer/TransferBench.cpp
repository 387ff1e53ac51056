// Each benchmark times our path and a reference doing the same work in the
// same iteration, and reports ours / reference as "ratio".
#include "public/Trevalle/Transfer/HttpTransfer.h"
#include "ximage/XImageJNA.h"

#include "TestHttpServer.h"

#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <thread>
#include <vector>

#include <jpeglib.h>
#include <unistd.h>

namespace {

using Clock = std::chrono::steady_clock;

double Seconds(Clock::time_point a, Clock::time_point b)
{
    return std::chrono::duration<double>(b - a).count();
}

// A 256 x 256 picture with a soft alpha edge, encoded as JNA.
std::vector<uint8_t> MakeJna()
{
    CxImage img;
    img.Create(256, 256, 24);
    img.AlphaCreate();
    for (int y = 0; y < 256; ++y)
        for (int x = 0; x < 256; ++x) {
            img.SetPixelColor(x, y, RGBQUAD{uint8_t(x), uint8_t(y), uint8_t((x * y) >> 8), 0});
            const int d = (x - 128) * (x - 128) + (y - 128) * (y - 128);
            img.AlphaSet(x, y, d < 100 * 100 ? 255 : d < 120 * 120 ? 128 : 0);
        }
    uint8_t* buf = nullptr;
    int32_t size = 0;
    if (!img.Encode(buf, size, CXIMAGE_FORMAT_JNA))
        return {};
    std::vector<uint8_t> out(buf, buf + size);
    std::free(buf);
    return out;
}

// The reference: libjpeg alone, straight into an RGB buffer.
bool DecodeJpegOnly(const uint8_t* data, size_t size, std::vector<uint8_t>& rgb)
{
    jpeg_decompress_struct cinfo;
    jpeg_error_mgr jerr;
    cinfo.err = jpeg_std_error(&jerr);
    jpeg_create_decompress(&cinfo);
    jpeg_mem_src(&cinfo, data, static_cast<unsigned long>(size));
    jpeg_read_header(&cinfo, TRUE);
    jpeg_start_decompress(&cinfo);
    const size_t stride = size_t(cinfo.output_width) * cinfo.output_components;
    rgb.resize(stride * cinfo.output_height);
    while (cinfo.output_scanline < cinfo.output_height) {
        JSAMPROW row = rgb.data() + cinfo.output_scanline * stride;
        jpeg_read_scanlines(&cinfo, &row, 1);
    }
    jpeg_finish_decompress(&cinfo);
    jpeg_destroy_decompress(&cinfo);
    return true;
}

void BM_JnaDecodeVsLibjpeg(benchmark::State& state)
{
    const std::vector<uint8_t> jna = MakeJna();
    if (jna.size() < 19 || jna[14] != 1) {
        state.SkipWithError("encoding failed");
        return;
    }
    const size_t jpegSize = size_t(jna[15]) | size_t(jna[16]) << 8 | size_t(jna[17]) << 16 | size_t(jna[18]) << 24;
    const uint8_t* jpeg = jna.data() + 19;
    std::vector<uint8_t> rgb;
    double ours = 0, reference = 0;
    for (auto _ : state) {
        const auto t0 = Clock::now();
        CxImageJNA img;
        CxMemFile mem(const_cast<uint8_t*>(jna.data()), uint32_t(jna.size()));
        const bool ok = img.Decode(&mem);
        benchmark::DoNotOptimize(ok);
        const auto t1 = Clock::now();
        DecodeJpegOnly(jpeg, jpegSize, rgb);
        benchmark::DoNotOptimize(rgb.data());
        const auto t2 = Clock::now();
        ours += Seconds(t0, t1);
        reference += Seconds(t1, t2);
        state.SetIterationTime(Seconds(t0, t1));
    }
    state.counters["ratio"] = reference > 0 ? ours / reference : 0;
}
BENCHMARK(BM_JnaDecodeVsLibjpeg)->UseManualTime()->Unit(benchmark::kMicrosecond);

void BM_HttpDownloadVsCurlCli(benchmark::State& state)
{
    for (const char* v : {"http_proxy", "HTTP_PROXY", "all_proxy", "ALL_PROXY"})
        unsetenv(v);
    const size_t size = size_t(state.range(0));
    CTestHttpServer server;
    STRU_TEST_HTTP_REPLY reply;
    reply.body.assign(size, 'x');
    server.Set("/bench/file.bin", reply);
    const std::filesystem::path dir =
        std::filesystem::temp_directory_path() / ("bench-transfer-" + std::to_string(getpid()));
    std::filesystem::create_directories(dir);
    const std::string dirText = dir.string();
    const std::wstring folder(dirText.begin(), dirText.end()); // the temp path is ASCII
    const std::string ours = (dir / "file.bin").string();
    const std::string theirs = (dir / "curl.bin").string();
    const std::string command = "curl -s -o " + theirs + " --connect-to " + server.ConnectTo("files.example") +
                                " http://files.example/bench/file.bin";
    double oursTime = 0, curlTime = 0;
    for (auto _ : state) {
        std::filesystem::remove(ours);
        std::filesystem::remove(theirs);
        const auto t0 = Clock::now();
        CHttpDownload d;
        d.SetConnectTo(server.ConnectTo("files.example"));
        d.Start({L"http://files.example/bench/file.bin", folder});
        while (d.GetState() != TRANSFER_DONE && d.GetState() != TRANSFER_FAILED)
            std::this_thread::sleep_for(std::chrono::microseconds(200));
        const auto t1 = Clock::now();
        const int rc = std::system(command.c_str());
        const auto t2 = Clock::now();
        if (d.GetState() != TRANSFER_DONE || rc != 0) {
            state.SkipWithError("download failed");
            break;
        }
        oursTime += Seconds(t0, t1);
        curlTime += Seconds(t1, t2);
        state.SetIterationTime(Seconds(t0, t1));
    }
    state.SetBytesProcessed(int64_t(state.iterations()) * int64_t(size));
    state.counters["ratio"] = curlTime > 0 ? oursTime / curlTime : 0;
    std::filesystem::remove_all(dir);
}
BENCHMARK(BM_HttpDownloadVsCurlCli)->Arg(16 << 20)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(5);

} // namespace

BENCHMARK_MAIN();
