/*
 * Small services of the GUI manager: sending messages through the publisher, showing hints,
 * building the window title, asking before the item on the cursor is discarded, and opening the
 * estate context menus, plus a scan of the hero's bag for a kind 54 item. Most methods return
 * quietly when the publisher, hint manager or window manager pointer is null. The discard question
 * fills the hint manager's shared string list with the item name for both the hint and the message
 * box. When no message box is already open, it shows hint 7022 and subscribes this manager to the
 * box's answer.
 */
#include <cwchar>

#include <CEGUI/CEGUI.h>

#include "Mgr/GuiHintMsgMgr.h"
#include "Mgr/GuiMgr.h"
#include "Mgr/MsgIds.h"
#include "behaviour/GuiStateBehavior.h"
#include "frames/common/BlankMenuFrame.h"
#include "frames/common/HomeEleMenuFrame.h"
#include "frames/common/MessageFrame.h"
#include "quenby/MenuLogic.h"
#include "quenby/MgrLogic.h"
#include "wendrel/PickupCtrl.h"
#include "win32/Win32.h"
#include "wnd/BaseDlg.h"
#include "wnd/WndMgr.h"

// The publisher is sent the id and the value, with 1 and two zeros in the other slots.
void CGuiMgr::SendMsg(uint32_t id, uint32_t value) {
    if (m_pPublisher)
        m_pPublisher->Send(id, 1, value, 0, 0);
}

void CGuiMgr::ShowHint(uint32_t textId) {
    if (m_pHintMgr)
        m_pHintMgr->ShowHintNoArgs(textId);
}

// Returns null, not a pointer to an empty string, when no return frame is stored.
const wchar_t* CGuiMgr::GetReturnFrameName() const {
    return m_strReturnFrame.empty() ? nullptr : m_strReturnFrame.c_str();
}

// Builds the title from the base caption. With withHero it appends the map name, then, when a hero
// exists, the hero's name, the profession (cut to 40 characters, or a fixed fallback text when it
// is null) and the level with a suffix. Each part is preceded by a space. Without a hero only the
// map name is added.
void CGuiMgr::UpdateWindowTitle(bool withHero) {
    std::wstring text = m_szBaseCaption;
    if (withHero) {
        IMgrLogic* logic = GetMgrLogic();
        std::wstring addition;
        if (const wchar_t* map = logic->GetMapName(logic->GetCurrentMapId()))
            addition += std::wstring(L" ") + map;
        if (IHero* hero = GetGlobalGameCore()->GetHero()) {
            addition += L" ";
            addition += hero->GetName() ? hero->GetName() : L"";
            if (logic->HasSkillMgr()) {
                const wchar_t* profession = logic->GetProfessionName();
                addition += L" ";
                addition += profession ? std::wstring(profession).substr(0, 40) : std::wstring(L"无职业");
            }
            addition += L" " + std::to_wstring(hero->GetLevel()) + L"级";
        }
        text += addition;
    }
    SetWindowTextW(m_hGameWnd, text.c_str());
}

// Returns false when there is nothing to ask: no window manager, no pickup control, a pickup kind
// outside 1 to 5, or a bag item that cannot be read. The last case also clears the pickup info.
// Every other path returns true.
bool CGuiMgr::AskDiscardPickedItem() {
    if (!m_pWndMgr)
        return false;
    CEGUI::CPickupCtrl* pickup = m_pWndMgr->GetPickupCtrl();
    if (!pickup)
        return false;
    CEGUI::STRU_PICKUP_INFO& info = pickup->GetPickupInfo();
    if (info.kind < 1 || info.kind > 5)
        return false;
    IMgrLogic* logic = GetMgrLogic();
    STRU_MGR_ITEM item;
    // The container must fit in uint8_t before the cast; 300, for example, would otherwise wrap to
    // 44 and read the wrong container.
    if (info.container < 0 || info.container > 255 ||
        !logic->GetBagItem(static_cast<uint8_t>(info.container), info.index, &item)) {
        pickup->SetPickupInfo(CEGUI::STRU_PICKUP_INFO());
        return false;
    }
    if (!item.discardable) {
        ShowHint(7005);
        return true;
    }
    if (!m_pHintMgr)
        return true;
    if (!item.name.empty())
        m_pHintMgr->SharedStrings().assign(1, item.name);
    else
        m_pHintMgr->SharedStrings().clear();
    // When the message frame is already visible, the formatted text is queued on it, cut to 40
    // characters, instead of a new hint being shown.
    if (m_pWndMgr->HasFrame(L"MessageFrame") && m_pWndMgr->IsFrameVisible(L"MessageFrame", false)) {
        // The hint's own filling puts the name in; its text is never used as a format again.
        std::wstring text;
        m_pHintMgr->FormatHintStrArgs(text, 7022);
        if (auto* box = dynamic_cast<KZ::CMessageFrame*>(m_pWndMgr->GetDlg(L"MessageFrame", true)))
            box->QueueMessage(box, text.substr(0, 40), 3, 2, this);
        return true;
    }
    // Numbers are cleared so the hint takes only the name. Earlier answer subscribers are removed
    // before this manager subscribes, so only this manager is subscribed when the context message
    // with value 2 is sent.
    m_pHintMgr->SharedNumbers().clear();
    m_pHintMgr->ShowHint(7022, {}, m_pHintMgr->SharedStrings());
    if (m_pPublisher) {
        m_pPublisher->ClearSubscribers(MSG_MSGBOX_ANSWER, 0);
        m_pPublisher->Subscribe(MSG_MSGBOX_ANSWER, this);
        m_pPublisher->Send(MSG_MSGBOX_CONTEXT, 0, 2, 0, 0);
    }
    return true;
}

namespace {
// The game's sub-state as the state manager keeps it (2: the estate menus are not offered).
int32_t MenuSubState() {
    IGameStateMgr* state = GetGlobalGameCore()->GetStateMgr();
    return state ? state->GetSubState() : 0;
}
}  // namespace

// Sub-state 2 shows hint 1079 instead of the menu. A query is sent only when the low 16 bits of
// the id exceed 20000: 0x4E21 (20001) is queried, but 0x14E20 has low bits 20000 and is not.
void CGuiMgr::ShowHomeEleMenu(uint32_t elementId, int32_t x, int32_t y) {
    if (MenuSubState() == 2) {
        ShowHint(1079);
        return;
    }
    if (!m_pWndMgr)
        return;
    auto* menu = dynamic_cast<KZ::CHomeEleMenuFrame*>(m_pWndMgr->GetDlg(L"HomeEleMenuFrame", true));
    if (!menu)
        return;
    menu->m_nElementId = static_cast<int32_t>(elementId);
    if (static_cast<uint16_t>(elementId) > 20000)
        GetMenuLogic()->QueryHomeElement(elementId);
    m_pWndMgr->ShowFrame(L"HomeEleMenuFrame", true, true);
    menu->PlaceAt(x, y, true, 10);
}

// The Find item is hidden and the other three are shown. The root is set to a fixed height of 81
// pixels (a UDim with no relative part) to match. The sub-state check and the hint are the same as
// in ShowHomeEleMenu.
void CGuiMgr::ShowBlankMenu(int32_t x, int32_t y) {
    if (MenuSubState() == 2) {
        ShowHint(1079);
        return;
    }
    if (!m_pWndMgr)
        return;
    auto* menu = dynamic_cast<KZ::CBlankMenuFrame*>(m_pWndMgr->GetDlg(L"BlankMenuFrame", true));
    if (!menu || !menu->GetRootWindow())
        return;
    menu->ApplyItemVisible(L"BlankMenuFrame/HomeInfo", true);
    menu->ApplyItemVisible(L"BlankMenuFrame/EleMgr", true);
    menu->ApplyItemVisible(L"BlankMenuFrame/Corp", true);
    menu->ApplyItemVisible(L"BlankMenuFrame/Find", false);
    menu->GetRootWindow()->setHeight(CEGUI::UDim(0, 81));
    m_pWndMgr->ShowFrame(L"BlankMenuFrame", true, true);
    menu->PlaceAt(x, y, true);
}

bool HeroBagHasKind54Item() {
    // Five pages of twenty slots of the bag (container 2). The pages start at 0, 20, 40, 60 and 80;
    // the list once read 0, 20, 40, 70, 60, which scanned slots 60 to 89 twice and never 90 to 99.
    IMgrLogic* logic = GetMgrLogic();
    // Returns true at the first kind 54 item found in container 2. Slots whose read fails are
    // skipped, and the result is false only after all 100 slots have been checked.
    for (int32_t page = 0; page < 5; ++page)
        for (int32_t slot = page * 20; slot < page * 20 + 20; ++slot) {
            STRU_MGR_ITEM item;
            if (logic->GetBagItem(2, slot, &item) && item.kind == 54)
                return true;
        }
    return false;
}
