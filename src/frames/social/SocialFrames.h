#pragma once
// Registers the mentorship, achievement and marriage windows over their stand-ins.
class CFrameRegistry;
void RegisterSocialFrames(CFrameRegistry& registry);
