/*
 * Start-up goes from display to data to first scene: the design resolution is fixed, the resource
 * folders are set, stages and saved game data are loaded, and only then is the splash scene built
 * and run. Later the background and foreground handlers work as a pair, the first halting drawing
 * and music and handing over play counts and notifications, the second starting things again.
 */
#include "AppDelegate.h"

#include "Common.h"
#include "GameManager.h"
#include "NativeCodeLauncher.h"
#include "SoundManager.h"
#include "SplashScene.h"
#include "StageManager.h"
#include "engine/anim/AnimationPackManager.h"
#include "engine/base/Log.h"
#include "engine/platform/Director.h"
#include "engine/platform/FileUtils.h"

using namespace engine;

const std::vector<std::string>& AppDelegate::searchPaths() {
    // Built on the first call and kept until the process ends, so the returned reference stays
    // valid.
    static const std::vector<std::string> paths = {
        "animation",     "baseStage",     "Block",         "fonts",         "game",          "level_select",
        "popup",         "RakutenMovie",  "result",        "sounds",        "stage/oldStage", "stage/stage_1",
        "stage/stage_2", "stage/stage_3", "stage/stage_4", "stage/stage_5", "stage/stage_6", "stage/stage_7",
        "stage_select",  "tileAnime",     "TOP",           "titleAnimation"};
    return paths;
}

const std::vector<std::string>& AppDelegate::animationPacks() {
    static const std::vector<std::string> packs = {"title_anime.ssbp", "clear_anime.ssbp"};
    return packs;
}

void AppDelegate::initGLContextAttrs() { glContextAttrs_ = GLContextAttrs(); }

bool AppDelegate::applicationDidFinishLaunching() {
    Director* director = Director::getInstance();
    // The desktop shell made the view already; it only needs its statistics off.
    director->setDisplayStats(false);
    director->setAnimationInterval(1.0 / 60.0);
    director->getView()->setDesignResolutionSize(designWidth, designHeight, ResolutionPolicy::FIXED_WIDTH);
    // Read after the design resolution is set, because layout code expects this size in design
    // units. Common::addPopupFrame, for one, centres its pictures with it.
    Common::WinSize = director->getVisibleSize();

    // Set before the stage list and the animation packs are asked for, as both are named without a
    // folder or loaded from resources.
    FileUtils::getInstance()->setSearchPaths(searchPaths());

    StageManager::getInstance()->loadStageCSV();
    // Players open them later by the name without extension ("title_anime").
    for (const std::string& pack : animationPacks()) AnimationPackManager::getInstance()->registerPack(pack);
    StageManager::getInstance()->checkReleaseDifficultStage(true);
    GameManager::getInstance()->loadGameData();
    StageManager::getInstance()->setLanguage();
    NativeCodeLauncher::getInstance()->loginGameCenter();

    RefPtr<Scene> splash = SplashScene::createScene();
    // Without a splash scene nothing is run, and start-up reports failure to the caller.
    if (!splash) {
        ENGINE_LOG("AppDelegate: the splash screen could not be built");
        return false;
    }
    director->runWithScene(splash.get());
    return true;
}

void AppDelegate::applicationDidEnterBackground() {
    Director::getInstance()->stopAnimation();

    GameManager* gm = GameManager::getInstance();
    gm->sendActivePlayCountTracking();
    gm->sendAllPlayeCountTracking();

    // A reference into GameManager, not a copy. Until the remote configuration has filled it, the
    // texts are empty and the intervals zero.
    const Structs::gameDataStructure& data = gm->gameData;
    NativeCodeLauncher::getInstance()->setLocalNotification(
        data.notification1Text, NativeCodeLauncher::truncateToInt(data.notification1Interval),
        data.notification2Text, NativeCodeLauncher::truncateToInt(data.notification2Interval), false);

    SoundManager::getInstance()->pauseBGM();
}

void AppDelegate::applicationWillEnterForeground() {
    Director::getInstance()->startAnimation();
    // Each return to the foreground starts a new count; the active play count was sent on the way
    // out.
    GameManager::getInstance()->playCountSinceActive = 0;
    SoundManager::getInstance()->resumeBGM();
}
