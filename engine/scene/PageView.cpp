/*
 * Pages hang in one container node, and scrolling moves that container to minus the offset while
 * the pages keep their slots. Offsets come from a drag, from a timed slide advanced in update, or
 * from a direct jump, and all pass through setOffset. A touch runs through began, moved and ended,
 * and the release picks a page and hands it to scrollToPage. The current index changes when a
 * slide starts, not when it arrives, and update stands still while a drag is on.
 */
#include "engine/scene/PageView.h"

#include <algorithm>
#include <cmath>

#include "engine/base/Log.h"
#include "engine/event/EventDispatcher.h"
#include "engine/platform/Director.h"

namespace engine {

namespace {
// Past the first or last page the pages follow the finger only this much.
constexpr float kEdgeResistance = 0.35f;
// Release speed is measured over the last moves within this window.
constexpr double kVelocityWindow = 0.1;
}  // namespace

RefPtr<PageView> PageView::create() { return makeRef<PageView>(); }

// The callbacks capture a plain this because the view owns the listener; a counted reference back
// would keep both alive forever. Ended and cancelled share one handler, told apart by the flag.
bool PageView::init() {
    container_ = Node::create();
    container_->setName("pageViewContainer");
    addChild(container_.get());
    listener_ = EventListenerTouchOneByOne::create();
    listener_->setSwallowTouches(true);
    listener_->onTouchBegan = [this](Touch* t, Event*) { return onTouchBegan(t); };
    listener_->onTouchMoved = [this](Touch* t, Event*) { onTouchMoved(t); };
    listener_->onTouchEnded = [this](Touch* t, Event*) { onTouchEnded(t, false); };
    listener_->onTouchCancelled = [this](Touch* t, Event*) { onTouchEnded(t, true); };
    return true;
}

void PageView::onEnter() {
    Node::onEnter();
    auto* d = Director::getInstance()->getEventDispatcher();
    // A cleanup took the listener and the schedule away: bring them back.
    if (!listener_->getAssociatedNode()) d->addEventListenerWithSceneGraphPriority(listener_.get(), this);
    scheduleUpdate();
}

// The view's width is also the page width, so every slot moves and the offset must be worked out
// again: page 2 goes from 800 to 1000 when the width grows from 400 to 500.
void PageView::setContentSize(const Size& s) {
    Node::setContentSize(s);
    layoutPages();
    if (current_ >= 0) setOffset(current_ * pageWidth());
}

void PageView::addPage(Node* page) { insertPage(page, static_cast<int>(pages_.size())); }

void PageView::insertPage(Node* page, int index) {
    if (!page) return;
    if (page->getParent()) {
        ENGINE_LOG("PageView: a page that already has a parent is not added");
        return;
    }
    index = std::clamp(index, 0, static_cast<int>(pages_.size()));
    pages_.insert(pages_.begin() + index, RefPtr<Node>(page));
    // The container's children are in order of adding, not page order. Only pages_ and the
    // positions set by layoutPages decide where a page appears.
    container_->addChild(page);
    if (current_ < 0) {
        current_ = 0;
    } else if (index <= current_) {
        // Keep the page being looked at in view.
        ++current_;
        // With width 400 and page 1 shown at offset 400, inserting at 0 makes it page 2 at offset
        // 800. Both ends of a running slide shift too, so it still heads for the same page.
        setOffset(offset_ + pageWidth());
        if (autoScrolling_) {
            scrollFrom_ += pageWidth();
            scrollTo_ += pageWidth();
        }
    }
    layoutPages();
}

void PageView::removePage(Node* page) {
    for (size_t i = 0; i < pages_.size(); ++i)
        if (pages_[i].get() == page) {
            removePageAtIndex(static_cast<int>(i));
            return;
        }
}

void PageView::removePageAtIndex(int index) {
    if (index < 0 || index >= static_cast<int>(pages_.size())) return;
    // Holds the page so the pointer stays valid through the erase and removeChild.
    RefPtr<Node> page = pages_[index];
    pages_.erase(pages_.begin() + index);
    container_->removeChild(page.get());
    if (pages_.empty()) {
        current_ = -1;
        autoScrolling_ = false;
        setOffset(0.f);
    } else {
        // Removing an earlier page shifts the index down with the page shown. Removing the shown
        // page lets the next one take its index, unless it was last: with current 3 of 4 pages,
        // three remain and current becomes 2.
        if (index < current_ || current_ >= static_cast<int>(pages_.size())) --current_;
        autoScrolling_ = false;
        setOffset(current_ * pageWidth());
    }
    layoutPages();
}

void PageView::removeAllPages() {
    for (auto& p : pages_) container_->removeChild(p.get());
    pages_.clear();
    current_ = -1;
    autoScrolling_ = false;
    dragging_ = false;
    setOffset(0.f);
}

std::vector<Node*> PageView::getPages() const {
    std::vector<Node*> out;
    out.reserve(pages_.size());
    for (auto& p : pages_) out.push_back(p.get());
    return out;
}

Node* PageView::getPage(int index) const {
    return index >= 0 && index < static_cast<int>(pages_.size()) ? pages_[index].get() : nullptr;
}

void PageView::layoutPages() {
    // Each page's box starts at its slot, whatever its anchor.
    for (size_t i = 0; i < pages_.size(); ++i) {
        Node* p = pages_[i].get();
        const Vec2 ap = p->getAnchorPointInPoints();
        // The anchor is what gets positioned, so its scaled distance is added to the slot. With
        // width 400, page 1 of the same width, a centred anchor and scale 1 sits at x = 600, its
        // left edge at 400.
        p->setPosition(Vec2(i * pageWidth() + ap.x * p->getScaleX(), ap.y * p->getScaleY()));
    }
}

void PageView::setOffset(float x) {
    offset_ = x;
    if (container_) container_->setPosition(Vec2(-x, 0.f));
}

int PageView::clampIndex(int index) const {
    // The empty case must come first, because std::clamp is undefined when the upper bound (-1
    // here) is below the lower.
    return pages_.empty() ? -1 : std::clamp(index, 0, static_cast<int>(pages_.size()) - 1);
}

void PageView::changeIndex(int index) {
    if (index == current_) return;
    current_ = index;
    if (callback_) {
        // The callback may release the last outside reference to the view or replace callback_
        // while it runs, so both the view and a copy of the function are held for the call. The
        // index is already updated by then.
        RefPtr<PageView> keep(this);
        Callback cb = callback_;
        cb(this, EventType::TURNING);
    }
}

void PageView::setCurrentPageIndex(int index) {
    index = clampIndex(index);
    if (index < 0) return;
    autoScrolling_ = false;
    setOffset(index * pageWidth());
    changeIndex(index);
}

void PageView::scrollToPage(int index, float seconds) {
    index = clampIndex(index);
    if (index < 0) return;
    const float target = index * pageWidth();
    // Jumping when there is no time or no distance also keeps scrollDuration_ positive, which the
    // division in update depends on.
    if (seconds <= 0.f || target == offset_) {
        autoScrolling_ = false;
        setOffset(target);
    } else {
        autoScrolling_ = true;
        scrollFrom_ = offset_;
        scrollTo_ = target;
        scrollElapsed_ = 0.f;
        scrollDuration_ = seconds;
    }
    changeIndex(index);
}

void PageView::setTouchEnabled(bool e) {
    touchEnabled_ = e;
    if (!e && dragging_) {
        // Cleared before scrolling, since update ignores a slide while dragging_ is set. Later
        // moves of the same touch are then ignored.
        dragging_ = false;
        scrollToPage(current_);
    }
}

void PageView::update(float dt) {
    if (!autoScrolling_ || dragging_) return;
    scrollElapsed_ += dt;
    const float t = std::min(1.f, scrollElapsed_ / scrollDuration_);
    // Cubic ease-out: halfway through, t = 0.5 gives 0.875, so a slide from 0 to 400 is already at
    // 350.
    const float eased = 1.f - (1.f - t) * (1.f - t) * (1.f - t);
    setOffset(scrollFrom_ + (scrollTo_ - scrollFrom_) * eased);
    if (t >= 1.f) {
        autoScrolling_ = false;
        // Lands on the exact target, free of rounding from the interpolation, so scrollToPage can
        // compare offsets with ==.
        setOffset(scrollTo_);
    }
}

bool PageView::onTouchBegan(Touch* t) {
    if (!touchEnabled_ || pages_.empty() || !isRunning()) return false;
    // Each node holds only its own visible flag, so a hidden ancestor has to be looked for up the
    // tree.
    for (Node* n = this; n; n = n->getParent())
        if (!n->isVisible()) return false;
    const Vec2 p = convertToNodeSpace(t->getLocation());
    if (p.x < 0 || p.y < 0 || p.x > size_.width || p.y > size_.height) return false;
    // Catching pages in mid-slide: the drag starts from where they are.
    autoScrolling_ = false;
    dragging_ = true;
    dragStartX_ = p.x;
    dragStartOffset_ = offset_;
    samples_.clear();
    samples_.push_back({Director::getInstance()->getTotalTime(), p.x});
    return true;
}

void PageView::onTouchMoved(Touch* t) {
    if (!dragging_) return;
    // Measured in the view's space, not the container's, so moving the container does not feed
    // back into the finger position.
    const float x = convertToNodeSpace(t->getLocation()).x;
    float raw = dragStartOffset_ - (x - dragStartX_);
    const float maxOffset = (static_cast<float>(pages_.size()) - 1.f) * pageWidth();
    // With three pages of width 400 the range is 0..800: a raw -100 becomes -35 and a raw 900
    // becomes 835. Raw is taken from the drag's start each time, so the resistance does not
    // compound.
    if (raw < 0.f) raw *= kEdgeResistance;
    else if (raw > maxOffset) raw = maxOffset + (raw - maxOffset) * kEdgeResistance;
    setOffset(raw);
    const double now = Director::getInstance()->getTotalTime();
    samples_.push_back({now, x});
    // Only the recent moves matter for the release speed.
    while (samples_.size() > 2 && samples_.front().time < now - kVelocityWindow) samples_.erase(samples_.begin());
}

void PageView::onTouchEnded(Touch* t, bool cancelled) {
    if (!dragging_) return;
    dragging_ = false;
    if (cancelled || pages_.empty()) {
        scrollToPage(current_);
        return;
    }
    const float x = convertToNodeSpace(t->getLocation()).x;
    const double now = Director::getInstance()->getTotalTime();
    samples_.push_back({now, x});
    while (samples_.size() > 2 && samples_.front().time < now - kVelocityWindow) samples_.erase(samples_.begin());
    const Sample& first = samples_.front();
    // Moves inside one frame count as one frame long.
    const double span = std::max(now - first.time, 1.0 / 60.0);
    const float velocity = static_cast<float>((x - first.x) / span);
    const float travel = x - dragStartX_;
    const float w = pageWidth();
    if (w <= 0.f) {
        scrollToPage(current_);
        return;
    }
    const float pagesOut = offset_ / w;
    int target;
    // The sign test rejects a flick back against the overall drag, which then settles on the
    // nearest page. At width 400, offset 100 is 0.25 pages: a left flick goes to page 1, a slow
    // release back to 0. A right flick at offset 700 (1.75) goes to page 1.
    if (std::fabs(velocity) > kFlickSpeed && std::fabs(travel) > kFlickDistance && velocity * travel > 0.f)
        // Finger flicked left: the page after the one the pages moved past; right: the one before.
        target = static_cast<int>(velocity < 0.f ? std::ceil(pagesOut) : std::floor(pagesOut));
    else
        target = static_cast<int>(std::lround(pagesOut));
    scrollToPage(clampIndex(target));
}

void PageView::visit(RenderQueue& queue, const AffineTransform& parentTransform, float parentAlpha,
                     Color3B parentColor) {
    // Pages wholly outside the view are skipped for this frame only.
    std::vector<Node*> hidden;
    const float w = pageWidth();
    for (size_t i = 0; i < pages_.size(); ++i) {
        Node* p = pages_[i].get();
        if (!p->isVisible()) continue;
        const Rect box = p->getBoundingBox();
        // The box is in the container's space, so subtracting the offset gives view coordinates. A
        // page that only touches an edge counts as outside.
        const float left = box.getMinX() - offset_, right = box.getMaxX() - offset_;
        if (right <= 0.f || left >= w) {
            p->setVisible(false);
            hidden.push_back(p);
        }
    }
    Node::visit(queue, parentTransform, parentAlpha, parentColor);
    // Only pages that were visible before are listed, so a page hidden by its owner stays hidden.
    for (Node* p : hidden) p->setVisible(true);
}

}  // namespace engine
