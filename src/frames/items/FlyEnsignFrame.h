#pragma once
// The teleport-flag window "FlyEnsignFrame" of a flag item in the bag: ten flag places (map,
// coordinates, note), flying to one, recording the current place, renaming a note, and a small
// panel that buys charges for gold ingots.
#include <cstdint>
#include <map>
#include <vector>

#include "wnd/BaseDlg.h"

namespace CEGUI {
class EventArgs;
class Window;
class MultiColumnList;
}  // namespace CEGUI
class CSelectListBoxItem_ManualDelete;
class IItem;

namespace KZ {

class CFlyEnsignFrame : public CBaseDlg {
public:
    static constexpr uint16_t kNoItem = 0xFFFF;
    static constexpr int kFlags = 10;
    static constexpr uint32_t TAG_NOTE = 1;

    ~CFlyEnsignFrame() override;
    void OnMessage(uint32_t id, MsgValue wParam, MsgValue lParam) override;
    bool Create(const wchar_t* layoutName) override;
    void Reset() override;
    void SetPublisher(IMessagePublisher* publisher) override;
    // Runs on every show.
    void ClampToScreen() override { Refresh(); }

    void Refresh();
    void SetFlagItemPos(uint16_t pos) { m_wItemPos = pos; }
    uint16_t GetFlagItemPos() const { return m_wItemPos; }
    uint16_t GetChosenPrice() const { return m_wChosenPrice; }

private:
    IItem* FlagItem() const;
    int32_t SelectedFlag() const;
    void AskNote(int32_t mode);
    void OnNoteAnswer(uint32_t tag, uint32_t answer);

    bool OnAddClick(const CEGUI::EventArgs& args);
    bool OnRecordClick(const CEGUI::EventArgs& args);
    bool OnOkClick(const CEGUI::EventArgs& args);
    bool OnChangeClick(const CEGUI::EventArgs& args);
    bool OnCloseClick(const CEGUI::EventArgs& args);
    bool OnGridClick(const CEGUI::EventArgs& args);
    bool OnGridDoubleClick(const CEGUI::EventArgs& args);
    bool OnPriceClick(const CEGUI::EventArgs& args);
    bool OnBuyClick(const CEGUI::EventArgs& args);
    bool OnBuyCancelClick(const CEGUI::EventArgs& args);

    CEGUI::Window* m_pOk = nullptr;
    CEGUI::Window* m_pChange = nullptr;
    CEGUI::MultiColumnList* m_pGrid = nullptr;
    CEGUI::Window* m_pCharges = nullptr;
    CEGUI::Window* m_pRecord = nullptr;
    std::vector<CSelectListBoxItem_ManualDelete*> m_cells;
    uint16_t m_wItemPos = kNoItem;
    CEGUI::Window* m_pPanel = nullptr;
    uint16_t m_wChosenPrice = 0;
    std::map<uint8_t, uint8_t> m_rowHasMap;
    int32_t m_nNoteMode = -1;
    int32_t m_nNoteFlag = -1;
    std::map<uint8_t, uint8_t> m_priceButtons;
    bool m_bAsking = false;
};

}  // namespace KZ
