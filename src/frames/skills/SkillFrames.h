#pragma once
// The skill windows as the registry makes them.
#include "frames/skills/FastkeyFrame.h"
#include "frames/skills/PlayerSkillFrame.h"
#include "frames/skills/StudyFrames.h"
