#pragma once
// The earlier edition's character sheet "PlayerInfoFrame", on three pages: the living page
// (identity, life values, the signature line, experience and level-up, the four primary
// attributes with their point buttons and the battle values), the battle page (the eleven worn
// items) and the vehicle page (its eight parts). The frame's own buttons rename the hero, open the
// skills, the personal shop, the milk increase and the titles, and get on or off the vehicle. It
// follows published messages only while it is shown, and it queues nothing for battles.
#include <cstdint>
#include <string>

#include "quenby/GameCore.h"
#include "wnd/BaseDlg.h"

class IEarlySheet;
namespace CEGUI {
class TabControl;
}

namespace KZ {

class CPickupCtrlFrame;

class CEarlyPlayerInfoFrame : public CBaseDlg {
public:
    // The four attributes in the order of the point buttons and of the allocation request.
    enum { STRENGTH, CONSTITUTION, AGILITY, INTELLECT, kPrimaryCount };
    static constexpr int kEquipSlotCount = 11;
    static constexpr uint32_t kSignMaxLength = 40;
    static constexpr int32_t kNameMaxLength = 7;

    CEarlyPlayerInfoFrame();
    ~CEarlyPlayerInfoFrame() override;

    void OnMessage(uint32_t id, MsgValue wParam, MsgValue lParam) override;
    bool Create(const wchar_t* layoutName) override;
    void Reset() override;
    void SetPublisher(IMessagePublisher* publisher) override;
    bool OnClose(const CEGUI::EventArgs& args) override;
    bool OnHidden(const CEGUI::EventArgs& args) override;
    void ResetContent() override { m_nLastTipSlot = -1; }
    // Every showing reads the hero again, the saved signature included.
    void ClampToScreen() override;

    bool Refresh();
    void RefreshBattlePage();
    // Selects a page as the head bars do (the tab control's switch runs).
    void SelectTab(int32_t index);
    int32_t GetTab() const { return m_nPage; }
    // Pending points: strength, constitution, agility, intellect.
    const uint16_t* PendingPoints() const { return m_wPending; }

    bool OnIncButton(const CEGUI::EventArgs& args);
    bool OnDecButton(const CEGUI::EventArgs& args);
    bool OnOkButton(const CEGUI::EventArgs& args);
    bool OnBackButton(const CEGUI::EventArgs& args);
    bool OnUpButton(const CEGUI::EventArgs& args);

private:
    struct STRU_SNAPSHOT {
        uint16_t attrib[5] = {};
        uint32_t freePoints = 0;
    };
    // An item from a bag waiting for the player's yes before it is put on.
    struct STRU_PUT_ON {
        bool waiting = false;
        int32_t container = 0, index = 0, position = 0;
    };

    CEGUI::Window* W(const char* name) const;
    template <typename Handler>
    void Bind(CEGUI::Window* window, const CEGUI::String& event, Handler handler);
    IEarlySheet* Early() const;
    IHero* Hero() const;
    bool InBattle() const;
    void PutParticle(CEGUI::Window* window);
    void HideByName(const wchar_t* name);

    // Frame level.
    bool OnTabChanged(const CEGUI::EventArgs& args);
    bool OnCloseButton(const CEGUI::EventArgs& args);
    bool OnTitleButton(const CEGUI::EventArgs& args);
    bool OnSkillButton(const CEGUI::EventArgs& args);
    bool OnRenameButton(const CEGUI::EventArgs& args);
    bool OnBuyButton(const CEGUI::EventArgs& args);
    bool OnIncreaseButton(const CEGUI::EventArgs& args);
    bool OnCarTriggerButton(const CEGUI::EventArgs& args);
    bool OnSignButton(const CEGUI::EventArgs& args);
    void OnMsgBoxAnswer(MsgValue tag, MsgValue answer);
    void Rename();

    // Living page.
    void SetColonTooltips();
    void ShowPrimaries();
    uint32_t PendingSum() const;
    void ClearPending();
    void CheckAttributesChanged();
    void ShowCurrentValues();
    void FillSignature();

    // Battle and vehicle pages.
    void DrawEquipSlots();
    void DrawCarSlots();
    bool RefreshSlots(const CEGUI::EventArgs& args);
    bool ShowEquipTip(const CEGUI::EventArgs& args);
    bool ShowCarTip(const CEGUI::EventArgs& args);
    void ShowSlotTip(const CEGUI::EventArgs& args, int32_t bagId, int32_t position);
    bool OnSlotMouseLeaves(const CEGUI::EventArgs& args);
    bool OnEquipSlotDown(const CEGUI::EventArgs& args);
    void PutOn(const STRU_PUT_ON& request);
    void HideTooltip();
    void ClearPickup();

    IGameDataMgr* m_pGameData = nullptr;
    IStringTable* m_pStrings = nullptr;
    CBaseDlg* m_pTooltips = nullptr;
    CPickupCtrlFrame* m_pPickup = nullptr;
    CEGUI::TabControl* m_pTab = nullptr;
    CEGUI::Window* m_pPages[3] = {};
    int32_t m_nPage = 0;

    uint16_t m_wPending[kPrimaryCount] = {};
    STRU_SNAPSHOT m_snapshot;
    CEGUI::Window* m_pUpBtn = nullptr;
    CEGUI::Window* m_pSignEdit = nullptr;

    int32_t m_nLastTipSlot = -1;
    CEGUI::Window* m_pEquipSlots[kEquipSlotCount] = {};
    CEGUI::Window* m_pCarSlots[8] = {};
    STRU_PUT_ON m_putOn;
};

}  // namespace KZ
