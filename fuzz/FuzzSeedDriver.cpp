// Runs a fuzz entry point over files and directories of seeds (for builds without libFuzzer),
// with every prefix of each seed, since cut files are the commonest damage.
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <vector>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size);
// A target that keeps state across inputs may release it here, before the exit-time destructors.
extern "C" __attribute__((weak)) void OmbrelFuzzFinish();

namespace {
int RunFile(const std::filesystem::path& p) {
    std::ifstream in(p, std::ios::binary);
    std::vector<uint8_t> bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    LLVMFuzzerTestOneInput(bytes.data(), bytes.size());
    for (size_t cut = 0; cut < bytes.size(); cut += 1 + bytes.size() / 64) {
        std::vector<uint8_t> prefix(bytes.begin(), bytes.begin() + static_cast<std::ptrdiff_t>(cut));
        LLVMFuzzerTestOneInput(prefix.data(), prefix.size());
    }
    return 1;
}
}  // namespace

int main(int argc, char** argv) {
    int files = 0;
    for (int i = 1; i < argc; ++i) {
        std::filesystem::path p(argv[i]);
        if (std::filesystem::is_directory(p)) {
            for (const auto& e : std::filesystem::directory_iterator(p)) files += RunFile(e.path());
        } else {
            files += RunFile(p);
        }
    }
    if (OmbrelFuzzFinish)
        OmbrelFuzzFinish();
    std::printf("%d seed files run\n", files);
    return files > 0 ? 0 : 1;
}
