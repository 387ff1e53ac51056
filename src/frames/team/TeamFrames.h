/*
 * Declares the hook that puts the team frames into a frame registry.
 */
#pragma once
class CFrameRegistry;
void RegisterTeamFrames(CFrameRegistry& registry);
