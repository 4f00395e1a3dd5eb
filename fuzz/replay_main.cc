// Replays fuzz inputs without libFuzzer, so that the normal build's tests
// run every fuzz target on its seed corpus: each argument is an input file
// or a directory of them (taken in name order), fed once to the target. A
// failed check of the target aborts, which fails the test.
#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <system_error>
#include <vector>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, std::size_t size);

namespace {

// The files an argument names: itself, or the regular files of a directory.
bool CollectInputs(const std::filesystem::path& argument,
                   std::vector<std::filesystem::path>& inputs) {
  std::error_code error;
  if (!std::filesystem::is_directory(argument, error)) {
    inputs.push_back(argument);
    return true;
  }
  std::filesystem::directory_iterator entries(argument, error);
  if (error) return false;
  for (const auto& entry : entries) {
    if (entry.is_regular_file(error)) inputs.push_back(entry.path());
  }
  return true;
}

}  // namespace

int main(int argc, char** argv) {
  std::vector<std::filesystem::path> inputs;
  for (int i = 1; i < argc; ++i) {
    if (!CollectInputs(argv[i], inputs)) {
      std::fprintf(stderr, "%s: cannot be read\n", argv[i]);
      return 1;
    }
  }
  if (inputs.empty()) {
    std::fprintf(stderr, "usage: %s INPUT_OR_DIRECTORY...\n", argv[0]);
    return 2;
  }
  std::sort(inputs.begin(), inputs.end());
  for (const auto& path : inputs) {
    std::ifstream file(path, std::ios::binary);
    if (!file) {
      std::fprintf(stderr, "%s: cannot be read\n", path.c_str());
      return 1;
    }
    const std::string bytes(std::istreambuf_iterator<char>(file), {});
    LLVMFuzzerTestOneInput(reinterpret_cast<const uint8_t*>(bytes.data()), bytes.size());
    std::printf("replayed %s (%zu bytes)\n", path.c_str(), bytes.size());
  }
  return 0;
}
