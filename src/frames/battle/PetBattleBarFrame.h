#pragma once
// The pet's battle command bar "PetBattleBarFrame": after the hero's command it commands the
// fighting pet and then the hero's generals, one command step each (0 the pet, 1 and 2 the first and
// second general, 3 the hero in a general's form), with the commanded unit's portrait and values.
#include <cstdint>

#include "Mgr/GuiHotKeyMgr.h"
#include "wnd/BaseDlg.h"

namespace CEGUI {
class Window;
}
class IPet;

namespace KZ {

class CPetBattleBarFrame : public CBaseDlg, public IBattleKeyBar {
public:
    enum EButton { kSkill, kItem, kDefense, kEscape, kProtect, kButtons };

    bool Create(const wchar_t* layoutName) override;
    bool OnHidden(const CEGUI::EventArgs& args) override;
    void ClampToScreen() override { Refresh(); }

    void Refresh();
    void SetCommandState(uint8_t step);
    void UpdateTexts();
    void SetPictureId(uint32_t id) { m_dwPictureId = id; }
    uint32_t GetPictureId() const { return m_dwPictureId; }
    uint8_t GetCommandStep() const { return m_byStep; }

    bool OnSkillClick(const CEGUI::EventArgs& args);
    bool OnItemClick(const CEGUI::EventArgs& args);
    bool OnDefenseClick(const CEGUI::EventArgs& args);
    bool OnEscapeClick(const CEGUI::EventArgs& args);
    bool OnProtectClick(const CEGUI::EventArgs& args);

    void OnSkillClick() override;
    void OnItemClick() override;
    void OnDefenseClick() override;
    void OnProtectClick() override;
    void OnEscapeClick() override;
    bool IsSkillUsable() const override;
    bool IsItemUsable() const override;
    bool IsDefenseUsable() const override;
    bool IsProtectUsable() const override;
    bool IsEscapeUsable() const override;
    // The hot key that gives the hero's command itself hands the turn on with a step.
    void SetCommandState(uint32_t petId, int32_t state) override;

private:
    void CloseCommandWindows();
    IPet* BattlePet() const;
    // Defense and Escape: the next unit's step after a general's or the pet's command.
    void AdvanceStep();
    // Defense and escape: the pet's or the general's command of the kind, then the next step.
    bool SubmitPlainCommand(const CEGUI::EventArgs& args, uint8_t kind, bool defense, uint32_t doneMsg);

    CEGUI::Window* m_pButtons[kButtons] = {};
    CEGUI::Window* m_pPortrait = nullptr;
    uint32_t m_dwPictureId = 0;
    uint8_t m_byStep = 0;
    CEGUI::Window* m_pText[3] = {};
};

}  // namespace KZ
