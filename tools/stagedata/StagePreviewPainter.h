#pragma once
// Draws a contact sheet of hand-made stages with their solution paths and hint cells,
// for looking over what the generator made.
#include <string>
#include <vector>

#include "stagedata/HandMadeStageMaker.h"

namespace stagedata {

class StagePreviewPainter {
public:
    static bool paint(const std::vector<HandMadeStageMaker::Stage>& stages, const std::string& pngPath);
};

}  // namespace stagedata
