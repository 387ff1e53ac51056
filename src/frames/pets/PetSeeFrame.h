#pragma once
// The pet inspection window "PetSeeFrame": any pet shown read-only, either a pet the game logic
// knows by id (followed live on every refresh) or a record handed over from a chat link or a list
// of another player's pets.
#include <cstdint>

#include <CEGUI/UDim.h>
#include <CEGUI/Vector.h>

#include "frames/chat/ChatLink.h"
#include "frames/pets/PetAptitude.h"
#include "frames/pets/PetModelPicture.h"
#include "public/Trevalle/FormatText.h"
#include "wnd/BaseDlg.h"

namespace CEGUI {
class ProgressBar;
class CRichEdit;
}  // namespace CEGUI

namespace KZ {

class CPetSeeFrame : public CBaseDlg {
public:
    void OnMessage(uint32_t id, MsgValue wParam, MsgValue lParam) override;
    bool Create(const wchar_t* layoutName) override;
    void Reset() override;
    void SetPublisher(IMessagePublisher* publisher) override;
    bool OnClose(const CEGUI::EventArgs& args) override;
    void ResetContent() override { m_nPetId = -1; }
    void ClampToScreen() override { Refresh(); }

    // A pet by id; the caller shows the window, which refreshes it.
    void SetPetId(int32_t petId);
    // A record from another player. Counts past the record's three items or eight skills refuse the
    // record whole: false, and the window keeps what it showed.
    bool SetPetData(const STRU_CHAT_CONTENT& content);
    // The record shown: the copied one, or the live pet's filled in; null when there is none.
    const STRU_CHAT_CONTENT* GetPetData();
    void Refresh();

    bool IsFromRecord() const { return m_bFromRecord; }
    int32_t GetPetId() const { return m_nPetId; }
    const STRU_PET_APTITUDE_STATE& AptitudeState() const { return m_state; }
    const CFormatText& Description() const { return m_desc; }
    const CPetModelPicture& Picture() const { return m_picture; }

private:
    void SetLabelTips();
    void ShowEquipment(const STRU_CHAT_CONTENT& record);
    bool ShowSkills(const STRU_CHAT_CONTENT& record);
    void ShowModel(const STRU_PET_SHOW_INFO& head, const STRU_PET_TYPE_INFO& type);
    void Assess(uint8_t race);
    bool OnItemHover(const CEGUI::EventArgs& args);
    bool OnSkillHover(const CEGUI::EventArgs& args);
    bool OnSlotLeave(const CEGUI::EventArgs& args);
    bool OnCloseClick(const CEGUI::EventArgs& args) { return OnClose(args); }

    bool m_bFromRecord = false;
    int32_t m_nPetId = -1;
    STRU_CHAT_CONTENT m_record;
    CEGUI::Window* m_pIcon = nullptr;
    CEGUI::Window* m_pNumbers[8] = {};   // the aptitude rows' numbers (the eighth is LivingDodge)
    CEGUI::Window* m_pPictures[9] = {};  // Img0..Img8
    CEGUI::Window* m_pEquip[3] = {};
    CEGUI::Window* m_pSlots[8] = {};
    CEGUI::Window* m_pLocks[8] = {};
    CEGUI::Window* m_pBadges[5] = {};    // IconDesc, IconDesc1, IconDesc2, IconDesc3, IconDesc4
    CEGUI::ProgressBar* m_pBar = nullptr;
    CEGUI::CRichEdit* m_pDesc = nullptr;
    CEGUI::UVector2 m_img0Position;
    STRU_PET_APTITUDE_STATE m_state;
    CFormatText m_desc;
    CPetModelPicture m_picture;
};

}  // namespace KZ
