#include "FrameGallery.h"

#include <functional>
#include <map>
#include <typeinfo>

#include <CEGUI/CEGUI.h>

#include "Mgr/GuiMgr.h"
#include "frames/bars/CollectionFrame.h"
#include "frames/common/CenterWndFlashFrame.h"
#include "frames/common/CommonProgressFrame.h"
#include "frames/common/FilterBagFrame.h"
#include "frames/common/PickupCtrlFrame.h"
#include "frames/common/PlaceholderFrames.h"
#include "frames/common/ProgressFrame.h"
#include "data/ItemData.h"
#include "quenby/Buffs.h"
#include "quenby/Items.h"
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

// Worn rings and a new one in the bag; the records live as long as the gallery.
void StockRings() {
    struct Ring {
        STRU_ITEM_TEMPLATE_INFO tmpl;
        STRU_ITEM_ATTRIB_DATA data;
        STRU_ITEM_EXT_INFO ext;
    };
    static Ring rings[3];
    const wchar_t* names[3] = {L"青玉戒", L"赤金戒", L"紫晶戒"};
    const uint8_t positions[3] = {5, 7, 5};
    for (int i = 0; i < 3; ++i) {
        Ring& r = rings[i];
        r.tmpl.name = names[i];
        r.tmpl.description = L"戒指上刻着古老的花纹。";
        r.data.attribs = {{131, 1}, {2, 0x10}, {10, 20}, {36, 100}};
        r.data.tmpl = &r.tmpl;
        r.ext.f13 = 80;
        r.ext.f17 = i == 0 ? 5 : 0;
        r.ext.f16 = 2;
        quenby::SimItem item;
        item.kind = 1;
        item.equipment = true;
        item.equipPos = positions[i];
        item.attribData = &r.data;
        item.itemData = &r.tmpl;
        item.extInfo = &r.ext;
        quenby::Items().items[{i < 2 ? 0 : 2, i < 2 ? positions[i] : 0}] = item;
    }
}

void StockPickerItems() {
    const STRU_ITEM_ICON icon{L"datafiles/imagesets/GameLook.png", 13, 0, 49, 36};
    quenby::SimItems& items = quenby::Items();
    items.bagSizes[2] = 24;
    for (int pos : {0, 2, 3, 7, 11}) {
        quenby::SimItem seed;
        seed.icon = icon;
        seed.kind = 15;
        seed.count = static_cast<uint16_t>(pos + 1);
        items.items[{2, pos}] = seed;
    }
    quenby::SimItem stone;
    stone.icon = icon;
    stone.kind = 44;
    stone.grade = 2;
    stone.typeId = 201001;
    items.items[{2, 12}] = stone;
    items.crystal = 800;
}

void ShowRingCompare(CWndMgr& wnd) {
    StockRings();
    auto* tip = dynamic_cast<CTooltipsFrame*>(wnd.GetDlg(L"TooltipsFrame", true));
    if (!tip)
        return;
    // Hovered near the right of the screen: the tip left of the cursor, the worn rings left of it.
    CEGUI::GUIContext& context = CEGUI::System::getSingleton().getDefaultGUIContext();
    const CEGUI::Vector2f at(context.getSurfaceSize().d_width - 30.f, 40.f);
    context.getMouseCursor().setPosition(at);
    tip->ShowObjectTip(quenby::ItemAt(2, 0), at, 0, false, false);
}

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
        {L"EquipsCompare1Frame", &ShowRingCompare},
        {L"EquipsCompare2Frame", &ShowRingCompare},
        {L"FilterBagFrame",
         [](CWndMgr& wnd) {
             // The estate's menu opens the picker on the seeds of the bag.
             StockPickerItems();
             if (auto* picker = dynamic_cast<CFilterBagFrame*>(wnd.GetDlg(L"FilterBagFrame", true)))
                 picker->SetKindFilter(15);
             wnd.ShowFrame(L"FilterBagFrame", true, true);
         }},
        {L"AuthenticateFrame",
         [](CWndMgr& wnd) {
             // The NPC's appraisal service with a stone of grade 2 dropped on the slot.
             StockPickerItems();
             wnd.ShowFrame(L"AuthenticateFrame", true, true);
             auto* pickup = dynamic_cast<CPickupCtrlFrame*>(wnd.GetDlg(L"PickupCtrlFrame", true));
             auto* frame = wnd.GetDlg(L"AuthenticateFrame", true);
             CEGUI::Window* slot = frame ? frame->GetChildWindow("AuthenticateFrame/unloadItem1") : nullptr;
             if (!pickup || !slot)
                 return;
             CPickupCtrlFrame::STRU_ITEM_REQUEST request;
             request.kind = 1;
             request.index = 12;
             pickup->PickupItem(request, 2);
             CEGUI::MouseEventArgs click(slot);
             click.button = CEGUI::LeftButton;
             slot->fireEvent(CEGUI::Window::EventMouseButtonDown, click);
         }},
        {L"HelpDocFrame",
         [](CWndMgr& wnd) {
             if (auto* help = dynamic_cast<CHelpDocFrame*>(wnd.GetDlg(L"HelpDocFrame", true)))
                 help->OpenTopic(1);
             SetWidgetText(wnd, L"HelpDocFrame", "HelpDocFrame/Content", L"按住鼠标右键拖动可以转动视角。");
             wnd.ShowFrame(L"HelpDocFrame", true, true);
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
