// KvUtils: the singleton and its device services (the codec is in KvUtilsCodec.cpp).
#include "platform/KvUtils.h"

#include "engine/base/Clock.h"
#include "engine/base/Random.h"
#include "engine/render/Image.h"
#include "engine/render/ScreenCapture.h"
#include "engine/services/FileUtils.h"
#include "platform/Config.h"
#include "platform/KvPlatform.h"

namespace {

// Builds the parameter map for a host message. All values go in as strings, and a key listed twice
// keeps its last value.
engine::Value textMap(std::initializer_list<std::pair<const char*, std::string>> entries) {
    engine::ValueMap map;
    for (const auto& entry : entries) map[entry.first] = engine::Value(entry.second);
    return engine::Value(std::move(map));
}

// Constructing a std::string from a null pointer is undefined, so a null title or message is
// turned into "" first.
std::string text(const char* c) { return c ? std::string(c) : std::string(); }

} // namespace

// The closing slash is needed, because copyToSharedFolder appends the file name directly: "a.png"
// gives "/sdcard/a.png".
const char* const KvUtils::SHARED_FOLDER = "/sdcard/";

KvUtils* KvUtils::m_sIntance = nullptr;

KvUtils* KvUtils::getInstance() {
    if (!m_sIntance) m_sIntance = new KvUtils();
    return m_sIntance;
}

KvUtils::KvUtils() { engine::random::cSeed(static_cast<unsigned>(engine::clock::now())); }

KvUtils::~KvUtils() = default;

void KvUtils::alert(const char* title, const char* message) {
    sendMessageWithParams("alert", textMap({{"title", text(title)}, {"message", text(message)}}));
}

void KvUtils::rateAlert(const char* title, const char* message) {
    sendMessageWithParams("rateAlert", textMap({{"title", text(title)}, {"message", text(message)}}));
}

void KvUtils::rateGame() { KvPlatform::getInstance()->rate(); }

void KvUtils::shareThisScreen(const std::string& shareText, const std::string& fileName) {
    // Kept in a member because the capture reports only a success flag and a path;
    // shareThisScreenFinished picks the text up from here.
    shareText_ = shareText;
    engine::ScreenCapture::captureScreen(
        [this](bool succeeded, const std::string& path) { shareThisScreenFinished(succeeded, path); }, fileName);
}

void KvUtils::shareThisScreenFinished(bool succeeded, const std::string& path) {
    // A failed capture sends no message, and the caller is not told.
    if (!succeeded) return;
    // The text of the latest shareThisScreen, even when the capture was for an earlier one.
    sendMessageWithParams("shareIntend", textMap({{"image", path}, {"text", shareText_}}));
}

std::string KvUtils::copyToSharedFolder(const std::string& fileName) {
    const std::string sharedPath = SHARED_FOLDER + fileName;
    // A file already under that name is reused without comparing contents, so a changed picture
    // needs a new file name to be shared.
    if (!engine::FileUtils::getInstance()->isFileExist(sharedPath)) {
        // Best effort: the host is told the shared path whether or not the copy worked.
        engine::Image image;
        // The picture is decoded and written again as PNG whatever its extension says, so a copy
        // named "a.jpg" holds PNG data.
        if (image.initWithFile(fileName)) engine::writePng(sharedPath, image.width, image.height, image.rgba);
    }
    return sharedPath;
}

// The copy comes first because the message carries the shared path, not the original name. It uses
// the same "shareIntend" message as a captured screen, whose path is sent without this copy.
void KvUtils::shareImage(const std::string& shareText, const std::string& fileName) {
    const std::string sharedPath = copyToSharedFolder(fileName);
    sendMessageWithParams("shareIntend", textMap({{"image", sharedPath}, {"text", shareText}}));
}

void KvUtils::shareTwitter(const std::string& textStart, const std::string& fileName, const std::string& textEnd) {
    const std::string sharedPath = copyToSharedFolder(fileName);
    // The two parts are joined without a separator: "Hi" and "all" give "Hiall", so the caller
    // supplies any space.
    sendMessageWithParams("shareTwitter", textMap({{"image", sharedPath}, {"text", textStart + textEnd}}));
}

void KvUtils::shareFacebook() {
    sendMessageWithParams("shareFacebook",
                          textMap({{"url", Config::STORE_LINK_PREFIX + Config::GAME_PACKAGE_NAME}, {"text", ""}}));
}

void KvUtils::inviteFacebook(NDKCallback callback) {
    // Stays registered after it runs; the next invitation replaces it.
    NDKHelper::addSelector("KvFacebook", "facebookSendRequestSuccess", std::move(callback), nullptr);
    // Sent after the registration, so an answer that comes back at once finds its callback.
    sendMessageWithParams("facebookSendRequest",
                          textMap({{"title", "You're Invited"},
                                   {"message", "CLICK HERE to play " + Config::APP_NAME + " with me!"},
                                   {"data", "invite"},
                                   {"to", ""}}));
}

// Erases nothing itself: it sends a message without parameters, and shareText_ keeps its value.
void KvUtils::deleteAllLocalData() { sendMessageWithParams("deleteAllLocalData", engine::Value()); }

bool KvUtils::isNetworkAvailable() { return KvPlatform::getInstance()->isNetworkAvailable(); }

// The cached id is held by KvPlatform; a second cache here would survive its resetForTests.
std::string KvUtils::getDeviceId() { return KvPlatform::getInstance()->getDeviceId(); }

void KvUtils::exitAlert() {}

void KvUtils::setMyDeviceId(const std::string& /*id*/) {}
