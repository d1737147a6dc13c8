#pragma once
// The game's tuning values from "data/config.xml", kept as text. Readers index the
// map (a missing key is added with empty text, which reads as 0) and convert with
// strTo at the point of use.

#include <map>
#include <string>

class MConfig : public std::map<std::string, std::string> {
public:
    static MConfig* getInstance();

    // Fills the map from "data/config.xml" once; does nothing when the map already
    // holds an entry, or when the file is missing or does not parse.
    static void loadXmlFile();
    // The same from any file; used by loadXmlFile and by tests.
    void loadFromFile(const std::string& path);
};
