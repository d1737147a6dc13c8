#include "BoardTestSupport.h"

#include "board/BoardData.h"
#include "engine/base/Log.h"
#include "engine/scene/Node.h"
#include "engine/services/FileUtils.h"
#include "board/SettleFlag.h"
#include "services/MConfig.h"

#include <gtest/gtest.h>

namespace boardtest {

std::string fixtureDir() { return std::string(GAME_FIXTURES_DIR) + "/board"; }

CellHandle::CellHandle() : cell_(Factory::getObject<MTile*>()), board_(engine::Node::create()) {
    board_->retain();
    cell_->reset();
    board_->addChild(cell_->tileSprite);
}

CellHandle::~CellHandle() {
    cell_->reset();
    Factory::pushObject<MTile*>(cell_);
    board_->release();
    drain();
}

AttrMap definition(std::initializer_list<std::pair<const std::string, std::string>> attrs) { return AttrMap(attrs); }

namespace {

// Loads the fixture configuration and catalogues once: they are kept for the run.
class BoardEnvironment : public ::testing::Environment {
public:
    void SetUp() override {
        // Missing sprite frames are expected here (the fixtures ship no sprite sheets).
        engine::setLogSink([](const std::string&) {});
        engine::FileUtils::getInstance()->setResourceRoot(fixtureDir());
        MConfig::getInstance()->loadFromFile("data/config.xml");
        loadBoardData();
    }
};

const auto* const environment = ::testing::AddGlobalTestEnvironment(new BoardEnvironment);

} // namespace
} // namespace boardtest
