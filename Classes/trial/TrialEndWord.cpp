/*
 * Builds text with a rim by stacking labels under one node, and uses it to lay a dimmed sheet and
 * a closing word over a field. The tags given to the labels while building are what faceOf() later
 * searches by, while setOutlinedString() goes through the node's label children whatever their
 * tag. show() hangs everything under one named holder, and that name marks the field as done.
 */
#include "TrialEndWord.h"

#include "Common.h"
#include "engine/action/FadeIn.h"
#include "engine/scene/Label.h"
#include "engine/scene/LayerColor.h"
#include "engine/scene/Node.h"

namespace {
constexpr int kRimTag = 1, kFaceTag = 2;
constexpr float kRim = 2.5f;
}  // namespace

engine::RefPtr<engine::Node> TrialEndWord::outlinedText(const std::string& text, const char* font, float size,
                                                       const engine::Color4B& fill, bool systemFont) {
    auto make = [&] {
        return systemFont ? engine::Label::createWithSystemFont(text, font, size)
                          : engine::Label::createWithTTF(text, font, size);
    };
    auto node = engine::Node::create();
    // Lets an opacity set on the node, or on a holder above it, reach the labels; the fade in
    // show() depends on it.
    node->setCascadeOpacityEnabled(true);
    // Four straight and four diagonal shifts; the diagonal copies lie about 3.5 units out (2.5
    // times the square root of 2).
    const engine::Vec2 offsets[] = {{-kRim, 0}, {kRim, 0}, {0, -kRim}, {0, kRim},
                                    {-kRim, -kRim}, {kRim, kRim}, {-kRim, kRim}, {kRim, -kRim}};
    for (const engine::Vec2& o : offsets) {
        auto rim = make();
        if (!rim) continue;
        rim->setTextColor(engine::Color4B(40, 30, 30, 255));
        rim->setPosition(o);
        node->addChild(rim.get(), 0, kRimTag);
    }
    if (auto face = make()) {
        face->setTextColor(fill);
        // Order 1 keeps the face above the rim copies at order 0.
        node->addChild(face.get(), 1, kFaceTag);
    }
    return node;
}

engine::Label* TrialEndWord::faceOf(engine::Node* node) {
    return node ? dynamic_cast<engine::Label*>(node->getChildByTag(kFaceTag)) : nullptr;
}

void TrialEndWord::setOutlinedString(engine::Node* node, const std::string& text) {
    if (!node) return;
    for (const auto& child : node->getChildren())
        if (auto* label = dynamic_cast<engine::Label*>(child.get())) label->setString(text);
}

void TrialEndWord::show(engine::Node* field, bool cleared) {
    if (!field || field->getChildByName(nodeName)) return;
    const engine::Size win = Common::WinSize;
    auto holder = engine::Node::create();
    holder->setName(nodeName);
    holder->setCascadeOpacityEnabled(true);
    if (auto dim = engine::LayerColor::create(engine::Color4B(20, 20, 30, 130), win.width, win.height)) {
        // Window corner expressed in the field's own space: an unscaled field standing at x = 40
        // gets the sheet at x = -40, so it still starts at the window's edge.
        dim->setPosition(field->convertToNodeSpace(engine::Vec2(0, 0)));
        holder->addChild(dim.get());
    }
    auto word = outlinedText(cleared ? clearWord : gameOverWord, Common::jaStandardFontName, 72,
                             cleared ? engine::Color4B(255, 214, 70, 255) : engine::Color4B(255, 255, 255, 255));
    word->setPosition(field->convertToNodeSpace(engine::Vec2(win.width / 2, win.height / 2 + 60)));
    holder->addChild(word.get());
    holder->setOpacity(0);
    holder->runAction(engine::FadeIn::create(0.25f));
    field->addChild(holder.get(), zOrder);
}
