#pragma once
// The booster store: sells one booster for coins in three packs, over the level (opened
// by an empty booster-bar slot) or over the level-goal popup (by the pre-level row). It
// shows the booster's picture, title and description, each pack's count and price, and a
// coin counter in the top-right corner. A pack the player can pay is bought: the stock
// rises, the coins fall (only the third pack saves at once), every coin display refreshes
// and the store closes, running the opener's callbacks. One the player cannot pay changes
// nothing, and the store comes back for another choice. It does not halt play.
//
// The booster records of "data/items.json" are read in match/ (ItemRecords); the static
// operations here forward to them.

#include "match/ItemRow.h"
#include "screens/common/Popup.h"

#include <string>
#include <vector>

class NodeCoin;

class LayerStoreItem : public Popup<engine::Node> {
public:
    static const char* const kLayout;

    LayerStoreItem() : Popup("LayerStoreItem") {}
    static LayerStoreItem* have();

    bool init() override;

    // Binds the store to the booster `key` and fills its texts.
    void setupUI(const std::string& key);
    // "out" of the coin counter and of the store (busy from here); the clip's length.
    float out();

    void cb_close(engine::Ref* sender, TouchEventType type);
    void cb_buy(engine::Ref* sender, TouchEventType type, int pack);

    // The pack's booster count and coin price in a record (0 when unreadable).
    static int packQuantity(const ItemRow& row, int pack);
    static int packPrice(const ItemRow& row, int pack);

    // The booster records (match/ItemRow.h).
    static void loadDataItem() { ItemRecords::loadDataItem(); }
    static std::vector<ItemRow> loadDataItemInGame() { return ItemRecords::loadDataItemInGame(); }
    static std::vector<ItemRow> loadDataItemBooster() { return ItemRecords::loadDataItemBooster(); }
    static ItemRow getDataItemByKey(const std::string& key) { return ItemRecords::getDataItemByKey(key); }

    std::string itemKey;
    engine::ui::Widget* buyButtons[3] = {nullptr, nullptr, nullptr};
    engine::Node* imgItem = nullptr;
    engine::Node* textDesc = nullptr;
    engine::Node* ribbon = nullptr;
    engine::ui::Widget* closeButton = nullptr;
    NodeCoin* coin = nullptr;  // a child, "NodeCoin"

private:
    // A failed buy: the store and its counter come back for another choice.
    void comeBack();
};
