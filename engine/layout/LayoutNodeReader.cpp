// Building a layout's node tree from its JSON: one node per entry, by "kind".
#include "engine/layout/LayoutLoader.h"
#include "engine/layout/LayoutJson.h"
#include "engine/layout/LayoutReader.h"

#include "engine/base/Log.h"
#include "engine/render/ParticleSystem.h"
#include "engine/render/Sprite.h"
#include "engine/services/FileUtils.h"
#include "engine/ui/Button.h"
#include "engine/ui/ImageView.h"
#include "engine/ui/Layout.h"
#include "engine/ui/ListView.h"
#include "engine/ui/LoadingBar.h"
#include "engine/ui/Text.h"
#include "engine/ui/TextBMFont.h"

#include <rapidjson/error/en.h>

#include <algorithm>

namespace engine {
namespace layoutreader {

namespace {

using layoutjson::Json;
using layoutjson::getBool;
using layoutjson::getColor;
using layoutjson::getFloat;
using layoutjson::getInt;
using layoutjson::getPair;
using layoutjson::getString;
using layoutjson::has;
using layoutjson::member;

// The outermost layout counts too, so at most seven levels of nested layouts fit below it.
constexpr std::size_t kMaxNesting = 8;

// Passed down the recursion by reference. The openFiles vector belongs to the caller of buildTree
// and is shared by all nested levels.
struct Context {
    std::string path;                     // the layout being built
    std::vector<std::string>* openFiles;  // nesting chain
};

// A picture given as "<prefix>Frame" (sprite frame) or "<prefix>Image" (file).
bool pictureOf(const Json& entry, const std::string& prefix, std::string& name, ui::TextureResType& type) {
    // The frame wins when both members are given. A frame that is not a string reads as empty, so
    // the image is tried next.
    std::string frame = getString(entry, (prefix + "Frame").c_str());
    if (!frame.empty()) {
        name = frame;
        type = ui::TextureResType::PLIST;
        return true;
    }
    std::string image = getString(entry, (prefix + "Image").c_str());
    if (!image.empty()) {
        name = image;
        type = ui::TextureResType::LOCAL;
        return true;
    }
    return false;
}

// "frame" (sprite frame) or "image" (file) of sprites, image views and loading bars.
bool mainPicture(const Json& entry, std::string& name, ui::TextureResType& type) {
    std::string frame = getString(entry, "frame");
    std::string image = getString(entry, "image");
    // The outputs stay unset here, so callers may read name and type only after a true answer.
    if (frame.empty() && image.empty()) return false;
    name = frame.empty() ? image : frame;
    type = frame.empty() ? ui::TextureResType::LOCAL : ui::TextureResType::PLIST;
    return true;
}

// Sprite frames and files go through different factories, and an entry without a picture still
// gives a bare sprite that can carry children.
Node* makeSprite(const Json& entry) {
    std::string name;
    ui::TextureResType type;
    if (!mainPicture(entry, name, type)) return Sprite::create();
    return type == ui::TextureResType::PLIST ? Sprite::createWithSpriteFrameName(name) : Sprite::create(name);
}

Node* makeImage(const Json& entry) {
    ui::ImageView* image = ui::ImageView::create();
    std::string name;
    ui::TextureResType type;
    if (mainPicture(entry, name, type)) image->loadTexture(name, type);
    return image;
}

Node* makeButton(const Json& entry) {
    ui::Button* button = ui::Button::create();
    std::string name;
    ui::TextureResType type;
    // name and type are reused for the three states. Each load is guarded by its own pictureOf
    // result, so a state without a picture never picks up the previous one's.
    if (pictureOf(entry, "normal", name, type)) button->loadTextureNormal(name, type);
    if (pictureOf(entry, "pressed", name, type)) button->loadTexturePressed(name, type);
    if (pictureOf(entry, "disabled", name, type)) button->loadTextureDisabled(name, type);
    // The has() guards leave the button's own defaults in place for absent members. A title that
    // is present but not a string sets an empty text.
    if (has(entry, "title")) button->setTitleText(getString(entry, "title"));
    if (has(entry, "font")) button->setTitleFontName(getString(entry, "font"));
    if (has(entry, "fontSize")) button->setTitleFontSize(getFloat(entry, "fontSize"));
    Rgba color;
    // The title takes only the red, green and blue parts; an alpha in the layout has no effect
    // here.
    if (getColor(entry, "titleColor", color)) button->setTitleColor(color.rgb());
    return button;
}

ui::Text* makeText(const Json& entry) {
    // A text without a usable fontSize gets 20.
    ui::Text* text = ui::Text::create(getString(entry, "text"), getString(entry, "font"),
                                      getFloat(entry, "fontSize", 20));
    Rgba color;
    if (getColor(entry, "textColor", color)) text->setTextColor(color);
    std::string h = getString(entry, "hAlign");
    // The names are matched exactly, and an absent or unknown one leaves the widget's own
    // alignment.
    if (h == "left") text->setTextHorizontalAlignment(TextHAlignment::LEFT);
    if (h == "center") text->setTextHorizontalAlignment(TextHAlignment::CENTER);
    if (h == "right") text->setTextHorizontalAlignment(TextHAlignment::RIGHT);
    std::string v = getString(entry, "vAlign");
    if (v == "top") text->setTextVerticalAlignment(TextVAlignment::TOP);
    if (v == "center") text->setTextVerticalAlignment(TextVAlignment::CENTER);
    if (v == "bottom") text->setTextVerticalAlignment(TextVAlignment::BOTTOM);
    float w = 0, hgt = 0;
    if (getPair(entry, "textArea", w, hgt)) text->setTextAreaSize(Size(w, hgt));
    return text;
}

Node* makeLoadingBar(const Json& entry) {
    ui::LoadingBar* bar = ui::LoadingBar::create();
    std::string name;
    ui::TextureResType type;
    if (mainPicture(entry, name, type)) bar->loadTexture(name, type);
    // A bar without a percent member is shown full.
    bar->setPercent(getFloat(entry, "percent", 100));
    if (getString(entry, "direction") == "right") bar->setDirection(ui::LoadingBar::Direction::RIGHT);
    return bar;
}

void applyPanel(ui::Layout* panel, const Json& entry) {
    Rgba color;
    // The color switches the solid background on, so backgroundOpacity is read only when a valid
    // backgroundColor is present.
    if (getColor(entry, "backgroundColor", color)) {
        panel->setBackGroundColorType(ui::Layout::BackGroundColorType::SOLID);
        panel->setBackGroundColor(color.rgb());
        // The color's alpha serves as the opacity unless backgroundOpacity is given: #00000080
        // alone gives 128. Only the low byte is kept, so layouts have to stay within 0-255.
        panel->setBackGroundColorOpacity(
            static_cast<uint8_t>(getInt(entry, "backgroundOpacity", color.a) & 0xFF));
    }
    std::string name;
    ui::TextureResType type;
    if (pictureOf(entry, "background", name, type)) panel->setBackGroundImage(name, type);
    if (has(entry, "clipping")) panel->setClippingEnabled(getBool(entry, "clipping"));
}

Node* makeListView(const Json& entry) {
    ui::ListView* list = ui::ListView::create();
    // A list view accepts the panel members as well, so both kinds share this step.
    applyPanel(list, entry);
    if (getString(entry, "direction") == "horizontal") list->setDirection(ui::ListView::Direction::HORIZONTAL);
    if (has(entry, "itemsMargin")) list->setItemsMargin(getFloat(entry, "itemsMargin"));
    return list;
}

Node* makeParticle(const Json& entry) {
    std::string file = getString(entry, "file");
    ParticleSystem* particle = file.empty() ? ParticleSystem::create() : ParticleSystem::create(file);
    // Applied after the file has been loaded, so members of the entry win over the values in the
    // particle file.
    if (has(entry, "emissionRate")) particle->setEmissionRate(getFloat(entry, "emissionRate"));
    if (has(entry, "totalParticles")) particle->setTotalParticles(getInt(entry, "totalParticles"));
    if (has(entry, "life")) particle->setLife(getFloat(entry, "life"));
    if (has(entry, "texture")) particle->setTextureFile(getString(entry, "texture"));
    return particle;
}

// Another layout file built in place; its timeline (if any) runs on the nested node.
Node* makeNested(const Json& entry, const Context& ctx) {
    std::string file = getString(entry, "file");
    std::vector<std::string>& open = *ctx.openFiles;
    if (file.empty()) {
        log("layout %s: nested layout without \"file\"", ctx.path.c_str());
        return Node::create();
    }
    // The chain holds each layout from the outermost to the current one. If A nests B and B nests
    // A, the chain is A, B when A comes up again, and it is refused. Names are compared as plain
    // text, so a loop that spells one file in two ways is stopped by the depth limit instead.
    if (std::find(open.begin(), open.end(), file) != open.end() || open.size() >= kMaxNesting) {
        log("layout %s: nested layout %s refused (it includes itself or nests too deep)", ctx.path.c_str(),
            file.c_str());
        return Node::create();
    }
    std::vector<unsigned char> bytes = FileUtils::getInstance()->getDataFromFile(file);
    rapidjson::Document doc;
    if (bytes.empty()) {
        log("layout %s: nested layout %s not found", ctx.path.c_str(), file.c_str());
        return Node::create();
    }
    if (!parse(reinterpret_cast<const char*>(bytes.data()), bytes.size(), file, doc)) return Node::create();
    // From here on log lines name the nested file, as buildTree makes a new context for it.
    Node* node = buildTree(doc, file, open);
    // Reads the document already parsed for the nodes, so the nested file is loaded and parsed
    // once.
    if (std::shared_ptr<TimelineData> data = readTimeline(doc)) {
        if (data->duration >= 1) {
            Timeline* timeline = Timeline::create(data);
            node->runAction(timeline);
            // Uses the entry's tag, else the tag of the nested root. applyCommon later puts the
            // entry's tag on the node as well, so with a numeric tag or none at all the node and
            // its timeline share one value and the timeline can be found through the node's tag.
            timeline->setTag(getInt(entry, "tag", node->getTag()));
        }
    }
    return node;
}

// Kinds are matched exactly, including case. An unknown kind still yields a node, so its shared
// members and its children are kept.
Node* makeForKind(const std::string& kind, const Json& entry, const Context& ctx) {
    if (kind == "node") return Node::create();
    if (kind == "sprite") return makeSprite(entry);
    if (kind == "image") return makeImage(entry);
    if (kind == "button") return makeButton(entry);
    if (kind == "text") return makeText(entry);
    if (kind == "bmtext") return ui::TextBMFont::create(getString(entry, "text"), getString(entry, "font"));
    if (kind == "loadingbar") return makeLoadingBar(entry);
    if (kind == "listview") return makeListView(entry);
    if (kind == "panel") {
        ui::Layout* panel = ui::Layout::create();
        applyPanel(panel, entry);
        return panel;
    }
    if (kind == "particle") return makeParticle(entry);
    if (kind == "layout") return makeNested(entry, ctx);
    log("layout %s: unknown kind \"%s\" built as a plain node", ctx.path.c_str(), kind.c_str());
    return Node::create();
}

// The members every kind shares.
void applyCommon(Node* node, const Json& entry) {
    // Absent members are skipped rather than reset. This matters for nested layouts: the node here
    // is the nested file's root, which already has its own values, and the outer entry overrides
    // only what it names.
    if (has(entry, "name")) node->setName(getString(entry, "name"));
    if (has(entry, "tag")) node->setTag(getInt(entry, "tag", Node::INVALID_TAG));
    float x = 0, y = 0;
    auto* widget = dynamic_cast<ui::Widget*>(node);
    // Comes before the size, so the widget has left content-adapting mode by the time
    // setContentSize runs.
    if (widget && getBool(entry, "stretch")) widget->ignoreContentAdaptWithSize(false);
    if (getPair(entry, "size", x, y)) node->setContentSize(Size(x, y));
    if (getPair(entry, "anchor", x, y)) node->setAnchorPoint(Vec2(x, y));
    if (getPair(entry, "position", x, y)) node->setPosition(Vec2(x, y));
    // Takes one number for both axes or a pair for each axis. The two tests exclude each other,
    // and a value of any other kind leaves the scale as it was.
    if (const Json* scale = member(entry, "scale")) {
        if (scale->IsNumber()) node->setScale(static_cast<float>(scale->GetDouble()));
        if (getPair(entry, "scale", x, y)) node->setScale(x, y);
    }
    if (has(entry, "rotation")) node->setRotation(getFloat(entry, "rotation"));
    if (has(entry, "visible")) node->setVisible(getBool(entry, "visible", true));
    // toByte clamps, so 300 gives 255 and -5 gives 0; a value that is not a number gives 255.
    if (has(entry, "opacity")) node->setOpacity(layoutjson::toByte(getFloat(entry, "opacity", 255)));
    Rgba color;
    if (getColor(entry, "color", color)) node->setColor(color.rgb());
    // Plain nodes and sprites have no such switches, so these members are ignored for them.
    if (widget) {
        if (has(entry, "enabled")) widget->setEnabled(getBool(entry, "enabled", true));
        if (has(entry, "touchEnabled")) widget->setTouchEnabled(getBool(entry, "touchEnabled"));
        if (has(entry, "swallowTouches")) widget->setSwallowTouches(getBool(entry, "swallowTouches"));
    }
}

// Builds one entry and, by recursion, everything below it. It answers null only for an entry that
// is not an object; any other failure still gives a node, so one bad entry does not cost its
// siblings.
Node* buildEntry(const Json& entry, const Context& ctx) {
    if (!entry.IsObject()) {
        log("layout %s: a node entry is not an object; skipped", ctx.path.c_str());
        return nullptr;
    }
    Node* node = makeForKind(getString(entry, "kind", "node"), entry, ctx);
    if (!node) node = Node::create();  // a kind whose creation failed still holds its children
    applyCommon(node, entry);
    // For a nested layout these children join the ones its own file already gave the root.
    if (const Json* children = member(entry, "children")) {
        if (children->IsArray()) {
            // Only widgets can be list items. Other children of a list are added as ordinary child
            // nodes, and their z is used; for items it is not read.
            auto* list = dynamic_cast<ui::ListView*>(node);
            for (const Json& childEntry : children->GetArray()) {
                Node* child = buildEntry(childEntry, ctx);
                if (!child) continue;
                auto* item = dynamic_cast<ui::Widget*>(child);
                if (list && item) {
                    list->pushBackCustomItem(item);
                } else {
                    node->addChild(child, getInt(childEntry, "z", 0));
                }
            }
        }
    }
    // Last, so the hook sees the text widget as the layout describes it.
    if (auto* text = dynamic_cast<ui::Text*>(node)) {
        // An unset hook tests false. When the hook runs, the text's own children are in place but
        // the text has not yet been added to its parent.
        if (const LayoutLoader::TextWidgetHook& hook = LayoutLoader::getTextWidgetHook()) hook(text);
    }
    return node;
}

} // namespace

bool parse(const char* data, std::size_t size, const std::string& path, rapidjson::Document& doc) {
    constexpr unsigned kFlags = rapidjson::kParseCommentsFlag | rapidjson::kParseTrailingCommasFlag;
    // Editors on some systems start UTF-8 files with a byte-order mark.
    if (size >= 3 && static_cast<unsigned char>(data[0]) == 0xEF && static_cast<unsigned char>(data[1]) == 0xBB &&
        static_cast<unsigned char>(data[2]) == 0xBF) {
        // The parser then starts after the mark, so an error offset in the log counts from there,
        // three less than the position in the file.
        data += 3;
        size -= 3;
    }
    doc.Parse<kFlags>(data, size);
    if (doc.HasParseError()) {
        log("layout %s: not valid JSON at offset %zu: %s", path.c_str(), doc.GetErrorOffset(),
            rapidjson::GetParseError_En(doc.GetParseError()));
        return false;
    }
    // buildTree indexes doc["root"] without a check, and rapidjson requires the member to exist,
    // so it may only be given a document that passed here.
    const Json* root = member(doc, "root");
    if (!root || !root->IsObject()) {
        log("layout %s: no \"root\" node", path.c_str());
        return false;
    }
    return true;
}

Node* buildTree(const rapidjson::Document& doc, const std::string& path, std::vector<std::string>& openFiles) {
    openFiles.push_back(path);
    Context ctx{path, &openFiles};
    Node* node = buildEntry(doc["root"], ctx);
    // Only ancestors stay on the chain, so a layout may nest the same file several times side by
    // side.
    openFiles.pop_back();
    // parse has already ruled out a root that is not an object; the fallback keeps the result
    // non-null in any case.
    return node ? node : Node::create();
}

} // namespace layoutreader
} // namespace engine
