/*
 * Loads an XML data file into the caller's document and copies one element's attributes into a
 * map, whose strings no longer depend on that document.
 */
#include "board/BoardXml.h"

#include "engine/base/Log.h"
#include "engine/services/FileUtils.h"

const tinyxml2::XMLElement* readDataRoot(const char* path, tinyxml2::XMLDocument& doc) {
    auto* files = engine::FileUtils::getInstance();
    // Asked by name, so a relative resource root resolves once.
    if (files->fullPathForFilename(path).empty() || !files->isFileExist(path)) return nullptr;
    std::string text = files->getStringFromFile(path);
    if (doc.Parse(text.data(), text.size()) != tinyxml2::XML_SUCCESS) {
        engine::log("%s does not parse: %s", path, doc.ErrorStr());
        return nullptr;
    }
    // Skips a declaration or comment ahead of the root; a document with no element gives null
    // without a log line.
    return doc.FirstChildElement();
}

AttrMap attributesOf(const tinyxml2::XMLElement* element) {
    AttrMap attrs;
    for (const tinyxml2::XMLAttribute* a = element->FirstAttribute(); a; a = a->Next()) attrs[a->Name()] = a->Value();
    return attrs;
}
