#pragma once
// What both editions' rankings windows share: the rows of a ranking list filled from a pool of cells
// that is reused from page to page, the paging steps and the names of ranking records.
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

namespace CEGUI {
class MultiColumnList;
}  // namespace CEGUI
class CSelectListBoxItem_ManualDelete;

namespace KZ {

class CRankingRows {
public:
    CRankingRows() = default;
    CRankingRows(const CRankingRows&) = delete;
    CRankingRows& operator=(const CRankingRows&) = delete;
    // Takes the cells out of the list (when it still lives) and frees them.
    ~CRankingRows();

    void Attach(CEGUI::MultiColumnList* list) { m_pList = list; }
    CEGUI::MultiColumnList* List() const { return m_pList; }
    // Empties the list and makes sure the pool holds 100 cells; cells are then taken from the first.
    void Reset();
    // Adds a row of cells, the first (the rank) carrying the data; the row's id is its index. A row
    // that would run past the pool is left out: false.
    bool AddRow(const std::vector<std::wstring>& cells, void* userData = nullptr);
    size_t PoolSize() const { return m_pool.size(); }

private:
    CEGUI::MultiColumnList* m_pList = nullptr;
    std::vector<CSelectListBoxItem_ManualDelete*> m_pool;
    size_t m_nextCell = 0;
};

// Paging through a ranking: the page before (false on the first) and the page after (false on the
// last of pageCount pages).
bool StepRankingPageBack(uint32_t& page);
bool StepRankingPageOn(uint32_t& page, uint32_t pageCount);

// A name of a ranking record: at most `length` characters, cut at the buffer's end and at the
// first zero.
std::wstring RankingName(const char16_t* name, size_t capacity, size_t length);

}  // namespace KZ
