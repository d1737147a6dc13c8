#pragma once
// The rules' first-use copies of the score tables and the two step delays. Each is read
// on first use and kept for the run (the data files and the configuration do not change
// while playing); RulesData::clear() makes them stale so tests can load other data.

#include <utility>
#include <vector>

struct RulesCache {
    // Seconds between two chain cells' erasures ("tiledelayereasenormal") and between two
    // cells of a special clear ("tiledelayereasespecial").
    float normalStep = 0;
    float specialStep = 0;
    // "gem"/"normal": (low, high) chain positions and their score, in table order.
    std::vector<std::pair<std::pair<float, float>, int>> rangeScores;
    int columnOrRowMain = 0;     // "gem"/"columnorrow"/"main"
    int columnOrRowChild = 0;    // "gem"/"columnorrow"/"child1"
    int columnAndRowMain = 0;    // "gem"/"columnandrow"/"main"
    int columnAndRowChild = 0;   // "gem"/"columnandrow"/"child1"
    int columnAndRowBonus = 0;   // "gem"/"columnandrow"/"child2"
    int slime = 0;
    int block = 0;
    int endGameCell = 0;         // "endgame"/"normal"
    int endGameCentre = 0;       // "endgame"/"cor"

    // The copies, read now when they are missing or stale.
    static const RulesCache& get();
};
