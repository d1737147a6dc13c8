#pragma once
// Small shared services: random numbers on the C generator, the screen's aspect
// ratio bucket, the start-up sprite-sheet list, JSON array texts as lists, clock
// texts for durations and settings-store shortcuts.

#include "engine/base/Geometry.h"

#include <list>
#include <string>

class Kit {
public:
    // a + (b - a) * ((rand() & 32767) / 32767), in float.
    static float randomFloat(float a, float b);
    // a + rand() % (b - a + 1); the bounds are swapped when b < a, and a range wider
    // than the int type is drawn without overflow.
    static int randomInt(int a, int b);
    static float getRatio();
    static engine::Rect rectIntersection(const engine::Rect& r1, const engine::Rect& r2);
    // Replaces the first occurrence of `from` until none is left (so a replacement
    // that forms a new occurrence is replaced too). When `to` holds `from`, the search
    // goes on after each inserted text instead; an empty `from` changes nothing.
    static std::string replaceString(std::string text, const std::string& from, const std::string& to);
    static std::string convertSecondToFormat(int& seconds, const std::string& format);
    static std::string convertSecondTo_HHMMSS(int& seconds);
    static std::string convertSecondTo_MMSS(int& seconds);
    static std::string convertSecondTo_MSS(int& seconds);
    // Loads every sprite sheet of each "plish" member of the JSON file, in order.
    static void loadResource(const std::string& path);
    static std::list<std::string> convertJsonArrayStrToList(const std::string& text);
    static void saveBool(const char* key, bool value);
    static bool loadBool(const char* key, bool defaultValue);
    static void saveInteger(const char* key, int value);
    static int loadInteger(const char* key);

    // The bucket of an aspect ratio (longer side / shorter side).
    static float ratioBucket(float ratio);
};
