/*
 * Declares three dialogs built on CBaseDlgEx and two free helpers that turn a 64-bit booked-hour
 * mask into a half-day's free-hour list and its display text. CMarryFrame keeps that mask, and
 * GetBookedMask exposes it. CMarryList keeps a page of STRU_COUPLE_ENTRY records with the page
 * number and page count. CMarrySkillStudyFrame holds four parallel arrays of child windows, one
 * slot per skill place, and the index of the chosen place. Each dialog overrides the base
 * lifecycle hooks (Create, SetPublisher, OnMessage, OnClose, ClampToScreen) and adds its own click
 * handlers.
 */
#pragma once
// The marriage windows: "MarryFrame" books a wedding of one of two kinds in a free hour of a
// half-day; "MarryList" pages through married players and acts on one; "MarrySkillStudyFrame"
// shows the hero's four couple skills and studies the chosen one.
#include <cstdint>
#include <string>
#include <vector>

#include "quenby/Social.h"
#include "wnd/BaseDlg.h"

class IMarriageMgr;
class CSelectListBoxItem_ManualDelete;

namespace CEGUI {
class CRichEdit;
class Combobox;
class MultiColumnList;
class ToggleButton;
}  // namespace CEGUI

namespace KZ {

// The hour list of a half-day: the free hours' indexes (0 to 11) in order, from the booked-hour mask.
std::vector<uint8_t> FreeHoursOfHalfDay(uint64_t bookedMask, uint8_t halfDay);
// "%02d:00-%02d:00" of hour i of half-day d.
std::wstring HourSlotText(uint8_t halfDay, uint8_t hour);

class CMarryFrame : public CBaseDlgEx {
public:
    // Class-scoped message id, named only by its own value.
    enum : uint32_t { MSG_201216 = 0x201216 };

    CMarryFrame();
    ~CMarryFrame() override;
    void OnMessage(uint32_t id, MsgValue wParam, MsgValue lParam) override;
    bool Create(const wchar_t* layoutName) override;
    void SetPublisher(IMessagePublisher* publisher) override;
    bool OnClose(const CEGUI::EventArgs& args) override;
    void ClampToScreen() override;

    bool OnDayChanged(const CEGUI::EventArgs& args);
    void FillTimeSlots();
    bool OnKindClicked(const CEGUI::EventArgs& args);
    void ShowKindTips(CEGUI::ToggleButton* box);
    bool OnCommit(const CEGUI::EventArgs& args);

    uint64_t GetBookedMask() const { return m_qwMask; }

private:
    // Both kind arrays are zero-initialised, so an index whose child window is never bound stays
    // null.
    CEGUI::ToggleButton* m_pKind[2] = {};
    CEGUI::Window* m_pKindName[2] = {};
    CEGUI::CRichEdit* m_pTips = nullptr;
    CEGUI::Combobox* m_pDay = nullptr;
    CEGUI::Combobox* m_pHour = nullptr;
    // List item objects owned by this frame through a vector of raw pointers.
    std::vector<CSelectListBoxItem_ManualDelete*> m_items;
    // Starts at 0 until the frame sets it, and GetBookedMask reports it unchanged.
    uint64_t m_qwMask = 0;
};

class CMarryList : public CBaseDlgEx {
public:
    enum : uint32_t { MSG_201212 = 0x201212 };
    // Same value as CCandidateFrame::kMaxRows, 20.
    static constexpr size_t kRows = 20;

    CMarryList();
    ~CMarryList() override;
    void OnMessage(uint32_t id, MsgValue wParam, MsgValue lParam) override;
    bool Create(const wchar_t* layoutName) override;
    void SetPublisher(IMessagePublisher* publisher) override;
    bool OnClose(const CEGUI::EventArgs& args) override;
    // Any ClampToScreen call from the base class only repaints the list.
    void ClampToScreen() override { Refresh(); }

    void Refresh();
    void OnPage(const STRU_COUPLE_PAGE& page);
    bool OnNextPage(const CEGUI::EventArgs& args);
    bool OnPrevPage(const CEGUI::EventArgs& args);
    bool OnTalk(const CEGUI::EventArgs& args);
    bool OnFriend(const CEGUI::EventArgs& args);
    bool OnFind(const CEGUI::EventArgs& args);
    bool OnHome(const CEGUI::EventArgs& args);

    int32_t GetPageShown() const { return m_nPage; }
    int32_t GetPageCount() const { return m_nPageCount; }
    // A read-only reference to the stored entries, so callers see whatever the last update left in
    // the vector.
    const std::vector<STRU_COUPLE_ENTRY>& Entries() const { return m_entries; }

private:
    // The chosen player's id, or -1 after hint 27015.
    int32_t ChosenId();

    CEGUI::MultiColumnList* m_pList = nullptr;
    CEGUI::Window* m_pPage = nullptr;
    std::vector<CSelectListBoxItem_ManualDelete*> m_items;
    std::vector<STRU_COUPLE_ENTRY> m_entries;
    int32_t m_nPage = 0;
    int32_t m_nPageCount = 0;
    // Starts true, so a fresh list begins in its first-page state.
    bool m_bAskFirstPage = true;
};

class CMarrySkillStudyFrame : public CBaseDlgEx {
public:
    enum : uint32_t { MSG_20121C = 0x20121C };
    // Sizes the four parallel window arrays below, so valid place indexes run from 0 to 3.
    static constexpr int kPlaces = 4;

    void OnMessage(uint32_t id, MsgValue wParam, MsgValue lParam) override;
    bool Create(const wchar_t* layoutName) override;
    void SetPublisher(IMessagePublisher* publisher) override;
    bool OnClose(const CEGUI::EventArgs& args) override;
    void ResetContent() override;
    void Reset() override;
    void ClampToScreen() override { Refresh(); }

    void Refresh();
    void FillSkills();
    void FillSelected();
    bool OnSkillClicked(const CEGUI::EventArgs& args);
    bool OnStudyClicked(const CEGUI::EventArgs& args);

    int32_t GetSelectedPlace() const { return m_nSelected; }

private:
    // Index i of m_pPlace, m_pIcon, m_pName and m_pLevel belongs to the same skill place.
    CEGUI::Window* m_pPlace[kPlaces] = {};
    CEGUI::Window* m_pIcon[kPlaces] = {};
    CEGUI::Window* m_pName[kPlaces] = {};
    CEGUI::Window* m_pLevel[kPlaces] = {};
    CEGUI::CRichEdit* m_pDesc = nullptr;
    CEGUI::Window* m_pGold = nullptr;
    CEGUI::Window* m_pCrystal = nullptr;
    CEGUI::Window* m_pStudy = nullptr;
    // Starts at -1, outside 0 to kPlaces-1, and GetSelectedPlace returns that value until a place
    // is stored.
    int32_t m_nSelected = -1;
    CEGUI::Window* m_pSelectedWnd = nullptr;
};

}  // namespace KZ
