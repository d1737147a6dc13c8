#pragma once
// One call for test fixtures: puts every service singleton of engine/base and
// engine/services back into its initial state (file utilities, settings store, audio,
// host registry, URL opener, HTTP client, log sink, randomness, clock).

namespace engine {

void resetServicesForTests();

} // namespace engine
