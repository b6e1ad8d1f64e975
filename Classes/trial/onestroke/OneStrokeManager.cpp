/*
 * Answers questions about the board by searching boardTiles for a map point, while the stage fills
 * and changes the lists. The colours in boardTiles and the entries of strokePath are separate
 * copies, so a change to the stroke has to update both. getPanelPoint relies on the start and
 * count fields, which are set once the map has been measured.
 */
#include "onestroke/OneStrokeManager.h"

#include <cstdio>

#include "Common.h"

OneStrokeManager* OneStrokeManager::getInstance() {
    static OneStrokeManager instance;
    return &instance;
}

void OneStrokeManager::initializeOnestrokeBlockData() {
    // stageNumber is left alone, so the next load can carry on from it.
    strokePath.clear();
    boardTiles.clear();
}

engine::Vec2 OneStrokeManager::getPanelPoint(const engine::Vec2& point) const {
    const float c = blockSize.width;
    const float g = blockGap;
    const float w = static_cast<float>(stageWidthCount);
    const float h = static_cast<float>(stageHeightCount);
    const engine::Size win = Common::WinSize;
    const float col = static_cast<float>(static_cast<int>(point.x - static_cast<float>(stageStartX)));
    const float row = static_cast<float>(static_cast<int>(point.y - static_cast<float>(stageStartY)));
    // With 5 columns, the 92 cell and the 7.2 gap the board is 488.8 wide; half of what the screen
    // has left is the margin, and centres lie 99.2 apart.
    const float x = c / 2 + (c + g) * col + (win.width - (c * w + g * (w - 1))) / 2;
    const float y = win.height - c / 2 - (c + g) * row - (win.height - (g * (h - 1) + c * h)) / 2;
    return engine::Vec2(x, y);
}

void OneStrokeManager::resetBlockSize() {
    blockSize = engine::Size(92, 92);
    blockScale = 1.f;
}

int OneStrokeManager::findTile(const engine::Vec2& point) const {
    for (size_t i = 0; i < boardTiles.size(); ++i)
        if (boardTiles[i].blockPoint.equals(point)) return static_cast<int>(i);
    return -1;
}

OneStrokeColorType OneStrokeManager::getColorTile(const engine::Vec2& point) const {
    const int i = findTile(point);
    // A point off the board also reads as empty, so a caller that needs a real cell must ask
    // findTile too.
    return i < 0 ? OneStrokeEmpty : boardTiles[static_cast<size_t>(i)].colorType;
}

bool OneStrokeManager::isClear() const {
    for (const auto& t : boardTiles)
        if (t.colorType == OneStrokeEmpty) return false;
    return true;
}

engine::Color4F OneStrokeManager::getColor4F(OneStrokeColorType color, float alpha) {
    if (color == OneStrokeEmpty) return engine::Color4F(1.f, 1.f, 1.f, alpha);
    return engine::Color4F(0.36862746f, 0.9843137f, 1.0f, alpha);
}

engine::RefPtr<engine::Animation> OneStrokeManager::getColorAnimationVector(OneStrokeColorType color) {
    (void)color;  // the stroke has one colour
    std::vector<std::string> frames;
    for (int i = 0; i < colorFrameCount; ++i) {
        char name[64];
        std::snprintf(name, sizeof name, "Trial_tile_anime_aqua_anime_1%04d.png", i);
        frames.emplace_back(name);
    }
    auto animation = engine::Animation::create(frames, colorFrameSeconds, 1);
    if (animation) animation->setRestoreOriginalFrame(false);
    return animation;
}
