#pragma once
// "NpcAwardFrame": awards issued to the player or the player's family, collected at an NPC. One
// window with three pages: the choice, the list of collectable awards and one award's contents.
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "quenby/GameCore.h"
#include "frames/npc/NpcServiceDlg.h"

namespace CEGUI {
class Window;
class Listbox;
class ItemListbox;
}  // namespace CEGUI

namespace KZ {

// Award lists carry a count from the game logic; no list holds more than this.
constexpr uint32_t kMaxAwardRecords = 100;

class CNpcAwardFrame : public CNpcServiceDlg {
public:
    void OnMessage(uint32_t id, MsgValue wParam, MsgValue lParam) override;
    bool Create(const wchar_t* layoutName) override;
    void SetPublisher(IMessagePublisher* publisher) override;
    bool OnClose(const CEGUI::EventArgs& args) override;
    void ClampToScreen() override { Refresh(); }

    uint8_t GetPage() const { return m_byPage; }
    uint8_t GetKind() const { return m_byKind; }
    // The lines of the contents page, in order.
    std::vector<std::wstring> ContentLines() const;

    void ShowPage(uint8_t page);
    void ShowContents();

private:
    void Refresh();
    // Replaces the list with the payload's records of one kind (1 personal, 2 family).
    template <class Record>
    void FillAwards(uint8_t kind, const uint8_t* payload);
    void ClearAwards();
    void RemoveSelected();
    void AddLine(const std::wstring& text);

    bool OnChoice(const CEGUI::EventArgs& args);
    bool OnView(const CEGUI::EventArgs& args);
    bool OnBack(const CEGUI::EventArgs& args);
    bool OnTake(const CEGUI::EventArgs& args);
    bool OnCloseDown(const CEGUI::EventArgs& args);

    uint8_t m_byPage = 0;
    uint8_t m_byKind = 0;
    bool m_bFillingChoices = false;
    CEGUI::ItemListbox* m_pOptions = nullptr;  // a list view of "awardtype-%d" entries
    CEGUI::Listbox* m_pAwards = nullptr;
    CEGUI::Listbox* m_pContents = nullptr;
    CEGUI::Window* m_pBack = nullptr;
    CEGUI::Window* m_pView = nullptr;
    CEGUI::Window* m_pTake = nullptr;
    CEGUI::Window* m_pTitle = nullptr;
    CEGUI::Window* m_pStatus = nullptr;
};

}  // namespace KZ
