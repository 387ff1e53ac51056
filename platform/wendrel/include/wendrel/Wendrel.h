#pragma once
// Everything the window code uses of the toolkit.
#include "sarnith/KZGUIRenderer.h"
#include "wendrel/EffectFrame.h"
#include "wendrel/Fonts.h"
#include "wendrel/ImagesetMgr.h"
#include "wendrel/OldNames.h"
#include "wendrel/OldTypes.h"
#include "wendrel/PickupCtrl.h"
#include "wendrel/PopupMenu.h"
#include "wendrel/ResourceProvider.h"
#include "wendrel/RichEdit.h"
#include "wendrel/StaticWidgets.h"
#include "wendrel/System.h"
#include "wendrel/ToolWindow.h"
#include "wendrel/ToolkitLogger.h"
#include "wendrel/WindowExt.h"
#include "wendrel/WindowMgr.h"
#include "wendrel/WindowRegistry.h"

namespace wendrel {
// Registers our widget classes with CEGUI's window factory, under "Wendrel/..." and the
// "GameLook/..." names layouts use. CSystem does it on start-up, so only code that starts CEGUI by
// itself needs it. Safe to call again.
void RegisterWidgetTypes();
}  // namespace wendrel
