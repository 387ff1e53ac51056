#pragma once
// The pet item window "PetItemFrame": the main bag's items usable on one target, twenty to a page.
// Mode 0 uses them on a pet of the hero's (target kind 1, opened by the pet window) or on another
// player (kind 0, opened by the player menu); mode 2 lists the health-display items for the
// spectator bar.
#include <cstdint>

#include "frames/pets/UsableItemPanel.h"

class IPet;

namespace KZ {

class CPetItemFrame : public CUsableItemPanel {
public:
    static constexpr uint8_t kUseMode = 0, kHealthMode = 2;

    CPetItemFrame() : CUsableItemPanel("PetItemFrame/") {}

    bool Create(const wchar_t* layoutName) override;
    void SetPublisher(IMessagePublisher* publisher) override;
    void OnMessage(uint32_t id, MsgValue wParam, MsgValue lParam) override;
    void Hide() override;
    bool OnClose(const CEGUI::EventArgs& args) override;
    void ClampToScreen() override;

    // Stores the target kind (0 a player, 1 a pet) and names the target in the description line.
    void SetTargetPet(int32_t targetKind);
    void SetPetIndex(int32_t index) { m_nPetIndex = index; }
    int32_t GetPetIndex() const { return m_nPetIndex; }
    int32_t GetTargetKind() const { return m_nTargetKind; }

    // Written by the openers before they show the window: the player (mode 0, kind 0) or the id the
    // spectator bar hands over (mode 2), and the mode.
    uint32_t m_dwPlayerId = 0xFFFFFFFFu;
    uint8_t m_byMode = kUseMode;

protected:
    void ListEntries(IBag* bag) override;
    bool PagingAllowed() const override { return m_byMode != kHealthMode; }
    bool ReportsSlotClicks() const override { return m_byMode == kUseMode; }
    bool OnSlotRightClick(const CEGUI::EventArgs& args) override;
    bool OnUseClick(const CEGUI::EventArgs& args) override;
    bool OnCompanyClick(const CEGUI::EventArgs& args);

private:
    IPet* TargetPet() const;
    // The Use button's checks and confirmations on the selected item: refused (the event is not
    // handled), stopped (handled; the pet is gone, so nothing is refreshed) or done.
    enum class UseOutcome { kRefused, kStopped, kDone };
    UseOutcome UseOnTarget(IBag* bag, IItem* item);
    // Uses an item on the player target or the health-display target.
    void UseOnPlayer(IBag* bag, IItem* item);
    void Ask(int32_t tag, const std::wstring& text);
    void SetChatInputFlag();

    int32_t m_nPetIndex = 0;
    int32_t m_nTargetKind = -1;
    // The tag of the confirmation this window asked and waits for (0: none).
    int32_t m_nAskedTag = 0;
};

}  // namespace KZ
