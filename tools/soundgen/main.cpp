// Renders one of the game's sounds to a WAV file for the MP3 encoder:
//   tessra_soundgen <name> <out.wav>      (name without extension, e.g. se_button)
//   tessra_soundgen --list
#include <cstdio>
#include <string>

#include "SoundBook.h"
#include "Synth.h"
#include "WavFile.h"

int main(int argc, char** argv) {
    if (argc == 2 && std::string(argv[1]) == "--list") {
        for (const auto& n : SoundBook::names()) std::printf("%s\n", n.c_str());
        return 0;
    }
    if (argc != 3) {
        std::fprintf(stderr, "usage: %s <name> <out.wav> | --list\n", argv[0]);
        return 2;
    }
    std::vector<int16_t> pcm;
    if (!SoundBook::render(argv[1], pcm)) {
        std::fprintf(stderr, "unknown sound %s\n", argv[1]);
        return 2;
    }
    if (!WavFile::write(argv[2], pcm, 2, Synth::kRate)) {
        std::fprintf(stderr, "cannot write %s\n", argv[2]);
        return 1;
    }
    return 0;
}
