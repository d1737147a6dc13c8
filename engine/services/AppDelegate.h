#pragma once
// The application's hooks, called by the platform entry (desktop main, the Android
// host's native entry, or a test): GL attributes first, then launch; background and
// foreground when the app is hidden and shown again.

namespace engine {

struct GLContextAttrs {
    int redBits = 8;
    int greenBits = 8;
    int blueBits = 8;
    int alphaBits = 8;
    int depthBits = 24;
    int stencilBits = 8;
    int multisamplingCount = 0;
};

class AppDelegate {
public:
    // The newest living delegate becomes the current one.
    AppDelegate();
    virtual ~AppDelegate();
    AppDelegate(const AppDelegate&) = delete;
    AppDelegate& operator=(const AppDelegate&) = delete;

    static AppDelegate* getInstance();

    // Asked before the view exists; the default keeps the attributes as they are.
    virtual void initGLContextAttrs() {}
    virtual bool applicationDidFinishLaunching() = 0;
    virtual void applicationDidEnterBackground() {}
    virtual void applicationWillEnterForeground() {}

    static void setGLContextAttrs(const GLContextAttrs& attrs);
    static GLContextAttrs getGLContextAttrs();
};

} // namespace engine
