/*
 * Shows one booster's packs and carries out the purchase. init builds the widgets and the coin
 * counter, setupUI stores the booster's key and fills the texts, and cb_buy looks the record up
 * again by that key. Both buttons play the "out" clip first and act when its length has passed:
 * closing and a paid purchase run the opener's callbacks and close the popup, while a refused
 * purchase goes through comeBack and leaves it open.
 */
#include "screens/store/LayerStoreItem.h"

#include "engine/ui/ImageView.h"
#include "engine/ui/LabelWidget.h"
#include "screens/map/LayerSelectLevel_Hud.h"
#include "screens/store/NodeCoin.h"
#include "services/Sound.h"
#include "services/TextForms.h"
#include "services/UserData.h"
#include "services/VisibleRect.h"

const char* const LayerStoreItem::kLayout = "cos/game_ui/layer_storeitem.csb";

namespace {

// Texts do not wrap by themselves: the description breaks between words so that each line
// fits the panel.
constexpr float kDescriptionWidth = 480;

// Builds the text greedily, word by word. The label itself is the ruler: fits puts each candidate
// into it and reads the width, so the label holds trial text until the last setString writes the
// result.
void setWrapped(engine::Node* node, const std::string& text, float width) {
    auto* label = dynamic_cast<engine::ui::LabelWidget*>(node);
    if (!label) return;
    std::string done, line, word;
    auto fits = [label, width](const std::string& candidate) {
        label->setString(candidate);
        return label->getContentSize().width <= width;
    };
    auto addWord = [&] {
        if (word.empty()) return;
        const std::string longer = line.empty() ? word : line + " " + word;
        // A word that starts a line is taken without measuring, so a single word wider than the
        // limit gets a line of its own and is not split.
        if (line.empty() || fits(longer)) {
            line = longer;
        } else {
            done += line + "\n";
            line = word;
        }
        word.clear();
    };
    for (char c : text) {
        if (c == ' ' || c == '\n') {
            addWord();
            // A line break in the text is kept, and an empty line stays empty, since the break is
            // added even when line holds nothing.
            if (c == '\n') {
                done += line + "\n";
                line.clear();
            }
        } else {
            word += c;
        }
    }
    // The last word has no space after it to trigger addWord, so without this call it would be
    // lost.
    addWord();
    label->setString(done + line);
}

// The field name is the member followed by the pack number: "price" with pack 2 reads "price2".
int packNumber(const ItemRow& row, const std::string& member, int pack) {
    return strToInt(ItemRecords::text(row, member + std::to_string(pack)));
}

} // namespace

LayerStoreItem* LayerStoreItem::have() {
    engine::Scene* scene = engine::Director::getInstance()->getRunningScene();
    return scene ? dynamic_cast<LayerStoreItem*>(scene->getChildByName("LayerStoreItem")) : nullptr;
}

int LayerStoreItem::packQuantity(const ItemRow& row, int pack) { return packNumber(row, "quantity", pack); }
int LayerStoreItem::packPrice(const ItemRow& row, int pack) { return packNumber(row, "price", pack); }

bool LayerStoreItem::init() {
    if (!engine::Node::init()) return false;
    loadDataItem();
    if (loadLayout(kLayout, VisibleRect::center())) {
        closeButton = button("mainNode/_btn_close", &LayerStoreItem::cb_close);
        // Packs count from 1 in the layout's names and the record's fields but from 0 in the
        // array, so pack 3 is _btn_buy_3 and buyButtons[2].
        for (int pack = 1; pack <= 3; ++pack) {
            const std::string name = "mainNode/_btn_buy_" + std::to_string(pack);
            buyButtons[pack - 1] = popup_parts::bindButton(
                layoutNode(), name, layoutPath(),
                [this, pack](engine::Ref* sender, TouchEventType type) { cb_buy(sender, type, pack); });
        }
        imgItem = widget("mainNode/_img_item");
        textDesc = widget("mainNode/_text_desc");
        ribbon = widget("mainNode/_bmfont_ribbon");
    }
    coin = engine::createAutoreleased<NodeCoin>();
    if (coin) {
        coin->setPosition(VisibleRect::rightTop());
        addChild(coin, 11, std::string("NodeCoin"));
    }
    return true;
}

void LayerStoreItem::setupUI(const std::string& key) {
    itemKey = key;
    const ItemRow row = getDataItemByKey(key);
    if (auto* image = dynamic_cast<engine::ui::ImageView*>(imgItem))
        image->loadTexture(ItemRecords::text(row, "image"), engine::ui::TextureResType::PLIST);
    setWrapped(textDesc, ItemRecords::text(row, "note"), kDescriptionWidth);
    popup_parts::setLabelText(ribbon, ItemRecords::text(row, "name"));
    for (int pack = 1; pack <= 3; ++pack) {
        engine::ui::Widget* buy = buyButtons[pack - 1];
        // A pack whose button was not found in the layout is passed over, and the others are still
        // filled.
        if (!buy) continue;
        const std::string n = std::to_string(pack);
        popup_parts::setLabelText(popup_parts::find(buy, "lbItemValue", kLayout), ItemRecords::text(row, "quantity" + n));
        popup_parts::setLabelText(popup_parts::find(buy, "lbCoinValue", kLayout), "x" + ItemRecords::text(row, "price" + n));
    }
}

float LayerStoreItem::out() {
    if (auto* counter = dynamic_cast<NodeCoin*>(getChildByName("NodeCoin"))) counter->out();
    return Popup::out();
}

void LayerStoreItem::comeBack() {
    in();
    if (auto* counter = dynamic_cast<NodeCoin*>(getChildByName("NodeCoin"))) counter->in();
}

void LayerStoreItem::cb_close(engine::Ref*, TouchEventType type) {
    if (type != TouchEventType::ENDED) return;
    Sound::share()->PlaySoundEffect("button_click");
    // Stops a second tap during the clip, which would queue the callbacks and the closing twice.
    if (closeButton) closeButton->setTouchEnabled(false);
    runAfter(out(), [this] {
        runCallbacks();
        close();
    });
}

void LayerStoreItem::cb_buy(engine::Ref* sender, TouchEventType type, int pack) {
    popup_parts::pressFeedback(sender, type);
    // The press feedback follows the touch through its phases, but only a release buys. The busy
    // test refuses a second purchase while the store is already leaving.
    if (type != TouchEventType::ENDED || isBusy()) return;
    const ItemRow row = getDataItemByKey(itemKey);
    UserData* data = UserData::share();
    const int coins = data->getCoin();
    const std::string key = ItemRecords::text(row, "key");
    const int price = packPrice(row, pack);
    const int count = packQuantity(row, pack);
    // A booster with no record is not for sale (nothing would be bought for the price).
    const bool bought = !key.empty() && coins >= price;
    // Having exactly the price is enough: 100 coins pay for a pack of 100 and leave 0. Stock and
    // coins change together here, before any animation, so the purchase does not depend on the
    // clip finishing.
    if (bought) {
        data->setItem(key, data->getItem(key) + count);
        data->setCoin(coins - price);
        if (pack == 3) data->save();
    }
    const float d = out();
    if (!bought) {
        runAfter(d, [this] { comeBack(); });
        return;
    }
    Sound::share()->PlaySoundEffect("sfx/sound_buycomplete.mp3");
    // Comes after setCoin, so that the refreshed displays read the lowered balance.
    LayerSelectLevel_Hud::updateHud();
    runAfter(d, [this] {
        runCallbacks();
        close();
    });
}
