#include "services/SaveXml.h"

#include "engine/base/Log.h"
#include "engine/services/FileUtils.h"
#include "services/CLocale.h"

#include <tinyxml2.h>

#include <cstdio>
#include <cstdlib>
#include <memory>

namespace {

const char* const kFileName = "com_ro_vel.xml";
const char* const kRootName = "ro_vel";

SaveXml* _saveXml = nullptr;
std::string _xmlfilePath;
bool _isFilePathInitialized = false;

using Document = tinyxml2::XMLDocument;

std::unique_ptr<Document> newDocument() {
    return std::make_unique<Document>(true, tinyxml2::PRESERVE_WHITESPACE);
}

// A fresh store: the declaration and an empty root.
void fillEmptyStore(Document& doc) {
    doc.Clear();
    doc.InsertEndChild(doc.NewDeclaration());
    doc.InsertEndChild(doc.NewElement(kRootName));
}

// Keeps only what the store reads: the declaration and the root element. Anything
// else beside the root (stray text or closing tags after it, a second root, comments)
// could print as a file that no longer parses, and is dropped.
void keepOnlyTheRoot(Document& doc) {
    tinyxml2::XMLElement* root = doc.FirstChildElement();
    if (!root) return;
    for (tinyxml2::XMLNode* node = doc.FirstChild(); node;) {
        tinyxml2::XMLNode* next = node->NextSibling();
        if (node != root) doc.DeleteChild(node);
        node = next;
    }
    doc.InsertFirstChild(doc.NewDeclaration());
}

bool writeDocument(Document& doc) {
    keepOnlyTheRoot(doc);
    tinyxml2::XMLPrinter printer(nullptr, false);
    doc.Print(&printer);
    const char* text = printer.CStr();
    const size_t size = static_cast<size_t>(printer.CStrSize() > 0 ? printer.CStrSize() - 1 : 0);
    std::vector<unsigned char> bytes(text, text + size);
    return engine::FileUtils::getInstance()->writeFileAtomically(_xmlfilePath, bytes);
}

// Parses the store file. False (document empty) when the file is missing, empty,
// does not parse or has no root element.
bool parseStore(Document& doc) {
    std::string text;
    if (!engine::FileUtils::getInstance()->readFileAtPath(_xmlfilePath, text) || text.empty()) return false;
    if (doc.Parse(text.c_str(), text.size()) != tinyxml2::XML_SUCCESS) {
        doc.Clear();
        return false;
    }
    return doc.FirstChildElement() != nullptr;
}

// A store file that exists but cannot be read is kept beside it for inspection (an
// earlier kept copy stays too) and replaced by an empty store. False when even that
// fails.
bool replaceDamagedStore() {
    const std::string aside = engine::FileUtils::getInstance()->moveAside(_xmlfilePath, ".bad");
    if (!aside.empty()) {
        engine::log("save file %s could not be read; kept as %s", _xmlfilePath.c_str(), aside.c_str());
    }
    return SaveXml::createXMLFile();
}

enum class WriteBase { None, Parsed, Fresh };

// The document to edit for a write: the parsed store, or a fresh one when the file is
// missing or damaged (a damaged file is moved aside first).
WriteBase loadForWrite(Document& doc) {
    SaveXml::getInstance();
    if (parseStore(doc)) return WriteBase::Parsed;
    if (SaveXml::isXMLFileExist() && !replaceDamagedStore()) return WriteBase::None;
    fillEmptyStore(doc);
    return WriteBase::Fresh;
}

// Finds the key's element; hands back the parsed document and its root.
tinyxml2::XMLElement* getXMLNodeForKey(const char* key, tinyxml2::XMLElement** root, Document& doc) {
    *root = nullptr;
    if (!key) return nullptr;
    SaveXml::getInstance();
    if (!parseStore(doc)) return nullptr;
    *root = doc.FirstChildElement();
    return (*root)->FirstChildElement(key);
}

// Text of the key's element, or null when the key or its text is missing.
bool readValue(const char* key, std::string& out) {
    auto doc = newDocument();
    tinyxml2::XMLElement* root = nullptr;
    tinyxml2::XMLElement* node = getXMLNodeForKey(key, &root, *doc);
    if (!node || !node->GetText()) return false;
    out = node->GetText();
    return true;
}

// Sets the key's text. When the file holds the key more than once, loading takes the
// last element: that one gets the value and the earlier ones, which nothing reads, go.
void setValueIn(Document& doc, const char* key, const std::string& value) {
    tinyxml2::XMLElement* root = doc.FirstChildElement();
    tinyxml2::XMLElement* node = root->FirstChildElement(key);
    for (tinyxml2::XMLElement* later = node ? node->NextSiblingElement(key) : nullptr; later;
         later = node->NextSiblingElement(key)) {
        root->DeleteChild(node);
        node = later;
    }
    if (!node) {
        node = doc.NewElement(key);
        root->InsertEndChild(node);
    }
    node->SetText(value.c_str());
}

// Writes one value and saves the file; true when it reached the disk.
bool setXMLValueForKey(const char* key, const std::string& value) {
    if (!SaveXml::isValidKey(key)) return false;
    auto doc = newDocument();
    if (loadForWrite(*doc) == WriteBase::None) return false;
    setValueIn(*doc, key, value);
    return writeDocument(*doc);
}

} // namespace

SaveXml* SaveXml::getInstance() {
    if (_saveXml) return _saveXml;
    initXMLFilePath();
    // Left by a run that ended in the middle of a save; the store file itself is whole.
    engine::FileUtils::getInstance()->removeStaleTemporaries(_xmlfilePath);
    if (!isXMLFileExist() && !createXMLFile()) return nullptr;
    auto doc = newDocument();
    if (!parseStore(*doc) && !replaceDamagedStore()) return nullptr;
    _saveXml = new SaveXml();
    return _saveXml;
}

void SaveXml::destroyInstance() {
    if (_saveXml) _saveXml->release();
    _saveXml = nullptr;
    // The writable directory may differ for the next instance (tests).
    _isFilePathInitialized = false;
    _xmlfilePath.clear();
}

void SaveXml::setDelegate(SaveXml* store) {
    if (_saveXml && _saveXml != store) _saveXml->release();
    _saveXml = store;
}

SaveXml::~SaveXml() = default;

std::string SaveXml::getXMLFilePath() { return _xmlfilePath; }

void SaveXml::initXMLFilePath() {
    if (_isFilePathInitialized) return;
    _xmlfilePath = engine::FileUtils::getInstance()->getWritablePath() + kFileName;
    _isFilePathInitialized = true;
}

bool SaveXml::isXMLFileExist() { return engine::FileUtils::getInstance()->isFileAtPath(_xmlfilePath); }

bool SaveXml::createXMLFile() {
    auto doc = newDocument();
    fillEmptyStore(*doc);
    return writeDocument(*doc);
}

std::map<std::string, std::string> SaveXml::LoadAll() {
    std::map<std::string, std::string> entries;
    if (!getInstance() || !isXMLFileExist()) return entries;
    auto doc = newDocument();
    if (!parseStore(*doc)) return entries;
    for (const tinyxml2::XMLElement* e = doc->FirstChildElement()->FirstChildElement(); e;
         e = e->NextSiblingElement()) {
        const char* text = e->GetText();
        entries[e->Name()] = text ? text : "";
    }
    return entries;
}

bool SaveXml::isValidKey(const char* key) {
    if (!key || !*key) return false;
    for (const char* p = key; *p; ++p) {
        const unsigned char c = static_cast<unsigned char>(*p);
        const bool start = c >= 0x80 || (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') ||
                           (c >= '0' && c <= '9') || c == '_' || c == ':';
        if (!start && (p == key || (c != '-' && c != '.'))) return false;
    }
    return true;
}

bool SaveXml::getBoolForKey(const char* key, bool defaultValue) {
    std::string text;
    if (!readValue(key, text)) return defaultValue;
    return text == "true";
}

int SaveXml::getIntegerForKey(const char* key, int defaultValue) {
    std::string text;
    if (!readValue(key, text)) return defaultValue;
    return static_cast<int>(clocale_text::toLongLong(text.c_str(), nullptr, 10));
}

double SaveXml::getDoubleForKey(const char* key, double defaultValue) {
    std::string text;
    if (!readValue(key, text)) return defaultValue;
    // At most seven decimals are read; further digits are cut before conversion.
    const size_t dot = text.find('.');
    if (dot != std::string::npos) {
        size_t end = dot + 1;
        while (end < text.size() && end - dot <= 7 && text[end] >= '0' && text[end] <= '9') ++end;
        if (end < text.size() && text[end] >= '0' && text[end] <= '9') {
            size_t tail = end;
            while (tail < text.size() && text[tail] >= '0' && text[tail] <= '9') ++tail;
            text.erase(end, tail - end);
        }
    }
    return clocale_text::toDouble(text.c_str(), nullptr);
}

float SaveXml::getFloatForKey(const char* key, float defaultValue) {
    return static_cast<float>(getDoubleForKey(key, static_cast<double>(defaultValue)));
}

std::string SaveXml::getStringForKey(const char* key, const std::string& defaultValue) {
    std::string text;
    if (!readValue(key, text)) return defaultValue;
    return text;
}

void SaveXml::setBoolForKey(const char* key, bool value) { setStringForKey(key, value ? "true" : "false"); }

void SaveXml::setIntegerForKey(const char* key, int value) {
    setXMLValueForKey(key, clocale_text::format("%d", value));
}

void SaveXml::setDoubleForKey(const char* key, double value) {
    setXMLValueForKey(key, clocale_text::format("%f", value));
}

void SaveXml::setFloatForKey(const char* key, float value) { setDoubleForKey(key, static_cast<double>(value)); }

void SaveXml::setStringForKey(const char* key, const std::string& value) { setXMLValueForKey(key, value); }

void SaveXml::flush() {}

void SaveXml::deleteValueForKey(const char* key) {
    if (!key) return;
    auto doc = newDocument();
    tinyxml2::XMLElement* root = nullptr;
    tinyxml2::XMLElement* node = getXMLNodeForKey(key, &root, *doc);
    if (!node) return;
    root->DeleteChild(node);
    writeDocument(*doc);
    flush();
}

std::vector<std::string> SaveXml::setStringsForKeys(const std::map<std::string, std::string>& values,
                                                    const AllValues& allValues) {
    std::vector<std::string> written;
    auto doc = newDocument();
    const WriteBase base = loadForWrite(*doc);
    if (base == WriteBase::None) return written;
    std::map<std::string, std::string> everything;
    // A fresh document (the file was removed or damaged since it was loaded) must
    // get every value, not only the changed ones.
    if (base == WriteBase::Fresh && allValues) everything = allValues();
    for (const auto& entry : values) everything[entry.first] = entry.second;
    for (const auto& [key, value] : everything) {
        if (!isValidKey(key.c_str())) {
            engine::log("save file: key \"%s\" cannot be stored", key.c_str());
            continue;
        }
        setValueIn(*doc, key.c_str(), value);
        written.push_back(key);
    }
    if (written.empty() && base == WriteBase::Parsed) return written;
    if (!writeDocument(*doc)) written.clear();
    return written;
}
