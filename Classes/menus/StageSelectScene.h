#pragma once
// The stage select: the current mode's stages twenty at a time on one page of buttons
// that paging renumbers, each with its stars and lock, a page counter, left / right
// paging within the pages the mode has opened, and back to the difficulty select.
#include <cstdint>

#include "engine/base/Ref.h"
#include "engine/scene/Layer.h"

namespace engine {
class Button;
class Label;
class Node;
class PageView;
class Scene;
}  // namespace engine

class StageButton;

class StageSelectScene : public engine::Layer {
public:
    static constexpr const char* screenName = "ステージ選択画面";
    static constexpr const char* pageName = "pageviewLayouut";
    static constexpr int buttonsPerPage = 20;
    static constexpr int columnCount = 4;
    static constexpr int rowCount = 5;

    // A new screen holding a new stage select for GameManager's current mode.
    static engine::RefPtr<engine::Scene> createScene();
    static engine::RefPtr<StageSelectScene> create();
    bool init() override;
    const char* getDescription() const override { return "StageSelectScene"; }

    // Every time the screen becomes the top screen (also back from a game).
    void onEnter() override;

    // Shows and saves currentPage and renumbers the buttons.
    void setPageNumber();
    // The pages the current mode has opened (the right button's limit).
    int openedPageCount() const;

    engine::PageView* stagePageView = nullptr;
    engine::Node* page = nullptr;
    int32_t currentPage = 0;
    int32_t pageCount = 0;
    engine::Button* leftButton = nullptr;
    engine::Button* rightButton = nullptr;
    engine::Button* backButton = nullptr;
    engine::Label* pageLabel = nullptr;

    // The button with tag 1..20 on the page, or nullptr.
    StageButton* stageButton(int tag) const;

private:
    void createNavigationButtons();
    void onStageButtonEnded(StageButton* button);
};
