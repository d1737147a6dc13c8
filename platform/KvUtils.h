#pragma once
// The platform library's utility singleton: the save-value codec through which every
// saved value passes, and small device services that end in the Java host (alerts,
// store page, sharing, invitations).
//
// Stored form of a value ("compressed text"): Base64 of one zlib stream (level 9,
// default window, memory level and strategy) of the value's bytes. "" is stored as
// "eNoDAAAAAAE=", "abc" as "eNpLTEoGAAJNASc=". Reading never fails: empty, plain or
// damaged text reads as "".

#include "platform/NDKHelper.h"

#include <string>

class KvUtils {
public:
    static KvUtils* getInstance();
    virtual ~KvUtils();

    // ---- codec ----
    std::string compress(const std::string& value);
    std::string deCompress(const std::string& text);
    // One zlib stream of the bytes; throws std::runtime_error on a zlib failure.
    std::string zLib_compress_string(const std::string& bytes, int level);
    // The stream's content, or "" unless the stream is complete (trailing bytes ignored).
    std::string zLib_decompress_string(const std::string& bytes);
    // Base64 without zlib.
    std::string base64_compress_string(const std::string& bytes);
    std::string base64_decompress_string(const std::string& text);

    // ---- device services ----
    void alert(const char* title, const char* message);
    void rateAlert(const char* title, const char* message);
    // Opens the game's store page.
    void rateGame();
    // Captures the screen to an image of that name and then shares it with the text.
    void shareThisScreen(const std::string& text, const std::string& fileName);
    void shareThisScreenFinished(bool succeeded, const std::string& path);
    void shareImage(const std::string& text, const std::string& fileName);
    void shareTwitter(const std::string& textStart, const std::string& fileName, const std::string& textEnd);
    void shareFacebook();
    // Registers the callback for the host's answer, then sends the invitation.
    void inviteFacebook(NDKCallback callback);
    void deleteAllLocalData();
    bool isNetworkAvailable();
    std::string getDeviceId();
    void exitAlert();
    void setMyDeviceId(const std::string& id);

    const std::string& getShareText() const { return shareText_; }

    // Folder where images are copied before the host shares them.
    static const char* const SHARED_FOLDER;  // "/sdcard/"

private:
    KvUtils();
    // Copies the image to the shared folder (unless a file is already there) and
    // answers the shared path.
    std::string copyToSharedFolder(const std::string& fileName);

    static KvUtils* m_sIntance;
    std::string shareText_;
};
