#pragma once
// A marker that turns the gem in its cell into a block; converters of one "group"
// take turns by "index". It keeps the block definitions it may place.

#include "board/BoardPiece.h"
#include "engine/base/Ref.h"

#include <vector>

class ConvertGemToBlock final : public engine::Ref, public BoardPiece {
public:
    std::vector<AttrMap> blockDefinitions;

    static ConvertGemToBlock* create() { return new ConvertGemToBlock(); }
    bool init() { sprite = nullptr; return true; }
    void reset() { blockDefinitions.clear(); }
    void setUp() {}
    void setFrame() { showFrameOf(getAttr<std::string>("state", "")); }
    void updateParentNode(engine::Node* node, const engine::Vec2& position) { fall::reparent(sprite, node, position); }
};
