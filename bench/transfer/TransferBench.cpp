// Each benchmark times our path and a reference doing the same work in the same iteration:
// JNA decoding against libjpeg-turbo decoding the picture's JPEG part, and the HTTP download
// against a plain in-process libcurl download of the same file to a file.
#include "public/Trevalle/Transfer/HttpTransfer.h"
#include "ximage/XImageJNA.h"

#include "TestHttpServer.h"

#include "BenchPair.h"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <thread>
#include <vector>

#include <curl/curl.h>
#include <jpeglib.h>
#include <unistd.h>

namespace {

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
    CBenchPair pair;
    for (auto _ : state) {
        pair.Project([&] {
            CxImageJNA img;
            CxMemFile mem(const_cast<uint8_t*>(jna.data()), uint32_t(jna.size()));
            const bool ok = img.Decode(&mem);
            benchmark::DoNotOptimize(ok);
        });
        pair.Reference([&] {
            DecodeJpegOnly(jpeg, jpegSize, rgb);
            benchmark::DoNotOptimize(rgb.data());
        });
    }
    pair.Report(state, 1.2);
}
BENCHMARK(BM_JnaDecodeVsLibjpeg)->Unit(benchmark::kMicrosecond);

size_t WriteToFile(char* data, size_t size, size_t count, void* file)
{
    return std::fwrite(data, size, count, static_cast<FILE*>(file));
}

// The reference: one libcurl easy transfer of the same URL into a file, in this process.
bool CurlDownload(const std::string& url, const std::string& connectTo, const std::string& path)
{
    FILE* file = std::fopen(path.c_str(), "wb");
    if (!file)
        return false;
    CURL* easy = curl_easy_init();
    curl_slist* mapping = curl_slist_append(nullptr, connectTo.c_str());
    curl_easy_setopt(easy, CURLOPT_URL, url.c_str());
    curl_easy_setopt(easy, CURLOPT_CONNECT_TO, mapping);
    curl_easy_setopt(easy, CURLOPT_PROXY, "");
    curl_easy_setopt(easy, CURLOPT_WRITEFUNCTION, &WriteToFile);
    curl_easy_setopt(easy, CURLOPT_WRITEDATA, file);
    long status = 0;
    const bool ok = curl_easy_perform(easy) == CURLE_OK &&
                    curl_easy_getinfo(easy, CURLINFO_RESPONSE_CODE, &status) == CURLE_OK && status == 200;
    curl_easy_cleanup(easy);
    curl_slist_free_all(mapping);
    return std::fclose(file) == 0 && ok;
}

void BM_HttpDownloadVsLibcurl(benchmark::State& state)
{
    for (const char* v : {"http_proxy", "HTTP_PROXY", "all_proxy", "ALL_PROXY"})
        unsetenv(v);
    const size_t size = size_t(state.range(0));
    CTestHttpServer server;
    STRU_TEST_HTTP_REPLY reply;
    reply.body.assign(size, 'x');
    server.Set("/bench/file.bin", reply);
    // Both files go to memory when the machine has it: write-back stalls of a busy disk last longer
    // than a whole download and would land on either side at random.
    std::error_code ec;
    const std::filesystem::path base =
        std::filesystem::is_directory("/dev/shm", ec) ? std::filesystem::path("/dev/shm") : std::filesystem::temp_directory_path();
    const std::filesystem::path dir = base / ("bench-transfer-" + std::to_string(getpid()));
    std::filesystem::create_directories(dir);
    const std::string dirText = dir.string();
    const std::wstring folder(dirText.begin(), dirText.end()); // the temp path is ASCII
    const std::string ours = (dir / "file.bin").string();
    const std::string theirs = (dir / "curl.bin").string();
    const std::string connectTo = server.ConnectTo("files.example");
    // Each side's median download: a stall of the loaded machine (page faults of the server's
    // copy of the body, a descheduled thread) costs several downloads' time and falls on either
    // side at random; a sum over a few iterations would measure where it fell.
    std::vector<double> project, reference;
    bool ok = true;
    for (auto _ : state) {
        std::filesystem::remove(ours);
        std::filesystem::remove(theirs);
        CBenchPair one;
        one.Project([&] {
            CHttpDownload d;
            d.SetConnectTo(connectTo);
            d.Start({L"http://files.example/bench/file.bin", folder});
            while (d.GetState() != TRANSFER_DONE && d.GetState() != TRANSFER_FAILED)
                std::this_thread::sleep_for(std::chrono::microseconds(200));
            ok = ok && d.GetState() == TRANSFER_DONE;
        });
        one.Reference([&] { ok = CurlDownload("http://files.example/bench/file.bin", connectTo, theirs) && ok; });
        project.push_back(one.ProjectSeconds());
        reference.push_back(one.ReferenceSeconds());
        if (!ok || std::filesystem::file_size(ours) != size || std::filesystem::file_size(theirs) != size) {
            state.SkipWithError("download failed");
            break;
        }
    }
    state.SetBytesProcessed(int64_t(state.iterations()) * int64_t(size));
    auto median = [](std::vector<double> v) {
        if (v.empty())
            return 0.0;
        std::sort(v.begin(), v.end());
        return v.size() % 2 ? v[v.size() / 2] : (v[v.size() / 2 - 1] + v[v.size() / 2]) / 2;
    };
    const double p = median(project), r = median(reference);
    state.counters["project_us"] = p * 1e6;
    state.counters["reference_us"] = r * 1e6;
    state.counters["ratio"] = r > 0 ? p / r : 0;
    state.counters["target"] = 1.25;
    std::filesystem::remove_all(dir);
}
BENCHMARK(BM_HttpDownloadVsLibcurl)->Arg(16 << 20)->Unit(benchmark::kMillisecond)->Iterations(9);

} // namespace

OMBREL_BENCH_PAIR_MAIN()
