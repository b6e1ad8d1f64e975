#include "engine/platform/SceneDump.h"

#include <nlohmann/json.hpp>

#include "engine/platform/Director.h"
#include "engine/platform/FileUtils.h"
#include "engine/scene/Button.h"
#include "engine/scene/Label.h"
#include "engine/scene/Scene.h"
#include "engine/scene/Sprite.h"
#include "engine/scene/TransitionScene.h"

namespace engine {

namespace {
nlohmann::json dumpNode(const Node* n) {
    nlohmann::json j;
    j["class"] = n->getDescription();
    j["name"] = n->getName();
    j["tag"] = n->getTag();
    j["position"] = {n->getPosition().x, n->getPosition().y};
    Vec2 world = n->getParent() ? n->getParent()->convertToWorldSpace(n->getPosition()) : n->getPosition();
    j["world"] = {world.x, world.y};
    j["size"] = {n->getContentSize().width, n->getContentSize().height};
    j["scale"] = {n->getScaleX(), n->getScaleY()};
    j["z"] = n->getLocalZOrder();
    j["visible"] = n->isVisible();
    j["opacity"] = n->getOpacity();
    if (auto* s = dynamic_cast<const Sprite*>(n)) j["image"] = s->getImageFile();
    if (auto* b = dynamic_cast<const Button*>(n)) {
        j["image"] = b->getCurrentImage();
        j["enabled"] = b->isEnabled();
    }
    if (auto* l = dynamic_cast<const Label*>(n)) j["text"] = l->getString();
    nlohmann::json kids = nlohmann::json::array();
    for (const auto& c : n->getChildren()) kids.push_back(dumpNode(c.get()));
    if (auto* t = dynamic_cast<const TransitionScene*>(n)) {
        if (t->getInScene()) kids.push_back(dumpNode(t->getInScene()));
    }
    j["children"] = std::move(kids);
    return j;
}
}  // namespace

std::string SceneDump::toJson(const Node* root, int indent) {
    if (!root) return "null";
    return dumpNode(root).dump(indent, ' ', false, nlohmann::json::error_handler_t::replace);
}

std::string SceneDump::runningSceneJson(int indent) {
    Director* d = Director::getInstance();
    const Scene* s = d->getRunningScene();
    nlohmann::json j = s ? dumpNode(s) : nlohmann::json::object();
    // What the overlay holds (alerts, ads, message boxes) is drawn over the screen: it is
    // part of what the player sees, kept apart from the screen's own tree.
    j["overlay"] = dumpNode(d->getOverlay());
    // A label's text is not checked as UTF-8 anywhere; a broken byte becomes U+FFFD
    // rather than an exception out of the dump.
    return j.dump(indent, ' ', false, nlohmann::json::error_handler_t::replace);
}

bool SceneDump::writeRunningScene(const std::string& path) {
    return FileUtils::getInstance()->writeStringToFile(runningSceneJson() + "\n", path);
}

}  // namespace engine
