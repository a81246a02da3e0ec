// sound_synth: writes the game's sounds as WAV files, or checks committed ones against them.
//
//   sound_synth OUT_DIR            write every sound into OUT_DIR
//   sound_synth --check DIR        exit 1 when a file in DIR is missing or differs from the
//                                  synthesizer's output (run by CTest on assets/sounds)
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "tools/sounds/SoundSet.h"

namespace {

// The whole file, or nothing when it cannot be read.
std::vector<uint8_t> ReadFile(const std::filesystem::path& path) {
  std::ifstream in(path, std::ios::binary);
  return std::vector<uint8_t>((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
}

}  // namespace

// Writes or checks every sound; see the file comment.
int main(int argc, char** argv) {
  const bool check = argc == 3 && std::string(argv[1]) == "--check";
  if (!(argc == 2 && std::string(argv[1]) != "--check") && !check) {
    std::fprintf(stderr, "usage: sound_synth OUT_DIR | sound_synth --check DIR\n");
    return 2;
  }
  const std::filesystem::path dir = argv[argc - 1];
  int failures = 0;
  for (const tools::sounds::Sound& sound : tools::sounds::MakeSounds()) {
    const std::vector<uint8_t> bytes = tools::sounds::Encode(sound.samples);
    const std::filesystem::path path = dir / sound.file;
    if (check) {
      if (ReadFile(path) != bytes) {
        std::fprintf(stderr, "sound_synth: %s is missing or differs from the synthesizer's output\n",
                     path.string().c_str());
        ++failures;
      }
      continue;
    }
    std::filesystem::create_directories(dir);
    std::ofstream out(path, std::ios::binary);
    out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
    if (!out) {
      std::fprintf(stderr, "sound_synth: cannot write %s\n", path.string().c_str());
      return 1;
    }
    std::printf("sound_synth: wrote %s (%zu bytes)\n", path.string().c_str(), bytes.size());
  }
  return failures == 0 ? 0 : 1;
}
