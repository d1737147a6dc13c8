#pragma once
// Skeletal animations ("name.json" + "name.atlas") loaded once per name; every
// request makes a new animation node over the shared data. Nodes handed back with
// pushSkeletonAnimation are served again first.
//
// A node from getSkeletonAnimation carries one reference that belongs to the caller,
// who either releases it or hands the node back.

#include <map>
#include <string>

namespace engine {
class SkeletonData;
class SkeletonNode;
}

class SkeletonRendererCache {
public:
    static SkeletonRendererCache* share();

    engine::SkeletonNode* getSkeletonAnimation(const std::string& name);
    engine::SkeletonData* getSkeletonData(const std::string& name);
    void loadSkeletonData(const std::string& name, float scale = 1);
    void pushSkeletonAnimation(const std::string& name, engine::SkeletonNode* animation);
    void loadAllSkeletonData(const std::string& file);
    void clearSkeleton();
    void init();
    std::string getFullPath(const std::string& name) const { return path_ + name; }

    virtual std::string getPath() const { return path_; }
    virtual void setPath(const std::string& path) { path_ = path; }

private:
    SkeletonRendererCache() = default;

    std::string path_;
    std::map<std::string, engine::SkeletonData*> data_;      // one reference each
    std::map<std::string, engine::SkeletonNode*> animations_; // one reference each
};
