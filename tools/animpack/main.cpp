// Writes the animation packs and draws the pictures they use:
//   tessra_animpack <resource root> <list file>
// Packs and pictures go to <resource root>/animation/; the list file is written last (stamp).
#include <cstdio>
#include <set>
#include <string>

#include "AnimPack.h"
#include "PackArt.h"
#include "PackScenes.h"
#include "art/OutputSet.h"

int main(int argc, char** argv) {
    if (argc != 3) {
        std::fprintf(stderr, "usage: %s <resource root> <list file>\n", argv[0]);
        return 2;
    }
    art::OutputSet out(argv[1]);
    PackArt::generate(out);
    std::set<std::string> drawn;
    // Pictures drawn elsewhere that a pack may use: the finished title logo.
    const std::set<std::string> external = {"title_0063.png"};
    const std::pair<const char*, AnimPack> packs[] = {{"title_anime.ssbp", PackScenes::titlePack()},
                                                      {"clear_anime.ssbp", PackScenes::clearPack()},
                                                      {"effect_anime.ssbp", PackScenes::effectPack()}};
    int faults = 0;
    for (const auto& [file, pack] : packs) {
        std::string fault;
        if (!pack.validate(fault)) {
            std::fprintf(stderr, "%s: %s\n", file, fault.c_str());
            ++faults;
        }
        for (const auto& img : pack.images()) {
            std::string entry = "animation/" + img;
            bool ours = false;
            // The output set refuses duplicates, so probing it is not possible; check by file.
            FILE* f = std::fopen((std::string(argv[1]) + "/" + entry).c_str(), "rb");
            if (f) {
                ours = true;
                std::fclose(f);
            }
            if (!ours && !external.count(img)) {
                std::fprintf(stderr, "%s uses %s, which nothing draws\n", file, img.c_str());
                ++faults;
            }
        }
        out.writeFile("animation", file, pack.toJson());
    }
    if (faults > 0 || out.failures() > 0) return 1;
    return out.writeList(argv[2]) ? 0 : 1;
}
