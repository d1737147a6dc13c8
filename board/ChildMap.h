#pragma once
// ChildMap: a cell's objects by type key. A std::map ordered by KeyOrder (iteration in
// key order, lookups with literals and views) that also keeps, for each board type key
// (board/BoardKeys.h), a pointer to that key's value inside its map node, so the cell
// finds its gem, block, cage ... by class with one array read instead of a walk of
// string compares.
//
// Map nodes stay put until erased and travel with the map on a move or swap, so the
// pointers only change where a node is made (insert), dropped (erase, clear) or copied
// (copy: the new nodes' values are pointed to afresh). Any other key lives in the map
// only and works as before.

#include "board/BoardKeys.h"
#include "board/KeyOrder.h"
#include "engine/base/Ref.h"

#include <cstddef>
#include <map>
#include <string>
#include <string_view>
#include <utility>

class ChildMap {
public:
    using Map = std::map<std::string, engine::Ref*, KeyOrder>;
    using key_type = Map::key_type;
    using mapped_type = Map::mapped_type;
    using value_type = Map::value_type;
    using size_type = Map::size_type;
    using iterator = Map::iterator;
    using const_iterator = Map::const_iterator;

    ChildMap() = default;
    ChildMap(const ChildMap& other) : map_(other.map_) { pointAll(); }
    ChildMap(ChildMap&& other) noexcept { swap(other); }
    ChildMap& operator=(const ChildMap& other) {
        if (this != &other) {
            map_ = other.map_;
            pointAll();
        }
        return *this;
    }
    ChildMap& operator=(ChildMap&& other) noexcept {
        if (this != &other) {
            clear();
            swap(other);
        }
        return *this;
    }

    // The value under the board key with `slot`, or null when the key is absent (a
    // key kept with a null value answers null too).
    engine::Ref* atSlot(int slot) const noexcept {
        engine::Ref* const* value = slots_[slot];
        return value ? *value : nullptr;
    }

    // Inserts the key with a null value when absent.
    engine::Ref*& operator[](std::string_view key) {
        auto it = map_.lower_bound(key);
        if (it == map_.end() || map_.key_comp()(key, it->first)) {
            it = map_.emplace_hint(it, std::string(key), nullptr);
            point(it);
        }
        return it->second;
    }

    iterator find(std::string_view key) { return map_.find(key); }
    const_iterator find(std::string_view key) const { return map_.find(key); }
    size_type count(std::string_view key) const { return map_.count(key); }

    iterator erase(const_iterator it) {
        const int slot = boardKeySlot(it->first);
        if (slot >= 0) slots_[slot] = nullptr;
        return map_.erase(it);
    }
    iterator erase(iterator it) { return erase(const_iterator(it)); }
    size_type erase(std::string_view key) {
        auto it = map_.find(key);
        if (it == map_.end()) return 0;
        erase(it);
        return 1;
    }
    void clear() noexcept {
        map_.clear();
        for (auto& slot : slots_) slot = nullptr;
    }

    void swap(ChildMap& other) noexcept {
        map_.swap(other.map_);
        for (int i = 0; i < kBoardKeyCount; ++i) std::swap(slots_[i], other.slots_[i]);
    }
    friend void swap(ChildMap& a, ChildMap& b) noexcept { a.swap(b); }

    iterator begin() noexcept { return map_.begin(); }
    iterator end() noexcept { return map_.end(); }
    const_iterator begin() const noexcept { return map_.begin(); }
    const_iterator end() const noexcept { return map_.end(); }
    bool empty() const noexcept { return map_.empty(); }
    size_type size() const noexcept { return map_.size(); }

    // Same keys with the same values.
    friend bool operator==(const ChildMap& a, const ChildMap& b) { return a.map_ == b.map_; }
    friend bool operator!=(const ChildMap& a, const ChildMap& b) { return a.map_ != b.map_; }

private:
    void point(iterator it) noexcept {
        const int slot = boardKeySlot(it->first);
        if (slot >= 0) slots_[slot] = &it->second;
    }
    void pointAll() noexcept {
        for (auto& slot : slots_) slot = nullptr;
        for (auto it = map_.begin(); it != map_.end(); ++it) point(it);
    }

    Map map_;
    engine::Ref** slots_[kBoardKeyCount] = {};
};
