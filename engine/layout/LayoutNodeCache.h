#pragma once
// The layout node cache: each layout file is read once per run, and every request
// builds a new node (and, when asked, its timeline) from the cached bytes. Spare nodes
// handed back with addToStore are served before new ones are built.
//
// No state outside its file-level tables and no instances: every operation is static.

#include <string>
#include <vector>

namespace engine {

class Node;

class LayoutNodeCache {
public:
    // The lowest and highest tag a node and its timeline can share.
    static constexpr int kFirstTimelineTag = 1254;
    static constexpr int kLastTimelineTag = 6358;

    // A stored spare node for the path (shown again), else a new node built from the
    // layout's cached bytes. With `withTimeline` set and a timeline of at least one
    // frame, the timeline runs on the new node and both carry one tag drawn uniformly
    // from kFirstTimelineTag..kLastTimelineTag on the shared engine, so users find the
    // timeline again as node->getActionByTag(node->getTag()). Null when there is no
    // spare and the file is missing or empty. The node is autoreleased: add it to a
    // parent or retain it before the frame ends.
    static Node* getNode(const std::string& path, bool withTimeline);

    // Reads the whole file into the byte cache; false (and no change) when it gives no data.
    static bool addData(const std::string& path);
    // A copy of the cached bytes, loading them first when needed; empty for an unreadable file.
    static std::vector<unsigned char> getData(const std::string& path);
    // Keeps a spare node (hidden, one reference held) that getNode serves first.
    static void addToStore(const std::string& path, Node* node);
    // Drops every spare node; the byte cache stays.
    static void clearStore();
};

} // namespace engine
