#pragma once
// "HomeEleMenuFrame": the menu over a building or other element of the estate the hero is in.
// Which items appear is read from the element's own list of operations.
#include <cstdint>

#include "frames/common/BasePopMenu.h"

namespace KZ {

class CHomeEleMenuFrame : public CBasePopMenu {
public:
    bool Create(const wchar_t* layoutName) override;
    void SetPublisher(IMessagePublisher* publisher) override;
    void OnMessage(uint32_t id, MsgValue wParam, MsgValue lParam) override;
    void ClampToScreen() override;

    // Opens the estate confirmation window for an element of the current estate.
    void OpenConfirm(int32_t elementId);
    // The move of an element at the mouse cursor's position (also the answer to confirmation 1135).
    void StartMoving(int32_t elementId);

    int32_t m_nElementId = 0;
    uint8_t GetUpgradeCount() const { return m_byUpgradeCount; }

    bool OnEnter(const CEGUI::EventArgs& args);
    bool OnMove(const CEGUI::EventArgs& args);
    bool OnBreakout(const CEGUI::EventArgs& args);
    bool OnRecallback(const CEGUI::EventArgs& args);
    bool OnLook(const CEGUI::EventArgs& args);
    bool OnBuild(const CEGUI::EventArgs& args);
    bool OnPause(const CEGUI::EventArgs& args);
    bool OnResourceSet(const CEGUI::EventArgs& args);
    bool OnQuickFinish(const CEGUI::EventArgs& args);
    bool OnUpdateItem(const CEGUI::EventArgs& args);
    bool OnChangeAppearance(const CEGUI::EventArgs& args);
    bool OnVitality(const CEGUI::EventArgs& args);

private:
    bool InGuildHome() const;
    void CloseMenu();
    // Whether the storehouse still holds things (the estate's store or bag 3).
    bool StorehouseHoldsItems() const;

    uint8_t m_byUpgradeCount = 0;
};

}  // namespace KZ
