#pragma once
// The piece the player chains: a colour (or several), a kind (`state`: normal, row,
// column, four diagonal guns, two bombs), its look with the selection pulse, a bomb
// counter label, and the fall to the bottom centre of its cell.

#include "board/BoardPiece.h"
#include "engine/base/Ref.h"
#include "engine/base/RefVector.h"
#include "engine/render/Sprite.h"

#include <string>
#include <vector>

namespace engine::ui {
class Text;
}

class Gem final : public engine::Ref {
public:
    // Tag of the selection pulse and of the scale-back action.
    static constexpr int kSelectActionTag = 14587;

    bool passedTele = false;
    int teleGroup = 0;
    engine::Sprite* sprite = nullptr;
    AttrMap attrs;
    std::vector<std::string> ids;
    std::string state;
    engine::ui::Text* label = nullptr;
    engine::RefVector<engine::Sprite> subSprites;
    float frameTimer = 0;
    fall::Motion motion;  // the fall's "speed" and "acceleration" as numbers

    static Gem* create() { return new Gem(); }
    bool init();
    void reset();
    void setup();
    void updateFrameDefault();
    void setFrameDefault(float delay);
    void setFrameSelect();
    void addLabel();
    void changeAttrBase(const std::string& name);
    void reduceBombValue();

    void update();
    void updateAcceleration();
    void updateParentNode(engine::Node* node, const engine::Vec2& start);
    bool isReadyUpdateTransform() const;
    bool isReadyNextTurn() const { return !motion.falling; }

    bool isTypeGun() const;
    bool isTypeRainbow() const { return readAttr<bool>(attrs, "rainbow", false); }
    bool isTypeConnectMultiGem() const { return readAttr<bool>(attrs, "connectmultitypegem", false); }

    // Bottom centre of the cell for the gem's anchor (0.5, 0). A diagonal gem turns
    // about its centre (the sprite's rotation centre), so it stays inside its cell.
    engine::Vec2 restingPlace() const;

    virtual bool getReadyRemove() const { return readyRemove; }
    virtual void setReadyRemove(bool value) { readyRemove = value; }
    virtual bool getEreaseBySpecialGem() const { return ereaseBySpecialGem; }
    virtual void setEreaseBySpecialGem(bool value) { ereaseBySpecialGem = value; }

private:
    void dropLabel();
    bool readyRemove = false;
    bool ereaseBySpecialGem = false;
};
