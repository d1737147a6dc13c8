#pragma once
// A block that asks for a list of gem colours: one child sprite per wanted colour that
// has a picture, placed at "pos1", "pos2", ... in order. The rules take colours away
// with eraseChild as matching gems are cleared.

#include "board/BoardPiece.h"
#include "engine/base/Ref.h"
#include "engine/base/RefVector.h"
#include "engine/render/Sprite.h"

#include <string>
#include <vector>

class BlockChangeColor final : public engine::Ref, public BoardPiece {
public:
    std::vector<std::string> ids;
    engine::RefVector<engine::Sprite> childSprites;

    static BlockChangeColor* create() { return new BlockChangeColor(); }
    bool init();
    void reset();
    void setUp() { addChildNode(); }
    void setFrame() { showFrame(getAttr<std::string>("frame", "")); }
    void addChildNode();
    // Takes the first id equal to `id` off the list and hands over the first child
    // sprite of that name (still under the block's sprite, autoreleased), or null.
    engine::Sprite* eraseChild(const std::string& id);
};
