// Frame time of the software renderer at 640 x 1136 drawing 1,000 sprites: upright ones
// (blitted), turned ones (drawn as triangles) and a mix with labels and thick segments.
// The time per iteration is one whole frame: draw list, drawing, nothing else running.
#include <benchmark/benchmark.h>
#include <zlib.h>

#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include "engine/base/Random.h"
#include "engine/platform/Director.h"
#include "engine/platform/FileUtils.h"
#include "engine/platform/WindowBackend.h"
#include "engine/scene/DrawNode.h"
#include "engine/scene/Label.h"
#include "engine/scene/RenderQueue.h"
#include "engine/scene/Scene.h"
#include "engine/scene/Sprite.h"

using namespace engine;

namespace {

// A 48 x 48 RGBA picture with a soft round edge, like a board tile.
std::string writeTilePicture() {
    // Side length in pixels, also written as both width and height in the picture header.
    const int n = 48;
    std::vector<uint8_t> raw;
    for (int y = 0; y < n; ++y) {
        // Every PNG scanline starts with a filter byte; 0 means that the pixels are stored
        // unfiltered.
        raw.push_back(0);
        for (int x = 0; x < n; ++x) {
            // Distances are taken from pixel centres: x = 0 gives -23.5 and x = 47 gives 23.5, so
            // the circle is symmetric. A corner has 552.25 + 552.25 = 1104.5, beyond the limit of
            // 24 * 24 = 576, and becomes transparent.
            const float dx = x - n / 2 + 0.5f, dy = y - n / 2 + 0.5f;
            const bool in = dx * dx + dy * dy < (n / 2) * (n / 2);
            raw.insert(raw.end(), {static_cast<uint8_t>(80 + x * 3), 160, static_cast<uint8_t>(200 - y * 2),
                                   static_cast<uint8_t>(in ? 255 : 0)});
        }
    }
    // This is the worst-case size. compress() overwrites zlen with the length really used, and the
    // buffer must be cut to it or stray bytes would end up in the IDAT chunk.
    uLongf zlen = compressBound(raw.size());
    std::vector<uint8_t> z(zlen);
    compress(z.data(), &zlen, raw.data(), raw.size());
    z.resize(zlen);
    // PNG integers are big-endian: 48 is written as the bytes 00 00 00 30.
    auto be = [](std::string& out, uint32_t v) {
        for (int s = 24; s >= 0; s -= 8) out.push_back(static_cast<char>((v >> s) & 0xff));
    };
    std::string png("\x89PNG\r\n\x1a\n", 8);
    // The length field counts the data alone, while the checksum covers the four type letters and
    // the data. That is why the two are joined before crc32 runs.
    auto chunk = [&](const char* type, const std::string& data) {
        be(png, static_cast<uint32_t>(data.size()));
        std::string td = std::string(type, 4) + data;
        png += td;
        be(png, static_cast<uint32_t>(crc32(0, reinterpret_cast<const Bytef*>(td.data()), td.size())));
    };
    std::string ihdr;
    be(ihdr, n);
    be(ihdr, n);
    // Bit depth 8 and colour type 6 (RGBA), then the default compression, filter and interlace
    // methods. The explicit length is needed because the zero bytes would otherwise end the string
    // early.
    ihdr += std::string("\x08\x06\x00\x00\x00", 5);
    chunk("IHDR", ihdr);
    chunk("IDAT", std::string(z.begin(), z.end()));
    chunk("IEND", "");
    const auto dir = std::filesystem::temp_directory_path() / "tessra_render_bench";
    std::filesystem::create_directories(dir);
    // The stream is a temporary, so the file is flushed and closed at the end of this statement,
    // before a caller can load it.
    std::ofstream(dir / "bench_tile.png", std::ios::binary) << png;
    // Callers make this directory the resource root, which lets the sprites find the picture by
    // its bare name.
    return dir.string();
}

enum Mix { Upright = 0, Turned = 1, Screen = 2 };

void buildScene(Scene* scene, int count, Mix mix) {
    // The fixed seed gives the same scene on every run, so timings can be compared.
    Random::seed(7);
    for (int i = 0; i < count; ++i) {
        RefPtr<Sprite> s = Sprite::create("bench_tile.png");
        s->setPosition(Vec2(static_cast<float>(Random::randomInt(0, 640)), static_cast<float>(Random::randomInt(0, 1136))));
        // Angles start at 1 and stop at 89, so no turned sprite ends up axis-aligned and takes the
        // upright path. In the mixed screen every fourth sprite turns. The angle uses up an extra
        // random number, so the positions differ between the mixes even with the same seed.
        if (mix != Upright && (mix == Turned || i % 4 == 0)) s->setRotation(static_cast<float>(Random::randomInt(1, 89)));
        if (mix == Screen && i % 3 == 0) s->setOpacity(160);
        if (mix == Screen && i % 5 == 0) s->setScale(1.5f);
        scene->addChild(s.get());
    }
    if (mix != Screen) return;
    // Four columns by five rows: label 19 lands at x = 100 + 3 * 150 = 550 and y = 200 + 4 * 150 =
    // 800.
    for (int i = 0; i < 20; ++i) {
        RefPtr<Label> l = Label::createWithSystemFont("ステージ " + std::to_string(i + 1), "IPAGothic", 28);
        l->setPosition(Vec2(100.f + (i % 4) * 150.f, 200.f + (i / 4) * 150.f));
        scene->addChild(l.get());
    }
    RefPtr<DrawNode> d = DrawNode::create();
    for (int i = 0; i < 30; ++i)
        d->drawSegment(Vec2(50.f, 100.f + i * 30.f), Vec2(590.f, 130.f + i * 30.f), 14, Color4F(0.2f, 0.7f, 0.9f, 1.f));
    scene->addChild(d.get());
}

void renderFrames(benchmark::State& state, Mix mix) {
    // Must come before buildScene, which loads the picture by name.
    FileUtils::getInstance()->setResourceRoot(writeTilePicture());
    auto renderer = createOffscreenRenderer(640, 1136);
    Director* director = Director::getInstance();
    director->setRenderBackend(renderer.get());
    RefPtr<Scene> scene = Scene::create();
    director->runWithScene(scene.get());
    buildScene(scene.get(), static_cast<int>(state.range(0)), mix);
    director->mainLoop(1.f / 60.f);  // textures and glyphs made outside the timing
    for (auto _ : state) director->mainLoop(1.f / 60.f);
    // Counts only the sprites asked for; the labels and segments of the mixed screen add to the
    // time but not to this number.
    state.counters["sprites/s"] =
        benchmark::Counter(static_cast<double>(state.iterations() * state.range(0)), benchmark::Counter::kIsRate);
    // The director must let go of the renderer before the local owner destroys it on return.
    director->setRenderBackend(nullptr);
    scene.reset();
    Director::destroyInstance();
    FileUtils::destroyInstance();
}

void BM_RenderUprightSprites(benchmark::State& state) { renderFrames(state, Upright); }
void BM_RenderTurnedSprites(benchmark::State& state) { renderFrames(state, Turned); }
void BM_RenderMixedScreen(benchmark::State& state) { renderFrames(state, Screen); }

// Building the draw list alone, for comparison with the drawing.
void BM_BuildDrawList(benchmark::State& state) {
    // No render backend is set and no frame is run in this benchmark, so only the building of the
    // list is measured.
    FileUtils::getInstance()->setResourceRoot(writeTilePicture());
    RefPtr<Scene> scene = Scene::create();
    Director::getInstance()->runWithScene(scene.get());
    buildScene(scene.get(), static_cast<int>(state.range(0)), Screen);
    // One queue serves all iterations, so storage it keeps between builds isn't paid for again.
    RenderQueue queue;
    for (auto _ : state) {
        Director::getInstance()->buildRenderQueue(queue);
        // Keeps the compiler from dropping the list as an unused result.
        benchmark::DoNotOptimize(queue.commands.data());
    }
    scene.reset();
    Director::destroyInstance();
    FileUtils::destroyInstance();
}

}  // namespace

BENCHMARK(BM_RenderUprightSprites)->Arg(1000)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_RenderTurnedSprites)->Arg(1000)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_RenderMixedScreen)->Arg(1000)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_BuildDrawList)->Arg(1000)->Unit(benchmark::kMicrosecond);
