// Precompiled for the targets built on the toolkit: CEGUI's umbrella header is most of what a
// window source parses.
#pragma once
#include "StdHeaders.h"
#include <CEGUI/CEGUI.h>
