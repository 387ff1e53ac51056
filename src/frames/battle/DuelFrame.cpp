/*
 * Holds two small frames. ContestInfoFrame listens for contest messages and writes three figures
 * taken from the record's two integer lists. DuelFrame listens for the end of a duel and closes
 * itself when one arrives. Its request text is built from m_szRequester, so the name must be
 * filled in before Refresh. Every answer goes through the hero as kAccept or kRefuse, and OnAccept
 * refuses unless the hero is in a duel area, the requester is known and the requester stands
 * within half a screen of the hero.
 */
#include "frames/battle/DuelFrame.h"

#include <algorithm>
#include <string>

#include <CEGUI/CEGUI.h>

#include "Mgr/GuiHintMsgMgr.h"
#include "Mgr/GuiMgr.h"
#include "frames/battle/BattleFrames.h"
#include "public/Trevalle/UiHelpers.h"
#include "quenby/GameCore.h"
#include "quenby/MenuLogic.h"
#include "wnd/WndMgr.h"

namespace KZ {
namespace {
using namespace battle_ui;

constexpr uint32_t kAreaDuelFlag = 1;
constexpr uint32_t kTextRequest = 13013, kTextNoDuelArea = 13015, kTextNoRequester = 13002, kTextTooFar = 13012;

// Element i of a list as text; empty when the list is too short for it.
std::wstring Element(const std::vector<int32_t>& list, size_t i) {
    // With list {5}, i = 1 gives an empty string, so that figure's window is cleared rather than
    // left showing an old value.
    return i < list.size() ? std::to_wstring(list[i]) : std::wstring();
}
}  // namespace

// ---- contest information ----

void CContestInfoFrame::SetPublisher(IMessagePublisher* publisher) {
    // The base class stores the publisher first; a null publisher means no subscription, and the
    // frame then never receives these messages.
    CBaseDlg::SetPublisher(publisher);
    if (publisher)
        publisher->Subscribe(kMsgContest, this);
}

bool CContestInfoFrame::Create(const wchar_t* layoutName) {
    if (!CBaseDlg::Create(layoutName))
        return false;
    m_pTime = GetChildWindow("ContestInfoFrame/Time");
    m_pCrystal = GetChildWindow("ContestInfoFrame/CrystalNum");
    m_pKo = GetChildWindow("ContestInfoFrame/KoNum");
    return true;
}

void CContestInfoFrame::OnMessage(uint32_t id, MsgValue wParam, MsgValue lParam) {
    CBaseDlg::OnMessage(id, wParam, lParam);
    // lParam carries a pointer to the record; a zero lParam is ignored.
    if (id == kMsgContest && lParam)
        Fill(*reinterpret_cast<const STRU_CONTEST_INFO*>(lParam));
}

void CContestInfoFrame::Fill(const STRU_CONTEST_INFO& record) {
    // Time and crystal count come from the second list at indexes 1 and 0, and the KO count from
    // the first list at index 1.
    SetText(m_pTime, Element(record.second, 1));
    SetText(m_pCrystal, Element(record.second, 0));
    SetText(m_pKo, Element(record.first, 1));
}

// ---- duel request ----

void CDuelFrame::SetPublisher(IMessagePublisher* publisher) {
    CBaseDlg::SetPublisher(publisher);
    if (publisher)
        publisher->Subscribe(kMsgDuelOver, this);
}

bool CDuelFrame::Create(const wchar_t* layoutName) {
    if (!CBaseDlg::Create(layoutName))
        return false;
    if (CEGUI::Window* refuse = GetChildWindow("DuelFrame/RefuseButton"))
        AddConnection(refuse->subscribeEvent(CEGUI::Window::EventMouseClick,
                                             CEGUI::Event::Subscriber(&CDuelFrame::OnRefuse, this)));
    if (CEGUI::Window* accept = GetChildWindow("DuelFrame/AcceptButton"))
        AddConnection(accept->subscribeEvent(CEGUI::Window::EventMouseClick,
                                             CEGUI::Event::Subscriber(&CDuelFrame::OnAccept, this)));
    return true;
}

void CDuelFrame::OnMessage(uint32_t id, MsgValue wParam, MsgValue lParam) {
    CBaseDlg::OnMessage(id, wParam, lParam);
    if (id == kMsgDuelOver)
        battle_ui::Close(L"DuelFrame");
}

// All 13 characters are zeroed, so the name ends up empty and terminated.
void CDuelFrame::ResetContent() { std::fill(std::begin(m_szRequester), std::end(m_szRequester), L'\0'); }

void CDuelFrame::Refresh() {
    if (m_pHintMgr) {
        // The shared argument list is reset to a single entry, the requester's name, which fills
        // the argument of text kTextRequest.
        m_pHintMgr->SharedStrings().assign(1, m_szRequester);
        std::wstring text;
        m_pHintMgr->FormatHintStrArgs(text, kTextRequest);
        SetText(GetChildWindow("DuelFrame/Text"), text);
    }
    // The arena check runs after the text is set, so a hero in the arena sends a refusal and the
    // frame closes at once.
    if (RefuseIfInArena())
        battle_ui::Close(L"DuelFrame");
}

bool CDuelFrame::RefuseIfInArena() {
    IHero* hero = Hero();
    if (!hero || !hero->GetArenaFlag())
        return false;
    Answer(kRefuse);
    return true;
}

void CDuelFrame::Answer(uint32_t answer) {
    // With no hero, no answer is sent at all.
    if (IHero* hero = Hero())
        hero->AnswerDuel(0, answer);
}

bool CDuelFrame::OnRefuse(const CEGUI::EventArgs& args) {
    if (!IsLeftButton(args))
        return false;
    Answer(kRefuse);
    battle_ui::Close(L"DuelFrame");
    return true;
}

bool CDuelFrame::OnAccept(const CEGUI::EventArgs& args) {
    if (!IsLeftButton(args))
        return false;
    IHero* hero = Hero();
    if (!hero)
        return true;
    // Outside a cell with the duel flag, the request is refused after a hint, and the frame is
    // closed before the answer goes out.
    if (!hero->HasCellFlag(kAreaDuelFlag)) {
        if (m_pHintMgr)
            m_pHintMgr->ShowHintNoArgs(kTextNoDuelArea);
        battle_ui::Close(L"DuelFrame");
        Answer(kRefuse);
        return true;
    }
    IGameStateMgr* states = m_pGameCore ? m_pGameCore->GetStateMgr() : nullptr;
    // In sub-state 2 the frame closes without sending any answer.
    if (states && states->GetSubState() == 2) {
        battle_ui::Close(L"DuelFrame");
        return true;
    }
    const STRU_MENU_PLAYER* requester = GetMenuLogic()->GetPlayer(hero->GetDuelRequesterId());
    // An unknown requester is refused with a hint; the frame still closes at the end.
    if (!requester) {
        Answer(kRefuse);
        if (m_pHintMgr)
            m_pHintMgr->ShowHintNoArgs(kTextNoRequester);
    } else {
        // In sight: within half a screen of the hero each way.
        uint32_t width = 0, height = 0;
        if (m_pGuiMgr)
            m_pGuiMgr->GetScreenSize(&width, &height);
        int32_t heroX = 0, heroY = 0;
        hero->GetPosition(&heroX, &heroY);
        // For example, on a 1024x768 screen halfW is 512 and halfH is 384; a requester 600 px to
        // the right gives dx = 600 > 512, so the request is refused as too far. The 64-bit
        // subtraction cannot overflow for 32-bit positions. Without a GUI manager both halves are
        // 0, and only a requester at exactly the hero's position passes.
        const int64_t halfW = width / 2, halfH = height / 2;
        const int64_t dx = static_cast<int64_t>(requester->x) - heroX, dy = static_cast<int64_t>(requester->y) - heroY;
        if (dx < -halfW || dx > halfW || dy < -halfH || dy > halfH) {
            if (m_pHintMgr) {
                m_pHintMgr->SharedStrings().assign(1, requester->name);
                m_pHintMgr->ShowHint(kTextTooFar, {}, m_pHintMgr->SharedStrings());
            }
            Answer(kRefuse);
        } else {
            Answer(kAccept);
        }
    }
    // Every path after the hero check ends with the frame closed.
    battle_ui::Close(L"DuelFrame");
    return true;
}

}  // namespace KZ
