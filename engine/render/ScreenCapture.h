#pragma once
// Capture of the rendered screen to an image file. The work is done by a backend the
// desktop installs (it renders the running scene and writes a PNG); without one, as in
// headless runs, every capture fails and says so.

#include <functional>
#include <string>

namespace engine {

class ScreenCapture {
public:
    // Completion: (succeeded, full path of the file).
    using Completion = std::function<void(bool succeeded, const std::string& outputFile)>;
    // Writes the screen to the full path; answers success.
    using Backend = std::function<bool(const std::string& fullPath)>;

    // `filename` relative to the writable directory unless absolute. The completion runs
    // before this returns (the backend captures the last rendered frame).
    static void captureScreen(const Completion& afterCaptured, const std::string& filename);

    // nullptr removes the backend.
    static void setBackend(Backend backend);
    static bool hasBackend();
};

} // namespace engine
