/*
 * Draws one image, or a rectangle of it, as a textured quad. Setting a texture resolves the file
 * name, reads the PNG's size and makes that the content size; setTextureRect then narrows both
 * source and size. During drawing, draw turns the content rectangle into four transformed corners
 * and queues one command.
 */
#include "engine/scene/Sprite.h"

#include "engine/base/ImageInfo.h"
#include "engine/base/Log.h"
#include "engine/platform/FileUtils.h"
#include "engine/scene/RenderQueue.h"

namespace engine {

Sprite::Sprite() { anchor_ = Vec2::ANCHOR_MIDDLE; }

RefPtr<Sprite> Sprite::create() { return makeRef<Sprite>(); }
RefPtr<Sprite> Sprite::create(const std::string& file) { return makeRef<Sprite>(file); }
RefPtr<Sprite> Sprite::create(const std::string& file, const Rect& rect) { return makeRef<Sprite>(file, rect); }

bool Sprite::init() { return true; }

bool Sprite::init(const std::string& file) { return setTexture(file); }

bool Sprite::init(const std::string& file, const Rect& rect) {
    if (!setTexture(file)) return false;
    setTextureRect(rect);
    return true;
}

bool Sprite::setTexture(const std::string& file) {
    // Setting the same image again changes nothing, so a rectangle chosen through setTextureRect
    // survives.
    if (file == file_ && !path_.empty()) return true;
    std::string full = FileUtils::getInstance()->fullPathForFilename(file);
    Size size = full.empty() ? Size::ZERO : ImageInfo::pngSize(full);
    if (full.empty() || size == Size::ZERO) {
        ENGINE_LOG("Sprite: image \"%s\" not found", file.c_str());
        return false;
    }
    // Reached only once the size is known, so a failed load leaves the previous image in place.
    file_ = file;
    path_ = full;
    rect_ = Rect(0, 0, size.width, size.height);
    setContentSize(size);
    return true;
}

void Sprite::setTextureRect(const Rect& rect) {
    rect_ = rect;
    setContentSize(rect.size);
}

void Sprite::draw(RenderQueue& queue, const AffineTransform& t, float alpha, Color3B color) {
    if (path_.empty() || alpha <= 0.f) return;
    DrawCommand cmd;
    cmd.kind = DrawCommand::Kind::Image;
    cmd.image = path_;
    cmd.source = rect_;
    const float w = size_.width, h = size_.height;
    cmd.corners[0] = t.apply({0, 0});
    cmd.corners[1] = t.apply({w, 0});
    cmd.corners[2] = t.apply({w, h});
    cmd.corners[3] = t.apply({0, h});
    // Adding 0.5 rounds to nearest instead of cutting off: alpha 0.5 gives 128, not 127.
    cmd.color = Color4B(color, static_cast<uint8_t>(alpha * 255.f + 0.5f));
    cmd.flipX = flipX_;
    cmd.flipY = flipY_;
    queue.commands.push_back(std::move(cmd));
}

}  // namespace engine
