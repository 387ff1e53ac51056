/*
 * Drives the NPC talk window. Game-logic messages reach OnMessage and choose a page: the NPC
 * greeting with its service and quest options, a quest's dialogue page with optional award slots,
 * a match result, or a handoff to the quiz window. Every option is a reusable list entry whose ID
 * packs kind*256+value, and m_entries records each entry's quest id and whether it came from a
 * page option. A player's pick goes through HandleChoice to start a quest, answer a page or choose
 * a service. Each change to the speech, awards or options calls Relayout. EndTalk tells the logic
 * and the NPC manager the talk is over and closes the window unless the quest holds it open.
 * m_bFilling keeps list changes made by the code from counting as player picks.
 */
#include "frames/npc/NpcTalkFrame.h"

#include <algorithm>
#include <cstring>
#include <cwchar>

#include "Mgr/GuiHintMsgMgr.h"
#include "Mgr/GuiMgr.h"
#include "Mgr/MsgIds.h"
#include "frames/common/HelpDocFrame.h"
#include "frames/common/TooltipsFrame.h"
#include "frames/npc/AnswerFrame.h"
#include "frames/npc/NpcFrameHelpers.h"
#include "public/Trevalle/FormatText.h"
#include "public/Trevalle/FormatWildcards.h"
#include "quenby/GameCore.h"
#include "quenby/Items.h"
#include "quenby/NpcServices.h"
#include "quenby/NpcTalk.h"
#include "wendrel/RichEdit.h"
#include "wendrel/WindowMgr.h"
#include "wnd/GuiText.h"
#include "wnd/WndImages.h"
#include "wnd/WndMgr.h"

namespace KZ {

namespace {
// The success value: compared against AnswerDialogue results and against a message's first
// parameter.
constexpr uint32_t kGranted = 0x80000000u;
constexpr uint32_t kMsgQuiz = 0xA47;
constexpr uint32_t kMsgNpcPage = 0x2005F9;
constexpr uint32_t kMsgQuestPage = 0x200856;
constexpr uint32_t kMsgReadPage = 0x20085A;
constexpr uint32_t kMsgQuestClosed = 0x200857;
constexpr uint32_t kMsgQuestDone = 0x200858;
constexpr uint32_t kMsgQuestEnded = 0x200B74;
constexpr uint32_t kMsgMatchResult = 0x2004E6;
constexpr uint32_t kMsgTalkRefused = 0x2005F8;

constexpr uint32_t kGreetingColour = 0xFFFAF7DD;
constexpr uint32_t kNoticeColour = 0xFF36DADC;
// Upper bounds, in characters, on the greeting and match text copied by Bounded.
constexpr size_t kMaxGreeting = 512;
constexpr size_t kMaxMatchText = 512;

// Bits of a quest's dwFlags. They are tested when listing quests, when answering while the hero is
// busy, when EndTalk decides whether to keep the window, and when BuildPageOptions adds award
// text.
constexpr uint32_t kFlagAlwaysOffered = 1u << 1;
constexpr uint32_t kFlagNoAnswerWhileBusy = 1u << 4;
constexpr uint32_t kFlagTalkLockA = 1u << 14;
constexpr uint32_t kFlagTalkLockB = 1u << 16;
constexpr uint32_t kFlagAwardText = 1u << 25;

// Layout sizes in pixels. For example, speech 60, awards 40 and three 25-pixel rows (75+15=90)
// give a window of 60+40+90+298=488, and FinishLayout then puts its top at 375+90-488=-23, which
// is clamped to 0.
constexpr float kListMargin = 15.f;
constexpr float kFixedHeight = 298.f;
constexpr float kMinHeight = 428.f;
constexpr float kListScreenTop = 375.f;

// Bit 0 of the quest's flag byte. Such a quest cannot be closed by the close button, keeps the
// window open in EndTalk, and resets the dialogue when it replaces another quest. A null quest
// never forces an answer.
bool ForcedAnswer(const STRU_TALK_QUEST* quest) { return quest && (quest->byFlagByte & 1); }

bool CompletesWithChoice(const STRU_TALK_OPTION& option) {
    return (option.byFlags & 1) && (option.dwChoice1 || option.dwChoice2);
}

// Copies at most limit characters and stops early at a terminator. Null text gives an empty
// string.
std::wstring Bounded(const wchar_t* text, size_t limit) {
    if (!text)
        return std::wstring();
    size_t n = 0;
    while (n < limit && text[n])
        ++n;
    return std::wstring(text, n);
}

// Chooses the option's icon by iconKind. front is set for kind 2, and for kind 3 when the quest is
// in progress, so that AddOption puts those rows at the top. An unknown kind returns null, and the
// entry's icon is then cleared.
const wchar_t* IconImage(int iconKind, uint32_t kind, const STRU_TALK_QUEST* quest, bool* front) {
    *front = false;
    switch (iconKind) {
    // Options of kind 6 get the trade icon; every other kind gets the NPC function icon.
    case 0: return kind == 6 ? L"set:HomeFrame3  image:TradeImg" : L"set:HomeFrame3  image:NpcFuncImg";
    case 1: return L"set:HomeFrame3  image:SelectTaskImage";
    case 2: *front = true; return L"set:HomeFrame3  image:TaskComImg";
    case 3:
        if (quest && quest->dwInProgress) {
            *front = true;
            return L"set:HomeFrame3  image:DoingTaskImage";
        }
        return L"set:HomeFrame3  image:TaskNoComImg";
    case 4: return L"set:HomeFrame3  image:TaskImg";
    default: return nullptr;
    }
}
}  // namespace

// --- creation and messages -----------------------------------------------------------------------

bool CNpcTalkFrame::Create(const wchar_t* layoutName) {
    // The base must build the layout first; when it fails, nothing is looked up or bound.
    if (!CBaseDlg::Create(layoutName))
        return false;
    m_pLogic = GetNpcTalkLogic();
    // The service names are copied once here, and GetServiceName reads only this copy.
    m_serviceNames = m_pLogic->GetNpcServiceNames();
    m_pOptions = dynamic_cast<CEGUI::ItemListbox*>(GetChildWindow("NpcTalkFrame/Options"));
    m_pContent = dynamic_cast<CEGUI::CRichEdit*>(GetChildWindow("NpcTalkFrame/NpcContent"));
    m_pIcon = GetChildWindow("NpcTalkFrame/NpcIcon");
    m_pName = GetChildWindow("NpcTalkFrame/NpcName");
    m_pNameImg = GetChildWindow("NpcTalkFrame/NpcNameImg");
    m_pItemBG = GetChildWindow("NpcTalkFrame/ItemBG");
    m_pContinue = GetChildWindow("NpcTalkFrame/NpcIcon2");
    Bind(m_pOptions, CEGUI::ItemListbox::EventSelectionChanged, &CNpcTalkFrame::OnOptionSelected);
    Bind(m_pContinue, CEGUI::Window::EventMouseClick, &CNpcTalkFrame::OnContinue);
    // The close button is kept above the other children and reacts on mouse-down, not on click.
    if (CEGUI::Window* close = GetChildWindow("NpcTalkFrame/CloseButton")) {
        close->setAlwaysOnTop(true);
        Bind(close, CEGUI::Window::EventMouseButtonDown, &CNpcTalkFrame::OnClose);
    }
    if (m_pContent)
        m_pContent->SetReadOnly(true);
    Bind(m_pContent, CEGUI::CRichEdit::EventRichLink, &CNpcTalkFrame::OnSpeechLink);
    if (m_pName) {
        m_pName->setProperty("HorzFormatting", "WordWrapCentred");
        if (CEGUI::FontManager::getSingleton().isDefined("ChatFontLarge"))
            m_pName->setFont("ChatFontLarge");
    }
    // The portrait and name image positions from the layout are the base that SetSpeaker adds its
    // offsets to.
    if (m_pIcon)
        m_iconPos = m_pIcon->getPosition();
    if (m_pNameImg)
        m_namePos = m_pNameImg->getPosition();
    if (m_pItemBG)
        m_pItemBG->setHeight(CEGUI::UDim(0, 0));
    // Per-slot windows are named with the index appended, such as "NpcTalkFrame/ItemBG0". The
    // slot's ID is set to its index so that OnAwardSlot can read back which slot was clicked.
    for (int i = 0; i < kAwardSlots; ++i) {
        const std::string n = std::to_string(i);
        m_pSlots[i] = GetChildWindow(CEGUI::String("NpcTalkFrame/ItemBG") + n.c_str());
        m_pItems[i] = GetChildWindow(CEGUI::String("NpcTalkFrame/Item") + n.c_str());
        m_pItemNames[i] = GetChildWindow(CEGUI::String("NpcTalkFrame/ItemName") + n.c_str());
        if (m_pSlots[i]) {
            m_pSlots[i]->setID(static_cast<CEGUI::uint>(i));
            Bind(m_pSlots[i], CEGUI::Window::EventMouseButtonDown, &CNpcTalkFrame::OnAwardSlot);
        }
        // Only the item icons, not the slots, show and hide the item tooltip.
        Bind(m_pItems[i], CEGUI::Window::EventMouseMove, &CNpcTalkFrame::OnAwardItemMove);
        Bind(m_pItems[i], CEGUI::Window::EventMouseLeavesArea, &CNpcTalkFrame::OnAwardItemLeave);
    }
    HideAwardSlots();
    if (m_pContinue)
        m_pContinue->setVisible(false);
    return true;
}

// Drops the pointers before the base Reset. The option entries outlive the list, so they are
// removed from the list while it still exists.
void CNpcTalkFrame::Reset() {
    for (int i = 0; i < kAwardSlots; ++i)
        m_pSlots[i] = m_pItems[i] = m_pItemNames[i] = nullptr;
    // Entries outlive the list (made once by name); the list lets go of them first.
    if (m_pOptions && CEGUI::WindowManager::getSingleton().isAlive(m_pOptions))
        while (m_pOptions->getItemCount())
            m_pOptions->removeItem(m_pOptions->getItemFromIndex(0));
    m_entries.clear();
    m_pOptions = nullptr;
    m_pContent = nullptr;
    m_pIcon = m_pName = m_pNameImg = m_pItemBG = m_pContinue = nullptr;
    CBaseDlg::Reset();
}

void CNpcTalkFrame::SetPublisher(IMessagePublisher* publisher) {
    CBaseDlg::SetPublisher(publisher);
    // With a null publisher nothing is subscribed. A raw id in the list equals the matching k
    // constant; for example 0x2005F9 is kMsgNpcPage.
    if (!publisher)
        return;
    for (uint32_t id : {MSG_200856, uint32_t{0x2005F9}, uint32_t{0x200857}, uint32_t{0x200858}, MSG_2005F4,
                        MSG_NPC_INTERACT, MSG_2005F8, MSG_20084D, MSG_200CCA, MSG_200CBF, MSG_2005F7,
                        MSG_NPC_SUBWINDOW_CLOSED, MSG_2005F6, kMsgQuiz, kMsgReadPage, MSG_200B74, kMsgMatchResult})
        publisher->Subscribe(id, this);
}

void CNpcTalkFrame::OnMessage(uint32_t id, MsgValue wParam, MsgValue lParam) {
    // The base sees every message first. Nothing below runs until Create has succeeded and the
    // logic exists.
    CBaseDlg::OnMessage(id, wParam, lParam);
    if (!m_bCreated || !m_pLogic)
        return;
    // Only the low 32 bits of wParam are used as the first argument.
    const uint32_t first = static_cast<uint32_t>(wParam);
    switch (id) {
    case MSG_NPC_INTERACT:
        m_pLogic->RequestNpcTalk(first);
        return;
    case kMsgNpcPage:
        // For this message lParam points at the NPC record's bytes, and ShowNpcPage reads the id
        // from them.
        ShowNpcPage(reinterpret_cast<const uint8_t*>(lParam));
        return;
    case kMsgQuestPage:
        // A quest page accepts picks; a read page (below) turns picks off, so HandleChoice then
        // accepts them only in standalone mode.
        m_bInputEnabled = true;
        ShowSelf();
        ShowTalkPage(first, static_cast<uint32_t>(lParam));
        return;
    case kMsgReadPage:
        m_bInputEnabled = false;
        // A key of 255 means the read page is over: the talk is ended and the window closed,
        // unless a match result owns the window.
        if (static_cast<uint32_t>(lParam) != 255) {
            m_bStandalone = false;
            ShowSelf();
            ShowTalkPage(first, static_cast<uint32_t>(lParam));
        } else if (!m_bStandalone) {
            EndTalk(false);
            CloseWindow();
        }
        return;
    case kMsgQuestClosed:
        // Quest ids are compared on their low 16 bits. A current quest id of 0 never matches, so
        // these messages are ignored when no quest is active.
        if ((first & 0xFFFF) == m_dwQuestId && m_dwQuestId) {
            SetSpeech(L"", kGreetingColour);
            ClearOptions();
            HideAwardSlots();
            CloseWindow();
        }
        return;
    case kMsgQuestDone:
        if ((static_cast<uint32_t>(lParam) & 0xFFFF) == m_dwQuestId && m_dwQuestId && IsShown())
            EndTalk(false);
        return;
    case kMsgQuestEnded:
        if ((first & 0xFFFF) == m_dwQuestId && m_dwQuestId && IsShown() && !m_bStandalone)
            EndTalk(false);
        return;
    case MSG_NPC_SUBWINDOW_CLOSED:
        EndTalk(false);
        return;
    case kMsgTalkRefused:
        // The granted value here clears the NPC, closes the window and resets the dialogue. Any
        // other value is a hint text id and is shown as a hint.
        if (first == kGranted) {
            m_dwNpcId = 0;
            CloseWindow();
            m_pLogic->ResetDialogue();
        } else {
            Hint(first);
        }
        return;
    case MSG_2005F4:
        // A refusal is shown and ends the talk as well.
        if (first != kGranted)
            Hint(first);
        EndTalk(false);
        return;
    case kMsgMatchResult:
        ShowMatchResult(reinterpret_cast<const wchar_t*>(lParam));
        return;
    case kMsgQuiz:
        ShowQuiz(reinterpret_cast<const uint8_t*>(lParam));
        return;
    default:
        // Messages not handled here go to OnServiceMessage.
        OnServiceMessage(id, wParam, lParam);
        return;
    }
}

// Hiding needs no work here; the event is reported as handled.
bool CNpcTalkFrame::OnHidden(const CEGUI::EventArgs&) { return true; }

void CNpcTalkFrame::ClampToScreen() {
    // Refreshes the speech's placeholders on every show; the window keeps the place it was given.
    if (m_pContent)
        FillTalkTextPlaceholders(m_pContent);
    // Each show clears standalone mode, which ShowMatchResult sets again after it shows the
    // window.
    m_bStandalone = false;
}

// --- pages ---------------------------------------------------------------------------------------

void CNpcTalkFrame::ShowNpcPage(const uint8_t* record) {
    // A null record changes nothing, not even the current NPC.
    if (!record)
        return;
    uint32_t npcId = 0;
    // Bytes 4 to 7 hold the NPC id, least significant byte first. For example 10 27 00 00 gives
    // 0x2710, which is 10000.
    for (int i = 0; i < 4; ++i)
        npcId |= static_cast<uint32_t>(record[4 + i]) << (8 * i);
    m_dwNpcId = npcId;
    if (m_pGuiMgr)
        m_pGuiMgr->SetScriptDoneFlag(false);
    // An id of 0 leaves the window untouched after clearing the NPC.
    if (!npcId)
        return;
    ClearOptions();
    // Service rows come first, then the greeting, then the quest rows. Quest rows with front icons
    // move ahead of the services.
    AddServiceOptions();
    ShowGreeting(npcId);
    // A false result means the only completable quest was started, and its own page will follow,
    // so the greeting page is not built here.
    if (AddNpcQuestOptions())
        ShowTalkPage(0, 0);
    ShowSelf();
    FinishLayout();
}

void CNpcTalkFrame::ShowGreeting(uint32_t npcId) {
    // The speaker kind -1 makes the NPC's own portrait the speaker.
    const STRU_NPC_TALK_RECORD* npc = NpcRecord(npcId);
    if (!npc)
        return;
    SetSpeaker(-1, npc->info.dwPortraitId, npc->info.byPortraitVariant, 1, 0, L"");
    SetSpeech(Bounded(npc->info.strGreeting.c_str(), kMaxGreeting), kGreetingColour);
}

bool CNpcTalkFrame::AddNpcQuestOptions() {
    std::vector<uint32_t> ids;
    // The NPC's ordinary quest list is tried first. When the hero is in an estate and that list is
    // not found, the estate list is tried.
    bool listed = m_pLogic->GetNpcTaskIds(m_dwNpcId, &ids);
    if (!listed && m_pLogic->GetTalkHero().bInEstate)
        listed = m_pLogic->GetEstateNpcTaskIds(m_dwNpcId, &ids);
    // Returns true when no quest ids are found; the page then shows only services and the
    // greeting.
    if (!listed || ids.empty())
        return true;
    int completable = 0;
    const STRU_TALK_QUEST* toComplete = nullptr;
    // The position is the option value, so at most 256 quests are listed; AddOption keeps only one
    // byte of the value.
    for (size_t position = 0; position < ids.size() && position < 256; ++position) {
        const uint32_t id = ids[position];
        const STRU_TALK_QUEST* quest = m_pLogic->GetTalkQuest(id);
        // A missing quest, or a hidden one without the always-offered flag, stops the listing and
        // returns true, leaving the rows added so far.
        if (!quest || (!(quest->dwFlags & kFlagAlwaysOffered) && m_pLogic->IsHiddenFromAvailable(id)))
            return true;
        // A quest without a name is listed by its id's digits.
        const std::wstring text = quest->strName.empty() ? std::to_wstring(id) : quest->strName;
        const uint32_t value = static_cast<uint32_t>(position);
        // State 2 (completable) gets icon 2, which is put at the front. State 1 gets icon 3, which
        // can also go to the front when the quest is in progress. State 0 gets icon 4, and any
        // other state is not listed.
        switch (m_pLogic->GetNpcTaskState(0, id)) {
        case 2:
            AddOption(kQuestOption, value, text, quest, 2);
            ++completable;
            toComplete = quest;
            break;
        case 1: AddOption(kQuestOption, value, text, quest, 3); break;
        case 0: AddOption(kQuestOption, value, text, quest, 4); break;
        default: break;
        }
    }
    FinishLayout();
    // Only exactly one completable quest is started at once. With two, both stay as rows for the
    // player to pick.
    if (completable == 1) {
        StartNpcQuest(toComplete);
        return false;
    }
    return true;
}

bool CNpcTalkFrame::ShowTalkPage(uint32_t questId, uint32_t key) {
    // Only the low 16 bits of the message's quest id name the quest.
    const uint32_t newQuest = questId & 0xFFFF;
    const int32_t state = m_pLogic->GetNpcTaskState(0, newQuest);
    // Moving from another quest (or from a window already shown) to a forced-answer quest that is
    // not yet taken first resets the dialogue the logic holds.
    if (newQuest != m_dwQuestId && (m_dwQuestId || IsShown()) && state == 0 &&
        ForcedAnswer(m_pLogic->GetTalkQuest(newQuest)))
        m_pLogic->ResetDialogue();
    // Any award slot chosen on the previous page is forgotten.
    m_byAwardSlot = kNoAwardSlot;
    m_dwQuestId = newQuest;
    m_dwDialogueKey = key;
    // Without an NPC, the logic's dialogue is reset before the page is shown.
    if (!m_dwNpcId)
        m_pLogic->ResetDialogue();
    const STRU_NPC_TALK_RECORD* npc = NpcRecord(m_dwNpcId);
    ShowGreeting(m_dwNpcId);
    if (m_dwQuestId) {
        const STRU_TALK_QUEST* quest = m_pLogic->GetTalkQuest(m_dwQuestId);
        const STRU_TALK_PAGE* page = quest ? quest->FindMapEntry(key) : nullptr;
        // A key with no page in the quest shows a hint and returns false, leaving the greeting on
        // screen.
        if (!page) {
            Hint(0x30000321);
            return false;
        }
        std::wstring name;
        // The speaker's portrait kind chooses the name: 0 is the hero's name, -1 is the NPC's shop
        // name when it has one, and any other kind uses the page's own speaker text.
        if (page->nPortraitKind == 0) {
            IHero* hero = m_pGameCore ? m_pGameCore->GetHero() : nullptr;
            name = hero && hero->GetName() ? hero->GetName() : L"";
        } else if (page->nPortraitKind == -1) {
            if (const wchar_t* shop = m_pLogic->GetShopName(m_dwNpcId))
                name = shop;
        } else {
            name = page->strSpeaker;
        }
        SetSpeaker(page->nPortraitKind, npc ? npc->info.dwPortraitId : 0, npc ? npc->info.byPortraitVariant : 0,
                   page->byExpression, page->byShift, name);
        SetSpeech(page->strSpeech, kGreetingColour);
        BuildPageOptions(*page);
        return true;
    }
    // With no quest, the page is the greeting and one option from the NPC's option line, at most
    // 40 characters. That row has no option record, so answering it goes through
    // AnswerPageOption's null-option branch.
    if (npc) {
        SetSpeech(Bounded(npc->info.strGreeting.c_str(), kMaxGreeting), kGreetingColour);
        SetSpeaker(-1, npc->info.dwPortraitId, npc->info.byPortraitVariant, 1, 0, L"");
        AddOption(kPageOption, 0, Bounded(npc->info.strOptionLine.c_str(), 40), nullptr, 1);
        FinishLayout();
    }
    return true;
}

void CNpcTalkFrame::SetSpeaker(int32_t kind, uint32_t portraitId, uint8_t variant, uint8_t expression,
                               uint8_t shift, const std::wstring& name) {
    const STRU_NPC_TALK_HERO& heroInfo = m_pLogic->GetTalkHero();
    // Kind 0 uses the hero's model with variant 0, and kind -1 uses the NPC's portrait id. Any
    // other kind is itself the portrait id.
    uint32_t id = static_cast<uint32_t>(kind);
    if (kind == 0) {
        id = heroInfo.dwModelId;
        variant = 0;
    } else if (kind == -1) {
        id = portraitId;
    }
    const STRU_TALK_PORTRAIT* portrait = m_pLogic->GetTalkPortrait(id, variant, expression);
    // Name and name image are hidden first and come back only when there is a name to show.
    if (m_pName)
        m_pName->setVisible(false);
    if (m_pNameImg)
        m_pNameImg->setVisible(false);
    std::wstring shown = name;
    // An empty name falls back to the hero's name for kind 0, or the NPC record's name for kind
    // -1. Other kinds stay without a name.
    if (shown.empty()) {
        IHero* hero = m_pGameCore ? m_pGameCore->GetHero() : nullptr;
        if (kind == 0 && hero && hero->GetName())
            shown = hero->GetName();
        else if (kind == -1)
            if (const STRU_NPC_TALK_RECORD* npc = NpcRecord(m_dwNpcId))
                shown = npc->strName;
    }
    if (m_pName && !shown.empty()) {
        m_pName->setText(ToGuiString(shown));
        m_pName->setVisible(true);
        if (m_pNameImg)
            m_pNameImg->setVisible(true);
    }
    // Shorter portraits are moved down so that their bottoms line up on a 256-pixel box. For
    // example, a portrait 200 pixels high drops 56 pixels, and the name image moves with it.
    const float drop = portrait ? 256.f - portrait->wHeight : 0.f;
    if (m_pNameImg)
        m_pNameImg->setPosition(m_namePos + CEGUI::UVector2(CEGUI::UDim(0, 0), CEGUI::UDim(0, drop)));
    if (m_pName && m_pNameImg)
        m_pName->setPosition(m_pNameImg->getPosition());
    if (!m_pIcon)
        return;
    if (!portrait) {
        SetStaticImage(L"", m_pIcon);
        return;
    }
    m_pIcon->setHeight(CEGUI::UDim(0, portrait->wHeight));
    // A shifted portrait also moves 300 pixels to the right.
    m_pIcon->setPosition(m_iconPos + CEGUI::UVector2(CEGUI::UDim(0, shift ? 300.f : 0.f), CEGUI::UDim(0, drop)));
    // The shifted portrait faces the other way.
    const CEGUI::String mirrored = shift ? "True" : "False";
    // The mirror flag is written, and the window redrawn, only when it changes.
    if (!m_pIcon->isUserStringDefined("Mirrored") || m_pIcon->getUserString("Mirrored") != mirrored) {
        m_pIcon->setUserString("Mirrored", mirrored);
        m_pIcon->invalidate();
    }
    // A portrait file the game data names but the client lacks leaves the portrait empty.
    try {
        SetImageFromFile(portrait->strFile, 0, 0, portrait->wWidth, portrait->wHeight, m_pIcon, true, 1.0f, 1.0f);
    } catch (const CEGUI::Exception&) {
        SetStaticImage(L"", m_pIcon);
    }
}

void CNpcTalkFrame::SetSpeech(const std::wstring& text, uint32_t colour) {
    // One run at size 9 with a black effect colour; empty text leaves the content empty.
    CFormatText speech;
    STRU_FORMAT_TEXT run;
    run.colour = colour;
    run.size = 9;
    run.effectColour = 0xFF000000;
    if (!text.empty())
        speech.AppendString(run, text);
    if (m_pContent) {
        // The old content is cleared before the new text is streamed in, so speeches never pile
        // up.
        m_pContent->ResetContent();
        m_pContent->SetReadOnly(true);
    }
    SetContent(speech);
}

void CNpcTalkFrame::SetContent(const CFormatText& speech) {
    if (!m_pContent)
        return;
    // When wildcard expansion returns null, the unexpanded text is shown instead.
    const CFormatText* expanded = ExpandFormatWildcards(0, speech);
    StreamFormatText(m_pContent, expanded ? *expanded : speech);
    // The control's height follows the rendered lines plus 10 pixels. Relayout then moves the
    // award row and options to match.
    m_pContent->setHeight(CEGUI::UDim(0, m_pContent->GetLineRenderArea().getHeight() + 10.f));
    Relayout();
}

void CNpcTalkFrame::BuildPageOptions(const STRU_TALK_PAGE& page) {
    // A page with no options ends with an empty list, and FinishLayout is not called.
    ClearOptions();
    if (page.options.empty())
        return;
    const STRU_TALK_QUEST* quest = m_pLogic->GetTalkQuest(m_dwQuestId);
    // The two checks can come from different options: one completing and another with a choice is
    // enough.
    bool completes = false, chooses = false;
    for (const STRU_TALK_OPTION& option : page.options) {
        completes = completes || (option.byFlags & 1);
        chooses = chooses || option.dwChoice1 || option.dwChoice2;
    }
    // Award slots and award text appear only while the quest's state is 2.
    if (quest && completes && chooses && m_pLogic->GetTaskState(m_dwQuestId) == 2) {
        IItemMgr* items = m_pGameCore ? m_pGameCore->GetItemMgr() : nullptr;
        for (uint64_t award : quest->awards) {
            // Each award holds the item type in its high 32 bits.
            const uint32_t type = static_cast<uint32_t>(award >> 32);
            AddAwardItem(type, items ? items->GetTypeName(static_cast<int32_t>(type)) : std::wstring());
        }
        // With the award-text flag, the speech is rebuilt: the page's speech in the greeting
        // colour, then a header and the logic's award text in the notice colour.
        if (quest->dwFlags & kFlagAwardText) {
            std::wstring text = page.strSpeech;
            if (!text.empty())
                text += L"\n";
            wchar_t head[128] = {};
            ITaskMgr* tasks = m_pGameCore && m_pGameCore->GetTaskHost() ? m_pGameCore->GetTaskHost()->GetTaskMgr()
                                                                         : nullptr;
            // For a ring quest the header shows the chain's round and ring plus one, so counters
            // that start at 0 are shown starting at 1.
            if (quest->byRing == 1 && tasks)
                std::swprintf(head, 128, L"任务奖励：\t当前%d轮%d环\n", tasks->GetChainRound(quest->wRingKey) + 1,
                              tasks->GetChainRing(quest->wRingKey) + 1);
            else
                std::swprintf(head, 128, L"任务奖励：\n");
            std::wstring award(head);
            m_pLogic->AppendAwardText(m_dwQuestId, &award);
            CFormatText speech;
            STRU_FORMAT_TEXT run;
            run.colour = kGreetingColour;
            if (!page.strSpeech.empty())
                speech.AppendString(run, page.strSpeech + L"\n");
            run.colour = kNoticeColour;
            speech.AppendString(run, award);
            if (m_pContent) {
                m_pContent->ResetContent();
                m_pContent->SetReadOnly(true);
            }
            SetContent(speech);
        }
    }
    // At most 256 options, since the value must fit a byte. An option with empty text gets
    // placeholder text.
    for (size_t i = 0; i < page.options.size() && i < 256; ++i) {
        const STRU_TALK_OPTION& option = page.options[i];
        AddOption(kPageOption, static_cast<uint32_t>(i), option.strText.empty() ? L"。。。" : option.strText, &option,
                  1);
    }
    FinishLayout();
    if (m_pOptions)
        m_pOptions->notifyScreenAreaChanged();
}

void CNpcTalkFrame::AddAwardItem(uint32_t itemTypeId, const std::wstring& name) {
    // The row's height follows every shown slot: an item already shown must not collapse it.
    int reached = 0;
    // reached is one past the highest slot already visible, so adding an item never shrinks the
    // row.
    for (int i = 0; i < kAwardSlots; ++i)
        if (m_pSlots[i] && m_pSlots[i]->isVisible())
            reached = i + 1;
    for (int i = 0; i < kAwardSlots; ++i) {
        CEGUI::Window* slot = m_pSlots[i];
        if (!slot)
            continue;
        // A visible slot holding the same type stops the search, so a duplicate award is shown
        // once. A visible slot with another type is passed over.
        if (slot->isVisible()) {
            if (m_adwSlotItems[i] == itemTypeId)
                break;
            continue;
        }
        slot->setVisible(true);
        for (CEGUI::Window* part : {m_pItems[i], m_pItemNames[i]})
            if (part)
                part->setVisible(true);
        // The first hidden slot takes the item, and its type is kept for the duplicate check.
        m_adwSlotItems[i] = itemTypeId;
        if (m_pItemNames[i])
            m_pItemNames[i]->setText(ToGuiString(name));
        if (m_pItems[i]) {
            // The icon's ID is the item type; OnAwardItemMove reads it back to find the tooltip
            // data.
            m_pItems[i]->setID(itemTypeId);
            IItemDataMgr* data = m_pGameCore ? m_pGameCore->GetItemDataMgr() : nullptr;
            IItemData* item = data ? data->GetItemData(static_cast<int32_t>(itemTypeId)) : nullptr;
            std::wstring file;
            int32_t l = 0, t = 0, r = 0, b = 0;
            // The icon is set only when the item data gives one; otherwise the icon window keeps
            // its old image.
            if (item && item->GetIcon(&file, &l, &t, &r, &b))
                SetImageFromFile(file, l, t, r, b, m_pItems[i], true, 1.0f, 1.0f);
        }
        reached = std::max(reached, i + 1);
        break;
    }
    // Two slots share each 40-pixel row: 1 or 2 slots give 40, 3 or 4 give 80, and 5 or more give
    // 120. For example, a third item raises the row from 40 to 80.
    const float height = reached >= 5 ? 120.f : reached >= 3 ? 80.f : reached >= 1 ? 40.f : 0.f;
    if (m_pItemBG)
        m_pItemBG->setHeight(CEGUI::UDim(0, height));
    Relayout();
}

void CNpcTalkFrame::HideAwardSlots() {
    if (m_pItemBG)
        m_pItemBG->setHeight(CEGUI::UDim(0, 0));
    for (int i = 0; i < kAwardSlots; ++i) {
        // Zeroed types let the next page's awards fill the slots from the first one again.
        m_adwSlotItems[i] = 0;
        if (m_pSlots[i]) {
            m_pSlots[i]->setVisible(false);
            // Turning the frame off removes the mark of a chosen award slot.
            m_pSlots[i]->setProperty("FrameEnabled", "False");
        }
        for (CEGUI::Window* part : {m_pItems[i], m_pItemNames[i]})
            if (part)
                part->setVisible(false);
    }
    Relayout();
}

// --- options and layout --------------------------------------------------------------------------

void CNpcTalkFrame::AddOption(uint32_t kind, uint32_t value, const std::wstring& text, const void* user,
                              int iconKind) {
    if (!m_pOptions)
        return;
    // Kind and value keep one byte each. The ID kind*256+value, for example 2*256+5=517, is split
    // again by HandleChoice.
    kind &= 0xFF;
    value &= 0xFF;
    const CEGUI::String name = ToGuiString(L"item-" + std::to_wstring(kind) + std::to_wstring(value));
    // The entry is reused by its name. If it is already in this list, it is removed first, so
    // adding it again moves it instead of adding a second row.
    CEGUI::ItemEntry* entry = ReusableListEntry(name);
    if (!entry)
        return;
    // m_bFilling stays set while the list changes, so OnOptionSelected ignores the selection
    // events these changes fire.
    m_bFilling = true;
    if (entry->getOwnerList() == m_pOptions)
        m_pOptions->removeItem(entry);
    entry->setSelected(false);
    entry->setText(ToGuiString(text));
    entry->setID(kind * 256 + value);
    bool front = false;
    // The option's record is read as a quest only for quest options. For other kinds no quest is
    // passed, so the in-progress icon never applies to them.
    const wchar_t* image = IconImage(iconKind, kind, kind == kQuestOption ? static_cast<const STRU_TALK_QUEST*>(user) : nullptr,
                                     &front);
    entry->setProperty("ItemIcon", image ? ToGuiString(image) : CEGUI::String());
    // A front row goes above the first row. In an empty list it is simply added.
    if (front && m_pOptions->getItemCount())
        m_pOptions->insertItem(entry, m_pOptions->getItemFromIndex(0));
    else
        m_pOptions->addItem(entry);
    m_bFilling = false;
    // Any old record of this entry is dropped, so each entry has exactly one record.
    m_entries.erase(std::remove_if(m_entries.begin(), m_entries.end(),
                                   [entry](const Entry& e) { return e.window == entry; }),
                    m_entries.end());
    Entry kept{entry, 0, false};
    if (kind == kQuestOption && user)
        kept.questId = static_cast<const STRU_TALK_QUEST*>(user)->wId;
    // Only page options with a record count as page options. The greeting line and the match close
    // row do not, so HandleChoice passes no option record when they are answered.
    kept.pageOption = kind == kPageOption && user;
    m_entries.push_back(kept);
    Relayout();
}

void CNpcTalkFrame::ClearOptions() {
    if (m_pOptions) {
        m_bFilling = true;
        while (m_pOptions->getItemCount())
            m_pOptions->removeItem(m_pOptions->getItemFromIndex(0));
        m_bFilling = false;
    }
    // The records are cleared with the rows, and the continue arrow, which needs exactly one row,
    // is hidden.
    m_entries.clear();
    if (m_pContinue)
        m_pContinue->setVisible(false);
}

// Returns the packed kind*256+value IDs in list order.
std::vector<uint32_t> CNpcTalkFrame::GetOptionIds() const {
    std::vector<uint32_t> ids;
    if (m_pOptions)
        for (size_t i = 0; i < m_pOptions->getItemCount(); ++i)
            ids.push_back(m_pOptions->getItemFromIndex(i)->getID());
    return ids;
}

float CNpcTalkFrame::ListHeight() const {
    // Sums the rows' pixel heights and adds the margin, so an empty list is still 15 pixels high.
    float height = 0.f;
    if (m_pOptions)
        for (size_t i = 0; i < m_pOptions->getItemCount(); ++i)
            height += m_pOptions->getItemFromIndex(i)->getItemPixelSize().d_height;
    return height + kListMargin;
}

// These heights are read as pixel offsets only; any relative part of the size is ignored.
float CNpcTalkFrame::AwardHeight() const { return m_pItemBG ? m_pItemBG->getHeight().d_offset : 0.f; }

float CNpcTalkFrame::ContentHeight() const { return m_pContent ? m_pContent->getHeight().d_offset : 0.f; }

void CNpcTalkFrame::Relayout() {
    if (!m_pRootWnd || !m_pOptions)
        return;
    const float list = ListHeight();
    // The window is at least 428 pixels high, even when the speech, awards and options are all
    // short.
    const float window = std::max(ContentHeight() + AwardHeight() + list + kFixedHeight, kMinHeight);
    m_pOptions->setHeight(CEGUI::UDim(0, list));
    m_pRootWnd->setHeight(CEGUI::UDim(0, window));
    // The list's bottom sits 15 pixels above the window's bottom.
    m_pOptions->setYPosition(CEGUI::UDim(0, window - list - kListMargin));
    // The award row sits just below the speech.
    if (!m_pItemBG || !m_pContent)
        return;
    const float row = m_pContent->getYPosition().d_offset + ContentHeight();
    m_pItemBG->setYPosition(CEGUI::UDim(0, row));
    for (int i = 0; i < kAwardSlots; ++i) {
        // Slots pair up per 40-pixel row: slots 0 and 1 sit at the row's top and slots 2 and 3 40
        // pixels lower. Icons sit 3 pixels below their slot and names 8 pixels below.
        const float y = row + static_cast<float>(i / 2) * 40.f;
        if (m_pSlots[i])
            m_pSlots[i]->setYPosition(CEGUI::UDim(0, y));
        if (m_pItems[i])
            m_pItems[i]->setYPosition(CEGUI::UDim(0, y + 3.f));
        if (m_pItemNames[i])
            m_pItemNames[i]->setYPosition(CEGUI::UDim(0, y + 8.f));
    }
}

void CNpcTalkFrame::FinishLayout() {
    if (!m_pRootWnd)
        return;
    Relayout();
    // After centring, the Y position is replaced so that the list's top is at screen y 375-15=360
    // whatever the list's length, as long as the window fits.
    CenterOnScreen();
    float top = kListScreenTop + ListHeight() - m_pRootWnd->getHeight().d_offset;
    // A long speech would push the window's top off the screen: it stays on it.
    top = std::max(top, 0.f);
    m_pRootWnd->setYPosition(CEGUI::UDim(0, top));
    if (m_pContinue) {
        const STRU_TALK_QUEST* quest = m_dwQuestId ? m_pLogic->GetTalkQuest(m_dwQuestId) : nullptr;
        // The continue arrow appears only for a single row on a quest that has an award but no
        // award items.
        m_pContinue->setVisible(m_pOptions && m_pOptions->getItemCount() == 1 && quest && quest->bHasAward &&
                                quest->awards.empty());
    }
}

// --- choices ---------------------------------------------------------------------------------------

bool CNpcTalkFrame::OnOptionSelected(const CEGUI::EventArgs&) {
    // Ignored while the code itself is changing the list; then the first selected row is taken as
    // the pick.
    if (m_bFilling || !m_pOptions)
        return false;
    CEGUI::ItemEntry* entry = m_pOptions->getFirstSelectedItem();
    return entry ? HandleChoice(entry) : false;
}

bool CNpcTalkFrame::OnContinue(const CEGUI::EventArgs& args) {
    const auto* mouse = dynamic_cast<const CEGUI::MouseEventArgs*>(&args);
    // Events that are not mouse events pass the button check. Left clicks act only when input is
    // on and exactly one row is listed.
    if ((mouse && mouse->button != CEGUI::LeftButton) || !m_bInputEnabled || !m_pOptions ||
        m_pOptions->getItemCount() != 1)
        return false;
    CEGUI::ItemEntry* entry = m_pOptions->getItemFromIndex(0);
    // The row is selected quietly, so only the HandleChoice below answers it.
    m_bFilling = true;
    entry->setSelected(true);
    m_bFilling = false;
    return HandleChoice(entry);
}

bool CNpcTalkFrame::HandleChoice(CEGUI::ItemEntry* entry) {
    // On read pages input is off, and only the standalone match page still accepts a pick.
    if (!m_bInputEnabled && !m_bStandalone)
        return false;
    const uint32_t id = entry->getID();
    const uint32_t kind = id / 256, value = id % 256;
    const Entry* kept = FindEntry(entry);
    if (kind == kQuestOption) {
        // A quest row whose record or quest is missing starts nothing, and EndTalk(false) runs
        // instead.
        StartNpcQuest(kept ? m_pLogic->GetTalkQuest(kept->questId) : nullptr);
        return true;
    }
    // Rows without a page-option record are answered with no option, which leads to
    // AnswerPageOption's fallback.
    const STRU_TALK_OPTION* option = kept && kept->pageOption ? PageOption(value) : nullptr;
    if (kind == kPageOption && kept && kept->pageOption && !option) {
        // The page went away under the player: nothing left to answer.
        EndTalk(true);
        return true;
    }
    if (option) {
        const STRU_TALK_QUEST* quest = m_pLogic->GetTalkQuest(m_dwQuestId);
        // Choosing a completing option on a finished quest with award items but no chosen slot
        // shows a hint and ends the talk. The player must click a slot first.
        if (CompletesWithChoice(*option) && m_pLogic->GetTaskState(m_dwQuestId) == 2 && quest &&
            !quest->awards.empty() && m_byAwardSlot == kNoAwardSlot) {
            Hint(4024);
            EndTalk(true);
            return true;
        }
    }
    if (kind == kPageOption) {
        AnswerPageOption(value, option);
        return true;
    }
    // Rows that are neither quests nor page options are NPC services.
    return ChooseService(kind, value);
}

const CNpcTalkFrame::Entry* CNpcTalkFrame::FindEntry(const CEGUI::ItemEntry* window) const {
    for (const Entry& e : m_entries)
        if (e.window == window)
            return &e;
    return nullptr;
}

// The page is looked up again on each call, so an index past the current page's options gives
// null.
const STRU_TALK_OPTION* CNpcTalkFrame::PageOption(uint32_t value) const {
    const STRU_TALK_QUEST* quest = m_dwQuestId ? m_pLogic->GetTalkQuest(m_dwQuestId) : nullptr;
    const STRU_TALK_PAGE* page = quest ? quest->FindMapEntry(m_dwDialogueKey) : nullptr;
    return page && value < page->options.size() ? &page->options[value] : nullptr;
}

void CNpcTalkFrame::AnswerPageOption(uint32_t value, const STRU_TALK_OPTION* option) {
    if (!option) {
        // Without an option, value 0 on an NPC whose first service mask has bit 1 set asks the
        // logic for the NPC's dialogue. Anything else ends the talk.
        if (value == 0 && HasService(0, 1, 0))
            m_pLogic->RequestNpcDialogue(m_dwNpcId);
        else
            EndTalk(true);
        return;
    }
    const STRU_TALK_QUEST* quest = m_pLogic->GetTalkQuest(m_dwQuestId);
    // Quests with this flag cannot be answered while the hero's action state is 2.
    if (quest && (quest->dwFlags & kFlagNoAnswerWhileBusy) && m_pLogic->GetTalkHero().dwActionState == 2) {
        Hint(0x30000331);
        EndTalk(true);
        return;
    }
    // The chosen award slot goes in the high nibble and the option index in the low one. For
    // example, slot 2 and option 3 give 32^3=35 (0x23). Only the index's low 4 bits are used, so
    // option 17 sends 1.
    const uint8_t code = static_cast<uint8_t>(((m_byAwardSlot * 16) % 256) ^ (value % 16));
    IHero* hero = m_pGameCore ? m_pGameCore->GetHero() : nullptr;
    // Any result other than granted ends the talk by force.
    if (m_pLogic->AnswerDialogue(m_dwQuestId, hero ? hero->GetId() : 0, code, m_dwDialogueKey) != kGranted)
        EndTalk(true);
}

void CNpcTalkFrame::StartNpcQuest(const STRU_TALK_QUEST* quest) {
    // Starting a quest answers it with code 255, hero id 0 and key 0. A null quest or a refusal
    // ends the talk without force, so a locked quest keeps the window.
    if (!quest || m_pLogic->AnswerDialogue(quest->wId, 0, 255, 0) != kGranted)
        EndTalk(false);
}

bool CNpcTalkFrame::OnAwardSlot(const CEGUI::EventArgs& args) {
    const auto* mouse = dynamic_cast<const CEGUI::MouseEventArgs*>(&args);
    if (!m_bInputEnabled || !mouse || !mouse->window)
        return false;
    // Every slot's frame is turned off before the clicked slot's is turned on, so at most one slot
    // is marked. An out-of-range ID leaves them all off.
    for (CEGUI::Window* slot : m_pSlots)
        if (slot)
            slot->setProperty("FrameEnabled", "False");
    const uint32_t index = mouse->window->getID();
    if (index >= kAwardSlots)
        return false;
    m_byAwardSlot = static_cast<uint8_t>(index);
    mouse->window->setProperty("FrameEnabled", "True");
    return true;
}

bool CNpcTalkFrame::OnAwardItemMove(const CEGUI::EventArgs& args) {
    const auto* mouse = dynamic_cast<const CEGUI::MouseEventArgs*>(&args);
    if (!mouse || !mouse->window || !m_pWndMgr || !m_pGameCore)
        return false;
    IItemDataMgr* items = m_pGameCore->GetItemDataMgr();
    // The icon's ID is the item type set in AddAwardItem. An item with no data is still reported
    // as handled, with no tip.
    IItemData* data = items ? items->GetItemData(static_cast<int32_t>(mouse->window->getID())) : nullptr;
    if (!data)
        return true;
    const bool shown = m_pWndMgr->IsFrameVisible(L"TooltipsFrame", false);
    if (!shown)
        m_pWndMgr->ShowFrame(L"TooltipsFrame", true, true);
    // The tip is placed at the event's mouse position. Whether the tip frame was already visible
    // is passed along.
    if (auto* tips = dynamic_cast<CTooltipsFrame*>(m_pWndMgr->GetDlg(L"TooltipsFrame", true)))
        tips->ShowItemInfoTip(data->GetTipData(), data->GetIconInfo(), nullptr, mouse->position.d_x,
                              mouse->position.d_y, 11, shown, false);
    return true;
}

bool CNpcTalkFrame::OnSpeechLink(const CEGUI::EventArgs& args) {
    const auto* link = dynamic_cast<const CEGUI::RichLinkEventArgs*>(&args);
    // Only link items of type 4 with a non-zero user value are items; that value is the item type.
    if (!link || link->item.type != 4 || !link->item.user || !m_pWndMgr || !m_pGameCore)
        return false;
    IItemDataMgr* items = m_pGameCore->GetItemDataMgr();
    IItemData* data = items ? items->GetItemData(static_cast<int32_t>(link->item.user)) : nullptr;
    if (!data)
        return true;
    const bool shown = m_pWndMgr->IsFrameVisible(L"TooltipsFrame", false);
    if (!shown)
        m_pWndMgr->ShowFrame(L"TooltipsFrame", true, true);
    // The link event gives no position, so the tip uses the mouse cursor's current position.
    const CEGUI::Vector2f mouse = CEGUI::System::getSingleton().getDefaultGUIContext().getMouseCursor().getPosition();
    if (auto* tips = dynamic_cast<CTooltipsFrame*>(m_pWndMgr->GetDlg(L"TooltipsFrame", true)))
        tips->ShowItemInfoTip(data->GetTipData(), data->GetIconInfo(), nullptr, mouse.d_x, mouse.d_y, 0, shown, false);
    return true;
}

bool CNpcTalkFrame::OnAwardItemLeave(const CEGUI::EventArgs&) {
    if (m_pWndMgr)
        m_pWndMgr->HideFrameByName(L"TooltipsFrame");
    return true;
}

// --- the end of the talk ---------------------------------------------------------------------------

void CNpcTalkFrame::EndTalk(bool force) {
    // Falls back to the global core and logic when the frame's own are not set.
    IGameCore* core = m_pGameCore ? m_pGameCore : GetGlobalGameCore();
    INpcTalkLogic* logic = m_pLogic ? m_pLogic : GetNpcTalkLogic();
    if (logic)
        logic->EndDialogue(static_cast<uint16_t>(m_dwQuestId), 255);
    if (INpcMgr* npcs = core ? core->GetNpcMgr() : nullptr)
        npcs->EndTalk();
    if (m_dwNpcId) {
        const STRU_TALK_QUEST* quest = m_dwQuestId ? logic->GetTalkQuest(m_dwQuestId) : nullptr;
        // Without force, a quest with either lock flag, or one that forces an answer, keeps the
        // window and its options open.
        const bool locked = quest && !force &&
                            ((quest->dwFlags & (kFlagTalkLockA | kFlagTalkLockB)) || ForcedAnswer(quest));
        if (!locked) {
            logic->ResetDialogue();
            ClearOptions();
            HideAwardSlots();
            CloseWindow();
        }
    } else if (m_bStandalone) {
        CloseWindow();
        m_bStandalone = false;
    }
    IHero* hero = core ? core->GetHero() : nullptr;
    // In an arena a message is sent after every end of talk.
    if (hero && hero->GetArenaFlag() && m_pPublisher)
        m_pPublisher->Send(MSG_2012E7, 0, 0, 0, 0);
    // Input is turned on again however the talk ended.
    m_bInputEnabled = true;
}

bool CNpcTalkFrame::OnClose(const CEGUI::EventArgs& args) {
    // The toolkit counts its own bringing of the button to the front as handling the press, so the
    // count says nothing here; only the button does.
    const auto* mouse = dynamic_cast<const CEGUI::MouseEventArgs*>(&args);
    if (mouse && mouse->button != CEGUI::LeftButton)
        return false;
    const STRU_TALK_QUEST* quest = m_dwQuestId && m_pLogic ? m_pLogic->GetTalkQuest(m_dwQuestId) : nullptr;
    // A forced-answer quest is not closed: the first row is answered instead, with its option
    // record when it has one.
    if (ForcedAnswer(quest)) {
        if (m_pOptions && m_pOptions->getItemCount()) {
            const Entry* first = FindEntry(m_pOptions->getItemFromIndex(0));
            AnswerPageOption(0, first && first->pageOption ? PageOption(0) : nullptr);
        }
        return true;
    }
    // Standalone mode is read before EndTalk, which can clear it. A match result is therefore
    // still closed afterwards.
    const bool standalone = m_bStandalone;
    EndTalk(true);
    if (standalone)
        CloseWindow();
    return true;
}

// --- other pages -----------------------------------------------------------------------------------

void CNpcTalkFrame::ResetTalkState() {
    // Forgets NPC, quest, page key and chosen slot, and blanks the portrait, options, speech and
    // awards.
    m_dwNpcId = m_dwQuestId = m_dwDialogueKey = 0;
    m_byAwardSlot = kNoAwardSlot;
    if (m_pIcon)
        SetStaticImage(L"", m_pIcon);
    ClearOptions();
    SetSpeech(L"", kGreetingColour);
    HideAwardSlots();
}

void CNpcTalkFrame::ShowMatchResult(const wchar_t* text) {
    if (!IsShown())
        ShowSelf();
    // The window is shown before the reset, so the reset clears what was showing.
    ResetTalkState();
    if (m_pName)
        m_pName->setVisible(false);
    if (m_pNameImg)
        m_pNameImg->setVisible(false);
    // Null text shows a fixed failure text instead.
    SetSpeech(text ? Bounded(text, kMaxMatchText) : std::wstring(L"匹配失败！"), kNoticeColour);
    // The single row has no record and the NPC id is 0. Picking it goes to AnswerPageOption with
    // no option, and HasService is false, so EndTalk(true) runs and closes the standalone window.
    AddOption(kPageOption, 0, L"关闭", nullptr, 1);
    FinishLayout();
    m_bInputEnabled = true;
    m_bStandalone = true;
}

void CNpcTalkFrame::ShowQuiz(const uint8_t* record) {
    if (!record || !m_pWndMgr)
        return;
    auto* quiz = dynamic_cast<CAnswerFrame*>(m_pWndMgr->GetDlg(L"AnswerFrame", true));
    if (!quiz)
        return;
    STRU_QUIZ_START start;
    // The record must hold at least sizeof(STRU_QUIZ_START) bytes; they are copied before the quiz
    // window starts.
    std::memcpy(&start, record, sizeof start);
    quiz->StartQuiz(start);
    m_pWndMgr->ShowFrame(L"AnswerFrame", true, true);
}

void CNpcTalkFrame::CloseWindow() {
    // Closes only a shown window, so calling it twice does nothing more.
    if (m_pWndMgr && IsShown())
        CloseThroughModalStack();
}

void CNpcTalkFrame::ShowSelf() {
    if (m_pWndMgr)
        m_pWndMgr->ShowFrame(L"NpcTalkFrame", true, true);
}

void CNpcTalkFrame::Hint(uint32_t textId) {
    if (m_pHintMgr)
        m_pHintMgr->ShowHintNoArgs(textId);
}

const STRU_NPC_TALK_RECORD* CNpcTalkFrame::NpcRecord(uint32_t npcId) const {
    // An id of 0 or a record not marked valid gives null.
    const STRU_NPC_TALK_RECORD* npc = m_pLogic && npcId ? m_pLogic->GetNpcTalkRecord(npcId) : nullptr;
    return npc && npc->bValid ? npc : nullptr;
}

bool CNpcTalkFrame::HasService(uint32_t npcId, uint32_t first, uint32_t second) const {
    // An id of 0 means the current NPC. A bit set in either mask counts as having the service.
    const STRU_NPC_TALK_RECORD* npc = NpcRecord(npcId ? npcId : m_dwNpcId);
    return npc && ((first & npc->dwFirstMask) || (second & npc->dwSecondMask));
}

std::wstring CNpcTalkFrame::GetServiceName(uint32_t first, uint32_t second) const {
    // Names are keyed by the pair of masks. A missing pair gives a fixed fallback text.
    auto it = m_serviceNames.find({first, second});
    return it == m_serviceNames.end() ? std::wstring(L"策划很懒") : it->second;
}

}  // namespace KZ
