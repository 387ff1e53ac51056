#pragma once
// "CarryRecordFrame": the players held prisoner with the time each still has to serve, and the
// rescue of the selected one. Lists longer than one page (1000 rows) are paged.
#include <cstdint>
#include <vector>

#include "wnd/BaseDlg.h"

namespace CEGUI {
class MultiColumnList;
}
class CSelectListBoxItem_ManualDelete;

namespace KZ {

class CPrisonerFrame : public CBaseDlg {
public:
    static constexpr uint32_t kMsgPrisoners = 0x2010E4;
    static constexpr size_t kPoolItems = 3000, kPageRows = kPoolItems / 3;

    ~CPrisonerFrame() override;
    void OnMessage(uint32_t id, MsgValue wParam, MsgValue lParam) override;
    void SetPublisher(IMessagePublisher* publisher) override;
    bool Create(const wchar_t* layoutName) override;
    bool OnClose(const CEGUI::EventArgs& args) override;
    void ClampToScreen() override { Fill(); }

    void Fill();
    bool OnRescue(const CEGUI::EventArgs& args);
    bool OnPagePrev(const CEGUI::EventArgs& args);
    bool OnPageNext(const CEGUI::EventArgs& args);

    size_t GetPage() const { return m_page; }
    size_t GetPoolSize() const { return m_pool.size(); }

private:
    std::vector<CSelectListBoxItem_ManualDelete*> m_pool;
    CEGUI::MultiColumnList* m_pGrid = nullptr;
    CEGUI::Window* m_pPageText = nullptr;
    CEGUI::Window* m_pPagePrev = nullptr;
    CEGUI::Window* m_pPageNext = nullptr;
    size_t m_page = 0;
};

// The NPC dialogue's prisoner services: the list window, and a rescue asked straight away.
void OpenPrisonerService();
void RescuePrisonerService(uint32_t prisonerId);

}  // namespace KZ
