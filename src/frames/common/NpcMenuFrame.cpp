/*
 * Drives the context menu over one estate resource point, identified by m_dwTarget, which
 * SetTarget sets before the menu is shown. Create binds the four items to their handlers. Refresh
 * hides, enables and recaptions items from the NPC kind and the point's state. Each handler acts
 * only on a left click and works through the menu logic; destroy goes through a confirmation
 * first.
 */
#include "frames/common/NpcMenuFrame.h"

#include <CEGUI/CEGUI.h>

#include "Mgr/GuiMgr.h"
#include "frames/common/MenuTargetFrames.h"
#include "quenby/GameCore.h"
#include "quenby/MenuLogic.h"
#include "wnd/WndMgr.h"

namespace KZ {

bool CNpcMenuFrame::Create(const wchar_t* layoutName) {
    if (!CBasePopMenu::Create(layoutName))
        return false;
    BindItem(L"NpcMenuFrame/Move", &CNpcMenuFrame::OnMove);
    BindItem(L"NpcMenuFrame/Destroy", &CNpcMenuFrame::OnDestroy);
    BindItem(L"NpcMenuFrame/Collect", &CNpcMenuFrame::OnCollect);
    BindItem(L"NpcMenuFrame/BatchCollect", &CNpcMenuFrame::OnBatchCollect);
    return true;
}

void CNpcMenuFrame::Refresh() {
    INpcMgr* npcs = m_pGameCore ? m_pGameCore->GetNpcMgr() : nullptr;
    // Kind 4 hides every item but Move. A missing NPC manager reads as kind 0, so all items show.
    const int32_t kind = npcs ? npcs->GetKind(m_dwTarget) : 0;
    const bool collectable = kind != 4;
    for (const wchar_t* path : {L"NpcMenuFrame/Destroy", L"NpcMenuFrame/Collect", L"NpcMenuFrame/BatchCollect"})
        SetItemVisible(path, collectable);
    if (!collectable)
        return;
    const STRU_MENU_RESOURCE_POINT* point = Logic()->GetResourcePoint(m_dwTarget);
    if (!point)
        return;
    SetItemEnabled(L"NpcMenuFrame/Collect", point->collectable);
    // State 2 is what OnCollect sets after starting work. In that state the collect item shows the
    // stop caption, and Move and Destroy are disabled.
    SetItemCaption(L"NpcMenuFrame/Collect", point->collectable && point->state == 2 ? L"停    止" : L"采    集");
    SetItemEnabled(L"NpcMenuFrame/Destroy", point->state != 2);
    SetItemEnabled(L"NpcMenuFrame/Move", point->state != 2);
}

bool CNpcMenuFrame::OnMove(const CEGUI::EventArgs& args) {
    if (!IsLeftClick(args))
        return false;
    IMenuLogic* logic = Logic();
    // The low 16 bits of the target id serve as the template id for the look and name lookups.
    const uint16_t templateId = static_cast<uint16_t>(m_dwTarget & 0xFFFF);
    uint32_t look = 0;
    if (!logic->HasNpc(m_dwTarget) || !logic->GetResourceTemplateLook(templateId, &look))
        return false;
    const CEGUI::Vector2f cursor =
        CEGUI::System::getSingleton().getDefaultGUIContext().getMouseCursor().getPosition();
    int32_t cellX = 0, cellY = 0;
    logic->ScreenToCell(static_cast<int32_t>(cursor.d_x), static_cast<int32_t>(cursor.d_y), &cellX, &cellY);
    if (m_pGuiMgr)
        m_pGuiMgr->SetMovingElement(m_dwTarget);
    // The cursor's map cell is the start point. Placement is begun before the object, source and
    // position are set.
    logic->BeginPlace(4, 0, -1, cellX, cellY);
    logic->AddPlaceObject(m_dwTarget, look, templateId, cellX, cellY);
    logic->SetPlaceSource(m_dwTarget);
    logic->SetPlacePos(cellX, cellY);
    return true;
}

bool CNpcMenuFrame::OnDestroy(const CEGUI::EventArgs& args) {
    if (!IsLeftClick(args))
        return false;
    const wchar_t* name = Logic()->GetNpcInfoName(static_cast<uint16_t>(m_dwTarget & 0xFFFF));
    if (!name)
        return false;
    const uint32_t point = m_dwTarget;
    // The point id is copied into the callback, so the confirmation acts on this point even if the
    // menu is retargeted before the answer.
    AskConfirm(1134, {name}, std::make_unique<CMenuConfirm>([point] { GetMenuLogic()->DestroyResource(point); }));
    return true;
}

bool CNpcMenuFrame::OnCollect(const CEGUI::EventArgs& args) {
    if (!IsLeftClick(args))
        return false;
    IMenuLogic* logic = Logic();
    STRU_MENU_WORK work;
    // Nothing starts when the point is already worked or is the current work's target. A work
    // found by FindWork also ends the click. An uncollectable kind or a lack of free slots shows a
    // hint instead.
    if (logic->GetCurrentWork(&work) && (logic->IsTargetWorked(m_dwTarget) || work.targetId == m_dwTarget))
        return false;
    if (logic->FindWork(&work))
        return true;
    const STRU_MENU_RESOURCE_POINT* point = logic->GetResourcePoint(m_dwTarget);
    if (point && !logic->CanCollectKind(point->templateId)) {
        Hint(17007);
        return false;
    }
    if (logic->FindFreeSlot(2) == -1) {
        Hint(6024);
        return true;
    }
    logic->StartWork(m_dwTarget);
    if (point)
        logic->SetResourcePointState(m_dwTarget, 2);
    return true;
}

bool CNpcMenuFrame::OnBatchCollect(const CEGUI::EventArgs& args) {
    if (!IsLeftClick(args) || !m_pWndMgr)
        return false;
    if (auto* manager = dynamic_cast<CHomeEleMgrFrame*>(m_pWndMgr->GetDlg(L"HomeEleMgrFrame", true)))
        manager->SelectTabByKind(m_dwTarget);
    m_pWndMgr->ShowFrame(L"HomeEleMgrFrame", true, true);
    return true;
}

}  // namespace KZ
