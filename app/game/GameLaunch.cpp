#include "app/game/GameLaunch.h"

#include "app/game/GameBoot.h"
#include "engine/render/TTFFont.h"
#include "engine/services/FileUtils.h"
#include "screens/startup/AppDelegate.h"

#include <memory>

namespace game {

namespace {

std::unique_ptr<AppDelegate>& holder() {
    static std::unique_ptr<AppDelegate> delegate;
    return delegate;
}

} // namespace

AppDelegate* createDelegate() {
    holder().reset();  // one delegate per process: an earlier one goes first
    holder() = std::make_unique<AppDelegate>();
    holder()->initGLContextAttrs();
    return holder().get();
}

bool launch(const std::string& resources) {
    auto* files = engine::FileUtils::getInstance();
    files->setResourceRoot(resources);
    if (!files->isFileExist("data/config.xml")) return false;
    // The desktop draws texts without a font of their own in the game's font.
    if (engine::ttf::getFallbackFont().empty())
        engine::ttf::setFallbackFont(files->fullPathForFilename("fonts/arial.ttf"));
    if (!holder()) createDelegate();
    return holder()->applicationDidFinishLaunching();
}

AppDelegate* delegate() { return holder().get(); }

void endLaunch() {
    shutdown();
    holder().reset();
}

} // namespace game
