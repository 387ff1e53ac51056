#pragma once
class CFrameRegistry;
// The battle command windows.
void RegisterBattleFrames(CFrameRegistry& registry);
