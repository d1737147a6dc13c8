#pragma once
// Booster records: one `ItemRow` per booster of "data/items.json" (its key, icon, store
// texts, whether it is chosen before a level or used during one, whether it is dropped on
// a cell, and its three coin packs). The file is read once, on first use, into one table
// that lives for the run; the lists hand out copies in file order.
//
// The booster bar and the rules read the records here; the screens' booster store and
// pre-level booster row use the same lists (match/ cannot include screens/).

#include <map>
#include <string>
#include <vector>

// key -> text value; the twelve members of a record ("key", "image", "name", "booster",
// "note", "target", "quantity1..3", "price1..3"). An empty map is "no such booster".
using ItemRow = std::map<std::string, std::string>;

class ItemRecords {
public:
    // The twelve members every record carries.
    static const std::vector<std::string>& memberNames();

    // Fills the table from "data/items.json" when it is still empty. A file that is missing
    // or not a JSON array loads nothing (the next call tries again); an element that is not
    // an object, or lacks one of the twelve members as a string, is skipped with a log line.
    static void loadDataItem();
    // Copies of the in-level boosters ("booster" not true), in file order.
    static std::vector<ItemRow> loadDataItemInGame();
    // Copies of the pre-level boosters ("booster" true), in file order.
    static std::vector<ItemRow> loadDataItemBooster();
    // A copy of the first record whose "key" is `key`; an empty map when none is.
    static ItemRow getDataItemByKey(const std::string& key);

    // The member as text ("" when absent) and as a boolean by the shared text rule.
    static std::string text(const ItemRow& row, const std::string& member);
    static bool flag(const ItemRow& row, const std::string& member);

    // Drops the table (tests, or after the data changed on disk).
    static void clear();
    static std::size_t loadedCount();
};
