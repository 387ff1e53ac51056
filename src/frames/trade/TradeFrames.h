#pragma once
// The trade and shop windows of the frame registry.
class CFrameRegistry;

void RegisterTradeFrames(CFrameRegistry& registry);
