// Reading "data/items.json" into the booster table. Every element is checked before it
// becomes a record, so a damaged file loads its sound records and skips the rest.
#include "match/ItemRow.h"

#include "engine/base/Log.h"
#include "engine/services/FileUtils.h"
#include "services/GameConstants.h"
#include "services/TextForms.h"

#include <rapidjson/document.h>

namespace {

// Empty doubles as "not loaded": loadDataItem tests nothing else before it reads the file. Only
// loadDataItem adds records and only clear removes them.
std::vector<ItemRow> dataItem;

// The element as a record, or false (with the reason) when one member is missing or not text.
bool readRecord(const rapidjson::Value& element, ItemRow& row, std::string& why) {
    if (!element.IsObject()) {
        why = "not an object";
        return false;
    }
    // The row is filled while it is being checked, so after a failure it still holds the members
    // that came before the bad one. The caller must drop it.
    for (const std::string& name : ItemRecords::memberNames()) {
        auto member = element.FindMember(name.c_str());
        if (member == element.MemberEnd()) {
            why = "no \"" + name + "\"";
            return false;
        }
        if (!member->value.IsString()) {
            why = "\"" + name + "\" is not a string";
            return false;
        }
        // The explicit length keeps a text whole even when it contains a zero character.
        row[name] = std::string(member->value.GetString(), member->value.GetStringLength());
    }
    return true;
}

// Shared by both booster lists, which differ only in the flag value they ask for.
std::vector<ItemRow> recordsWhereBooster(bool preLevel) {
    ItemRecords::loadDataItem();
    std::vector<ItemRow> out;
    for (const ItemRow& row : dataItem)
        if (ItemRecords::flag(row, ITEM_BOOSTER) == preLevel) out.push_back(row);
    return out;
}

} // namespace

const std::vector<std::string>& ItemRecords::memberNames() {
    // Built once, on the first call. The order decides which member is reported when several are
    // missing, because readRecord stops at the first.
    static const std::vector<std::string> names = {ITEM_KEY,       ITEM_IMAGE,     ITEM_NAME,     ITEM_BOOSTER,
                                                   ITEM_NOTE,      ITEM_TARGET,    ITEM_QUANTITY1, ITEM_QUANTITY2,
                                                   ITEM_QUANTITY3, ITEM_PRICE1,    ITEM_PRICE2,   ITEM_PRICE3};
    return names;
}

void ItemRecords::loadDataItem() {
    // A file whose elements were all skipped also leaves the table empty, so it is read again on
    // the next call.
    if (!dataItem.empty()) return;
    const std::string text = engine::FileUtils::getInstance()->getStringFromFile(FILE_ITEMS);
    if (text.empty()) {
        engine::log("%s: missing or empty; no boosters", FILE_ITEMS);
        return;
    }
    rapidjson::Document doc;
    // Iterative parsing keeps deeply nested input from using up the call stack.
    doc.Parse<rapidjson::kParseIterativeFlag>(text.c_str(), text.size());
    if (doc.HasParseError() || !doc.IsArray()) {
        engine::log("%s: not a JSON array; no boosters", FILE_ITEMS);
        return;
    }
    for (rapidjson::SizeType i = 0; i < doc.Size(); ++i) {
        // A fresh row for each element, so nothing from a skipped one leaks into the next record.
        ItemRow row;
        std::string why;
        if (!readRecord(doc[i], row, why)) {
            engine::log("%s: element %u skipped (%s)", FILE_ITEMS, unsigned(i), why.c_str());
            continue;
        }
        dataItem.push_back(std::move(row));
    }
}

std::vector<ItemRow> ItemRecords::loadDataItemInGame() { return recordsWhereBooster(false); }

std::vector<ItemRow> ItemRecords::loadDataItemBooster() { return recordsWhereBooster(true); }

// A linear search in file order, so of two records with the same key the earlier one wins.
ItemRow ItemRecords::getDataItemByKey(const std::string& key) {
    loadDataItem();
    for (const ItemRow& row : dataItem)
        if (text(row, ITEM_KEY) == key) return row;
    return {};
}

std::string ItemRecords::text(const ItemRow& row, const std::string& member) {
    // Uses find because the row is const and a lookup must not add an empty member.
    auto it = row.find(member);
    return it == row.end() ? std::string() : it->second;
}

bool ItemRecords::flag(const ItemRow& row, const std::string& member) { return strTo<bool>(text(row, member)); }

void ItemRecords::clear() { dataItem.clear(); }

std::size_t ItemRecords::loadedCount() { return dataItem.size(); }
