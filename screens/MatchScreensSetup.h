#pragma once
// Registers the screens the match engine opens (popups, goal popup, tutorials) into its
// slots (match/MatchScreens.h). The game calls it once at start-up; tests before a game.

void registerMatchScreens();
