// Data I/O costs: loading a 9 x 9 TMX board map (each layer encoding), and property-list
// parse and write throughput on stage-file-shaped documents.
#include <benchmark/benchmark.h>
#include <unistd.h>
#include <zlib.h>

#include <cstdio>
#include <fstream>
#include <string>

#include "engine/base/Log.h"
#include "engine/io/Base64.h"
#include "engine/io/PlistIO.h"
#include "engine/io/TMXMapInfo.h"

namespace {

// data is a complete data element, so the map around it is the same for each encoding. Tile ids 0
// to 7 get colorType 2 << id, that is 2, 4 and so on up to 256.
std::string mapXml(const std::string& data) {
    std::string xml = R"(<?xml version="1.0" encoding="UTF-8"?>
<map version="1.10" orientation="orthogonal" renderorder="right-down" width="9" height="9" tilewidth="80" tileheight="80" infinite="0">
 <tileset firstgid="1" name="board" tilewidth="80" tileheight="80" tilecount="8" columns="4">
  <image source="tiles.png" width="320" height="160"/>
)";
    for (int id = 0; id < 8; ++id) {
        xml += "  <tile id=\"" + std::to_string(id) + "\"><properties><property name=\"colorType\" type=\"int\" value=\"" +
               std::to_string(2 << id) + "\"/></properties></tile>\n";
    }
    return xml + " </tileset>\n <layer id=\"1\" name=\"map\" width=\"9\" height=\"9\">\n  " + data +
           "\n </layer>\n</map>\n";
}

std::string layerData(int encoding) {
    std::string csv, raw;
    for (int i = 0; i < 81; ++i) {
        // Ids cycle through 1 to 8, matching firstgid 1 and the 8 tiles of the set, so every cell
        // refers to an existing tile.
        const uint32_t gid = 1 + static_cast<uint32_t>(i % 8);
        csv += std::to_string(gid) + (i + 1 < 81 ? "," : "");
        // The binary forms need each id as four bytes, lowest first: id 1 becomes 01 00 00 00, and
        // 81 cells make 324 bytes.
        for (int b = 0; b < 4; ++b) raw.push_back(static_cast<char>((gid >> (8 * b)) & 0xFF));
    }
    if (encoding == 0) return "<data encoding=\"csv\">" + csv + "</data>";
    if (encoding == 1) return "<data encoding=\"base64\">" + engine::Base64::encode(raw) + "</data>";
    // compressBound() gives the largest size the packed data can take. compress2() then overwrites
    // size with the real length, and the string is cut to it so no padding gets encoded.
    uLongf size = compressBound(static_cast<uLong>(raw.size()));
    std::string packed(size, '\0');
    compress2(reinterpret_cast<Bytef*>(packed.data()), &size, reinterpret_cast<const Bytef*>(raw.data()),
              static_cast<uLong>(raw.size()), 9);
    packed.resize(size);
    return "<data encoding=\"base64\" compression=\"zlib\">" + engine::Base64::encode(packed) + "</data>";
}

void BM_TMXLoad9x9(benchmark::State& state) {
    char path[] = "/tmp/tessra-bench-XXXXXX.tmx";
    // The 4 is the length of ".tmx", which keeps the suffix while the X characters are replaced in
    // place; path must therefore be a writable array.
    const int fd = mkstemps(path, 4);
    const std::string xml = mapXml(layerData(static_cast<int>(state.range(0))));
    if (fd < 0 || write(fd, xml.data(), xml.size()) != static_cast<ssize_t>(xml.size())) {
        state.SkipWithError("cannot write the map");
        return;
    }
    close(fd);
    for (auto _ : state) {
        // A fresh object per pass keeps layers from piling up. Its setup, its destruction and the
        // reading of the file are part of the measured time.
        engine::TMXMapInfo info;
        if (!info.parseFile(path)) {
            state.SkipWithError("map did not parse");
            break;
        }
        benchmark::DoNotOptimize(info.getLayers().front().gids.data());
    }
    // Also reached after a failed parse, since that only breaks out of the loop.
    unlink(path);
    state.SetLabel(state.range(0) == 0 ? "csv" : state.range(0) == 1 ? "base64" : "base64+zlib");
}
// The arguments select the layerData() encoding: 0 for csv, 1 for base64, 2 for base64 with zlib.
BENCHMARK(BM_TMXLoad9x9)->Arg(0)->Arg(1)->Arg(2)->Unit(benchmark::kMicrosecond);

// A stage file: colour groups of path cells and holes, as the generator writes them.
engine::ValueMap stageFile(int groups, int cellsPerGroup) {
    // Everything lies flat in the root under numbered keys such as color_2_7. Five groups of 16
    // cells give 80 cell entries plus 10 others, 90 in all; 1000 cells per group give 5010. The
    // coordinates only fill the shape, so cells repeat once k passes 9.
    engine::ValueMap m;
    m["allColorCount"] = groups;
    for (int c = 1; c <= groups; ++c) {
        m["colorCount_" + std::to_string(c)] = cellsPerGroup;
        for (int k = 1; k <= cellsPerGroup; ++k) {
            m["color_" + std::to_string(c) + "_" + std::to_string(k)] =
                engine::ValueMap{{"x", engine::Value(k % 9)}, {"y", engine::Value(c)}};
        }
    }
    m["spaceCount"] = 2;
    m["space_1"] = engine::ValueMap{{"x", engine::Value(0)}, {"y", engine::Value(0)}};
    m["space_2"] = engine::ValueMap{{"x", engine::Value(8)}, {"y", engine::Value(8)}};
    // Text outside ASCII makes the parser and writer handle multi-byte characters too.
    m["name"] = "ステージ";
    return m;
}

void BM_PlistParse(benchmark::State& state) {
    // The text is built before the loop, so only parsing is timed.
    const std::string text = engine::PlistIO::writeToString(stageFile(5, static_cast<int>(state.range(0))));
    for (auto _ : state) {
        auto root = engine::PlistIO::readString(text, "bench.plist");
        if (!root) {
            state.SkipWithError("plist did not parse");
            break;
        }
        benchmark::DoNotOptimize(root->size());
    }
    // Iterations times document size lets the library report bytes per second, which makes the
    // small and the large document comparable.
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) * static_cast<int64_t>(text.size()));
    state.SetLabel(std::to_string(text.size()) + " bytes");
}
BENCHMARK(BM_PlistParse)->Arg(16)->Arg(1000)->Unit(benchmark::kMicrosecond);

void BM_PlistWrite(benchmark::State& state) {
    const engine::ValueMap root = stageFile(5, static_cast<int>(state.range(0)));
    // Carries the size out of the loop. The root never changes, so the last size holds for every
    // pass and can be multiplied by the iterations.
    size_t bytes = 0;
    for (auto _ : state) {
        const std::string text = engine::PlistIO::writeToString(root);
        bytes = text.size();
        benchmark::DoNotOptimize(text.data());
    }
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) * static_cast<int64_t>(bytes));
}
BENCHMARK(BM_PlistWrite)->Arg(16)->Arg(1000)->Unit(benchmark::kMicrosecond);

}  // namespace
