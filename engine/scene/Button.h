/*
 * Declares the button's settings, the callbacks it fires and the state behind them. New presses
 * depend on enabled_ and touchEnabled_, while the picture depends on bright_ and highlighted_;
 * setEnabled() moves both sides together. Callbacks receive the button itself as sender.
 */
#pragma once
// A push button from normal / pressed / disabled pictures. Reports touch
// began, moved, ended (released inside) and cancelled (released outside).
#include <functional>
#include <string>

#include "engine/event/EventListenerCustom.h"
#include "engine/event/EventListenerTouchOneByOne.h"
#include "engine/scene/Sprite.h"

namespace engine {

class Label;

class Button : public Node {
public:
    enum class TouchEventType { BEGAN, MOVED, ENDED, CANCELED };
    using TouchCallback = std::function<void(Ref* sender, TouchEventType type)>;

    static RefPtr<Button> create();
    static RefPtr<Button> create(const std::string& normal, const std::string& pressed = "",
                                 const std::string& disabled = "");
    bool init() override;
    bool init(const std::string& normal, const std::string& pressed, const std::string& disabled);
    const char* getDescription() const override { return "Button"; }

    void loadTextures(const std::string& normal, const std::string& pressed, const std::string& disabled = "");
    void loadTextureNormal(const std::string& file);
    void loadTexturePressed(const std::string& file);
    void loadTextureDisabled(const std::string& file);
    // One callback is held, so a later call replaces the earlier one; the same goes for the click
    // callback.
    void addTouchEventListener(TouchCallback cb) { callback_ = std::move(cb); }
    void addClickEventListener(std::function<void(Ref*)> cb) { click_ = std::move(cb); }

    // Disabled buttons show the disabled picture and ignore touches.
    void setEnabled(bool e);
    bool isEnabled() const { return enabled_; }
    // Blocks new presses but leaves the picture alone; a press already under way still ends
    // normally.
    void setTouchEnabled(bool e) { touchEnabled_ = e; }
    bool isTouchEnabled() const { return touchEnabled_; }
    // Affects the look, not input: a dimmed button can still be pressed.
    void setBright(bool b) { bright_ = b; refresh(); }
    bool isBright() const { return bright_; }
    void setSwallowTouches(bool s);
    // The back key presses this button (when it could be tapped: enabled, touch
    // enabled, shown).
    void setBackKeyEnabled(bool e);
    bool isHighlighted() const { return highlighted_; }
    // Takes effect at the next refresh(), which scales the picture to 1.1 while pressed.
    void setPressedActionEnabled(bool e) { zoomOnPress_ = e; }
    void setTitleText(const std::string& text);
    void setTitleFontName(const std::string& font);
    void setTitleFontSize(float size);
    void setTitleColor(const Color3B& c);
    // Null until a title setter has run; setTitleFontName() replaces the label, so a pointer kept
    // from before goes stale.
    Label* getTitleLabel() const { return title_; }
    // Picture now shown (for scene dumps).
    const std::string& getCurrentImage() const;

    void onEnter() override;
    bool hitTest(const Vec2& worldPoint) const;

    Button();

private:
    void refresh();
    void ensureTitle();
    RefPtr<Sprite> image_;
    std::string normal_, pressed_, disabled_;
    TouchCallback callback_;
    std::function<void(Ref*)> click_;
    RefPtr<EventListenerTouchOneByOne> listener_;
    RefPtr<EventListenerCustom> backKey_;
    Label* title_ = nullptr;
    // swallow_ is kept here so that a value set before init() reaches the listener when init()
    // creates it.
    bool enabled_ = true, touchEnabled_ = true, bright_ = true, highlighted_ = false, swallow_ = true;
    bool zoomOnPress_ = false;
};

}  // namespace engine
