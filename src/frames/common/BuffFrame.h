#pragma once
// "BuffFrame": the hero's buffs (first row) and the pet's (second row) as up to 32 icons each, with
// a tooltip filled from the kind's template. The texts are refreshed once a second from the hero's
// buff list; a right click asks to cancel a cancellable buff. Each row stays packed: a removed icon
// moves to the row's end.
#include <cstdint>
#include <map>
#include <string>
#include <vector>

#include "wnd/BaseDlg.h"

class IBuffData;

namespace KZ {

class CBuffFrame : public CBaseDlg {
public:
    static constexpr int kRowIcons = 32;

    bool Create(const wchar_t* layoutName) override;
    void SetPublisher(IMessagePublisher* publisher) override;
    void OnMessage(uint32_t id, MsgValue wParam, MsgValue lParam) override;
    bool OnUpdate() override;
    void ResetContent() override;
    void Reset() override;
    void ClampToScreen() override;

    void ShowBuff(uint16_t kind, uint32_t value, uint16_t buffId, bool petRow);
    void ShowBuffById(uint16_t buffId, uint32_t value);
    void RemoveBuff(uint16_t kind, bool petRow);
    void RemoveBuffById(uint16_t buffId);
    void ClearBuffs();
    bool OnIconMouseUp(const CEGUI::EventArgs& args);

    // The tooltip template of a kind filled with the value.
    std::wstring FillTemplate(uint16_t kind, uint32_t value, const std::wstring& text);
    CEGUI::Window* GetKindIcon(uint16_t kind) const;
    const std::vector<CEGUI::Window*>& Row(bool petRow) const { return petRow ? m_petRow : m_playerRow; }

private:
    std::vector<CEGUI::Window*> m_playerRow, m_petRow;
    std::map<uint16_t, CEGUI::Window*> m_kinds;
    IBuffData* m_pBuffData = nullptr;
    bool m_bKind30Pending = false;
    uint32_t m_dwKind30Value = 0;
};

}  // namespace KZ
