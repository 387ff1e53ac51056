#pragma once
// The head bars, the rankings and the loot roll, registered under their frame names.
class CFrameRegistry;

void RegisterHeadsFrames(CFrameRegistry& registry);
