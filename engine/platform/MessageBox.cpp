/*
 * Builds modal panels in the director's overlay and gives each its own touch listener. show()
 * measures the labels, sizes the panel from them and appends a Box to a shared list that the touch
 * handlers and the public calls both work from. Handlers keep only the root's address and look the
 * Box up on each event, because the list can move or drop its entries. Taps on OK, pressOk and
 * dismiss all end in close(), while prune() drops boxes whose root has already left the overlay.
 */
#include "engine/platform/MessageBox.h"

#include <algorithm>
#include <cmath>

#include "engine/base/Log.h"
#include "engine/event/EventDispatcher.h"
#include "engine/event/EventListenerTouchOneByOne.h"
#include "engine/platform/Director.h"
#include "engine/scene/DrawNode.h"
#include "engine/scene/Label.h"
#include "engine/scene/LayerColor.h"
#include "engine/scene/Scene.h"

namespace engine {

namespace {

// Above anything else the overlay holds (host ads and videos).
constexpr int kOverlayZ = 100000;
// Fixed priorities below every other listener, so a box hears touches first.
constexpr int kTouchPriority = -1000000;

constexpr float kMaxPanelWidth = 560.f;
constexpr float kMargin = 40.f;
constexpr float kPadding = 32.f;
constexpr float kTitleSize = 34.f;
constexpr float kMessageSize = 28.f;
constexpr float kButtonHeight = 84.f;
constexpr float kButtonWidth = 240.f;
constexpr float kCorner = 18.f;

const Color4F kPanelColor(0.98f, 0.98f, 0.98f, 1.f);
const Color4F kShadowColor(0.f, 0.f, 0.f, 0.3f);
const Color4F kButtonColor(0.19f, 0.52f, 0.89f, 1.f);
const Color4F kButtonPressedColor(0.12f, 0.36f, 0.66f, 1.f);

// The references keep the nodes and the listener alive while the box is listed. button and
// buttonPressed are two faces drawn over the same okRect, and setPressed shows one at a time.
struct Box {
    RefPtr<Node> root;
    RefPtr<EventListenerTouchOneByOne> listener;
    RefPtr<DrawNode> button;
    RefPtr<DrawNode> buttonPressed;
    Rect okRect;  // in the root's space
    bool armed = false;  // the touch began on OK
    std::function<void()> onOk;
};

std::vector<Box>& boxes() {
    static std::vector<Box> list;
    return list;
}

// Kept apart from boxes(), so closing a box leaves its record in the history.
std::vector<MessageBox::Entry>& entries() {
    static std::vector<MessageBox::Entry> list;
    return list;
}

// Boxes whose overlay went away with the director are gone too.
void prune() {
    // The list's own reference keeps a root alive after its overlay is gone, so a missing parent
    // is the sign to look for. Callers prune before they count boxes or pick the top one.
    auto& list = boxes();
    list.erase(std::remove_if(list.begin(), list.end(), [](const Box& b) { return !b.root->getParent(); }),
               list.end());
}

void roundedRect(DrawNode* d, const Rect& r, float radius, const Color4F& c) {
    const float x0 = r.getMinX(), x1 = r.getMaxX(), y0 = r.getMinY(), y1 = r.getMaxY();
    // Limited to half the shorter side so the arcs cannot cross. The 240 by 84 button asks for 42,
    // which makes its ends half circles.
    radius = std::min({radius, r.size.width / 2, r.size.height / 2});
    // One polygon (corners as arcs) so a translucent colour does not darken where pieces overlap.
    std::vector<Vec2> pts;
    // Counter-clockwise from the top right, matching the angles below: corner 0 sweeps 0 to 90
    // degrees, corner 1 sweeps 90 to 180, and so on.
    const Vec2 centres[4] = {{x1 - radius, y1 - radius}, {x0 + radius, y1 - radius}, {x0 + radius, y0 + radius},
                             {x1 - radius, y0 + radius}};
    constexpr int kArc = 8;
    // Both ends of each arc are included, giving 9 points a corner and 36 in all; the straight
    // sides come from joining one arc's end to the next one's start.
    for (int corner = 0; corner < 4; ++corner)
        for (int i = 0; i <= kArc; ++i) {
            const float a = (corner * 90.f + 90.f * i / kArc) * 3.14159265f / 180.f;
            pts.push_back(centres[corner] + Vec2(std::cos(a), std::sin(a)) * radius);
        }
    d->drawSolidPoly(pts, c);
}

// The pointer is good only until the list changes, so use it before calling close() or show().
Box* findBox(const Node* root) {
    for (Box& b : boxes())
        if (b.root.get() == root) return &b;
    return nullptr;
}

// Takes the box down, then runs its onOk (which may show another box).
void close(Node* root, bool callOk) {
    auto& list = boxes();
    auto it = std::find_if(list.begin(), list.end(), [root](const Box& b) { return b.root.get() == root; });
    // A box that is already closed is ignored, so its onOk cannot run twice.
    if (it == list.end()) return;
    // Moved out and erased first, because onOk may call show() and change the list. The local copy
    // keeps the root, listener and callback alive until this function returns.
    Box taken = std::move(*it);
    list.erase(it);
    // getInstance() would create a director, so it is called only when one exists.
    if (Director::exists()) Director::getInstance()->getEventDispatcher()->removeEventListener(taken.listener.get());
    taken.root->removeFromParent();
    if (callOk && taken.onOk) taken.onOk();
}

void setPressed(Box& b, bool pressed) {
    b.button->setVisible(!pressed);
    b.buttonPressed->setVisible(pressed);
}

}  // namespace

void MessageBox::show(const std::string& message, const std::string& title, std::function<void()> onOk) {
    entries().push_back({title, message});
    ENGINE_LOG("MessageBox: [%s] %s", title.c_str(), message.c_str());
    prune();

    Director* director = Director::getInstance();
    const Size vs = director->getVisibleSize();
    const Vec2 origin = director->getVisibleOrigin();

    RefPtr<Node> root = Node::create();
    root->setName("MessageBox");
    root->setPosition(origin);
    root->setContentSize(vs);
    root->setCascadeOpacityEnabled(true);
    root->addChild(LayerColor::create(Color4B(0, 0, 0, 128), vs.width, vs.height));

    // A visible width of 640 gives min(560, 640 - 80) = 560 for the panel and 560 - 64 = 496 for
    // the text; narrower views shrink both.
    const float panelW = std::min(kMaxPanelWidth, vs.width - 2 * kMargin);
    const float textW = panelW - 2 * kPadding;
    RefPtr<Label> titleLabel;
    if (!title.empty()) {
        titleLabel = Label::createWithSystemFont(title, kFontName, kTitleSize, Size(textW, 0), TextHAlignment::CENTER);
        titleLabel->setTextColor(Color4B(34, 34, 34, 255));
    }
    RefPtr<Label> messageLabel =
        Label::createWithSystemFont(message, kFontName, kMessageSize, Size(textW, 0), TextHAlignment::CENTER);
    messageLabel->setTextColor(Color4B(68, 68, 68, 255));
    const float titleH = titleLabel ? titleLabel->getContentSize().height : 0.f;
    // An empty message counts as no height because its label is not added below, and the gap is
    // used only between two visible texts.
    const float messageH = message.empty() ? 0.f : messageLabel->getContentSize().height;
    const float gap = titleLabel && !message.empty() ? 18.f : 0.f;
    // A title 40 high and a message 100 high give 32 + 40 + 18 + 100 + 30 + 84 + 32 = 336. Long
    // text is capped so that the panel keeps its margin above and below.
    const float panelH = std::min(vs.height - 2 * kMargin, kPadding + titleH + gap + messageH + 30.f + kButtonHeight + kPadding);
    // Centred in the root's space; the root already sits at the visible origin, so the origin is
    // not added again.
    const Rect panel((vs.width - panelW) / 2, (vs.height - panelH) / 2, panelW, panelH);

    RefPtr<DrawNode> face = DrawNode::create();
    // The shadow is the panel's shape moved 6 down, and is drawn first so that the panel covers
    // most of it.
    roundedRect(face.get(), Rect(panel.origin + Vec2(0, -6), panel.size), kCorner, kShadowColor);
    roundedRect(face.get(), panel, kCorner, kPanelColor);
    root->addChild(face.get());

    // y is the top of the space still free and moves down past each text. With the panel top at
    // 736 it starts at 704, a 40-high title is centred at 684, and y becomes 704 - 58 = 646.
    float y = panel.getMaxY() - kPadding;
    if (titleLabel) {
        titleLabel->setPosition(Vec2(panel.getMidX(), y - titleH / 2));
        root->addChild(titleLabel.get());
        y -= titleH + gap;
    }
    if (!message.empty()) {
        messageLabel->setPosition(Vec2(panel.getMidX(), y - messageH / 2));
        root->addChild(messageLabel.get());
    }

    Box box;
    box.root = root;
    // Measured up from the panel's bottom, independently of the text. The same rectangle serves
    // for drawing both faces and for testing touches.
    box.okRect = Rect(panel.getMidX() - kButtonWidth / 2, panel.getMinY() + kPadding, kButtonWidth, kButtonHeight);
    box.button = DrawNode::create();
    roundedRect(box.button.get(), box.okRect, kButtonHeight / 2, kButtonColor);
    box.buttonPressed = DrawNode::create();
    roundedRect(box.buttonPressed.get(), box.okRect, kButtonHeight / 2, kButtonPressedColor);
    box.buttonPressed->setVisible(false);
    root->addChild(box.button.get());
    root->addChild(box.buttonPressed.get());
    RefPtr<Label> ok = Label::createWithSystemFont("OK", kFontName, 32.f);
    ok->setTextColor(Color4B(255, 255, 255, 255));
    ok->setPosition(Vec2(box.okRect.getMidX(), box.okRect.getMidY()));
    root->addChild(ok.get());

    // Bound to no node: it must outrank every screen's listeners, and goes when the box does.
    Node* rootNode = root.get();
    box.listener = EventListenerTouchOneByOne::create();
    box.listener->setSwallowTouches(true);
    // Returns true even for a touch outside OK: claiming it is what lets the listener swallow it
    // and keep it from the screens below.
    box.listener->onTouchBegan = [rootNode](Touch* t, Event*) {
        Box* b = findBox(rootNode);
        if (!b) return false;
        b->armed = b->okRect.containsPoint(rootNode->convertToNodeSpace(t->getLocation()));
        setPressed(*b, b->armed);
        return true;
    };
    box.listener->onTouchMoved = [rootNode](Touch* t, Event*) {
        Box* b = findBox(rootNode);
        // Sliding off OK shows the normal face and sliding back shows the pressed one; armed
        // itself stays set. A touch that began elsewhere never presses the button.
        if (b && b->armed)
            setPressed(*b, b->okRect.containsPoint(rootNode->convertToNodeSpace(t->getLocation())));
    };
    box.listener->onTouchEnded = [rootNode](Touch* t, Event*) {
        Box* b = findBox(rootNode);
        if (!b) return;
        // A tap counts only if it both began and ended on OK. The face is reset before close(),
        // after which b no longer points to this box.
        const bool hit = b->armed && b->okRect.containsPoint(rootNode->convertToNodeSpace(t->getLocation()));
        setPressed(*b, false);
        if (hit) close(rootNode, true);
    };
    box.listener->onTouchCancelled = [rootNode](Touch*, Event*) {
        if (Box* b = findBox(rootNode)) {
            b->armed = false;
            setPressed(*b, false);
        }
    };
    box.onOk = std::move(onOk);
    // Lower priorities hear touches first, so with one box already up the next gets -1000001 and z
    // 100001. Both values use the count before push_back, which keeps touch order and drawing
    // order in step.
    director->getEventDispatcher()->addEventListenerWithFixedPriority(box.listener.get(),
                                                                      kTouchPriority - static_cast<int>(boxes().size()));
    director->getOverlay()->addChild(rootNode, kOverlayZ + static_cast<int>(boxes().size()));
    boxes().push_back(std::move(box));
}

const std::vector<MessageBox::Entry>& MessageBox::history() { return entries(); }

void MessageBox::clearHistory() { entries().clear(); }

bool MessageBox::isShowing() { return showingCount() > 0; }

size_t MessageBox::showingCount() {
    // Leaves out boxes that went away with a destroyed director.
    prune();
    return boxes().size();
}

void MessageBox::dismiss() {
    // Newest first; each close() erases its entry, which is what ends the loop.
    prune();
    while (!boxes().empty()) close(boxes().back().root.get(), false);
}

bool MessageBox::pressOk() {
    prune();
    if (boxes().empty()) return false;
    // Takes the same path as a real tap, so the box is already gone when onOk runs.
    close(boxes().back().root.get(), true);
    return true;
}

Node* MessageBox::topBox() {
    prune();
    return boxes().empty() ? nullptr : boxes().back().root.get();
}

}  // namespace engine
