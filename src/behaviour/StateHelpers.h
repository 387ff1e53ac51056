#pragma once
// Steps that several game states share: ending the automatic battle, putting the held item back,
// the team button's alarm, the main bar's buttons, the item-gain chat line and the gift notice.
#include <cstdint>
#include <initializer_list>
#include <string>

#include "wnd/MsgTypes.h"

class CGuiMgr;

void ShowFrameModeless(const wchar_t* name);
// The start of every frame's draw: while the screen-mode change pause runs the renderer is asked to
// check its device; then the pop-out chat draws into its own window, the game window becomes the
// target again, and the scene begins. True when the pause still runs and the frame draws nothing.
bool BeginStateFrame(CGuiMgr* mgr);
// After the toolkit has drawn: the head-picture upload window's view and previews, and the friend
// centre's changed head pictures, each when its frame exists and is created (never made here).
void RenderHeadPictureFrames(CGuiMgr* mgr);
// When the hero fights automatically: tell the game and switch it off.
void EndAutoBattle();
// The held item goes back where it came from and the pick-up control is emptied.
void PutHeldItemBack();
// The team button flashes when team business waits: applications to the hero's team in
// sub-state 1, invitations in sub-state 0.
void AlarmTeamButtonIfWaiting(bool applicationsToo = true);
// Enables or disables children of the main bar (created if needed); names missing from the bar
// are skipped.
void SetBarButtonsEnabled(std::initializer_list<const char*> names, bool enabled);
// "你获得" (or "砸蛋获得" for the egg items) with the item's name and the count, as a chat line.
// False when the item has no template: no line is added.
bool AddItemGainChatLine(uint32_t itemTypeId, uint32_t count);
// The gift values shared by every behaviour: the last gift item (-1 none) and whether it was placed.
int32_t& LastGiftItem();
bool& GiftPlaced();
// Rich text to the tooltip at a screen point (the tooltip window draws it).
class CFormatText;
void ShowTooltipFormatText(const CFormatText& text, float x, float y);
// Tag 2: asks the game to discard the item held on the cursor; other tags put it back.
void DiscardPickedItem(uint32_t tag);
// The chat input takes typing only while its input flag is set.
void SetChatInputFlag(bool on);
// The estate of the scene: the guild's while the hero is in it, else his own.
class IHome;
IHome* SceneHome();
// The element being placed on the own or guild estate, or null.
class IHomeElement;
IHomeElement* PlacedElement();
// Ends an estate element placement left pending when a bag item is used or a seed planted singly: a
// worker element (its cancel kind 1 for a bag use, its kind 1 for planting) gives back the bag item
// the worker choice holds (unlocked for a bag use, released for planting), the placement is
// cancelled, the tip hidden, the manager's placement flag cleared and typing allowed again. False
// when no element was being placed.
bool EndPendingPlacement(bool forBagUse);
// The dragged or placed area on the ground: the cells between two screen corners drawn as a
// diamond of two filled triangles in the colour.
void DrawAreaDiamond(int32_t startX, int32_t startY, int32_t endX, int32_t endY, uint32_t colour);
