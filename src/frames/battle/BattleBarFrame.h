#pragma once
// The hero's battle command bar "BattleBarFrame": attack, skill, stunt, item, defend, protect,
// catch, escape, automatic battle, summoning or recalling a pet and the military skills, with the
// hero's portrait, life, mana and rage. Commands that need no choice go to the battle manager at
// once; the others open a picker or hand over to the battle state's target selection.
#include <cstdint>

#include "Mgr/GuiHotKeyMgr.h"
#include "wnd/BaseDlg.h"

namespace CEGUI {
class Window;
}

namespace KZ {

class CBattleBarFrame : public CBaseDlg, public IBattleKeyBar {
public:
    enum EButton { kEscape, kSkill, kSkill1, kItem, kStunt, kAttack, kDefense, kAuto, kInvoke, kCatch, kProtect, kButtons };

    void OnMessage(uint32_t id, MsgValue wParam, MsgValue lParam) override;
    void SetPublisher(IMessagePublisher* publisher) override;
    bool Create(const wchar_t* layoutName) override;
    bool OnShown(const CEGUI::EventArgs& args) override;
    bool OnHidden(const CEGUI::EventArgs& args) override;
    void ClampToScreen() override { Refresh(); }

    void Refresh();
    void UpdatePortrait();

    bool OnAttackClick(const CEGUI::EventArgs& args);
    bool OnSkillClick(const CEGUI::EventArgs& args);
    bool OnStuntClick(const CEGUI::EventArgs& args);
    bool OnItemClick(const CEGUI::EventArgs& args);
    bool OnDefenseClick(const CEGUI::EventArgs& args);
    bool OnProtectClick(const CEGUI::EventArgs& args);
    bool OnCatchClick(const CEGUI::EventArgs& args);
    bool OnEscapeClick(const CEGUI::EventArgs& args);
    bool OnAutoClick(const CEGUI::EventArgs& args);
    bool OnInvokeClick(const CEGUI::EventArgs& args);
    bool OnMilitaryClick(const CEGUI::EventArgs& args);

    // The hot keys' side: a synthetic left click, and the usable tests.
    void OnSkillClick() override;
    void OnStuntClick() override;
    void OnItemClick() override;
    void OnDefenseClick() override;
    void OnProtectClick() override;
    void OnInvokeClick() override;
    void OnCatchClick() override;
    void OnAutoClick() override;
    void OnEscapeClick() override;
    bool IsEscapeUsable() const override;
    bool IsStuntUsable() const override;
    bool IsDefenseUsable() const override;
    bool IsAutoUsable() const override;
    bool IsCatchUsable() const override;
    bool IsProtectUsable() const override;

    uint32_t GetPortraitId() const { return m_dwPortraitId; }
    CEGUI::Window* GetButton(EButton button) const { return m_pButtons[button]; }

private:
    void CloseCommandWindows();
    // After the hero's command: the pet's bar, or the generals' turn on it.
    void HandOver(bool withGenerals);
    // Defense and escape: one command with no target, then the turn passes on.
    // Attack, catch and protect: the battle state picks the target of the command kind.
    bool TargetCommand(const CEGUI::EventArgs& args, uint32_t msg, uint32_t kind, bool closeChooser);
    bool SubmitPlainCommand(const CEGUI::EventArgs& args, uint8_t kind, bool withGenerals, uint32_t doneMsg);

    CEGUI::Window* m_pButtons[kButtons] = {};
    CEGUI::Window* m_pMilitary = nullptr;
    CEGUI::Window* m_pPortrait = nullptr;
    uint32_t m_dwPortraitId = 0;
    CEGUI::Window* m_pText[3] = {};
};

}  // namespace KZ
