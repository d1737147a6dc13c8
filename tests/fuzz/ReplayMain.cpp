// Runs a fuzz target's LLVMFuzzerTestOneInput once over each given file, the way
// libFuzzer replays a corpus, for builds without libFuzzer (GCC, the normal suites).
//
//   fuzz_NAME FILE...            each file once
//   fuzz_NAME --seeds LIST       each file named in LIST (one path a line)
//
// A crash or a sanitizer report ends the program, so ctest names the failing target;
// the file being run is printed first so the input is easy to find.

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size);
extern "C" __attribute__((weak)) int LLVMFuzzerInitialize(int* argc, char*** argv);

namespace {

bool readFile(const std::string& path, std::vector<uint8_t>& out) {
    std::ifstream in(path, std::ios::binary);
    if (!in) return false;
    out.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    return true;
}

} // namespace

int main(int argc, char** argv) {
    if (LLVMFuzzerInitialize) LLVMFuzzerInitialize(&argc, &argv);
    std::vector<std::string> files;
    for (int i = 1; i < argc; ++i) {
        std::string arg = argv[i];
        if (arg == "--seeds" && i + 1 < argc) {
            std::ifstream list(argv[++i]);
            if (!list) {
                std::fprintf(stderr, "cannot read the seed list %s\n", argv[i]);
                return 2;
            }
            for (std::string line; std::getline(list, line);) {
                if (!line.empty()) files.push_back(line);
            }
        } else {
            files.push_back(arg);
        }
    }
    if (files.empty()) {
        std::fprintf(stderr, "usage: %s FILE... | --seeds LIST\n", argv[0]);
        return 2;
    }
    std::vector<uint8_t> bytes;
    for (const std::string& file : files) {
        if (!readFile(file, bytes)) {
            std::fprintf(stderr, "cannot read %s\n", file.c_str());
            return 2;
        }
        std::fprintf(stderr, "running %s\n", file.c_str());
        // An empty vector still hands the target a valid pointer, as libFuzzer does.
        static const uint8_t none = 0;
        LLVMFuzzerTestOneInput(bytes.empty() ? &none : bytes.data(), bytes.size());
    }
    std::fprintf(stderr, "%zu inputs ran\n", files.size());
    return 0;
}
