#pragma once

#include <cstdint>
#include <string>
#include <vector>

// Writes 16-bit PCM WAV files (the encoder's input).
class WavFile {
public:
    static bool write(const std::string& path, const std::vector<int16_t>& interleaved, int channels, int rate);
};
