#pragma once
// What the pet training window and the mount training window share: the list of the hero's pets or
// mounts, the eight skill slots with their locks and highlight, the binding card slot, the
// binding and unbinding question (answered by tag), the tips and the model picture.
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "frames/pets/PetModelPicture.h"
#include "wnd/BaseDlg.h"

class CSelectListBoxItem_ManualDelete;
class IHero;
class IPetSkill;

namespace CEGUI {
class Listbox;
}

namespace KZ {

class CSkillBindFrame : public CBaseDlg {
public:
    ~CSkillBindFrame() override;
    bool Create(const wchar_t* layoutName) override;
    bool OnClose(const CEGUI::EventArgs& args) override;
    void ClampToScreen() override { Refresh(); }
    virtual void Refresh() = 0;

    // Openers write the pet or mount the window shows before they refresh it (-1: none).
    void SetRememberedId(int32_t id) { m_nRememberedId = id; }
    int32_t GetRememberedId() const { return m_nRememberedId; }
    uint8_t GetSelectedSlot() const { return m_bySelectedSlot; }
    uint8_t GetCardsNeeded() const { return m_byCardsNeeded; }
    MsgValue GetAskedTag() const { return m_askedTag; }
    const CPetModelPicture& Picture() const { return m_picture; }

protected:
    CSkillBindFrame(const char* prefix, uint32_t cardType, MsgValue bindTag, MsgValue unbindTag);

    // One row of the list: id, name, index among the hero's pets or mounts.
    struct STRU_BIND_ROW {
        int32_t id = -1;
        std::wstring name;
        int32_t index = -1;
    };
    // The list: rows by index (false: no pet or mount there), the highlighted index, the maximum.
    void FillList(uint8_t count, const std::function<bool(uint8_t, STRU_BIND_ROW*)>& row, int32_t highlighted,
                  uint8_t maximum);
    int32_t SelectedRowId() const;  // -1 without a selected row
    // The card slot and its texts; limit: the binding limit is reached.
    void ShowCard(bool limit);
    // The slots: skill by index and whether a skill id is bound.
    void ShowSlots(uint8_t count, const std::function<IPetSkill*(uint8_t)>& skill,
                   const std::function<bool(uint16_t)>& bound);
    // BindBtn enabled and BindCancel disabled, swapped for a bound skill.
    void ApplyButtons(bool bound);
    void MoveSlotMarker(uint8_t slot);
    // Asks the template's question; the answer comes back through AnswerFor.
    void Ask(uint32_t textId, const std::wstring& skillName, bool withCards, MsgValue tag);
    // True when the message is the answer to this window's question with OK; the question is over.
    bool AnswerFor(MsgValue tag, MsgValue answer);
    // An OK to the binding or unbinding question sends the request through RequestBinding.
    void AnswerBinding(MsgValue tag, MsgValue answer);
    virtual void RequestBinding(bool bind) = 0;
    static bool LeftClick(const CEGUI::EventArgs& args);
    static std::wstring SkillName(IPetSkill* skill);
    // A left click on a slot: the old slot loses its frame and the clicked one is selected.
    bool SelectClickedSlot(const CEGUI::EventArgs& args);
    // Neither binding nor unbinding: the selected slot holds no skill.
    void DisableButtons();
    void Hint(uint32_t textId);
    CEGUI::Window* W(const char* name) const;
    IHero* Hero() const;
    // The cards the main bag holds (-1: no main bag).
    int32_t CardsOwned() const;

    virtual bool OnRowSelected(const CEGUI::EventArgs& args) = 0;
    virtual bool OnSlotClick(const CEGUI::EventArgs& args) = 0;
    virtual bool OnBindClick(const CEGUI::EventArgs& args) = 0;
    virtual bool OnUnbindClick(const CEGUI::EventArgs& args) = 0;
    virtual IPetSkill* HoveredSkill(uint8_t slot) = 0;

    const char* m_prefix;
    const uint32_t m_dwCardType;
    const MsgValue m_bindTag, m_unbindTag;
    CEGUI::Listbox* m_pList = nullptr;
    std::vector<CSelectListBoxItem_ManualDelete*> m_rows;
    CEGUI::Window* m_pSlots[8] = {};
    CEGUI::Window* m_pLocks[8] = {};
    int32_t m_nRememberedId = -1;
    uint8_t m_bySelectedSlot = 255;
    uint8_t m_byCardsNeeded = 0;
    MsgValue m_askedTag = 0;
    CPetModelPicture m_picture;

private:
    bool OnSlotHover(const CEGUI::EventArgs& args);
    bool OnTipLeave(const CEGUI::EventArgs& args);
    bool OnCardHover(const CEGUI::EventArgs& args);
    bool OnBuyCardClick(const CEGUI::EventArgs& args);
    bool OnCloseClick(const CEGUI::EventArgs& args);
};

}  // namespace KZ
