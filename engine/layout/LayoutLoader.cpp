/*
 * Brings layouts given as a file, bytes or text to one pointer-and-size form and hands them to the
 * layoutreader functions. Nodes and timelines are parsed separately, so asking for both parses the
 * same bytes twice. A failure on the node side becomes an empty node, on the timeline side a null.
 * The only state is the text widget hook, shared by all layouts.
 */
#include "engine/layout/LayoutLoader.h"

#include "engine/base/Log.h"
#include "engine/layout/LayoutReader.h"
#include "engine/services/FileUtils.h"
#include "engine/ui/Text.h"

namespace engine {

namespace {

// A function-local static is built on first use, so the hook can be set or read at any point of
// start-up.
LayoutLoader::TextWidgetHook& hookStorage() {
    static LayoutLoader::TextWidgetHook hook;
    return hook;
}

Node* buildFrom(const char* data, std::size_t size, const std::string& path) {
    rapidjson::Document doc;
    // Tested before parsing, since data() of an empty vector may be null.
    if (size == 0) {
        log("layout %s: empty or missing", path.c_str());
        return Node::create();
    }
    if (!layoutreader::parse(data, size, path, doc)) return Node::create();
    // Starts empty because buildTree adds the path itself; a nested entry naming this same path is
    // then refused.
    std::vector<std::string> openFiles;
    return layoutreader::buildTree(doc, path, openFiles);
}

Timeline* timelineFrom(const char* data, std::size_t size, const std::string& path) {
    rapidjson::Document doc;
    if (size == 0) {
        log("layout %s: empty or missing, no timeline", path.c_str());
        return nullptr;
    }
    if (!layoutreader::parse(data, size, path, doc)) return nullptr;
    std::shared_ptr<TimelineData> timeline = layoutreader::readTimeline(doc);
    return timeline ? Timeline::create(std::move(timeline)) : nullptr;
}

} // namespace

Node* LayoutLoader::createNode(const std::string& path) {
    std::vector<unsigned char> bytes = FileUtils::getInstance()->getDataFromFile(path);
    return createNodeFromBytes(bytes, path);
}

Node* LayoutLoader::createNodeFromBytes(const std::vector<unsigned char>& bytes, const std::string& path) {
    return buildFrom(reinterpret_cast<const char*>(bytes.data()), bytes.size(), path);
}

Node* LayoutLoader::createNodeFromString(const std::string& text, const std::string& path) {
    return buildFrom(text.data(), text.size(), path);
}

Timeline* LayoutLoader::createTimeline(const std::string& path) {
    std::vector<unsigned char> bytes = FileUtils::getInstance()->getDataFromFile(path);
    return createTimeline(bytes, path);
}

Timeline* LayoutLoader::createTimeline(const std::vector<unsigned char>& bytes, const std::string& path) {
    return timelineFrom(reinterpret_cast<const char*>(bytes.data()), bytes.size(), path);
}

void LayoutLoader::setTextWidgetHook(TextWidgetHook hook) { hookStorage() = std::move(hook); }

const LayoutLoader::TextWidgetHook& LayoutLoader::getTextWidgetHook() { return hookStorage(); }

} // namespace engine
