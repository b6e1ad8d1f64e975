#pragma once
// A picture from a PNG file (found through the search folders), optionally a
// sub-rectangle of it, tinted by the node colour and faded by its opacity.
#include <string>

#include "engine/scene/Node.h"

namespace engine {

class Sprite : public Node {
public:
    static RefPtr<Sprite> create();
    static RefPtr<Sprite> create(const std::string& file);
    static RefPtr<Sprite> create(const std::string& file, const Rect& rect);
    bool init() override;
    bool init(const std::string& file);
    bool init(const std::string& file, const Rect& rect);
    const char* getDescription() const override { return "Sprite"; }

    // Changes the picture; keeps the old one (and logs) when the file is missing.
    bool setTexture(const std::string& file);
    // Name as given (bare file name) and the resolved full path.
    const std::string& getImageFile() const { return file_; }
    const std::string& getImagePath() const { return path_; }
    // Source rectangle in image pixels, origin top-left; sets the content size.
    void setTextureRect(const Rect& rect);
    const Rect& getTextureRect() const { return rect_; }
    void setFlippedX(bool f) { flipX_ = f; }
    void setFlippedY(bool f) { flipY_ = f; }
    bool isFlippedX() const { return flipX_; }
    bool isFlippedY() const { return flipY_; }

    void draw(RenderQueue& queue, const AffineTransform& transform, float alpha, Color3B color) override;

    Sprite();

protected:

    std::string file_;
    std::string path_;
    Rect rect_;
    bool flipX_ = false, flipY_ = false;
};

}  // namespace engine
