#pragma once
// Small free helpers: text splitting, plane geometry, node lookup and logging.

#include "engine/base/Geometry.h"

#include <list>
#include <string>
#include <vector>

namespace engine {
class Node;
class FiniteTimeAction;
}

// Appends the pieces of `text` between separators: a leading separator gives an
// empty first piece, a trailing one no empty last piece; empty text gives nothing.
void split(std::list<std::string>& out, const std::string& text, char separator);
void split(std::vector<std::string>& out, const std::string& text, char separator);

// Degrees from vector a to vector b, positive when b lies clockwise of a.
float getAngle(const engine::Vec2& a, const engine::Vec2& b);
// getAngle((1, 0), v).
float getDirectionByVector(const engine::Vec2& v);
// Distance from p to the line through a and b; with a == b, the distance to a.
float getDistance(const engine::Vec2& p, const engine::Vec2& a, const engine::Vec2& b);
// Distance from p to the segment a-b, or 1e37 when p projects outside it; with
// a == b, the distance to a.
float distanse_pointToLineSegment(const engine::Vec2& a, const engine::Vec2& b, const engine::Vec2& p);
// Moves through points[1..n-1] at `speed` units per second, starting from points[0].
// Fewer than two points (or a speed that is not positive) give an instant no-op.
engine::FiniteTimeAction* createRouteAction(std::vector<engine::Vec2> points, float speed);
// `count` points on a circle of `radius` around the origin, from `startAngle` degrees.
void computePointsByRadius(std::vector<engine::Vec2>& points, float radius, unsigned count, float startAngle);
// A random point on the circle of `radius` around `center`.
engine::Vec2 getRandPointInPlace(const engine::Vec2& center, float radius);

engine::Node* getNodeByTagsPath(engine::Node* node, const std::vector<int>& tags);
// "a/b", "/a" (from the scene), "..", "."; null when a step fails.
engine::Node* getNodeByPath(engine::Node* node, const std::string& path);
// Strictly inside the node's bounding box, with the node and its ancestors visible.
bool checkPointInNode(engine::Node* node, const engine::Vec2& point, int unused = 0);

// Logs each distinct text once per run.
void log_once(const char* format, ...) __attribute__((format(printf, 1, 2)));
// Appends text to "log.txt" in the current directory.
void fileLog(const std::string& text);
