#include "FrameGallery.h"

#include <ctime>
#include <functional>
#include <map>
#include <typeinfo>

#include <CEGUI/CEGUI.h>

#include "Mgr/GuiMgr.h"
#include "Mgr/MsgIds.h"
#include "frames/bars/CollectionFrame.h"
#include "frames/common/CenterWndFlashFrame.h"
#include "frames/common/ActivitySchedule.h"
#include "frames/common/CommonProgressFrame.h"
#include "frames/common/RollMsgFrame.h"
#include "quenby/LookPage.h"
#include "quenby/SimHelp.h"
#include "frames/common/PickupCtrlFrame.h"
#include "frames/common/PlaceholderFrames.h"
#include "frames/common/ProgressFrame.h"
#include "quenby/Buffs.h"
#include "quenby/Sim.h"
#include "quenby/SimWorld.h"
#include "wnd/FrameRegistryTable.h"
#include "wnd/GuiText.h"
#include "wnd/WndMgr.h"

namespace KZ {
namespace {

// The frame classes that stand in for windows not written yet (they load the generic layout).
bool IsPlaceholder(const CBaseDlg& frame) {
    return typeid(frame) == typeid(CPlaceholderFrame) || typeid(frame) == typeid(CStudyGuildSkill);
}

void SetWidgetText(CWndMgr& wnd, const wchar_t* frameName, const char* path, const std::wstring& text) {
    if (CBaseDlg* frame = wnd.GetDlg(frameName, true))
        if (CEGUI::Window* widget = frame->GetChildWindow(path))
            widget->setText(ToGuiString(text));
}

void Publish(uint32_t id, uintptr_t wParam, uintptr_t lParam) {
    if (IMessagePublisher* publisher = GetGlobalMsgPublisherPtr())
        publisher->Send(id, wParam, lParam, 0, 0);
}

// The string table id of the demo question; the simulation's table starts empty.
constexpr uint32_t kDemoQuestion = 4001;
constexpr uint32_t kDemoStory = 4002;

// A demo scenario opens its window the way the game does, with data a player would see. Frames
// without one are simply shown.
using Scenario = std::function<void(CWndMgr& wnd)>;

const std::map<std::wstring, Scenario>& Scenarios() {
    static const std::map<std::wstring, Scenario> kScenarios{
        {L"FuncBar0Frame",
         [](CWndMgr& wnd) {
             wnd.ShowFrame(L"FuncBar0Frame", true, true);
             Publish(0x201080, 3, 0);  // the weather of the map: rain
         }},
        {L"CollectionFrame",
         [](CWndMgr& wnd) {
             if (auto* bar = dynamic_cast<CCollectionFrame*>(wnd.GetDlg(L"CollectionFrame", true))) {
                 bar->m_nKind = 1;  // wood cutting
                 bar->m_nDuration = 10;
                 bar->m_nCollectionId = 9;
             }
             wnd.ShowFrame(L"CollectionFrame", true, true);
         }},
        {L"PickupCtrlFrame",
         [](CWndMgr& wnd) {
             auto* frame = dynamic_cast<CPickupCtrlFrame*>(wnd.GetDlg(L"PickupCtrlFrame", true));
             if (!frame)
                 return;
             quenby::World().bags[2][5] = STRU_ITEM_ICON{L"icons.png", 0, 0, 32, 32};
             CEGUI::System::getSingleton().getDefaultGUIContext().getMouseCursor().setPosition(
                 CEGUI::Vector2f(200.f, 200.f));
             CPickupCtrlFrame::STRU_ITEM_REQUEST request;
             request.kind = 1;
             request.index = 5;
             frame->PickupItem(request, 2);
             wnd.ShowFrame(L"PickupCtrlFrame", true, true);
         }},
        {L"CommonProgressFrame",
         [](CWndMgr& wnd) {
             if (auto* frame = dynamic_cast<CCommonProgressFrame*>(wnd.GetDlg(L"CommonProgressFrame", true)))
                 frame->SetTotal(120);
             wnd.ShowFrame(L"CommonProgressFrame", true, false);
             Publish(0x200811, 30, 0);  // 30 of 120 seconds left
         }},
        {L"ProgressFrame",
         [](CWndMgr& wnd) {
             wnd.ShowFrame(L"ProgressFrame", true, false);
             if (auto* frame = dynamic_cast<CProgressFrame*>(wnd.GetDlg(L"ProgressFrame", true)))
                 frame->SetLoadProgress(60, 100);
         }},
        {L"FCMFrame",
         [](CWndMgr& wnd) {
             wnd.GetDlg(L"FCMFrame", true);
             Publish(0x20080F, 0, 300);  // five hours of play
         }},
        {L"MessageFrame",
         [](CWndMgr& wnd) {
             // A question with both buttons, asked by the main bar with a text of the string table.
             quenby::SimHint question;
             question.inRegionA = 0;
             question.msgBoxKind = 2;  // OK and Cancel
             question.text = L"确定要把这件装备出售给商人吗？出售后无法找回。";
             quenby::Sim().SetHint(kDemoQuestion, question);
             if (CBaseDlg* asker = wnd.GetDlg(L"FuncBar2Frame", true))
                 asker->ShowMsgBoxNoArgs(kDemoQuestion, 1);
         }},
        {L"CenterWndFlashFrame",
         [](CWndMgr& wnd) {
             // A gift letter waiting to be opened flashes in the centre.
             if (auto* flash = dynamic_cast<CCenterWndFlashFrame*>(wnd.GetDlg(L"CenterWndFlashFrame", true)))
                 flash->PushNotice(2);
         }},
        {L"BuffFrame",
         [](CWndMgr& wnd) {
             // Two hero buffs and one of the pet, announced by the game logic.
             quenby::SimBuffs& buffs = quenby::Buffs();
             buffs.kinds[1] = {L"set:GameLook image:ItemSlotFrame", L"双倍经验：剩余%d"};
             buffs.kinds[19] = {L"set:GameLook image:ItemSlotBack", L"攻击提升%d点"};
             buffs.buffs[11] = {1, 1, 0};
             buffs.buffs[12] = {19, 0, 0};
             buffs.buffs[13] = {19, 0, 1};
             buffs.hero.entries[0] = {11, 3725};
             buffs.hero.entries[1] = {12, 40};
             wnd.ShowFrame(L"BuffFrame", true, true);
             Publish(0x200B8E, 11, 3725);
             Publish(0x200B8E, 12, 40);
             Publish(0x200B8E, 13, 25);
         }},
        {L"TooltipsFrame",
         [](CWndMgr& wnd) {
             SetWidgetText(wnd, L"TooltipsFrame", "TooltipsFrame/Text", L"铁剑\n攻击 +12");
             wnd.ShowFrame(L"TooltipsFrame", true, true);
         }},
        {L"NpcTalkFrame",
         [](CWndMgr& wnd) {
             SetWidgetText(wnd, L"NpcTalkFrame", "NpcTalkFrame/Text", L"年轻人，村外的树林里最近不太平，\n你愿意帮我去看看吗？");
             wnd.ShowFrame(L"NpcTalkFrame", true, true);
         }},
        {L"HelpDocFrame",
         [](CWndMgr& wnd) {
             if (auto* help = dynamic_cast<CHelpDocFrame*>(wnd.GetDlg(L"HelpDocFrame", true)))
                 help->OpenTopic(1);
             SetWidgetText(wnd, L"HelpDocFrame", "HelpDocFrame/Content", L"按住鼠标右键拖动可以转动视角。");
             wnd.ShowFrame(L"HelpDocFrame", true, true);
         }},
        {L"RollMsgFrame",
         [](CWndMgr& wnd) {
             // The daily quiz's first notice stands on the bar, with an activity description below.
             SetActivityClock([] {
                 const std::time_t now = std::time(nullptr);
                 std::tm local{};
                 localtime_r(&now, &local);
                 local.tm_hour = 12;
                 local.tm_min = 0;
                 local.tm_sec = 5;
                 return static_cast<int64_t>(std::mktime(&local));
             });
             wnd.ShowFrame(L"RollMsgFrame", true, true);
             if (CBaseDlg* roll = wnd.GetDlg(L"RollMsgFrame", true))
                 roll->OnUpdate();
             SetActivityClock({});
             static CFormatText desc;
             desc.Clear();
             STRU_FORMAT_TEXT run;
             run.colour = 0xFFFFFFFFu;
             desc.AppendString(run, L"回答十道题目，答对越多奖励越丰厚。");
             Publish(0x200791, reinterpret_cast<uintptr_t>(&desc), 0);
         }},
        {L"PlayDramaFrame",
         [](CWndMgr&) {
             // A quest's story moment, as the game opens it.
             quenby::Sim().SetText(kDemoStory, L"夜色渐深，村口的老槐树下传来一阵低语……");
             Publish(0x200BAB, kDemoStory, 7);
         }},
        {L"LookFrame",
         [](CWndMgr& wnd) {
             wnd.GetDlg(L"LookFrame", true);  // made on entering the world
             STRU_LOOK_PAGE page;
             page.x = 100;
             page.y = 400;
             page.title = L"第一章\n";
             page.titleColour = 0xFFFFD700u;
             page.text = L"很久以前，这片大陆上住着一群爱好和平的人。";
             page.replace = 1;
             Publish(MSG_LOOK_ADD_PAGE, reinterpret_cast<uintptr_t>(&page), 0);
         }},
        {L"RecomFrame",
         [](CWndMgr& wnd) {
             quenby::HelpWorld().guideLists[quenby::Sim().Hero().level] = {
                 {5, 0, 101, L"新手必读"}, {2, 0, 103, L"加入帮派"}, {5, 0, 102, L"新手必读"}};
             wnd.ShowFrame(L"RecomFrame", true, true);
         }},
        {L"RollHelpMsgFrame",
         [](CWndMgr& wnd) {
             // A help line about an open window rolls in.
             quenby::HelpWorld().rollHelp[7] = L"<txt>按B键打开背包。</txt>";
             wnd.ShowFrame(L"RollHelpMsgFrame", true, true);
             if (CBaseDlg* roll = wnd.GetDlg(L"RollHelpMsgFrame", true)) {
                 roll->OnMessage(MSG_FRAME_SHOWN, 7, 0);
                 roll->OnUpdate();
             }
         }},
    };
    return kScenarios;
}

}  // namespace

std::vector<STRU_GALLERY_FRAME> ListGalleryFrames(CGuiMgr& mgr) {
    std::vector<STRU_GALLERY_FRAME> frames;
    CWndMgr* wnd = mgr.GetWndMgr();
    size_t count = 0;
    const wchar_t* const* names = RegisteredFrameNames(&count);
    for (size_t i = 0; i < count; ++i) {
        CBaseDlg* frame = wnd ? wnd->GetDlg(names[i], false) : nullptr;
        frames.push_back({names[i], frame && !IsPlaceholder(*frame)});
    }
    return frames;
}

void PrepareGallery(CGuiMgr&) {
    quenby::CGameSim& sim = quenby::Sim();
    sim.State().state = 0;  // walking in the world
    sim.Hero().name = L"云游侠客";
    sim.Hero().level = 35;
    sim.Hero().money = 123456;
}

bool StageGalleryFrame(CGuiMgr& mgr, const std::wstring& name) {
    CWndMgr* wnd = mgr.GetWndMgr();
    if (!wnd)
        return false;
    // One window at a time.
    std::vector<std::wstring> open;
    for (const auto& [frameName, frame] : wnd->Frames())
        if (frame && frame->IsCreated() && frame->IsShown())
            open.push_back(frameName);
    for (const std::wstring& frameName : open)
        wnd->HideFrameByName(frameName.c_str());

    const auto& scenarios = Scenarios();
    const auto it = scenarios.find(name);
    if (it != scenarios.end())
        it->second(*wnd);
    else
        wnd->ShowFrame(name.c_str(), true, true);
    return wnd->IsFrameVisible(name.c_str(), false);
}

}  // namespace KZ
