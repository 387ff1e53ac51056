#pragma once
// What the pet item window and the mount item window share: twenty slots showing a page of the
// main bag's items that the game logic lists for a target (a 90-entry table), paging, the selection
// frame, stack counts, icons and the item tooltip.
#include <cstdint>
#include <string>

#include "quenby/WorldLogic.h"
#include "wnd/BaseDlg.h"

namespace CEGUI {
class Window;
}
class IBag;
class IItem;

namespace KZ {

class CUsableItemPanel : public CBaseDlg {
public:
    static constexpr int kSlots = 20;
    static constexpr int kEntries = 90;

    explicit CUsableItemPanel(const char* prefix) : m_strPrefix(prefix) {}

    void ResetContent() override { m_pHighlighted = nullptr; }

    int32_t GetSelectedEntry() const { return m_nSelected; }
    int32_t GetPage() const { return m_nPage; }
    int32_t GetListedCount() const { return m_nListed; }
    const STRU_USABLE_ITEM_ENTRY& GetEntry(int i) const { return m_entries[i]; }
    CEGUI::Window* GetHighlightedSlot() const { return m_pHighlighted; }

protected:
    CEGUI::Window* W(const char* name) const;
    // Looks the widgets up and binds the slots, close, paging and bag events.
    void BindCommon();
    // The main bag (id 2), or null.
    IBag* MainBag() const;
    // The item of the selected entry, or null (also when the entry is outside the listing).
    IItem* SelectedItem(IBag* bag) const;
    bool EntryListed(int32_t entry) const { return entry >= 0 && entry < m_nListed && entry < kEntries; }
    // Refresh steps shared by both windows: the gone selection, the table cleared, the listing
    // (ListEntries), then the slots of the page.
    void RefreshSlots(IBag* bag);
    virtual void ListEntries(IBag* bag) = 0;
    // Whether paging is allowed now (the pet item window refuses it in its health-display mode).
    virtual bool PagingAllowed() const { return true; }
    // Whether a slot click is reported to the new-player guide.
    virtual bool ReportsSlotClicks() const { return true; }
    // The quick use's selection: false when the slot shows no usable listed item.
    bool SelectForQuickUse(CEGUI::Window* slot, IBag*& bag, IItem*& item);

    virtual bool OnSlotMouseDown(const CEGUI::EventArgs& args);
    virtual bool OnSlotRightClick(const CEGUI::EventArgs& args) = 0;
    bool OnSlotMouseMove(const CEGUI::EventArgs& args);
    bool OnCloseClick(const CEGUI::EventArgs& args) { return OnClose(args); }
    bool OnPrevPageClick(const CEGUI::EventArgs& args);
    bool OnNextPageClick(const CEGUI::EventArgs& args);
    virtual bool OnUseClick(const CEGUI::EventArgs& args) = 0;
    bool OnBagMouseDown(const CEGUI::EventArgs&) { return true; }
    // Writes "请选择欲对" + name + "使用的物品" to the description line.
    void SetDescTarget(const std::wstring& name);
    void SetDesc(const std::wstring& text);
    // The close steps both windows share after their own: guide effects off, a pending step ended.
    void EndGuideOnClose();
    // The close steps both windows start with: false for a right click; else the first entry and
    // page come back and the named window hides.
    bool BeginClose(const CEGUI::EventArgs& args, const wchar_t* frameName);
    // The refresh's first steps: the Use button's caption, the company button hidden, then the
    // caption; null (caption untouched) without a main bag.
    IBag* ResetHeader(const wchar_t* caption);
    // A text id the game logic hands over, shown unless it is the no-text value.
    void ShowHintId(MsgValue textId);

    std::string m_strPrefix;
    int32_t m_nSelected = 0;
    int32_t m_nPage = 0;
    int32_t m_nListed = 0;
    STRU_USABLE_ITEM_ENTRY m_entries[kEntries] = {};
    CEGUI::Window* m_pHighlighted = nullptr;
    CEGUI::Window* m_pSlots[kSlots] = {};
    CEGUI::Window* m_pUseBtn = nullptr;
    CEGUI::Window* m_pCompanyBtn = nullptr;
    CEGUI::Window* m_pCaption = nullptr;
};

}  // namespace KZ
