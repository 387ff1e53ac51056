/*
 * Runs a prize wheel: on the start message the window fills fourteen slots from the activity
 * manager's prizes, shows itself and starts the needle accelerating. Each per-frame tick adjusts
 * the needle's speed in 50 ms steps and advances its angle, while the render pass draws the needle
 * at that angle over the screen centre. The needle stops once it is slow and inside the target's
 * angle window. More than 800 ms later the window closes, the NPC talk ends and the game core is
 * told. The step timer is static, so every instance shares it.
 */
#include "frames/npc/DishGameFrame.h"

#include <cstdio>

#include <CEGUI/CEGUI.h>

#include "frames/common/TooltipsFrame.h"
#include "frames/npc/NpcFrameHelpers.h"
#include "frames/social/NpcSocialServices.h"
#include "moltra/Engine.h"
#include "public/Trevalle/EventArgs.h"
#include "public/Trevalle/UiHelpers.h"
#include "quenby/GameCore.h"
#include "wendrel/WindowExt.h"
#include "wnd/WndImages.h"
#include "wnd/WndMgr.h"

namespace KZ {

namespace {
constexpr uint32_t kMsgStart = 0x2004E1;
constexpr uint32_t kMsgOther = 0x2004E2;
constexpr const char* kNeedleFile = "datafiles/imagesets/homeframe7_1.png";
// Needle sprite rectangle inside the texture: 45 pixels wide and 222 high.
constexpr LONG kNeedleLeft = 467, kNeedleTop = 86, kNeedleRight = 512, kNeedleBottom = 308;
constexpr uint32_t kStepMs = 50;
constexpr uint32_t kEndMs = 800;
// Drawings among the prizes: their tip names the design, not the item's attributes.
constexpr uint32_t kDrawingPrizes[2] = {106027002, 106027003};
}  // namespace

uint32_t CDishGameFrame::s_dwStepTimer = 0;

CDishGameFrame::~CDishGameFrame() {
    IRenderer* renderer = GetRenderer();
    if (!renderer)
        return;
    if (m_hNeedle)
        renderer->FreeHandle(m_hNeedle);
    if (m_pNeedle)
        renderer->ReleaseTexture(m_pNeedle);
}

void CDishGameFrame::SetPublisher(IMessagePublisher* publisher) {
    CBaseDlg::SetPublisher(publisher);
    // Both ids are subscribed, but OnMessage acts only on kMsgStart; any other id only makes sure
    // the window is created.
    if (publisher)
        for (uint32_t id : {kMsgStart, kMsgOther})
            publisher->Subscribe(id, this);
}

bool CDishGameFrame::Create(const wchar_t* layoutName) {
    if (!CBaseDlg::Create(layoutName))
        return false;
    if (m_pWndMgr)
        m_pWndMgr->GetDlg(L"TooltipsFrame", true);
    char path[64];
    // Slots and money bags are found by two-digit names, Slot00 to Slot13. Bags start hidden and
    // are shown only for non-item prizes.
    for (int i = 0; i < kSlots; ++i) {
        std::snprintf(path, sizeof path, "DishGameFrame/Slot%02d", i);
        m_pSlots[i] = GetChildWindow(path);
        std::snprintf(path, sizeof path, "DishGameFrame/MoneyBag%02d", i);
        m_pMoneyBags[i] = GetChildWindow(path);
        if (m_pSlots[i]) {
            AddConnection(m_pSlots[i]->subscribeEvent(CEGUI::Window::EventMouseMove,
                                                      CEGUI::Event::Subscriber(&CDishGameFrame::OnSlotMove, this)));
            AddConnection(m_pSlots[i]->subscribeEvent(CEGUI::Window::EventMouseLeavesArea,
                                                      CEGUI::Event::Subscriber(&CDishGameFrame::OnSlotLeaves, this)));
        }
        if (m_pMoneyBags[i])
            m_pMoneyBags[i]->setVisible(false);
    }
    CenterOnScreen();
    IRenderer* renderer = GetRenderer();
    // The needle texture is made once; the handle check keeps a repeated Create from leaking a
    // second texture.
    if (renderer && !m_hNeedle) {
        m_hNeedle = renderer->CreateHandle(RENDER_HANDLE_TEXTURE);
        m_pNeedle = renderer->CreateTexture(512, 512);
        if (m_pNeedle)
            renderer->BindTexture(m_hNeedle, m_pNeedle, 0);
        renderer->LoadTextureFile(m_hNeedle, kNeedleFile, 0);
    }
    return true;
}

void CDishGameFrame::OnMessage(uint32_t id, MsgValue, MsgValue) {
    // Creation is lazy, from the stored layout name; if it fails, the message is dropped.
    if (!m_bCreated && !Create(m_strLayoutName.c_str()))
        return;
    if (id != kMsgStart)
        return;
    Refresh();
    if (m_pWndMgr)
        m_pWndMgr->ShowFrame(L"DishGameFrame", true, false);
}

void CDishGameFrame::DrawNeedle(float angle) {
    IRenderer* renderer = GetRenderer();
    if (!renderer)
        return;
    const LONG width = kNeedleRight - kNeedleLeft, height = kNeedleBottom - kNeedleTop;
    const RECT source{kNeedleLeft, kNeedleTop, kNeedleRight, kNeedleBottom};
    // Centres the sprite on screen. For example, a 1024 by 768 screen gives left (1024-45)/2 = 489
    // and top (768-222)/2 = 273.
    const LONG left = (renderer->GetScreenWidth() - width) / 2;
    const LONG top = (renderer->GetScreenHeight() - height) / 2;
    const RECT destination{left, top, left + width, top + height};
    renderer->DrawTextureEx(m_pNeedle, &source, &destination, 2, 0xFFFFFFFF, angle);
}

void CDishGameFrame::RenderPointer() {
    // An angle of exactly 0 draws nothing, so the needle is invisible until the first move.
    if (!m_bCreated || !m_pRootWnd || !m_pRootWnd->isVisible() || m_nAngle == 0)
        return;
    DrawNeedle(static_cast<float>(m_nAngle));
}

void CDishGameFrame::Refresh() {
    if (!m_bCreated)
        return;
    DrawNeedle(0.0f);
    // The spin restarts only if the window is already shown; the first start message refreshes
    // before ShowFrame.
    if (IsShown())
        m_byAccelerating = 1;
    IActivityMgr* activities = m_pGameCore ? m_pGameCore->GetActivityMgr() : nullptr;
    if (activities)
        m_byTarget = activities->GetDishTarget();
    IItemDataMgr* items = m_pGameCore ? m_pGameCore->GetItemDataMgr() : nullptr;
    IGameDataMgr* gameData = m_pGameCore ? m_pGameCore->GetGameDataMgr() : nullptr;
    for (int i = 0; i < kSlots; ++i) {
        CEGUI::Window* slot = m_pSlots[i];
        if (!slot)
            continue;
        slot->setEnabled(true);
        slot->setProperty("ImageColours", GetWhiteColourRect());
        const STRU_DISH_PRIZE* prize = activities ? activities->GetDishPrize(static_cast<uint8_t>(i)) : nullptr;
        if (!prize)
            continue;
        // Prize kinds other than 0 and 2 show a money bag in place of an item icon.
        if (prize->byKind != 0 && prize->byKind != 2) {
            slot->setVisible(false);
            if (m_pMoneyBags[i])
                m_pMoneyBags[i]->setVisible(true);
        } else if (IItemData* data = items ? items->GetItemData(static_cast<int32_t>(prize->dwItemTypeId)) : nullptr) {
            std::wstring file;
            int32_t l = 0, t = 0, r = 0, b = 0;
            if (data->GetIcon(&file, &l, &t, &r, &b))
                SetImageFromFile(file, l, t, r, b, slot, true, 1.0f, 1.0f);
            const auto& ext = data->GetExtData();
            const auto effect = ext.find(11);
            if (effect != ext.end())
                ApplySlotQuality(gameData, slot, data->GetKind(), data->GetGrade(), static_cast<uint8_t>(effect->second));
        }
        // The item type id is stored on the slot so OnSlotMove can find the item for its tooltip;
        // slots without a prize keep their previous id.
        slot->setID(prize->dwItemTypeId);
    }
}

bool CDishGameFrame::InStopWindow(uint8_t target, int32_t angle) {
    // With target 0 the needle must be within 2 degrees of zero. Otherwise the window is target*24
    // < c < target*27, exclusive. For example, target 5 accepts 121 to 134 degrees.
    const int32_t c = angle % 360;
    if (target == 0)
        return c < 2 || c > 358;
    return target * 24 < c && c < target * 27;
}

void CDishGameFrame::UpdateScenePosition(uint32_t elapsedMs) {
    // The speed changes at most once per step, after more than 50 ms have built up in the shared
    // timer. It rises by 0.5 until it reaches 40, then falls by 0.5 while it is at least 10, then
    // by 0.1 until the stop window is hit.
    if (!m_byStopped && s_dwStepTimer > kStepMs) {
        if (m_byAccelerating || m_fSpeed < 0.0f) {
            m_fSpeed += 0.5f;
        } else if (m_fSpeed >= 10.0f) {
            m_fSpeed -= 0.5f;
        } else if (InStopWindow(m_byTarget, m_nAngle)) {
            m_fSpeed = 0.0f;
            m_byStopped = 1;
        } else {
            m_fSpeed -= 0.1f;
        }
        if (m_fSpeed >= 40.0f)
            m_byAccelerating = 0;
        s_dwStepTimer = 0;
    }
    // After a stop, the timer was reset at the last step, so the window closes once more than 800
    // ms have passed. A speed that drops below zero without stopping also ends the game.
    if ((m_byStopped && s_dwStepTimer > kEndMs) || (!m_byStopped && m_fSpeed < 0.0f))
        EndGame();
    s_dwStepTimer += elapsedMs;
    // The angle is truncated toward zero. For example, angle 100 at speed 9.7 becomes 109.
    m_nAngle = static_cast<int32_t>(static_cast<float>(m_nAngle) + m_fSpeed);
}

void CDishGameFrame::EndGame() {
    if (m_pWndMgr)
        m_pWndMgr->HideFrameByName(L"DishGameFrame");
    EndNpcTalk();
    if (m_pGameCore)
        m_pGameCore->OnDishGameEnd();
    // Only the stop flag is cleared here; the angle and speed carry over into the next spin.
    m_byStopped = 0;
}

bool CDishGameFrame::OnSlotMove(const CEGUI::EventArgs& args) {
    CEGUI::Window* slot = EventWindow(args);
    // Slots whose id is 0 never show a tooltip.
    if (!slot || slot->getID() == 0 || !m_pWndMgr)
        return true;
    IItemDataMgr* items = m_pGameCore ? m_pGameCore->GetItemDataMgr() : nullptr;
    IItemData* data = items ? items->GetItemData(static_cast<int32_t>(slot->getID())) : nullptr;
    auto* tip = dynamic_cast<CTooltipsFrame*>(m_pWndMgr->GetDlg(L"TooltipsFrame", true));
    if (!data || !tip) {
        if (m_pWndMgr->IsFrameVisible(L"TooltipsFrame", false))
            m_pWndMgr->HideFrameByName(L"TooltipsFrame");
        return true;
    }
    if (!m_pWndMgr->IsFrameVisible(L"TooltipsFrame", false))
        m_pWndMgr->ShowFrame(L"TooltipsFrame", true, true);
    const CEGUI::Vector2f at = MousePosition();
    // The two drawing prizes get the description tip; every other item gets the full item info tip
    // with an empty extended-info record.
    if (slot->getID() == kDrawingPrizes[0] || slot->getID() == kDrawingPrizes[1]) {
        tip->ShowItemDescTip(data, at.d_x, at.d_y);
        return true;
    }
    STRU_ITEM_EXT_INFO ext;
    tip->ShowItemInfoTip(data->GetTipData(), data->GetIconInfo(), &ext, at.d_x, at.d_y, 0, false, true);
    return true;
}

bool CDishGameFrame::OnSlotLeaves(const CEGUI::EventArgs&) {
    if (m_pWndMgr)
        m_pWndMgr->HideFrameByName(L"TooltipsFrame");
    return true;
}

}  // namespace KZ
