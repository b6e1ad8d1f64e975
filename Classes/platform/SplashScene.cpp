/*
 * Builds the start-up screen: createScene() wraps one splash layer in a new scene, and init()
 * fills that layer with the splash picture or, if it cannot be loaded, with a plain backdrop and a
 * title. Picture and title share the name "splash", so a lookup by that name works in both cases.
 */
#include "SplashScene.h"

#include "Common.h"
#include "NativeCodeLauncher.h"
#include "engine/scene/Label.h"
#include "engine/scene/LayerColor.h"
#include "engine/scene/Sprite.h"

using namespace engine;

RefPtr<Scene> SplashScene::createScene() {
    RefPtr<Scene> scene = Scene::create();
    RefPtr<SplashScene> layer = SplashScene::create();
    if (!scene || !layer) return nullptr;
    scene->addChild(layer.get());
    return scene;
}

RefPtr<SplashScene> SplashScene::create() { return makeRef<SplashScene>(); }

bool SplashScene::init() {
    // Sent before the base class is set up, so the screen is reported even if the layer then
    // fails.
    NativeCodeLauncher::getInstance()->sendScreenTracking(screenName);
    if (!Layer::init()) return false;
    // A WinSize width of 0 would put the centre at the left edge, so the layer's own size stands
    // in.
    const Size win = Common::WinSize.width > 0.f ? Common::WinSize : getContentSize();
    const Vec2 centre(win.width / 2.f, win.height / 2.f);
    if (RefPtr<Sprite> picture = Sprite::create(splashImage)) {
        picture->setPosition(centre);
        picture->setName("splash");
        addChild(picture.get());
    } else {
        // Without the generated pictures the splash still says what it is.
        RefPtr<LayerColor> backdrop = LayerColor::create(Color4B(250, 246, 238, 255), win.width, win.height);
        addChild(backdrop.get());
        RefPtr<Label> title = Label::createWithTTF("Tessra", Common::standardFontName, 72.f);
        title->setTextColor(Color4B(Common::originalBrownColor.r, Common::originalBrownColor.g,
                                    Common::originalBrownColor.b, 255));
        title->setPosition(centre);
        title->setName("splash");
        addChild(title.get());
    }
    return true;
}
