#pragma once
// The two printed forms of a built level: a text grid with a legend for designers,
// and a JSON document for tools and tests.

#include <string>

class Level;

std::string levelTextReport(const Level& level);
std::string levelJsonReport(const Level& level, unsigned seed);
