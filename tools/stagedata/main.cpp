// stagedata_gen: writes every map, table and data file of the game under the
// resource root, each puzzle proven solvable, and lists them in manifest_data.txt.
//
//   stagedata_gen --source <resources dir> --out <resource root> [--stamp <file>]
//                 [--preview <png> [--preview-stages 1:3,2:40,...]]
#include <nlohmann/json.hpp>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstdio>
#include <cstring>
#include <fstream>
#include <iterator>
#include <optional>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "engine/io/PlistIO.h"
#include "stagedata/HandMadeStageMaker.h"
#include "stagedata/OutputTree.h"
#include "stagedata/StagePlan.h"
#include "stagedata/StagePreviewPainter.h"
#include "stagedata/StageTileset.h"
#include "stagedata/TilesetPainter.h"
#include "stagedata/TmxWriter.h"
#include "stagedata/TrialStageMaker.h"

using namespace stagedata;

namespace {

// Folders below the output root. Each one gets its own copy of the tileset image, because the maps
// name the image without a path.
const char* kBaseFolder = "baseStage";
const char* kOldStageFolder = "stage/oldStage";
const char* kGameFolder = "game";

// Opened in binary so that carriage returns arrive unchanged; checkStageTable could miss them
// after a text-mode conversion. When the file cannot be opened, out keeps its old content.
bool readText(const std::string& path, std::string& out) {
    std::ifstream in(path, std::ios::binary);
    if (!in) return false;
    out.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    return true;
}

// A negative startX means a map without a start panel. Otherwise the start must lie inside the
// map: (5, 4) on a 6 x 5 map is index 4 * 6 + 5 = 29, the last of its 30 tiles.
std::string rectangleMap(int w, int h, int startX, int startY) {
    TmxWriter::Layer map{"map", std::vector<int>(static_cast<size_t>(w * h), StageTileset::emptyGid())};
    if (startX >= 0) map.gids[static_cast<size_t>(startY * w + startX)] = StageTileset::startGid(4);
    return TmxWriter::write(w, h, {map});
}

// The table is read by the game with no quoting or trimming: refuse carriage returns
// and short tables here rather than ship them.
bool checkStageTable(const std::string& text) {
    if (text.find('\r') != std::string::npos) {
        std::fprintf(stderr, "stagedata: Tessra_stage.csv must use LF line ends\n");
        return false;
    }
    std::istringstream in(text);
    std::string line;
    // Counting from -1 leaves out the header line, and lines without a comma are not counted. A
    // header and 28 data lines therefore give exactly 28.
    int rows = -1;
    while (std::getline(in, line))
        if (line.find(',') != std::string::npos) ++rows;
    if (rows < 28) {
        std::fprintf(stderr, "stagedata: Tessra_stage.csv has %d data rows, 28 needed\n", rows);
        return false;
    }
    return true;
}

// Reads "mode:stage" items separated by commas, so "1:3,2:40" gives (1, 3) and (2, 40). An item
// without two numbers is skipped silently.
std::vector<std::pair<int, int>> parseStageList(const std::string& text) {
    std::vector<std::pair<int, int>> out;
    std::istringstream in(text);
    std::string item;
    while (std::getline(in, item, ',')) {
        int m = 0, s = 0;
        if (std::sscanf(item.c_str(), "%d:%d", &m, &s) == 2) out.emplace_back(m, s);
    }
    return out;
}

}  // namespace

int main(int argc, char** argv) {
    std::string source, out, stamp, preview, previewStages = "1:3,1:60,3:100,6:134";
    // Options are read as pairs of name and value, hence the step of two. Wrong usage exits with
    // 2, while failures in making the data exit with 1.
    for (int i = 1; i + 1 < argc; i += 2) {
        const std::string key = argv[i];
        if (key == "--source") source = argv[i + 1];
        else if (key == "--out") out = argv[i + 1];
        else if (key == "--stamp") stamp = argv[i + 1];
        else if (key == "--preview") preview = argv[i + 1];
        else if (key == "--preview-stages") previewStages = argv[i + 1];
        else {
            std::fprintf(stderr, "stagedata: unknown option %s\n", key.c_str());
            return 2;
        }
    }
    if (source.empty() || out.empty()) {
        std::fprintf(stderr, "usage: stagedata_gen --source <resources dir> --out <resource root> [--stamp file]\n");
        return 2;
    }
    const auto began = std::chrono::steady_clock::now();
    OutputTree tree(out);
    // Failures below are counted instead of ending the run, so one run reports every problem it
    // meets.
    int errors = 0;

    // Tileset image beside the maps of every folder that holds maps.
    const std::string tileset = TilesetPainter::paintPng();
    for (const char* folder : {kBaseFolder, kOldStageFolder, kGameFolder})
        tree.write(folder, StageTileset::imageName, tileset);

    // Base maps: the full rectangle, every tile a board cell.
    const int sizes[6][2] = {{5, 5}, {5, 6}, {5, 7}, {6, 7}, {6, 8}, {7, 9}};
    for (const auto& s : sizes) {
        const std::string name = "baseStage_" + std::to_string(s[0]) + "_" + std::to_string(s[1]) + ".tmx";
        tree.write(kBaseFolder, name, rectangleMap(s[0], s[1], -1, -1));
    }
    // Title demo board: 6 x 5 with its start panel in the lower right corner.
    tree.write(kBaseFolder, "titleStatge.tmx", rectangleMap(6, 5, 5, 4));

    // Hand-written data.
    std::string table;
    // The check runs only on text that was read, and a table that fails it is not written.
    if (!readText(source + "/Tessra_stage.csv", table) || !checkStageTable(table)) {
        ++errors;
    } else {
        tree.write(kGameFolder, "Tessra_stage.csv", table);
    }
    std::string config;
    if (!readText(source + "/camouflage_android.json", config)) {
        std::fprintf(stderr, "stagedata: cannot read camouflage_android.json\n");
        ++errors;
    } else {
        // The last argument turns exceptions off, so malformed text comes back as a discarded
        // value. Parsing only validates: what gets written is the text as read, with its
        // formatting kept.
        const auto doc = nlohmann::json::parse(config, nullptr, false);
        if (doc.is_discarded() || !doc.is_object()) {
            std::fprintf(stderr, "stagedata: camouflage_android.json is not a JSON object\n");
            ++errors;
        } else {
            tree.write(kGameFolder, "camouflage_android.json", config);
        }
    }

    // Hand-made stages.
    std::string planText, planError;
    std::vector<HandMadeStageMaker::Stage> previewBoards;
    const auto wanted = parseStageList(previewStages);
    if (!readText(source + "/old_stage_plan.csv", planText)) {
        std::fprintf(stderr, "stagedata: cannot read old_stage_plan.csv\n");
        ++errors;
    } else if (auto plan = StagePlan::parse(planText, planError); !plan) {
        std::fprintf(stderr, "stagedata: old_stage_plan.csv: %s\n", planError.c_str());
        ++errors;
    } else {
        // One maker serves all worker threads, so make() must not change shared state without a
        // guard.
        HandMadeStageMaker maker(*plan);
        // A job holds its request and its own result slots. Only the worker that claimed the job
        // writes to them, so they need no lock.
        struct Job {
            int mode, number;
            std::optional<HandMadeStageMaker::Stage> stage;
            std::string why;
        };
        // The list is complete before the threads start and must not grow while they run, since
        // that could move the jobs under them.
        std::vector<Job> jobs;
        for (int mode = 1; mode <= 6; ++mode)
            for (int n = 1; n <= StagePlan::handMadeCount(mode); ++n) jobs.push_back({mode, n, std::nullopt, {}});
        // Every stage has its own seed, so the threads do not change what is made.
        std::atomic<size_t> next{0};
        auto work = [&] {
            // The atomic counter hands each index to exactly one worker; a worker stops when its
            // index is past the end.
            for (size_t i = next++; i < jobs.size(); i = next++) jobs[i].stage = maker.make(jobs[i].mode, jobs[i].number, jobs[i].why);
        };
        // hardware_concurrency() may return 0 when the count is unknown; the clamp then still
        // gives one worker.
        const unsigned threads = std::clamp(std::thread::hardware_concurrency(), 1u, 8u);
        std::vector<std::thread> pool;
        for (unsigned t = 0; t < threads; ++t) pool.emplace_back(work);
        // All results must be joined before they are read. Writing then happens on this thread
        // alone, in job order, so files and messages come in the same order however the threads
        // ran.
        for (auto& t : pool) t.join();
        for (const Job& job : jobs) {
            const std::string name = HandMadeStageMaker::fileName(job.mode, job.number);
            if (!job.stage) {
                std::fprintf(stderr, "stagedata: %s: %s\n", name.c_str(), job.why.c_str());
                ++errors;
                continue;
            }
            tree.write(kOldStageFolder, name, HandMadeStageMaker::toTmx(*job.stage));
            // Preview boards follow job order, not the order of the option, and a stage listed
            // twice is added twice.
            for (const auto& w : wanted)
                if (w.first == job.mode && w.second == job.number) previewBoards.push_back(*job.stage);
        }
    }

    // Trial games. The engine's writer gives no text for a value it cannot write.
    auto writePlist = [&](const std::string& name, const engine::ValueMap& root) {
        const std::string bytes = engine::PlistIO::writeToString(root);
        // An empty result counts as an error and no file is written for it.
        if (bytes.empty()) {
            std::fprintf(stderr, "stagedata: %s: cannot be written as a property list\n", name.c_str());
            ++errors;
            return;
        }
        tree.write(kGameFolder, name, bytes);
    };
    // The numbers match the range makeOneStroke accepts. A stage that cannot be made is reported
    // and skipped, and the loop goes on with the next.
    for (int n = 2; n <= 11; ++n) {
        std::string why;
        auto s = TrialStageMaker::makeOneStroke(n, why);
        const std::string name = "OneStroke_stage_1_" + std::to_string(n) + ".tmx";
        if (!s) {
            std::fprintf(stderr, "stagedata: %s: %s\n", name.c_str(), why.c_str());
            ++errors;
            continue;
        }
        tree.write(kGameFolder, name, TrialStageMaker::oneStrokeTmx(*s));
    }
    // One board map serves all ten colour-connect stages; the property lists below add the paths.
    // Block-fit is arranged in the same way.
    tree.write(kGameFolder, "GlimConnect_stage_5_5.tmx", TrialStageMaker::colourConnectTmx());
    for (int n = 1; n <= 10; ++n) {
        std::string why;
        auto s = TrialStageMaker::makeColourConnect(n, why);
        const std::string name = "GlimConnect_stage_1_" + std::to_string(n) + ".plist";
        if (!s) {
            std::fprintf(stderr, "stagedata: %s: %s\n", name.c_str(), why.c_str());
            ++errors;
            continue;
        }
        writePlist(name, TrialStageMaker::colourConnectPlist(*s));
    }
    tree.write(kGameFolder, "PutInBlock_stage_2.tmx", TrialStageMaker::blockFitTmx());
    for (int n = 1; n <= 10; ++n) {
        std::string why;
        auto s = TrialStageMaker::makeBlockFit(n, why);
        const std::string name = "PutInBlock_stage_2_" + std::to_string(n) + ".plist";
        if (!s) {
            std::fprintf(stderr, "stagedata: %s: %s\n", name.c_str(), why.c_str());
            ++errors;
            continue;
        }
        writePlist(name, TrialStageMaker::blockFitPlist(*s));
    }
    for (int n = 1; n <= 10; ++n) {
        // Ball layouts involve no solver and return no error, so only the writing step can fail
        // here.
        writePlist("Kurvo_stage_1_" + std::to_string(n) + ".plist", TrialStageMaker::ballPlist(TrialStageMaker::makeKurvo(n)));
    }
    writePlist("Tibbo_stage_1_1.plist", TrialStageMaker::ballPlist(TrialStageMaker::makeTibbo()));

    // Comes after the last data file so that the manifest can list them all. The failure count is
    // read after that, when the tree has nothing more to write.
    tree.writeManifest("manifest_data.txt");
    errors += tree.failures();

    // The preview goes straight to the given path and not through the tree, so it is not part of
    // the manifest.
    if (!preview.empty()) {
        if (!StagePreviewPainter::paint(previewBoards, preview)) {
            std::fprintf(stderr, "stagedata: cannot paint %s\n", preview.c_str());
            ++errors;
        }
    }
    const double secs = std::chrono::duration<double>(std::chrono::steady_clock::now() - began).count();
    std::printf("stagedata: %zu files in %.1f s%s\n", tree.files().size(), secs, errors ? ", with errors" : "");
    // The stamp is written only when nothing failed. After an error an existing stamp keeps its
    // old time, so a build step that depends on it does not take this run for a success.
    if (errors) return 1;
    if (!stamp.empty()) {
        std::ofstream s(stamp, std::ios::trunc);
        s << tree.files().size() << " files\n";
    }
    return 0;
}
