// The new-player guide overlay of every frame: a mouse-transparent highlight with a particle
// effect over one spot of the frame, the tip bubble beside it, and the click that ends the step.
#include <CEGUI/CEGUI.h>

#include "Mgr/GuiMgr.h"
#include "Mgr/MsgIds.h"
#include "moltra/Engine.h"
#include "wendrel/WindowExt.h"
#include "frames/common/TipsBlebFrame.h"
#include "frames/items/PlayerItemFrame.h"
#include "quenby/WorldLogic.h"
#include "wnd/BaseDlg.h"
#include "wnd/GuideBag.h"
#include "wnd/GuideStep.h"
#include "wnd/GuiText.h"
#include "wnd/WndImages.h"
#include "wnd/WndMgr.h"

namespace {
constexpr const char* kDefaultParticle = "data/particle/scene/ty_jm05.pscript";
constexpr const wchar_t* kTipsFrame = L"TipsBlebFrame";
}  // namespace

CEGUI::Window* CBaseDlg::CreateFlashWnd() {
    if (!m_pRootWnd)
        return nullptr;
    int slot = 0;
    for (; slot < 4; ++slot) {
        CEGUI::Window* wnd = m_pGuideWnd[slot];
        if (!wnd)
            break;
        if (!wnd->isVisible())
            return wnd;
    }
    if (slot == 4)
        return nullptr;
    // The name is built whole: a fixed 40-character buffer cut long layout names and made two
    // frames' overlays collide.
    const std::wstring name = m_strLayoutName + L"FlashWnd" + std::to_wstring(slot);
    CEGUI::WindowManager& windows = CEGUI::WindowManager::getSingleton();
    CEGUI::Window* wnd = windows.createWindow("GameLook/ImageButton", ToGuiString(name));
    wnd->setVisible(false);
    wnd->setProperty("NormalImage", "set:GameLook image:VertSliderBody1");
    wnd->setProperty("AlwaysOnTop", "True");
    m_pRootWnd->addChild(wnd);
    m_pGuideWnd[slot] = wnd;
    return wnd;
}

void CBaseDlg::StartGuide(STRU_GUIDE_STEP* step) {
    if (!step)
        return;
    if (m_pGuideStep != step)
        delete m_pGuideStep;  // a new step replaces the pending one
    m_pGuideStep = step;
    CEGUI::Window* wnd = CreateFlashWnd();
    if (!wnd)
        return;
    STRU_GUIDE_STEP rect = *step;
    wnd->setArea(CEGUI::URect(CEGUI::UDim(0, static_cast<float>(rect.left)), CEGUI::UDim(0, static_cast<float>(rect.top)),
                              CEGUI::UDim(0, static_cast<float>(rect.right)),
                              CEGUI::UDim(0, static_cast<float>(rect.bottom))));
    wnd->setVisible(true);
    wnd->setProperty("MousePassThroughEnabled", "True");

    void* renderer = GetRenderer();
    const auto halfW = static_cast<int16_t>(wnd->getPixelSize().d_width / 2);
    const auto halfH = static_cast<int16_t>(wnd->getPixelSize().d_height / 2);
    if (step->particleId != 0) {
        // The game data names particle scripts by id; none is known here, so the overlay shows
        // without a particle, as for an id without a script.
    } else {
        CEGUI::CWindowExt::SetParticle(wnd, renderer, kDefaultParticle, halfW, halfH);
        CEGUI::CWindowExt::ChangeParticle(wnd, renderer, static_cast<int16_t>(wnd->getPixelSize().d_width),
                                          static_cast<int16_t>(wnd->getPixelSize().d_height));
    }

    auto* tips = m_pWndMgr ? dynamic_cast<KZ::CTipsBlebFrame*>(m_pWndMgr->GetDlg(kTipsFrame, true)) : nullptr;
    if (!tips)
        return;
    tips->SetText(step->tipText);
    const STRU_ITEM_ICON* icon = nullptr;
    if (step->kind == 3) {
        // The first bag position holding the item moves the rectangle onto its slot.
        IHero* hero = GetGlobalGameCore()->GetHero();
        IBagMgr* bags = hero ? hero->GetBagMgr() : nullptr;
        IBag* bag = bags ? bags->GetBag(2) : nullptr;
        int32_t positions[90];
        const int32_t found = bag ? bag->FindItemPositions(positions, 90, step->itemTypeId, 1) : 0;
        if (found > 0) {
            int32_t page = -1;
            auto* bagFrame = dynamic_cast<KZ::CPlayerItemFrame*>(this);
            AdjustGuideRectForBag(rect, positions[0], bagFrame != nullptr, rect.frameName, &page);
            // The bag shows the page that holds the item before the bubble points at its slot.
            if (bagFrame && page >= 0)
                bagFrame->SelectPage(static_cast<uint8_t>(page));
            IItem* item = bag->GetItem(positions[0], 0);
            icon = item ? item->GetIcon() : nullptr;
        }
    }
    if (icon)
        tips->SetItem(step->itemTypeId, icon);
    else
        tips->SetItem(-1);
    tips->AttachTo(m_pRootWnd, rect.left, rect.top, rect.right, rect.bottom);
    tips->SetGuide(wnd, this);
    m_pWndMgr->ShowFrame(kTipsFrame, true, true);
}

void CBaseDlg::HideGuideEffects() {
    for (CEGUI::Window* wnd : m_pGuideWnd) {
        if (!wnd)
            continue;
        wnd->setVisible(false);
        CEGUI::CWindowExt::DelParticle(wnd);
    }
    if (m_pWndMgr && m_pWndMgr->HasFrame(kTipsFrame))
        m_pWndMgr->HideFrameByName(kTipsFrame);
}

void CBaseDlg::DropGuideStep() {
    delete m_pGuideStep;
    m_pGuideStep = nullptr;
}

void CBaseDlg::EndGuide() {
    HideGuideEffects();
    if (!m_pGuideStep)
        return;
    const uint8_t key = m_pGuideStep->key;
    const uint8_t step = m_pGuideStep->step;
    delete m_pGuideStep;
    m_pGuideStep = nullptr;
    if (IMessagePublisher* publisher = GetGlobalMsgPublisherPtr())
        publisher->Send(MSG_TRAINING_EVENT, key, step, 0, 0);
}

void StopGuideStep(CBaseDlg& frame) {
    const STRU_GUIDE_STEP* step = frame.GetGuideStep();
    if (!step)
        return;
    const uint8_t key = step->key;
    frame.DropGuideStep();
    if (IMessagePublisher* publisher = GetGlobalMsgPublisherPtr())
        publisher->Send(MSG_TRAINING_STOP, 0, key, 0, 0);
}

void CBaseDlg::OnGuideTargetClicked(CEGUI::Window* clicked) {
    if (m_pGuideStep && clicked && !m_pGuideStep->targetWindow.empty()) {
        // Layouts name widgets relative to their parent; a target may give either form.
        const std::wstring& target = m_pGuideStep->targetWindow;
        if (FromGuiString(clicked->getName()) == target || FromGuiString(clicked->getNamePath()) == target)
            EndGuide();
        return;
    }
    EndGuide();
}

bool AdjustGuideRectForBag(STRU_GUIDE_STEP& rect, int32_t position, bool isBagFrame, const std::wstring& frameName,
                           int32_t* page) {
    if (page)
        *page = -1;
    if (position < 0)
        return false;
    if (position < 80) {
        if (!isBagFrame)
            return false;
        if (page)
            *page = position / 20;
        const int32_t row = (position % 20) / 5;
        const int32_t column = (position % 20) % 5;
        rect.top += row * 41;
        rect.bottom += row * 41;
        rect.left += column * 39 + 39;
        rect.right += column * 39 + 39;
        return true;
    }
    if (frameName != L"PlayerItemFrame")
        return false;
    const int32_t down = 194 + (position >= 85 ? 41 : 0);
    rect.top += down;
    rect.bottom += down;
    const int32_t right = ((position - 80) % 5) * 39;
    rect.left += right;
    rect.right += right;
    return true;
}
