#pragma once
// What the social windows share with the NPC dialogue: the dialogue's social services that open
// them, the end of the dialogue when they close, and a private talk with a listed player.
#include <cstdint>

#include <CEGUI/CEGUI.h>

namespace KZ {

// Services of the NPC dialogue: the apprentice list (modal); the candidate list of kind 1 (masters,
// up to level 35, else hint 3050) or 2 (apprentices, from level 36, else hint 3046), asking for its
// page 0; the couples list; the couple skills for a hero with a partner (else hint 27003).
void OpenApprenticeService();
bool OpenCandidateService(uint8_t kind);
void OpenCoupleListService();
bool OpenCoupleSkillService();

// CNpcTalkFrame::EndTalk(false) on "NpcTalkFrame", created when needed.
void EndNpcTalk();

// Opens the private talk with a player; one in none of the friend manager's lists first becomes a
// temporary contact with at most 12 characters of the name.
void OpenTalkWithPlayer(uint32_t playerId, const wchar_t* name, uint8_t sex);

// Takes the pooled items out of a list that may outlive the frame, before the frame frees them.
inline void DetachPooledItems(CEGUI::Window* list) {
    if (!list || !CEGUI::WindowManager::getSingletonPtr() || !CEGUI::WindowManager::getSingleton().isAlive(list))
        return;
    if (auto* mcl = dynamic_cast<CEGUI::MultiColumnList*>(list))
        mcl->resetList();
    else if (auto* box = dynamic_cast<CEGUI::Listbox*>(list))
        box->resetList();
    else if (auto* combo = dynamic_cast<CEGUI::Combobox*>(list))
        combo->resetList();
}

}  // namespace KZ
