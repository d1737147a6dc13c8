/*
 * Resolves a file name to a full path, hands it to one process-wide backend callback and reports
 * the outcome through the completion before returning.
 */
#include "engine/render/ScreenCapture.h"

#include "engine/base/Log.h"
#include "engine/services/FileUtils.h"

namespace engine {
namespace {

ScreenCapture::Backend& backend() {
    // Built on first use, so a backend may be installed even during static initialisation.
    static ScreenCapture::Backend instance;
    return instance;
}

} // namespace

void ScreenCapture::captureScreen(const Completion& afterCaptured, const std::string& filename) {
    std::string fullPath = !filename.empty() && filename[0] == '/'
                               ? filename
                               : FileUtils::getInstance()->getWritablePath() + filename;
    bool ok = false;
    if (filename.empty()) {
        log("ScreenCapture: no file name");
    } else if (!backend()) {
        log("ScreenCapture: no capture backend; \"%s\" not written", fullPath.c_str());
    } else {
        // Copied so that a backend replacing itself during the capture stays alive.
        Backend current = backend();
        ok = current(fullPath);
    }
    // Refusals arrive here too, so the completion gets false instead of silence.
    if (afterCaptured) afterCaptured(ok, fullPath);
}

void ScreenCapture::setBackend(Backend value) { backend() = std::move(value); }

bool ScreenCapture::hasBackend() { return static_cast<bool>(backend()); }

} // namespace engine
