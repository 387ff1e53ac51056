#pragma once
// The NPC service windows of the frame registry.
class CFrameRegistry;

void RegisterNpcFrames(CFrameRegistry& registry);
