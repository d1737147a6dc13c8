/*
 * Leads the player through a queue of steps on the board. loadTut turns map objects into steps_,
 * setup sizes the overlay for the level, and show moves the front step into stepText_ and
 * stepCells_, from which holes, hand and message are made. checkTileInTut judges touches against
 * stepCells_; hide empties it and starts the timed fade that fading_ marks. setup has to come
 * before show, or there is no overlay to fade in and no level to check paths against.
 */
#include "screens/tutorial/TutorialGame.h"

#include "board/Level.h"
#include "board/MTile.h"
#include "engine/actions/CompositeActions.h"
#include "engine/actions/InstantActions.h"
#include "engine/actions/IntervalActions.h"
#include "engine/base/Log.h"
#include "engine/render/ClippingNode.h"
#include "engine/render/Sprite.h"
#include "engine/ui/Text.h"
#include "match/AlgorithmConnect.h"
#include "screens/tutorial/MapObjectFields.h"
#include "services/AnalyticsManager.h"
#include "services/TextManager.h"
#include "services/VisibleRect.h"

#include <algorithm>
#include <cmath>

namespace {

using map_object::numberIn;
using map_object::textIn;

// Separate tags let the hand's endless trace and the closing fade be stopped one by one, without
// touching other actions.
constexpr int kHandPathTag = 1578;
constexpr int kFadeTag = 1579;
const engine::Vec2 kClipperOrigin(-1000, -1000);
constexpr float kHandSpeed = 480;  // points per second along the path

// Whether the board can take the path as one chain: a gem on its first cell that may be
// selected, each next cell one that may follow the one before.
bool pathTakeable(Level* level, const std::vector<engine::Vec2>& cells) {
    // An empty path counts as takeable, so steps with only a message are not skipped.
    if (!level || cells.empty()) return true;
    MTile* first = level->tileAt(cells[0]);
    if (!first || !first->canSelect()) return false;
    for (size_t i = 1; i < cells.size(); ++i)
        if (!canConnect(level->tileAt(cells[i - 1]), level->tileAt(cells[i]))) return false;
    return true;
}

} // namespace

bool TutorialGame::init() {
    if (!Node::init()) return false;
    parts_ = tutorial_overlay::build(this);
    parts_.clipper->setPosition(kClipperOrigin);
    parts_.stencil->setLocalZOrder(-1);
    parts_.hand->setPositionX(-1000);
    return true;
}

void TutorialGame::setup(Level* level) {
    level_ = level;
    if (!level) return;
    const engine::Size cell = MTile::_tileSize;
    // Four times the board leaves a margin beyond the shifted origin: a board 720 points wide gets
    // 2880 points, from -1000 to 1880.
    tutorial_overlay::setDarkOverlay(parts_.clipper,
                                     engine::Size(cell.width * level->getAttr<int>("numberColumn") * 4,
                                                  cell.height * level->getAttr<int>("numberRow") * 4));
    // A fade of the previous overlay will not end now: finish it.
    if (fading_) {
        // Stopping the sequence also drops its callback, so the flag and the visibility are
        // settled here in its place.
        stopActionByTag(kFadeTag);
        fading_ = false;
        setVisible(false);
    }
}

void TutorialGame::loadTut(const engine::ValueVector& objects) {
    for (const engine::Value& entry : objects) {
        if (entry.getType() != engine::Value::Type::MAP) continue;
        const engine::ValueMap& object = entry.asValueMap();
        Step step;
        step.text = textIn(object, "name");
        // The type "null" marks a step with a message only: its position and any points are
        // ignored and cells stays empty.
        if (textIn(object, "type") != "null") {
            const float x = numberIn(object, "x");
            const float y = numberIn(object, "y");
            auto points = object.find("polylinePoints");
            if (points != object.end() && points->second.getType() == engine::Value::Type::VECTOR) {
                for (const engine::Value& point : points->second.asValueVector()) {
                    if (point.getType() != engine::Value::Type::MAP) continue;
                    const engine::ValueMap& offset = point.asValueMap();
                    // Points are offsets from the object's position, and their y runs the opposite
                    // way to the object's: object y 300 with offset 80 gives 220.
                    step.cells.push_back(
                        Level::convertMapPointToCoord({x + numberIn(offset, "x"), y - numberIn(offset, "y")}));
                }
            }
        }
        steps_.push_back(std::move(step));
    }
}

bool TutorialGame::show() {
    // A path the board cannot take (a booster changed its gems) would refuse every chain
    // for good: such a step is passed over.
    while (!steps_.empty() && !pathTakeable(level_, steps_.front().cells)) {
        engine::logText("TutorialGame: step \"" + steps_.front().text + "\" skipped, its path is no chain on this board");
        steps_.erase(steps_.begin());
    }
    if (steps_.empty()) {
        setVisible(false);
        return false;
    }
    setVisible(true);
    tutorial_overlay::fadeDarkIn(parts_.clipper);
    parts_.stencil->removeAllChildren();
    // The step is copied out before it is erased, so from here on steps_ holds only what is still
    // to come.
    stepText_ = steps_.front().text;
    stepCells_ = steps_.front().cells;
    steps_.erase(steps_.begin());

    const engine::Size cell = MTile::_tileSize;
    std::vector<engine::FiniteTimeAction*> path;
    engine::Vec2 previous;
    int topY = 0;
    for (size_t i = 0; i < stepCells_.size(); ++i) {
        const engine::Vec2& c = stepCells_[i];
        // The cell's centre in board points: with 80-point tiles, cell (2, 3) lies at (200, 280).
        const engine::Vec2 p(c.x * cell.width + cell.width * 0.5f, c.y * cell.height + cell.height * 0.5f);
        // Holes live in the clipper's space, so its origin is taken off: (200, 280) becomes (1200,
        // 1280).
        tutorial_overlay::addHole(parts_.stencil, p - kClipperOrigin, cell);
        topY = std::max(topY, static_cast<int>(p.y));
        if (i == 0) {
            // A move of no duration puts the hand back on the first cell at the start of each
            // round, followed by a short rest there.
            path.push_back(engine::MoveTo::create(0, p));
            path.push_back(engine::DelayTime::create(0.5f));
        } else {
            // Dividing by the speed keeps the pace even over straight and diagonal moves: 80
            // points take 80 / 480, about 0.17 s.
            path.push_back(engine::MoveTo::create(p.distance(previous) / kHandSpeed, p));
        }
        previous = p;
    }

    engine::Sprite* hand = parts_.hand;
    if (stepCells_.empty()) {
        hand->setVisible(false);
        // With no path to stand above, the message takes its height from the screen's centre,
        // converted because this node scrolls with the board.
        topY = static_cast<int>(convertToNodeSpace(VisibleRect::center()).y);
    } else {
        hand->setVisible(true);
        // The trace repeats forever, so one left from an earlier step would pull the hand along
        // the old path as well.
        hand->stopActionByTag(kHandPathTag);
        path.push_back(engine::DelayTime::create(0.5f));
        engine::Action* trace = engine::RepeatForever::create(engine::Sequence::createWithVector(path));
        trace->setTag(kHandPathTag);
        hand->runAction(trace);
    }

    if (parts_.tutLayout) {
        parts_.tutLayout->setPosition(engine::Vec2(VisibleRect::center().x - 70, topY + 300));
        parts_.tutLayout->setVisible(true);
    }
    if (parts_.messageText) parts_.messageText->setString(TextManager::getInstance()->getValue(stepText_));
    if (level_) AnalyticsManager::shared()->showTut(level_->getAttr<int>("levelMap"), stepText_);
    return true;
}

void TutorialGame::hide() {
    // A fade underway already ends the step; a second one would hide the next step too.
    if (!isVisible() || fading_) return;
    // With no cells left, checkTileInTut accepts any touch, so the board is free while the overlay
    // still fades.
    stepCells_.clear();
    fading_ = true;
    if (engine::Node* dark = parts_.clipper->getChildByTag(tutorial_overlay::kDarkTag)) {
        dark->stopAllActions();
        dark->runAction(engine::FadeTo::create(0.3f, 0));
    }
    // The wait outlasts the 0.3 s fade of the overlay, so the node is hidden only after the dark
    // has gone.
    engine::Action* fade = engine::Sequence::create(engine::DelayTime::create(0.5f), engine::CallFunc::create([this] {
                                                        fading_ = false;
                                                        setVisible(false);
                                                    }),
                                                    nullptr);
    fade->setTag(kFadeTag);
    runAction(fade);
    parts_.hand->stopActionByTag(kHandPathTag);
    parts_.hand->setVisible(false);
    parts_.hand->setPositionX(-1000);
    if (parts_.tutLayout) parts_.tutLayout->setVisible(false);
}

// index is the touched cell's place in the chain, so a right cell at the wrong moment is refused.
// Without a path, any cell passes.
bool TutorialGame::checkTileInTut(const engine::Vec2& cell, int index) {
    if (stepCells_.empty()) return true;
    // A booster used during the step may have broken its path: the touch then only closes
    // the step, as it closes a message, so play goes on.
    if (index == 0 && !pathTakeable(level_, stepCells_)) {
        hide();
        return false;
    }
    // A chain may not outgrow the path: with three cells, index 2 is the last one accepted and
    // index 3 is refused.
    if (index < 0 || index + 1 > static_cast<int>(stepCells_.size())) return false;
    const engine::Vec2& wanted = stepCells_[static_cast<size_t>(index)];
    return static_cast<int>(cell.x) == static_cast<int>(wanted.x) && static_cast<int>(cell.y) == static_cast<int>(wanted.y);
}
