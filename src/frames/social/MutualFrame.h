#pragma once
// "MutualFrame": the friends whose estates need care (animals to feed, plants to water, fish to
// clean), online friends first and the neediest first; the visit button goes to the chosen one.
#include <cstdint>
#include <vector>

#include "wnd/BaseDlg.h"

namespace KZ {

// One entry of the list message (16 bytes each, from byte 8).
struct STRU_MUTUAL_ENTRY {
    uint32_t animals = 10000;
    uint32_t plants = 10000;
    uint32_t fish = 10000;
    int32_t playerId = 0;
};

// A row and its parts, found once when loaded: the icons' IDs change with the need they show.
struct STRU_MUTUAL_ROW {
    CEGUI::Window* root = nullptr;
    CEGUI::Window* head = nullptr;
    CEGUI::Window* name = nullptr;
    CEGUI::Window* icons[3] = {};
};

class CMutualFrame : public CBaseDlg {
public:
    static constexpr uint32_t kNone = 10000;

    ~CMutualFrame() override;
    void OnMessage(uint32_t id, MsgValue wParam, MsgValue lParam) override;
    bool Create(const wchar_t* layoutName) override;
    void SetPublisher(IMessagePublisher* publisher) override;

    // Online friends, then offline ones; each part by the number of open needs, most first.
    static std::vector<STRU_MUTUAL_ENTRY> SortByNeeds(const std::vector<STRU_MUTUAL_ENTRY>& entries,
                                                      const std::vector<bool>& online);
    void Rebuild(bool newList);

    const std::vector<STRU_MUTUAL_ENTRY>& Shown() const { return m_working; }
    // The row window of a shown player, null when none.
    CEGUI::Window* RowOf(int32_t playerId) const;
    int32_t SelectedId() const { return m_nSelectedId; }
    size_t RowsMade() const { return m_rows.size(); }

    bool OnVisitClicked(const CEGUI::EventArgs& args);
    bool OnCloseClicked(const CEGUI::EventArgs& args);
    bool OnRowClicked(const CEGUI::EventArgs& args);
    bool OnIconHover(const CEGUI::EventArgs& args);
    bool OnIconLeave(const CEGUI::EventArgs& args);

private:
    // A row window from the pool, loaded when the pool is short; null when the layout fails.
    const STRU_MUTUAL_ROW* TakeRow(size_t index);

    CEGUI::Window* m_pPane = nullptr;
    int32_t m_nSelectedId = 0;
    int32_t m_nSelectedRow = 0;
    uint8_t m_byVersion = 255;
    std::vector<STRU_MUTUAL_ENTRY> m_working, m_received;
    std::vector<STRU_MUTUAL_ROW> m_rows;  // every row made, reused by each rebuild
    std::vector<CEGUI::Window*> m_listed;
};

}  // namespace KZ
