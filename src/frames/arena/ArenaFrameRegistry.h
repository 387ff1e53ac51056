#pragma once
class CFrameRegistry;
// The arena windows under their frame names.
void RegisterArenaFrames(CFrameRegistry& registry);
