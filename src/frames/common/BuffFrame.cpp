/*
 * Buff icons are shown in two rows, one for the player and one for the pet, and each icon is a
 * child window prepared in Create. A disabled icon is a free slot. m_kinds maps each buff kind to
 * the icon showing it, and each icon's user data holds its buff id, where 0 means none. Messages
 * show or remove single kinds. While the frame is registered for updates, OnUpdate also walks the
 * hero's buff list and refreshes every listed buff.
 */
#include "frames/common/BuffFrame.h"

#include <cstdio>
#include <cwchar>

#include <CEGUI/CEGUI.h>

#include "Mgr/GuiHintMsgMgr.h"
#include "Mgr/GuiMgr.h"
#include "Mgr/GuiUtil.h"
#include "Mgr/MsgIds.h"
#include "quenby/Buffs.h"
#include "wnd/GuiText.h"
#include "wnd/WndImages.h"

namespace KZ {
namespace {

constexpr uint32_t kMsgHint = 0x169;
constexpr uint32_t kNoHint = 0x80000000u;
constexpr uint32_t kMsg200B8B = 0x200B8B, kMsg200B9C = 0x200B9C, kMsg200B94 = 0x200B94, kMsg200B95 = 0x200B95,
                   kMsg200BA0 = 0x200BA0, kMsg200BA1 = 0x200BA1, kMsg200BB2 = 0x200BB2, kMsg200B9E = 0x200B9E,
                   kMsg200C38 = 0x200C38;

uint16_t IconBuffId(const CEGUI::Window* icon) {
    // The 16-bit buff id lives in the pointer-sized user data, so 0 means no buff.
    return static_cast<uint16_t>(reinterpret_cast<uintptr_t>(icon->getUserData()));
}
void SetIconBuffId(CEGUI::Window* icon, uint16_t buffId) {
    icon->setUserData(reinterpret_cast<void*>(static_cast<uintptr_t>(buffId)));
}

std::wstring Decimal(int64_t value) {
    wchar_t buffer[32];
    // 32 wide characters hold any int64 value, whose longest form is 20 characters with the sign.
    std::swprintf(buffer, 32, L"%lld", static_cast<long long>(value));
    return buffer;
}

}  // namespace

bool CBuffFrame::Create(const wchar_t* layoutName) {
    if (!CBaseDlg::Create(layoutName))
        return false;
    m_pBuffData = GetBuffData();
    m_playerRow.clear();
    m_petRow.clear();
    m_kinds.clear();
    for (int pet = 0; pet < 2; ++pet) {
        for (int n = 1; n <= kRowIcons; ++n) {
            char path[48];
            std::snprintf(path, sizeof(path), pet ? "BuffFrame/PetButton%d" : "BuffFrame/Button%d", n);
            CEGUI::Window* icon = GetChildWindow(path);
            // A missing button is skipped, so a row can hold fewer than kRowIcons icons.
            if (!icon)
                continue;
            icon->setID(static_cast<CEGUI::uint>(n - 1));
            // Each icon starts hidden and disabled, which marks it free for ShowBuff.
            icon->hide();
            icon->disable();
            SetIconBuffId(icon, 0);
            (pet ? m_petRow : m_playerRow).push_back(icon);
            AddConnection(icon->subscribeEvent(CEGUI::Window::EventMouseButtonUp,
                                               CEGUI::Event::Subscriber(&CBuffFrame::OnIconMouseUp, this)));
        }
    }
    return true;
}

void CBuffFrame::SetPublisher(IMessagePublisher* publisher) {
    CBaseDlg::SetPublisher(publisher);
    // Nothing is subscribed without a publisher.
    if (!m_pPublisher)
        return;
    for (uint32_t id : {MSG_200B8E, MSG_200B8F, kMsg200B8B, kMsg200B9C, kMsg200B94, kMsg200B95, kMsg200BA0,
                        kMsg200BA1, MSG_200BB1, kMsg200BB2, MSG_20041D, kMsgHint, kMsg200B9E, kMsg200C38})
        m_pPublisher->Subscribe(id, this);
}

void CBuffFrame::OnMessage(uint32_t id, MsgValue wParam, MsgValue lParam) {
    CBaseDlg::OnMessage(id, wParam, lParam);
    if (!m_bCreated)
        return;
    switch (id) {
    case MSG_200B8E: ShowBuffById(static_cast<uint16_t>(wParam), static_cast<uint32_t>(lParam)); break;
    case MSG_200B8F: RemoveBuffById(static_cast<uint16_t>(wParam)); break;
    case kMsg200B8B: ShowBuff(6, 0, 0, false); break;
    case kMsg200B9C: RemoveBuff(6, false); break;
    case kMsg200B94: ShowBuff(5, 0, 0, false); break;
    case kMsg200B95: RemoveBuff(5, false); break;
    case kMsg200BA0: ShowBuff(25, 0, 0, false); break;
    case kMsg200BA1: RemoveBuff(25, false); break;
    case MSG_200BB1:
    // Both messages re-read the hero's kind 263 count: a positive count shows kind 263, and zero
    // removes it.
    case kMsg200BB2: {
        const STRU_HERO_BUFF_STATE* hero = m_pBuffData ? m_pBuffData->GetHeroBuffs() : nullptr;
        if (hero && hero->dwKind263Count > 0)
            ShowBuff(263, 0, 0, false);
        else
            RemoveBuff(263, false);
        break;
    }
    case MSG_20041D: {
        // The record's first byte is its state.
        const auto* record = reinterpret_cast<const uint8_t*>(static_cast<uintptr_t>(lParam));
        // State 0 removes kind 30.
        if (record && record[0] == 0)
            RemoveBuff(30, false);
        break;
    }
    case kMsgHint:
        if (static_cast<uint32_t>(wParam) != kNoHint && m_pHintMgr)
            m_pHintMgr->ShowHintNoArgs(static_cast<uint32_t>(wParam));
        break;
    default:
        break;
    }
}

std::wstring CBuffFrame::FillTemplate(uint16_t kind, uint32_t value, const std::wstring& text) {
    std::wstring out = text;
    const std::wstring time = FormatTimeSpan(value, true);
    const STRU_HERO_BUFF_STATE* hero = m_pBuffData ? m_pBuffData->GetHeroBuffs() : nullptr;
    // The placeholders filled depend on the kind. Kinds 7 to 11 keep their text unchanged.
    if ((kind >= 1 && kind <= 4) || kind == 35) {
        ReplaceFirst(L"%d", out, time);
    } else if (kind == 6) {
        const STRU_PARTNER_BONUS_INFO* bonus =
            hero && m_pBuffData ? m_pBuffData->GetPartnerBonusInfo(hero->wPartnerBonusId) : nullptr;
        if (bonus) {
            ReplaceFirst(L"%s", out, bonus->name);
            // The percent gets a sign added: 15 gives "15%".
            ReplaceFirst(L"%d", out, Decimal(bonus->nPercent) + L"%");
        }
    } else if (kind >= 7 && kind <= 11) {
    } else if (kind >= 13 && kind <= 18) {
        // The first %d becomes "0" and the second becomes the time span.
        ReplaceFirst(L"%d", out, L"0");
        ReplaceFirst(L"%d", out, time);
    } else if (kind >= 19 && kind <= 21) {
        ReplaceFirst(L"%d", out, Decimal(value));
    } else if (kind >= 26 && kind <= 29) {
        ReplaceFirst(L"%s", out, time);
    } else if (kind == 30) {
        // With no age known yet (0), the text stays unfilled and the value is kept. OnUpdate shows
        // kind 30 again once the age is set.
        if (hero && hero->byAge != 0) {
            ReplaceFirst(L"%d", out, Decimal(value));
            ReplaceFirst(L"%d", out, Decimal(m_pBuffData->GetAgeBuffValue(hero->byAge, value)));
        } else {
            m_bKind30Pending = true;
            m_dwKind30Value = value;
        }
    } else if (kind == 263) {
        ReplaceFirst(L"%d", out, Decimal(hero ? hero->dwKind263Count : 0));
    } else {
        ReplaceFirst(L"%d", out, time);
    }
    return out;
}

void CBuffFrame::ShowBuff(uint16_t kind, uint32_t value, uint16_t buffId, bool petRow) {
    const STRU_BUFF_KIND_INFO* info = m_pBuffData ? m_pBuffData->GetBuffKindInfo(kind) : nullptr;
    if (!info)
        return;
    const std::wstring text = FillTemplate(kind, value, info->tooltip);
    auto it = m_kinds.find(kind);
    // A kind already shown only gets its new buff id and tooltip, and its image stays.
    if (it != m_kinds.end()) {
        SetIconBuffId(it->second, buffId);
        it->second->setTooltipText(ToGuiString(text));
        return;
    }
    for (CEGUI::Window* icon : petRow ? m_petRow : m_playerRow) {
        // The first free icon in the chosen row is used. A full row leaves the buff unshown.
        if (icon->isDisabled()) {
            SetIconBuffId(icon, buffId);
            SetStaticImage(info->image, icon);
            icon->show();
            icon->enable();
            icon->setTooltipText(ToGuiString(text));
            m_kinds[kind] = icon;
            return;
        }
    }
}

void CBuffFrame::ShowBuffById(uint16_t buffId, uint32_t value) {
    const STRU_BUFF_INFO* buff = m_pBuffData ? m_pBuffData->GetBuffInfo(buffId) : nullptr;
    if (buff)
        ShowBuff(buff->wKind, value, buffId, buff->byPet != 0);
}

void CBuffFrame::RemoveBuff(uint16_t kind, bool petRow) {
    auto it = m_kinds.find(kind);
    if (it == m_kinds.end())
        return;
    // Removing kind 1 shows hint 7060 and removing kind 2 shows hint 7061.
    if (m_pHintMgr && (kind == 1 || kind == 2))
        m_pHintMgr->ShowHintNoArgs(kind == 1 ? 7060 : 7061);
    CEGUI::Window* icon = it->second;
    icon->hide();
    icon->disable();
    icon->setID(0);
    std::vector<CEGUI::Window*>& row = petRow ? m_petRow : m_playerRow;
    size_t at = 0;
    while (at < row.size() && row[at] != icon)
        ++at;
    if (at < row.size()) {
        // Each following icon takes the place of the one before it; the removed one goes last.
        CEGUI::URect previous = icon->getArea();
        for (size_t i = at + 1; i < row.size(); ++i) {
            const CEGUI::URect own = row[i]->getArea();
            row[i]->setArea(previous);
            previous = own;
        }
        icon->setArea(previous);
        row.erase(row.begin() + static_cast<std::ptrdiff_t>(at));
        row.push_back(icon);
    }
    m_kinds.erase(it);
}

void CBuffFrame::RemoveBuffById(uint16_t buffId) {
    const STRU_BUFF_INFO* buff = m_pBuffData ? m_pBuffData->GetBuffInfo(buffId) : nullptr;
    if (buff)
        RemoveBuff(buff->wKind, buff->byPet != 0);
}

void CBuffFrame::ClearBuffs() {
    for (auto& kv : m_kinds) {
        kv.second->hide();
        kv.second->disable();
        SetIconBuffId(kv.second, 0);
    }
    m_kinds.clear();
    // The rows are emptied too, so new buffs get no icon until Create builds the rows again.
    m_playerRow.clear();
    m_petRow.clear();
}

bool CBuffFrame::OnUpdate() {
    if (!m_bCreated || !m_pBuffData)
        return false;
    if (const STRU_HERO_BUFF_STATE* hero = m_pBuffData->GetHeroBuffs()) {
        // The list ends at the first zero id. Each listed buff is shown again so its tooltip gets
        // the current value.
        for (const STRU_HERO_BUFF_ENTRY& e : hero->entries) {
            if (e.wBuffId == 0)
                break;
            if (const STRU_BUFF_INFO* buff = m_pBuffData->GetBuffInfo(e.wBuffId))
                ShowBuff(buff->wKind, e.dwValue, e.wBuffId, buff->byPet != 0);
        }
        if (m_bKind30Pending && hero->byAge != 0) {
            m_bKind30Pending = false;
            ShowBuff(30, m_dwKind30Value, 0, false);
        }
    }
    return false;
}

bool CBuffFrame::OnIconMouseUp(const CEGUI::EventArgs& args) {
    const auto& mouse = static_cast<const CEGUI::MouseEventArgs&>(args);
    if (mouse.button != CEGUI::RightButton || !mouse.window || !m_pBuffData)
        return false;
    const uint16_t buffId = IconBuffId(mouse.window);
    if (buffId == 0)
        return false;
    const STRU_HERO_BUFF_STATE* hero = m_pBuffData->GetHeroBuffs();
    bool listed = false;
    // Only buffs among the hero's first kRowIcons entries, and marked cancellable, send a cancel
    // request.
    for (int i = 0; hero && i < kRowIcons; ++i)
        if (hero->entries[i].wBuffId == buffId)
            listed = true;
    const STRU_BUFF_INFO* buff = m_pBuffData->GetBuffInfo(buffId);
    if (!listed || !buff || !buff->byCancellable)
        return false;
    m_pBuffData->RequestCancelBuff(buffId);
    return true;
}

void CBuffFrame::ClampToScreen() {
    CBaseDlg::ClampToScreen();
    // Registering with the update list makes OnUpdate run, and ResetContent removes the
    // registration.
    if (m_pGuiMgr)
        m_pGuiMgr->AddUpdateDlg(this);
}

void CBuffFrame::ResetContent() {
    ClearBuffs();
    if (m_pGuiMgr)
        m_pGuiMgr->RemoveUpdateDlg(this);
}

void CBuffFrame::Reset() {
    ResetContent();
    CBaseDlg::Reset();
}

CEGUI::Window* CBuffFrame::GetKindIcon(uint16_t kind) const {
    auto it = m_kinds.find(kind);
    // Returns null for a kind not currently shown.
    return it == m_kinds.end() ? nullptr : it->second;
}

}  // namespace KZ
