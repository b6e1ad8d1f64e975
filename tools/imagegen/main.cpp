// Draws the game's pictures. Run once per group so the build can draw the groups in parallel:
//   tessra_imagegen <group> <resource root> <list file>
// Every picture goes to <resource root>/<search folder>/<name>; the list file receives the
// "<folder>/<name>" of each and is written last, so it doubles as the group's stamp.
#include <cstdio>
#include <cstring>
#include <functional>
#include <string>
#include <vector>

#include "art/OutputSet.h"
#include "BallGameArt.h"
#include "ButtonArt.h"
#include "PanelArt.h"
#include "TrialHubArt.h"
#include "LogoArt.h"
#include "PieceArt.h"
#include "TileArt.h"

namespace {

struct Group {
    const char* name;
    std::function<void(art::OutputSet&)> run;
};

const std::vector<Group>& groups() {
    static const std::vector<Group> g = {
        {"tiles", TileArt::generate},
        {"pieces", PieceArt::generate},
        {"logo", LogoArt::generate},
        {"buttons", ButtonArt::generate},
        {"panels", PanelArt::generate},
        {"trialhub", TrialHubArt::generate},
        {"ballgames", BallGameArt::generate},
    };
    return g;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc != 4) {
        std::fprintf(stderr, "usage: %s <group> <resource root> <list file>\ngroups:", argv[0]);
        for (const auto& g : groups()) std::fprintf(stderr, " %s", g.name);
        std::fprintf(stderr, "\n");
        return 2;
    }
    for (const auto& g : groups()) {
        if (std::strcmp(g.name, argv[1]) != 0) continue;
        art::OutputSet out(argv[2]);
        g.run(out);
        if (out.failures() > 0) {
            std::fprintf(stderr, "imagegen %s: %d failures\n", g.name, out.failures());
            return 1;
        }
        if (!out.writeList(argv[3])) {
            std::fprintf(stderr, "imagegen %s: cannot write %s\n", g.name, argv[3]);
            return 1;
        }
        return 0;
    }
    std::fprintf(stderr, "unknown group %s\n", argv[1]);
    return 2;
}
