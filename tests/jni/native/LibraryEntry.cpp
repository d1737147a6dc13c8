// libzumibramble.so: the game library as a shared object. Its content comes whole from
// the static libraries (JNI_OnLoad in engine/services, the host's native entries in
// platform/); this file only gives the target a source of its own.

extern "C" int zumibramble_shared_library_version() { return 1; }
