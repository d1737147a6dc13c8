/*
 * Wraps a std::vector of pointers so that each stored entry owns one reference to its object,
 * duplicates included. Adding retains, removing releases, and copying retains everything again,
 * while moving hands the references over with the pointers and leaves the counts alone. Accessors
 * return plain pointers without an extra reference, so a caller that outlives the entry must
 * retain the object itself.
 */
#pragma once
// A vector that keeps one reference on each element it holds.

#include "engine/base/Ref.h"

#include <algorithm>
#include <cstddef>
#include <vector>

namespace engine {

template <typename T>
class RefVector {
public:
    using iterator = typename std::vector<T*>::iterator;
    using const_iterator = typename std::vector<T*>::const_iterator;

    RefVector() = default;
    RefVector(const RefVector& other) : items_(other.items_) { retainAll(); }
    RefVector(RefVector&& other) noexcept : items_(std::move(other.items_)) { other.items_.clear(); }
    RefVector& operator=(const RefVector& other) {
        if (this != &other) {
            auto copy = other.items_;
            // The new elements are retained before the old ones are released, and `other` is not
            // read afterwards. The assignment thus holds even if releasing an old element destroys
            // the object that contains `other`.
            for (T* item : copy) item->retain();
            releaseAll();
            items_ = std::move(copy);
        }
        return *this;
    }
    RefVector& operator=(RefVector&& other) noexcept {
        if (this != &other) {
            releaseAll();
            items_ = std::move(other.items_);
            other.items_.clear();
        }
        return *this;
    }
    ~RefVector() { releaseAll(); }

    // Room for n elements, so a list filled in a loop grows once.
    void reserve(std::size_t n) { items_.reserve(n); }
    void pushBack(T* item) {
        item->retain();
        items_.push_back(item);
    }
    void insert(std::size_t index, T* item) {
        // The item must not be null, and index may be at most size(), which appends.
        item->retain();
        items_.insert(items_.begin() + static_cast<std::ptrdiff_t>(index), item);
    }
    // Removes the first occurrence; answers whether one was found.
    bool eraseObject(T* item) {
        auto it = std::find(items_.begin(), items_.end(), item);
        if (it == items_.end()) return false;
        items_.erase(it);
        // Released only after the entry is gone, because this may delete the object and its
        // destructor may look at this vector.
        item->release();
        return true;
    }
    void erase(std::size_t index) {
        T* item = items_[index];
        items_.erase(items_.begin() + static_cast<std::ptrdiff_t>(index));
        item->release();
    }
    T* popBack() {
        // The caller receives the element still retained once by nobody: it is autoreleased.
        T* item = items_.back();
        items_.pop_back();
        // Passes the vector's reference to the pool, so the result stays valid until the pool
        // drains; retain it to keep it longer. The vector must not be empty.
        item->autorelease();
        return item;
    }
    void clear() { releaseAll(); }

    bool contains(const T* item) const { return std::find(items_.begin(), items_.end(), item) != items_.end(); }
    std::size_t size() const { return items_.size(); }
    bool empty() const { return items_.empty(); }
    T* at(std::size_t index) const { return items_.at(index); }
    T* operator[](std::size_t index) const { return items_[index]; }
    T* front() const { return items_.front(); }
    T* back() const { return items_.back(); }
    iterator begin() { return items_.begin(); }
    iterator end() { return items_.end(); }
    const_iterator begin() const { return items_.begin(); }
    const_iterator end() const { return items_.end(); }
    const std::vector<T*>& data() const { return items_; }

private:
    void retainAll() {
        for (T* item : items_) item->retain();
    }
    void releaseAll() {
        // The list is detached first, so destructors triggered by release() find this vector
        // already empty instead of half released.
        auto old = std::move(items_);
        items_.clear();
        for (T* item : old) item->release();
    }

    std::vector<T*> items_;
};

} // namespace engine
