#pragma once
// What the links of the public chat's lines do when clicked, shared by the chat window and the
// advertisement strip: the player menu, item tips and links handed to the input, pets, team posts
// and home visits. Each returns false when the click is left unhandled.
#include <cstdint>
#include <string>

struct STRU_FORMAT_ITEM_LINK;
struct STRU_FORMAT_PET_LINK;

namespace KZ {

// Hides the tooltip at the point, then closes "TooltipsFrame" and "FriendMenuFrame".
void CloseChatTips(float x, float y);
// "FriendMenuFrame" for a player link, placed 180 pixels above the mouse; false for a blocked player.
bool OpenPlayerMenu(uint32_t id, const std::wstring& linkText, float x, float y);
// With Control the item goes to the input (MSG_200B15), else its tip is shown at the point.
void ClickItemLink(const STRU_FORMAT_ITEM_LINK& link, bool control, float x, float y);
// With Control the pet goes to the input (MSG_200B17), else "PetSeeFrame" shows it.
void ClickPetLink(const STRU_FORMAT_PET_LINK& link, bool control);
// "【申请】": applies to join a posted team; bagCheck refuses it (hint 4035) with a kind-54 item.
void ApplyToPostedTeam(uint32_t id, uint32_t teamValue, bool bagCheck);
// "【邀请】": invites the poster by the game's sub-state.
void InviteFromPost(uint32_t id);
// "【点此拜访】": visits the player's estate; false (unhandled) below level 10.
bool VisitHomeFromLink(uint32_t id);

}  // namespace KZ
