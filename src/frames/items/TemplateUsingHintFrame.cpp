/*
 * Runs the confirmation window for estate items. SetTarget stores the design and the map and
 * target values. SetContent picks the sentence for the kind, sets up the buttons and places the
 * window beside the mouse point. The use button either closes the window or shows a message box,
 * depending on the hero and the kind. For a design, the preview button and a message box answer
 * put the game core into a pick mode, aim the direction tool and pass the home's element list to
 * the furniture list. A MSG_A41 message, handled only while the window is visible, sends the
 * placement or card request for a held target, then clears the target and closes.
 */
#include "frames/items/TemplateUsingHintFrame.h"

#include <vector>

#include <CEGUI/CEGUI.h>

#include "Mgr/GuiMgr.h"
#include "Mgr/MsgIds.h"
#include "frames/team/FurListFrame.h"
#include "frames/team/MapMoveToolFrame.h"
#include "public/Trevalle/EventArgs.h"
#include "public/Trevalle/FormatText.h"
#include "quenby/GameCore.h"
#include "wendrel/RichEdit.h"
#include "wnd/GuiText.h"
#include "wnd/WndMgr.h"

namespace {
constexpr uint32_t kTextColour = 0xFFFAF7DD;
constexpr int32_t kEstateInstanceState = 9;
// These are the pick modes passed to SetPickMode: preview comes from the preview button, and use
// comes after a message box answer for a design.
constexpr int32_t kPickPreview = 1, kPickUse = 4;
// StartPicking chooses between these two by whether the low 16 bits of the target map id fall in
// the special ranges.
constexpr int32_t kOutdoorPickMap = 10012, kIndoorPickMap = 50001;

// Any kind other than the three constants gives an empty sentence, so nothing visible is appended
// to the text.
const wchar_t* Sentence(uint8_t kind) {
    switch (kind) {
    case CTemplateUsingHintFrame::kPackCard:
        return L"打包卡会将您卧室中的元素收起，确认执行此操作吗？";
    case CTemplateUsingHintFrame::kContainer:
        return L"使用集装箱，会将您卧室中的全部元素替换掉，您确认执行此操作吗？";
    case CTemplateUsingHintFrame::kDesign:
        return L"家园设计图纸，可以使用或预览.";
    default:
        return L"";
    }
}
}  // namespace

// A child missing from the layout stays null and gets no click handler; every later use checks it
// or casts it.
bool CTemplateUsingHintFrame::Create(const wchar_t* layoutName) {
    if (!CBaseDlg::Create(layoutName))
        return false;
    m_pText = GetChildWindow("TempPreviewFrame/Text");
    m_pOk = GetChildWindow("TempPreviewFrame/OKButton");
    m_pPreview = GetChildWindow("TempPreviewFrame/PreviewButton");
    m_pCancel = GetChildWindow("TempPreviewFrame/CancelButton");
    auto bind = [this](CEGUI::Window* window, bool (CTemplateUsingHintFrame::*handler)(const CEGUI::EventArgs&)) {
        if (window)
            AddConnection(window->subscribeEvent(CEGUI::Window::EventMouseClick, CEGUI::Event::Subscriber(handler, this)));
    };
    bind(m_pOk, &CTemplateUsingHintFrame::OnOkClick);
    bind(m_pPreview, &CTemplateUsingHintFrame::OnPreviewClick);
    bind(m_pCancel, &CTemplateUsingHintFrame::OnCancelClick);
    return true;
}

void CTemplateUsingHintFrame::SetPublisher(IMessagePublisher* publisher) {
    CBaseDlg::SetPublisher(publisher);
    // Only MSG_A41 is subscribed here; the message box answer subscription is dropped in OnMessage
    // once an answer arrives.
    if (publisher)
        publisher->Subscribe(MSG_A41, this);
}

// Values are stored as given; only the pair kNoMap and kNoTarget counts as no target for
// HasTarget.
void CTemplateUsingHintFrame::SetTarget(uint8_t design, int32_t targetMapId, int32_t targetId) {
    m_wDesign = design;
    m_nTargetMapId = targetMapId;
    m_nTargetId = targetId;
}

void CTemplateUsingHintFrame::SetContent(uint8_t kind, CFormatText* text, float x, float y) {
    // The window is created on first use; if creation fails, nothing changes, not even the kind.
    if (!m_bCreated && !Create(m_strLayoutName.c_str()))
        return;
    m_byKind = kind;
    const std::wstring sentence = Sentence(kind);
    if (m_pOk) {
        m_pOk->setText(ToGuiString(L"使用"));
        m_pOk->show();
    }
    if (m_pPreview) {
        m_pPreview->setText(ToGuiString(L"预览"));
        // The preview button is hidden only for a pack card, while the use button is always shown.
        m_pPreview->setVisible(kind != kPackCard);
    }
    STRU_FORMAT_TEXT item;
    item.colour = kTextColour;
    item.size = 9;
    item.effectColour = 0xFF000000;
    CFormatText own;
    // With a caller's rich text, the sentence is appended after what it already holds; otherwise a
    // local text is used.
    CFormatText& target = text ? *text : own;
    target.AppendString(item, sentence);
    if (auto* edit = dynamic_cast<CEGUI::CRichEdit*>(m_pText)) {
        edit->ResetContent();
        CEGUI::STRU_RICH_ITEM run;
        run.type = 0;
        run.colour = kTextColour;
        run.size = 9;
        run.effect = 0;
        run.effectColour = 0xFF000000;
        // The single run's length is the full text length, so one style covers every character,
        // including any caller text.
        run.length = static_cast<uint32_t>(target.GetText().size());
        edit->StreamIn(target.GetText(), {run});
    }
    if (!m_pRootWnd)
        return;
    // If no GUI manager can report the screen size, 800 by 600 is used.
    uint32_t screenW = 800, screenH = 600;
    if (m_pGuiMgr)
        m_pGuiMgr->GetScreenSize(&screenW, &screenH);
    const CEGUI::Sizef size = m_pRootWnd->getPixelSize();
    const float w = size.d_width, h = size.d_height;
    // Example on an 800-wide screen with a 300-pixel window: x=500 is past the middle (400), so
    // left=500-300-20=180, to the mouse's left; x=100 gives left=120.
    const float left = x > static_cast<float>(screenW / 2) ? x - w - 20 : x + 20;
    float top = y + 20;
    // The window goes below the mouse unless it would overflow the bottom; then it goes above, and
    // is pinned at 20 if that leaves the top. Example: screen height 600, h=200, y=500:
    // 520+200>600, so top=500-20-200=280.
    if (top + h > static_cast<float>(screenH)) {
        top = y - 20 - h;
        if (top < 0)
            top = 20;
    }
    m_pRootWnd->setPosition(CEGUI::UVector2(CEGUI::UDim(0, left), CEGUI::UDim(0, top)));
}

void CTemplateUsingHintFrame::ClampToScreen() {
    // On show, this override only hides RemainlistFrame when the window manager has it; it moves
    // nothing.
    if (m_pWndMgr && m_pWndMgr->HasFrame(L"RemainlistFrame"))
        m_pWndMgr->HideFrameByName(L"RemainlistFrame");
}

void CTemplateUsingHintFrame::ClearTarget() {
    m_nTargetMapId = kNoMap;
    m_nTargetId = kNoTarget;
}

void CTemplateUsingHintFrame::CloseSelf() {
    if (m_pWndMgr)
        m_pWndMgr->ShowFrame(L"TempPreviewFrame", false, false);
}

// One entry list is filled from the home and given both to the home's element manager and to the
// furniture list window.
void CTemplateUsingHintFrame::HandToFurnitureList() {
    IHome* home = m_pGameCore ? m_pGameCore->GetHome() : nullptr;
    if (!home)
        return;
    std::vector<STRU_HOME_ELEMENT_ENTRY> entries;
    home->FillElementList(&entries);
    if (IHomeEleMgr* elements = home->GetEleMgr())
        elements->ApplyElementList(entries);
    if (auto* list = m_pWndMgr ? dynamic_cast<KZ::CFurListFrame*>(m_pWndMgr->GetDlg(L"FurlistFrame", true)) : nullptr)
        list->SetElementList(entries);
}

void CTemplateUsingHintFrame::StartPicking(int32_t pickMode, uint8_t toolMode) {
    if (!m_pGameCore)
        return;
    // Only the low 16 bits of the target map id are tested; a hit in the special ranges counts as
    // outdoor.
    const bool outdoor = IsMapIdInSpecialRanges(static_cast<uint16_t>(m_nTargetMapId & 0xFFFF));
    m_pGameCore->SetPickMode(pickMode, outdoor ? kOutdoorPickMap : kIndoorPickMap, m_nTargetMapId, m_nTargetId);
    if (auto* tool = m_pWndMgr ? dynamic_cast<CMapMoveToolFrame*>(m_pWndMgr->GetDlg(L"DirectionFrame", true)) : nullptr)
        tool->SetTarget(toolMode, static_cast<int16_t>(m_wDesign), m_nTargetMapId, m_nTargetId);
    HandToFurnitureList();
}

bool CTemplateUsingHintFrame::OnOkClick(const CEGUI::EventArgs&) {
    IHero* hero = m_pGameCore ? m_pGameCore->GetHero() : nullptr;
    // Outside the player's own home, use only shows message box 7009; the window and the target
    // stay.
    if (!hero || !hero->IsInOwnHome()) {
        ShowMsgBoxNoArgs(7009, 0);
        return true;
    }
    // A design is not used from here: message box 1196 is shown and the design is kept. A later
    // MSG_MSGBOX_ANSWER with lParam 2 starts picking in OnMessage.
    if (m_byKind == kDesign) {
        ShowMsgBoxNoArgs(1196, 0);
        return true;
    }
    // Other kinds forget the design and close; the map and target values are left as they are.
    m_wDesign = kNoDesign;
    CloseSelf();
    return true;
}

bool CTemplateUsingHintFrame::OnPreviewClick(const CEGUI::EventArgs&) {
    // Only a design starts a preview pick, but the pick-mode notice is sent for every kind.
    if (m_byKind == kDesign)
        StartPicking(kPickPreview, 2);
    if (IRequestSender* sender = m_pGameCore ? m_pGameCore->GetRequestSender() : nullptr)
        sender->NotifyPickMode();
    return true;
}

bool CTemplateUsingHintFrame::OnCancelClick(const CEGUI::EventArgs&) {
    m_wDesign = kNoDesign;
    ClearTarget();
    CloseSelf();
    return true;
}

void CTemplateUsingHintFrame::OnMessage(uint32_t id, MsgValue wParam, MsgValue lParam) {
    // Messages are ignored until the window exists and while it is hidden.
    if (!m_bCreated && !Create(m_strLayoutName.c_str()))
        return;
    if (!m_pRootWnd || !m_pRootWnd->isVisible())
        return;
    if (id == MSG_A41) {
        // Any wParam other than 1 only shows message box 1187; the target and the window stay.
        if (wParam != 1) {
            ShowMsgBoxNoArgs(1187, 0);
            return;
        }
        IGameStateMgr* states = m_pGameCore ? m_pGameCore->GetStateMgr() : nullptr;
        // In the estate instance state, the message is dropped with the target and window
        // untouched.
        if (states && states->GetState() == kEstateInstanceState)
            return;
        if (auto* tool = m_pWndMgr ? dynamic_cast<CMapMoveToolFrame*>(m_pWndMgr->GetDlg(L"DirectionFrame", true)) : nullptr)
            tool->SetTarget(m_byKind == kDesign ? 2 : 0, static_cast<int16_t>(m_wDesign), m_nTargetMapId, m_nTargetId);
        IRequestSender* sender = m_pGameCore ? m_pGameCore->GetRequestSender() : nullptr;
        IHome* home = m_pGameCore ? m_pGameCore->GetHome() : nullptr;
        // Without a held target or a request sender, nothing is sent, but the target is still
        // cleared and the window closed.
        if (HasTarget() && sender) {
            if (m_byKind == kDesign) {
                IHomePlanTable* plans = home ? home->GetPlanTable() : nullptr;
                // Plan index 0 is sent when the home or its plan table is missing.
                const uint16_t plan = plans ? plans->GetPlanIndex(m_nTargetMapId, m_nTargetId) : 0;
                if (IsMapIdInSpecialRanges(static_cast<uint16_t>(m_nTargetMapId & 0xFFFF)))
                    sender->PlaceOutdoor(m_nTargetMapId, m_nTargetId, plan);
                else
                    sender->PlaceIndoor(m_nTargetMapId, m_nTargetId, plan);
            } else {
                sender->ApplyRoomCard(m_nTargetMapId, m_nTargetId);
            }
        }
        ClearTarget();
        CloseSelf();
        return;
    }
    if (id == MSG_MSGBOX_ANSWER) {
        // lParam 2 matters only for a design; any other answer just ends the answer subscription.
        if (m_byKind == kDesign && lParam == 2) {
            // A design already forgotten by cancel or use skips picking but still closes the
            // window.
            if (m_wDesign != kNoDesign) {
                StartPicking(kPickUse, 3);
                if (IRequestSender* sender = m_pGameCore ? m_pGameCore->GetRequestSender() : nullptr)
                    sender->NotifyPickMode();
            }
            m_wDesign = kNoDesign;
            CloseSelf();
        }
        if (m_pPublisher)
            m_pPublisher->Unsubscribe(MSG_MSGBOX_ANSWER, this);
    }
}
