/*
 * Fills ranking lists from a pool of list cells that is kept across pages. Reset empties the list
 * and tops the pool up, and AddRow then hands out cells in order through m_nextCell, so each page
 * starts again from the pool's first cell. The paging steps and RankingName are free functions
 * beside the class.
 */
#include "frames/heads/RankingRows.h"

#include <algorithm>

#include <CEGUI/CEGUI.h>

#include "frames/social/NpcSocialServices.h"
#include "public/Trevalle/UiHelpers.h"

namespace KZ {

namespace {
constexpr size_t kPoolCells = 100;
}

CRankingRows::~CRankingRows() {
    DetachPooledItems(m_pList);
    ClearListItemPool(m_pool);
}

void CRankingRows::Reset() {
    if (m_pList)
        m_pList->resetList();
    // Grows the pool only up to 100 cells, so a pool that is already full is reused as it is.
    GrowListItemPool(kPoolCells, m_pool);
    m_nextCell = 0;
}

bool CRankingRows::AddRow(const std::vector<std::wstring>& cells, void* userData) {
    // The room check counts every given cell, even those past the list's column count that the
    // loop below never takes. With 100 cells and five cells a row, 20 rows fit.
    if (!m_pList || cells.empty() || m_nextCell + cells.size() > m_pool.size())
        return false;
    const auto index = static_cast<uint32_t>(m_pList->getRowCount());
    CSelectListBoxItem_ManualDelete* first = m_pool[m_nextCell++];
    SetListItem(cells[0], first, 0, index);
    first->setUserData(userData);
    const CEGUI::uint row = m_pList->addRow(first, 0, index);
    m_pList->setRowID(row, index);
    // Cells beyond the list's columns are skipped, and each cell goes into the column with that
    // position's id in the row just added.
    for (size_t column = 1; column < cells.size() && column < m_pList->getColumnCount(); ++column) {
        CSelectListBoxItem_ManualDelete* item = m_pool[m_nextCell++];
        SetListItem(cells[column], item, 0, index);
        m_pList->setItem(item, m_pList->getColumnID(static_cast<CEGUI::uint>(column)), row);
    }
    return true;
}

bool StepRankingPageBack(uint32_t& page) {
    if (page == 0)
        return false;
    --page;
    return true;
}

bool StepRankingPageOn(uint32_t& page, uint32_t pageCount) {
    if (page + 1 >= pageCount)
        return false;
    ++page;
    return true;
}

std::wstring RankingName(const char16_t* name, size_t capacity, size_t length) {
    std::wstring text;
    const size_t n = std::min(capacity, length);
    // A null name gives an empty string. Otherwise the copy stops at the smaller of capacity and
    // length, or at the first zero.
    for (size_t i = 0; name && i < n && name[i]; ++i)
        text += static_cast<wchar_t>(name[i]);
    return text;
}

}  // namespace KZ
