/*
 * Translates group values to palette positions and tile ids to the custom properties a map stores
 * for them; both lookups keep no state, and a miss gives -1 or an empty list, not an error.
 */
#include "stagedata/StageTileset.h"

namespace stagedata {

int StageTileset::groupIndex(int group) {
    switch (group) {
    case 4: return 0;
    case 8: return 1;
    case 16: return 2;
    case 32: return 3;
    case 64: return 4;
    default: return -1;
    }
}

std::vector<StageTileset::Property> StageTileset::properties(int id) {
    if (id == emptyId) return {{"colorType", 2}};
    if (id >= startId && id < startId + 5) return {{"colorType", groupValue(id - startId)}};
    if (id >= firstHintId && id < firstHintId + 5) return {{"hintType1", groupValue(id - firstHintId)}};
    if (id >= secondHintId && id < secondHintId + 5) return {{"hintType2", groupValue(id - secondHintId)}};
    if (id == blockCellId) return {{"TileType", 1}};
    return {};
}

}  // namespace stagedata
