#pragma once
// The three rules data files of the match engine, read once for the run:
//   "data/gemSpecial.json"  - the special-gem thresholds: a chain of n cells earns one
//                             special gem for every threshold t <= n (JSON array of ints >= 1);
//   "data/score.json"       - the score tables: nested objects, every leaf a JSON integer;
//                             "gem"/"normal" maps chain-position ranges "LOxHI" to scores;
//   "data/bomExplosive.json"- the bomb kinds "bom1"/"bom2", each an object of JSON strings.
// A missing or unparsable file reads as empty. A value of the wrong JSON type reads as
// missing (with a log line), never as something else. Position ranges that overlap an
// earlier one of the same table are dropped, so a chain position matches one range at most.

#include "engine/base/Value.h"

#include <map>
#include <string>
#include <vector>

namespace RulesData {
// The tables, filled by loadData(). Kept in this namespace so the names stay the data's own.
extern std::vector<int> _specialGemData;
extern std::map<std::string, std::map<std::string, std::string>> _bombExplosive;
extern engine::ValueMap _scoreData;

// Parsers of the file texts (used by loadData and by the tests and fuzzing).
std::vector<int> parseSpecialGemThresholds(const std::string& json);
std::map<std::string, std::map<std::string, std::string>> parseBombExplosions(const std::string& json);
engine::ValueMap parseScoreTables(const std::string& json);

// Empties the tables, so the next loadData() reads the files again, and marks every copy
// the rules took of them as stale (tests).
void clear();
// Bumped by clear(): the rules' first-use copies of the tables and step delays compare it.
int generation();
} // namespace RulesData

// Fills the three tables; does nothing while the threshold list is not empty.
void loadData();
// A copy of the map under "gem" / key (empty when missing).
engine::ValueMap getGemScore(const std::string& key);
// A copy of the map under "endgame" (empty when missing).
engine::ValueMap getEndGameScore();
// The values under "slime" and "block" (null when missing; read as 0).
engine::Value getSlimeScore();
engine::Value getBlockScore();
