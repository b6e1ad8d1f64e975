/*
 * Writes a 44-byte header and then the samples, splitting each number into bytes, low byte first,
 * so the result does not depend on the machine's byte order.
 */
#include "WavFile.h"

#include <cstdio>

namespace {

void put32(std::FILE* f, uint32_t v) {
    unsigned char b[4] = {static_cast<unsigned char>(v), static_cast<unsigned char>(v >> 8),
                          static_cast<unsigned char>(v >> 16), static_cast<unsigned char>(v >> 24)};
    std::fwrite(b, 1, 4, f);
}

void put16(std::FILE* f, uint16_t v) {
    unsigned char b[2] = {static_cast<unsigned char>(v), static_cast<unsigned char>(v >> 8)};
    std::fwrite(b, 1, 2, f);
}

}  // namespace

bool WavFile::write(const std::string& path, const std::vector<int16_t>& interleaved, int channels, int rate) {
    std::FILE* f = std::fopen(path.c_str(), "wb");
    if (!f) return false;
    uint32_t dataBytes = static_cast<uint32_t>(interleaved.size() * 2);
    std::fwrite("RIFF", 1, 4, f);
    // Counts what follows this field: 36 more header bytes plus the data, so 100 samples give 236.
    put32(f, 36 + dataBytes);
    std::fwrite("WAVEfmt ", 1, 8, f);
    put32(f, 16);
    put16(f, 1);
    put16(f, static_cast<uint16_t>(channels));
    put32(f, static_cast<uint32_t>(rate));
    put32(f, static_cast<uint32_t>(rate * channels * 2));
    put16(f, static_cast<uint16_t>(channels * 2));
    put16(f, 16);
    std::fwrite("data", 1, 4, f);
    put32(f, dataBytes);
    for (int16_t s : interleaved) put16(f, static_cast<uint16_t>(s));
    // The error flag must be read before fclose ends the stream; fclose flushes buffered bytes and
    // can itself fail.
    bool ok = std::ferror(f) == 0;
    return std::fclose(f) == 0 && ok;
}
