/*
 * Keeps the current delegate and one process-wide set of GL attributes, which can be set before
 * any delegate exists.
 */
#include "engine/services/AppDelegate.h"

namespace engine {

namespace {

AppDelegate* g_current = nullptr;

GLContextAttrs& glAttrs() {
    static GLContextAttrs attrs;
    return attrs;
}

} // namespace

AppDelegate::AppDelegate() { g_current = this; }

AppDelegate::~AppDelegate() {
    // Destroying an older delegate leaves a newer one registered.
    if (g_current == this) g_current = nullptr;
}

AppDelegate* AppDelegate::getInstance() { return g_current; }

void AppDelegate::setGLContextAttrs(const GLContextAttrs& attrs) { glAttrs() = attrs; }

GLContextAttrs AppDelegate::getGLContextAttrs() { return glAttrs(); }

} // namespace engine
