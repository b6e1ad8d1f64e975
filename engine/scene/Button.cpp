/*
 * Turns touches and the back key into button callbacks and keeps the shown picture in step with
 * the button's state. init() builds the picture child and the touch listener, onEnter() hands the
 * listener to the dispatcher, and the listener's lambdas then drive highlighted_ from began to
 * ended or cancelled. Changes of picture, brightness or highlight go through refresh(), which
 * picks the picture and copies its size to the node. That size is also the area hitTest() accepts.
 */
#include "engine/scene/Button.h"

#include "engine/event/EventDispatcher.h"
#include "engine/platform/Director.h"
#include "engine/scene/Label.h"

namespace engine {

Button::Button() { anchor_ = Vec2::ANCHOR_MIDDLE; cascadeOpacity_ = true; }

RefPtr<Button> Button::create() { return makeRef<Button>(); }

RefPtr<Button> Button::create(const std::string& normal, const std::string& pressed, const std::string& disabled) {
    return makeRef<Button>(normal, pressed, disabled);
}

bool Button::init() {
    image_ = Sprite::create();
    image_->setAnchorPoint(Vec2::ZERO);
    addChild(image_.get(), -1);
    listener_ = EventListenerTouchOneByOne::create();
    listener_->setSwallowTouches(swallow_);
    listener_->onTouchBegan = [this](Touch* t, Event*) {
        if (!enabled_ || !touchEnabled_ || !hitTest(t->getLocation())) return false;
        // Hidden ancestors hide the button too.
        for (Node* n = this; n; n = n->getParent())
            if (!n->isVisible()) return false;
        // Callbacks may remove the button from its parent, so this reference keeps it alive until
        // the lambda returns; the other handlers do the same.
        RefPtr<Button> keep(this);
        highlighted_ = true;
        refresh();
        if (callback_) callback_(this, TouchEventType::BEGAN);
        return true;
    };
    listener_->onTouchMoved = [this](Touch* t, Event*) {
        RefPtr<Button> keep(this);
        bool inside = hitTest(t->getLocation());
        if (inside != highlighted_) {
            highlighted_ = inside;
            refresh();
        }
        if (callback_) callback_(this, TouchEventType::MOVED);
    };
    listener_->onTouchEnded = [this](Touch* t, Event*) {
        RefPtr<Button> keep(this);
        // A release counts as a click only if the button is still enabled, since a callback may
        // have disabled it during the press.
        bool inside = hitTest(t->getLocation()) && enabled_;
        highlighted_ = false;
        refresh();
        if (inside) {
            // ENDED goes out before the click callback, and both see the button already
            // unhighlighted.
            if (callback_) callback_(this, TouchEventType::ENDED);
            if (click_) click_(this);
        } else if (callback_) {
            callback_(this, TouchEventType::CANCELED);
        }
    };
    listener_->onTouchCancelled = [this](Touch*, Event*) {
        RefPtr<Button> keep(this);
        highlighted_ = false;
        refresh();
        if (callback_) callback_(this, TouchEventType::CANCELED);
    };
    return true;
}

bool Button::init(const std::string& normal, const std::string& pressed, const std::string& disabled) {
    init();
    loadTextures(normal, pressed, disabled);
    // With a normal picture named, success means the sprite ended up with a file; without one
    // there is nothing to fail.
    return !normal.empty() ? !image_->getImageFile().empty() : true;
}

void Button::setBackKeyEnabled(bool e) {
    auto* d = Director::getInstance()->getEventDispatcher();
    if (!e) {
        if (backKey_) d->removeEventListener(backKey_.get());
        backKey_ = nullptr;
        return;
    }
    if (backKey_) return;
    backKey_ = EventListenerCustom::create(EventDispatcher::backKeyEventName, [this](EventCustom*) {
        if (!enabled_ || !touchEnabled_) return;
        RefPtr<Button> keep(this);
        if (callback_) callback_(this, TouchEventType::BEGAN);
        if (callback_) callback_(this, TouchEventType::ENDED);
        if (click_) click_(this);
    });
    d->addEventListenerWithSceneGraphPriority(backKey_.get(), this);
}

void Button::onEnter() {
    Node::onEnter();
    auto* d = Director::getInstance()->getEventDispatcher();
    if (listener_ && !listener_->getAssociatedNode()) d->addEventListenerWithSceneGraphPriority(listener_.get(), this);
    if (backKey_ && !backKey_->getAssociatedNode()) d->addEventListenerWithSceneGraphPriority(backKey_.get(), this);
    // Node::onEnter() resumed this target's listeners before these two were registered, so they
    // are resumed again here.
    d->pauseEventListenersForTarget(this, false);
}

void Button::loadTextures(const std::string& normal, const std::string& pressed, const std::string& disabled) {
    normal_ = normal;
    pressed_ = pressed;
    disabled_ = disabled;
    refresh();
}

void Button::loadTextureNormal(const std::string& f) { normal_ = f; refresh(); }
void Button::loadTexturePressed(const std::string& f) { pressed_ = f; refresh(); }
void Button::loadTextureDisabled(const std::string& f) { disabled_ = f; refresh(); }

void Button::setEnabled(bool e) {
    enabled_ = e;
    bright_ = e;
    if (!e) highlighted_ = false;
    refresh();
}

void Button::setSwallowTouches(bool s) {
    swallow_ = s;
    if (listener_) listener_->setSwallowTouches(s);
}

const std::string& Button::getCurrentImage() const { return image_->getImageFile(); }

void Button::refresh() {
    if (!image_) return;
    std::string want = normal_;
    // The disabled picture wins over the pressed one. A missing picture falls through to the next
    // choice, so a dimmed button without a disabled picture still shows normal_ when not pressed.
    if (!bright_ && !disabled_.empty()) want = disabled_;
    else if (highlighted_ && !pressed_.empty()) want = pressed_;
    // With no name to show, the sprite keeps what it has.
    if (!want.empty()) image_->setTexture(want);
    // The normal picture decides the button's size.
    setContentSize(image_->getContentSize());
    if (zoomOnPress_) image_->setScale(highlighted_ ? 1.1f : 1.f);
    if (title_) title_->setPosition(Vec2(size_.width / 2, size_.height / 2));
}

bool Button::hitTest(const Vec2& world) const {
    // Node space undoes the button's position, rotation and scale, so a plain rectangle test is
    // enough; the edges count as inside.
    Vec2 p = convertToNodeSpace(world);
    return p.x >= 0 && p.y >= 0 && p.x <= size_.width && p.y <= size_.height;
}

void Button::ensureTitle() {
    if (title_) return;
    auto l = Label::createWithSystemFont("", "sans", 24);
    // The child list owns the label; title_ only points to it.
    title_ = l.get();
    addChild(title_, 1);
    title_->setPosition(Vec2(size_.width / 2, size_.height / 2));
}

void Button::setTitleText(const std::string& text) { ensureTitle(); title_->setString(text); }
void Button::setTitleFontName(const std::string& font) {
    ensureTitle();
    // Text, size and colour are read from the old label before removeChild() can free it;
    // refresh() then centres the new one.
    auto l = Label::createWithTTF(title_->getString(), font, title_->getFontSize());
    l->setTextColor(title_->getTextColor());
    removeChild(title_);
    title_ = l.get();
    addChild(title_, 1);
    refresh();
}
void Button::setTitleFontSize(float s) { ensureTitle(); title_->setSystemFontSize(s); }
void Button::setTitleColor(const Color3B& c) { ensureTitle(); title_->setTextColor(Color4B(c, 255)); }

}  // namespace engine
