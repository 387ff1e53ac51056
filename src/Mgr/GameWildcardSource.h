#pragma once
// The game logic's answers to the placeholders of quest and NPC texts, installed for the whole
// library once the game core is up.

// Installs the game's source for the placeholder expansion (removed again with false).
void InstallGameWildcardSource(bool install);
