"""Procedural art, sound and sheet packing for the game's Resources/ tree."""
