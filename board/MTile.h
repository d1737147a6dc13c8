#pragma once
// One cell of a level's grid: at most one board object per type key (non-owning; the
// pools hold the references), a few flags, the cell sprite its objects hang under, a
// selection highlight, its grid coordinate and the pending erase timers.
//
// The class also carries the tile catalogue ("data/tile.xml") and the four board
// measures copied from the configuration at start-up.

#include "board/AttrMap.h"
#include "board/BoardKeys.h"
#include "board/ChildMap.h"
#include "board/KeyOrder.h"
#include "board/ObjectCast.h"
#include "engine/base/Geometry.h"
#include "engine/base/Ref.h"

#include <map>
#include <string>
#include <string_view>
#include <type_traits>
#include <vector>

namespace engine {
class Node;
class Sprite;
}

class MTile : public engine::Ref {
public:
    // --- board measures (set once at start-up from the configuration) ---
    static engine::Size _tileSize;
    static engine::Size _tileTMXSize;
    static float _tileSpeedFalling;
    static float _tileAccelerationFalling;

    // --- tile catalogue ---
    static void loadXmlData();
    // Forgets the catalogue, so the next loadXmlData reads the file again (fuzzing).
    static void unloadXmlData();
    static std::vector<AttrMap> getParamTileByName(const std::string& type);
    static AttrMap getParamTileAtIndex(const std::string& type, std::size_t index);
    static AttrMap getParamTileByName(const std::string& type, const std::string& name);
    static std::string getCommonParamTileByName(const std::string& type, const std::string& key);

    // A cell's objects by type key; looked up with literals and views (see KeyOrder),
    // and by class through getChild without a map walk (see board/ChildMap.h).
    using ChildMap = ::ChildMap;

    // --- fields ---
    ChildMap children;
    AttrMap attrs;
    engine::Sprite* tileSprite = nullptr;
    engine::Sprite* selectSprite = nullptr;
    engine::Vec2 coord;
    std::map<std::string, float, KeyOrder> waitingErase;  // found by views, no key built per request

    static MTile* create();
    bool init();
    void reset();
    ~MTile() override;

    template <typename T>
    void setAttr(const std::string& key, const T& value) { attrs[key] = toStr<T>(value); }
    template <typename T>
    T getAttr(std::string_view key) const { return readAttr<T>(attrs, key, T()); }

    // The object under T's key when it is of class T; never inserts a key.
    template <typename P>
    P getChild() const {
        using T = std::remove_pointer_t<P>;
        return objectAs<T>(children.atSlot(BoardKey<T>::slot));
    }

    template <typename P>
    bool sameId(P other) const;
    bool canSelect() const;
    void selectTile();
    void unSelectTile();
    void setCorrectPosition();
    void addTileFrame(const std::string& frameName);
    // The special-gem marker effect (shown once) and its removal.
    void tao_hieu_ung_tai_vi_tri_du_dieu_kien_de_tao_ra_gem_dac_biet();
    void xoa_hieu_ung_tai_vi_tri_du_dieu_kien_de_tao_ra_gem_dac_biet();

    // --- placing and removing objects ---
    void addObject(const AttrMap& definition);
    // From a level definition (catalogue entry named by "name", overridden where the
    // class takes overrides); null when the cell refuses it.
    template <typename P>
    P addChild(const AttrMap& definition);
    // By catalogue name (Gem, ChangeType, Block, Cage).
    template <typename P>
    P addChild(const std::string& name);
    // Without arguments (Item "1", NullObject).
    template <typename P>
    P addChild();
    // Hands the cell's object of `key` back to its pool; the key stays in children.
    void removeObject(const std::string& key);
    // Erases one object as the erase tick decides (layered objects lose a layer).
    template <typename P>
    void eraseObject(P object);

    // --- tick and erasing ---
    void setTypeWaittingErase(std::string_view key, float delay);
    void update(float dt);
    void updateWaittingErase(float dt);
    std::vector<std::string> getObjectsEraseReady();
    void eraseObjectWaitting(const std::vector<std::string>& keys);
    void updateChildren();
    bool childReadyUpdate() const;
    bool childReadyNextTurn() const;

    // --- moving pieces and teleports ---
    bool canAddTransformObject() const;
    bool isTileCanTranform() const;
    bool isTileHaveChildTranform() const;
    bool childDynamicCanTransform() const;
    bool childDynamicCanFallingDown() const;
    bool haveChildTeleIn() const;
    bool haveChildThrowTele(int group) const;
    std::map<std::string, engine::Ref*> getTilesHaveTypeTransform() const;
    // getTilesHaveTypeTransform() would not be empty (asked by the settle pass for most
    // cells of every frame, so it builds no map).
    bool hasTypeTransform() const;
    engine::Vec2 getPositionTileTransform(const std::string& key) const;
    // Takes over an object that just left another cell.
    void addChild(const std::string& key, engine::Ref* object, const engine::Vec2& start, bool passedTele,
                  int teleGroup);
    void unChildThrowTele();
    void updateParentChildren(const engine::Vec2& start);
    void transform();

private:
    MTile() = default;
    // Configuration values read at their first use and kept for the run.
    static bool s_eraseDelaysRead;
    static float s_eraseDelay;
    static float s_eraseDelaySpecial;
    static bool s_glideSpeedRead;
    static float s_glideSpeed;

    template <typename T>
    T* placeObject(const AttrMap& entry, const AttrMap* overrides, bool onBoardLayer);
    template <typename P>
    void eraseLayered(P object, const char* key);
};

template <>
bool MTile::sameId<Gem*>(Gem* other) const;

// The members that exist, declared so every unit sees the specialisations.
template <> Block* MTile::addChild<Block*>(const AttrMap& definition);
template <> Bottle* MTile::addChild<Bottle*>(const AttrMap& definition);
template <> Item* MTile::addChild<Item*>(const AttrMap& definition);
template <> BlockChangeColor* MTile::addChild<BlockChangeColor*>(const AttrMap& definition);
template <> Enemy* MTile::addChild<Enemy*>(const AttrMap& definition);
template <> Jumper* MTile::addChild<Jumper*>(const AttrMap& definition);
template <> Tele* MTile::addChild<Tele*>(const AttrMap& definition);
template <> ConvertGemToBlock* MTile::addChild<ConvertGemToBlock*>(const AttrMap& definition);
template <> Slime* MTile::addChild<Slime*>(const AttrMap& definition);
template <> Cage* MTile::addChild<Cage*>(const AttrMap& definition);
template <> ChangeType* MTile::addChild<ChangeType*>(const AttrMap& definition);
template <> Gem* MTile::addChild<Gem*>(const AttrMap& definition);
template <> Cage* MTile::addChild<Cage*>(const std::string& name);
template <> ChangeType* MTile::addChild<ChangeType*>(const std::string& name);
template <> Block* MTile::addChild<Block*>(const std::string& name);
template <> Gem* MTile::addChild<Gem*>(const std::string& name);
template <> Item* MTile::addChild<Item*>();
template <> NullObject* MTile::addChild<NullObject*>();
template <> void MTile::eraseObject<Cage*>(Cage* object);
template <> void MTile::eraseObject<Slime*>(Slime* object);
template <> void MTile::eraseObject<Block*>(Block* object);
template <> void MTile::eraseObject<Gem*>(Gem* object);
template <> void MTile::eraseObject<ChangeType*>(ChangeType* object);
template <> void MTile::eraseObject<Bottle*>(Bottle* object);
template <> void MTile::eraseObject<Item*>(Item* object);
template <> void MTile::eraseObject<BlockChangeColor*>(BlockChangeColor* object);
template <> void MTile::eraseObject<Enemy*>(Enemy* object);
template <> void MTile::eraseObject<Jumper*>(Jumper* object);
