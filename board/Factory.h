#pragma once
// Factory: the board's recycling point. Cells and board objects are never destroyed
// during a run; they go into a first-in first-out pool per type key and come back
// out when a cell or a level needs one. It is also the board's name for the engine's
// layout node cache (engine/layout/LayoutNodeCache.h): the calls below forward to it.
//
// Factory has no state and no instances: its tables are file-level and its
// operations static. getInstance() answers null and is never dereferenced.

#include <string>
#include <vector>

namespace engine {
class Ref;
class Node;
}

class Factory {
public:
    static Factory* getInstance() { return nullptr; }

    // --- object pools (one per type key, plus "tile" for cells) ---

    // Puts the object into the pool of T's key (once; a second push keeps its place)
    // and detaches its sprite from the parent with clean-up. T is a pointer type
    // (Gem*, MTile*, ...); the object must not be null.
    template <typename T>
    static void pushObject(T object);

    // Takes the oldest pooled object of T's key, or creates one with a new empty
    // sprite. Never null. The caller gets the object's creation reference.
    template <typename T>
    static T getObject();

    // Removes the first occurrence of the object from the key's list and drops the
    // list's reference on it; an object not in the list changes nothing.
    static void removeObjectOutOfList(const std::string& key, engine::Ref* object);

    // Number of objects waiting in the key's pool, and whether the object is there.
    static std::size_t poolSize(const std::string& key);
    static bool isPooled(const std::string& key, const engine::Ref* object);

    // --- layout node cache (forwarded to engine::LayoutNodeCache) ---

    // A stored spare node, else a new node built from the layout's cached bytes (the
    // file is read once per run). With `flag` set and a timeline of at least one frame,
    // the timeline runs on the node and both carry one tag drawn uniformly from
    // 1254..6358, so users find the timeline again as node->getActionByTag(node->getTag()).
    // Null when the file is missing or empty. The node is autoreleased: add it to a
    // parent or retain it before the frame ends.
    static engine::Node* getNodeCSB(const std::string& path, const bool& flag);

    // Reads the whole file into the byte cache; false (and no change) when it gives no data.
    static bool addDataCSB(const std::string& path);
    // A copy of the cached bytes, loading them first when needed; empty for an unreadable file.
    static std::vector<unsigned char> getDataCSB(const std::string& path);
    // Keeps a spare node (hidden, one reference held) that getNodeCSB serves first.
    static void addToStore(const std::string& path, engine::Node* node);
    // Drops every spare node; the byte cache and the object pools stay.
    static void clear();
};
