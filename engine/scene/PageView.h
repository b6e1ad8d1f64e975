#pragma once
// A horizontally paged container: pages sit side by side, one view-width apart, and the
// view shows one of them. A drag moves the pages with the finger; on release they snap
// to the nearest page, or to the next / previous one after a quick flick.
//
// Drawing: pages wholly outside the view's rectangle are not drawn; a page that is partly
// in view during a scroll draws whole (no pixel clipping). Touches: the view claims
// touches that begin inside its rectangle and that no node drawn above it (a button on a
// page) took first.
#include <functional>
#include <vector>

#include "engine/event/EventListenerTouchOneByOne.h"
#include "engine/scene/Node.h"

namespace engine {

class PageView : public Node {
public:
    enum class EventType { TURNING };
    using Callback = std::function<void(Ref* sender, EventType type)>;

    static RefPtr<PageView> create();
    bool init() override;
    const char* getDescription() const override { return "PageView"; }

    void setContentSize(const Size& s) override;

    void addPage(Node* page);
    // At `index` (clamped to 0..count); the page shown stays in view.
    void insertPage(Node* page, int index);
    void removePage(Node* page);
    void removePageAtIndex(int index);
    void removeAllPages();
    std::vector<Node*> getPages() const;
    size_t getPageCount() const { return pages_.size(); }
    Node* getPage(int index) const;

    // -1 while there are no pages.
    int getCurrentPageIndex() const { return current_; }
    // Shows the page at once (clamped to the pages there are).
    void setCurrentPageIndex(int index);
    // Slides to the page over `seconds` (ease-out).
    void scrollToPage(int index, float seconds = kScrollTime);
    bool isAutoScrolling() const { return autoScrolling_; }
    // How far the pages are scrolled: page i is in view at i * width.
    float getScrollOffset() const { return offset_; }

    // Called whenever the current page index changes (drag release, scrollToPage,
    // setCurrentPageIndex); not when pages are added or removed.
    void addEventListener(Callback cb) { callback_ = std::move(cb); }
    void setTouchEnabled(bool e);
    bool isTouchEnabled() const { return touchEnabled_; }

    void onEnter() override;
    void update(float dt) override;
    void visit(RenderQueue& queue, const AffineTransform& parentTransform, float parentAlpha,
               Color3B parentColor) override;

    static constexpr float kScrollTime = 0.3f;
    // A release faster than this (design pixels per second) after at least
    // kFlickDistance of travel turns one page in the flick's direction.
    static constexpr float kFlickSpeed = 600.f;
    static constexpr float kFlickDistance = 20.f;

    PageView() = default;

private:
    void layoutPages();
    void setOffset(float x);
    void changeIndex(int index);
    int clampIndex(int index) const;
    float pageWidth() const { return size_.width; }
    bool onTouchBegan(Touch* t);
    void onTouchMoved(Touch* t);
    void onTouchEnded(Touch* t, bool cancelled);

    RefPtr<Node> container_;
    std::vector<RefPtr<Node>> pages_;
    RefPtr<EventListenerTouchOneByOne> listener_;
    Callback callback_;
    int current_ = -1;
    float offset_ = 0.f;
    bool touchEnabled_ = true;
    // auto scroll
    bool autoScrolling_ = false;
    float scrollFrom_ = 0.f, scrollTo_ = 0.f, scrollElapsed_ = 0.f, scrollDuration_ = 0.f;
    // drag
    bool dragging_ = false;
    float dragStartX_ = 0.f, dragStartOffset_ = 0.f;
    struct Sample {
        double time;
        float x;
    };
    std::vector<Sample> samples_;
};

}  // namespace engine
