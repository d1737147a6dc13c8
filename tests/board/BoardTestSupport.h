#pragma once
// Shared helpers of the board tests: the fixture catalogues are loaded once for the
// whole run (they are run-long caches), cells come from the real pools.

#include "board/Factory.h"
#include "board/Level.h"
#include "board/MTile.h"
#include "engine/base/Ref.h"
#include "engine/render/Sprite.h"

#include <string>

namespace boardtest {

std::string fixtureDir();

inline void drain() { engine::AutoreleasePool::current().drain(); }

inline std::string frameOf(const engine::Sprite* sprite) { return sprite ? sprite->getSpriteFrameName() : "<null>"; }

// A level built from tests/fixtures/board/maps/map_N.tmx, released at scope end.
class LevelHandle {
public:
    explicit LevelHandle(int number) : level_(Level::create(number)) {}
    ~LevelHandle() {
        if (level_) level_->release();
        drain();
    }
    LevelHandle(const LevelHandle&) = delete;
    LevelHandle& operator=(const LevelHandle&) = delete;
    Level* operator->() const { return level_; }
    Level* get() const { return level_; }

private:
    Level* level_;
};

// A blank cell from the cell pool, with a parent node standing in for the board layer;
// it goes back to the pool, emptied, at scope end.
class CellHandle {
public:
    CellHandle();
    ~CellHandle();
    CellHandle(const CellHandle&) = delete;
    CellHandle& operator=(const CellHandle&) = delete;
    MTile* operator->() const { return cell_; }
    MTile* get() const { return cell_; }
    engine::Node* board() const { return board_; }

private:
    MTile* cell_;
    engine::Node* board_;
};

// A level definition in the fixture's form.
AttrMap definition(std::initializer_list<std::pair<const std::string, std::string>> attrs);

} // namespace boardtest
