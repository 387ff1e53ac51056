/*
 * Stages each registered window for a gallery view. PrepareGallery fills the simulated game with a
 * hero, a nearby player who shares the hero's team and guild, and an estate with a house and a
 * resource point. ListGalleryFrames reports every registered name, plus the earlier edition's own
 * names, and whether a real frame already backs it. StageGalleryFrame hides whatever is open,
 * offers the name to the area handlers in a fixed order, then to the scenario table here, and
 * otherwise just shows the frame. Scenarios set simulation state and publish messages through the
 * global publisher the way game logic would. The answer is whether the named frame ends up
 * visible.
 */
#include "FrameGallery.h"

#include <ctime>
#include <functional>
#include <map>
#include <typeinfo>

#include <CEGUI/CEGUI.h>

#include "Mgr/Edition.h"
#include "Mgr/GuiMgr.h"
#include "Mgr/MsgIds.h"
#include "frames/video/VideoChatFrame.h"
#include "frames/bars/CollectionFrame.h"
#include "frames/common/BlankMenuFrame.h"
#include "frames/common/CenterWndFlashFrame.h"
#include "frames/common/ActivitySchedule.h"
#include "frames/common/CommonProgressFrame.h"
#include "frames/common/FriendMenuFrame.h"
#include "frames/common/GuildUserMenuFrame.h"
#include "frames/common/HomeEleMenuFrame.h"
#include "frames/common/HomeMenus.h"
#include "frames/common/NpcMenuFrame.h"
#include "frames/common/RollMsgFrame.h"
#include "quenby/LookPage.h"
#include "quenby/NpcTalk.h"
#include "quenby/SimHelp.h"
#include "quenby/SimCards.h"
#include "quenby/SimSeeInfo.h"
#include "frames/heads/SeeInfoFrame.h"
#include "Mgr/Edition.h"
#include "edition-early/EarlyLoginFrames.h"
#include "edition-early/EarlyFuncBarFrame1.h"
#include "edition-early/EarlyPlayerInfoFrame.h"
#include "edition-early/EarlySeeInfoFrame.h"
#include "quenby/SimTeam.h"
#include "quenby/SimArena.h"
#include "frames/common/FilterBagFrame.h"
#include "frames/items/BloodBagFrame.h"
#include "frames/items/DecomFrame.h"
#include "frames/making/MakingFrames.h"
#include "public/Trevalle/FormatText.h"
#include "frames/items/FlyEnsignFrame.h"
#include "frames/items/GiftFlowerEditFrame.h"
#include "frames/common/PickupCtrlFrame.h"
#include "frames/common/PlaceholderFrames.h"
#include "frames/common/PlayerMenuFrame.h"
#include "frames/common/TeamMenuFrame.h"
#include "frames/common/ProgressFrame.h"
#include "frames/common/SpeUIEffectFrame.h"
#include "frames/common/TipsBlebFrame.h"
#include "frames/common/VideoBoxFrame.h"
#include "quenby/SimNotices.h"
#include "quenby/Chat.h"
#include "quenby/SimChat.h"
#include "frames/common/TooltipsFrame.h"
#include "frames/login/CreateRoleFrame.h"
#include "frames/login/ExitGameFrame.h"
#include "frames/login/TreasurePSWLockFrame.h"
#include "frames/pets/PetExtFrame.h"
#include "frames/pets/PetNaturalUpFrame.h"
#include "frames/pets/PetSeeFrame.h"
#include "quenby/Account.h"
#include "quenby/Buffs.h"
#include "quenby/MenuLogic.h"
#include "data/ItemData.h"
#include "quenby/SimBagItems.h"
#include "quenby/SimExit.h"
#include "quenby/SimLogin.h"
#include "quenby/Sim.h"
#include "quenby/SimPets.h"
#include "quenby/SimEarlyHeads.h"
#include "quenby/SimEarlyFuncBar.h"
#include "quenby/SimEarlySheet.h"
#include "quenby/SimSpriteWork.h"
#include "quenby/SimSheet.h"
#include "quenby/Heads.h"
#include "quenby/SimItems.h"
#include "quenby/SimWorld.h"
#include "wnd/FrameRegistryTable.h"
#include "wnd/GuiText.h"
#include "wnd/WndMgr.h"

namespace KZ {
namespace {

// The frame classes that stand in for windows not written yet (they load the generic layout); the
// call window holds only what the video manager drives.
bool IsPlaceholder(const CBaseDlg& frame) {
    // Any class derived from CPlaceholderFrame counts, but the typeid tests match only the exact
    // dynamic type, so a subclass of either of the two named classes is not counted.
    return dynamic_cast<const CPlaceholderFrame*>(&frame) || typeid(frame) == typeid(CStudyGuildSkill) ||
           typeid(frame) == typeid(CVideoChatFrame);
}

// Silently does nothing when the frame or the child at path is missing, so a layout without that
// widget still stages; the text goes through ToGuiString first.
void SetWidgetText(CWndMgr& wnd, const wchar_t* frameName, const char* path, const std::wstring& text) {
    if (CBaseDlg* frame = wnd.GetDlg(frameName, true))
        if (CEGUI::Window* widget = frame->GetChildWindow(path))
            widget->setText(ToGuiString(text));
}

// Both trailing arguments are always zero. With no global publisher the message is dropped, so
// every scenario below still runs to its end in a host that has none.
void Publish(uint32_t id, uintptr_t wParam, uintptr_t lParam) {
    if (IMessagePublisher* publisher = GetGlobalMsgPublisherPtr())
        publisher->Send(id, wParam, lParam, 0, 0);
}

// A public line of the simulated chat service, announced as the game does.
void AddGalleryChat(uint8_t channel, const wchar_t* speaker, uint32_t id, const wchar_t* text) {
    quenby::SimChatLine line;
    line.channel = channel;
    line.speaker = speaker;
    line.speakerId = id;
    line.text = text;
    quenby::AddChatLine(IChatMgr::kPublicLines, line);
    // The line is stored before the publish, so whatever handles the message already finds it in
    // the public list.
    Publish(0x2009DF, 12, 0);
}

// The string table id of the demo question; the simulation's table starts empty.
constexpr uint32_t kDemoQuestion = 4001;
// An id apart from kDemoQuestion; PlayDramaFrame fills it with SetText and passes it as wParam of
// the story message.
constexpr uint32_t kDemoStory = 4002;

// The people and estate things of the menus' scenarios.
constexpr int32_t kGalleryPlayer = 502;
// Key of the house in menus.ownElements, and the element ShowHomeEleMenu is asked for.
constexpr uint32_t kGalleryElement = 20001;
// Key of the resource point and of its NPC kind in PrepareGallery; the NPC menu and the pilfer
// menu both target it.
constexpr uint32_t kGalleryPoint = 0xF0040005u;

// Worn rings and a new one in the bag; the records live as long as the gallery.
void StockRings() {
    // Keeps a ring's template, attributes and extra info side by side, so the three pointers
    // stored in its bag item all point into one record.
    struct Ring {
        STRU_ITEM_TEMPLATE_INFO tmpl;
        STRU_ITEM_ATTRIB_DATA data;
        STRU_ITEM_EXT_INFO ext;
    };
    // Static so the pointers placed in the bag items stay valid after the function returns; each
    // call rewrites the same three records.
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
        quenby::SimBagItem item;
        item.kind = 1;
        item.equipment = true;
        item.equipPos = positions[i];
        item.attribData = &r.data;
        item.itemData = &r.tmpl;
        item.extInfo = &r.ext;
        // Worked through: rings 0 and 1 go to bag 0 at slots 5 and 7; ring 2 goes to bag 2 slot 0,
        // the item ShowRingCompare hovers, and it shares equip position 5 with ring 0.
        quenby::BagItems().items[{i < 2 ? 0 : 2, i < 2 ? positions[i] : 0}] = item;
    }
}

void StockPickerItems() {
    const STRU_ITEM_ICON icon{L"datafiles/imagesets/GameLook.png", 13, 0, 49, 36};
    quenby::SimBagItems& items = quenby::BagItems();
    // Bag 2 is sized 24, which covers every slot filled below, the highest being 12.
    items.bagSizes[2] = 24;
    // Five kind-15 items, the kind the FilterBagFrame scenario filters on, each counting its slot
    // plus one: 1, 3, 4, 8 and 12.
    for (int pos : {0, 2, 3, 7, 11}) {
        quenby::SimBagItem seed;
        seed.icon = icon;
        seed.kind = 15;
        seed.count = static_cast<uint16_t>(pos + 1);
        items.items[{2, pos}] = seed;
    }
    quenby::SimBagItem stone;
    stone.icon = icon;
    stone.kind = 44;
    stone.grade = 2;
    stone.typeId = 201001;
    // The kind-44 grade-2 stone sits at slot 12, the index the AuthenticateFrame scenario picks
    // up.
    items.items[{2, 12}] = stone;
    quenby::HelpWorld().crystal = 800;
}

void ShowRingCompare(CWndMgr& wnd) {
    StockRings();
    auto* tip = dynamic_cast<CTooltipsFrame*>(wnd.GetDlg(L"TooltipsFrame", true));
    if (!tip)
        return;
    // Hovered near the right of the screen: the tip left of the cursor, the worn rings left of it.
    CEGUI::GUIContext& context = CEGUI::System::getSingleton().getDefaultGUIContext();
    // Thirty pixels in from the right edge and 40 down; on a surface 800 wide that is 770, 40.
    const CEGUI::Vector2f at(context.getSurfaceSize().d_width - 30.f, 40.f);
    context.getMouseCursor().setPosition(at);
    // Asks for the bag 2 slot 0 item that StockRings has just placed there.
    tip->ShowObjectTip(quenby::ItemAt(2, 0), at.d_x, at.d_y, 0, false, false);
}

// A team window shown over the demo team, which is put away again so the next windows see none.
void ShowWithDemoTeam(CWndMgr& wnd, const wchar_t* frame) {
    quenby::FillDemoTeam();
    wnd.ShowFrame(frame, true, true);
    // Members are emptied and subState reset right after showing, so a scenario staged later
    // starts outside any team.
    quenby::SetTeamMembers({});
    quenby::Sim().State().subState = 0;
}

// A demo scenario opens its window the way the game does, with data a player would see. Frames
// without one are simply shown.
using Scenario = std::function<void(CWndMgr& wnd)>;

// Built on the first call and kept. StageGalleryFrame runs an entry only after every area handler
// has declined the name.
const std::map<std::wstring, Scenario>& Scenarios() {
    static const std::map<std::wstring, Scenario> kScenarios{
        {L"FuncBar0Frame",
         [](CWndMgr& wnd) {
             wnd.ShowFrame(L"FuncBar0Frame", true, true);
             Publish(0x201080, 3, 0);  // the weather of the map: rain
         }},
        {L"CollectionFrame",
         [](CWndMgr& wnd) {
             // The fields are set before ShowFrame, so they are in place when the frame is shown;
             // if the cast fails nothing is set but the frame is still shown.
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
             // The icon at bag 2 slot 5 and the cursor position are set before PickupItem, whose
             // request names index 5 and bag 2.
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
             // Unlike CommonProgressFrame, the progress here is set only after the frame is shown.
             if (auto* frame = dynamic_cast<CProgressFrame*>(wnd.GetDlg(L"ProgressFrame", true)))
                 frame->SetLoadProgress(60, 100);
         }},
        {L"FCMFrame",
         [](CWndMgr& wnd) {
             // Only got, not shown; whether it becomes visible is left to the message that
             // follows.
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
             // The hint is stored under kDemoQuestion before FuncBar2Frame asks with that id, so
             // the box finds its text and buttons.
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
             // Kinds 1 and 19 hold an image and a format with %d. Buffs 11, 12 and 13 each name a
             // kind, and 13 is the one with 1 in its last field. The hero carries 11 and 12 with
             // values 3725 and 40.
             buffs.kinds[1] = {L"set:GameLook image:ItemSlotFrame", L"双倍经验：剩余%d"};
             buffs.kinds[19] = {L"set:GameLook image:ItemSlotBack", L"攻击提升%d点"};
             buffs.buffs[11] = {1, 1, 0};
             buffs.buffs[12] = {19, 0, 0};
             buffs.buffs[13] = {19, 0, 1};
             buffs.hero.entries[0] = {11, 3725};
             buffs.hero.entries[1] = {12, 40};
             wnd.ShowFrame(L"BuffFrame", true, true);
             // Each buff is in the simulation before its message goes out; 13 is published with 25
             // but has no hero entry.
             Publish(0x200B8E, 11, 3725);
             Publish(0x200B8E, 12, 40);
             Publish(0x200B8E, 13, 25);
         }},
        {L"TooltipsFrame",
         [](CWndMgr& wnd) {
             // A socketed, star-smashed sword from the bag, described beside the cursor.
             quenby::SimItemRecord sword;
             sword.data.attribs = {{131, 1}, {2, 0x10}, {22, 120}, {36, 100}, {23, 58}, {24, 255}, {10, 20}};
             sword.data.templateId = 501;
             sword.data.name = L"青锋剑";
             sword.data.description = L"名匠所铸的长剑。";
             sword.ext.instanceId = 9;
             sword.ext.quality = 3;
             sword.ext.durability = 80;
             sword.ext.maxDurability = 100;
             sword.ext.primary[0] = 6;
             sword.ext.pairs[0] = {58 - 55, 35};
             sword.ext.pairs[1] = {79 - 55, 4};
             sword.ext.pairCount = 2;
             sword.ext.starLevel = 2;
             sword.ext.starCount = 4;
             sword.ext.sockets[0] = 0;
             sword.ext.sockets[1] = 0;
             sword.ext.extra[0] = 1;
             sword.ext.extra[1] = 4;
             sword.iconInfo = {7, 0, 0, 40, 40};
             quenby::Items().typeNames[501] = L"剑";
             // The record is stored as bag 2 slot 0, then read back through the hero's own bag
             // interface; the tip gets nullptr when there is no hero, bag manager or bag.
             quenby::BagItems().items[{2, 0}] = quenby::RecordItem(sword);
             IHero* hero = GetHero();
             IBag* bag = hero && hero->GetBagMgr() ? hero->GetBagMgr()->GetBag(2) : nullptr;
             if (auto* tip = dynamic_cast<CTooltipsFrame*>(wnd.GetDlg(L"TooltipsFrame", true)))
                 tip->ShowObjectTip(bag ? bag->GetItem(0, 0) : nullptr, 180, 120, 0, false, true);
             wnd.ShowFrame(L"TooltipsFrame", true, true);
         }},
        {L"NpcTalkFrame",
         [](CWndMgr&) {
             // The player acts on the demo's village head: the game logic answers with his page.
             quenby::RunNpcTalkScenario(L"npctalk", {});
             // The talk scenario is set up first, so the interaction published next is answered
             // from it.
             quenby::Sim().Publish(MSG_NPC_INTERACT, 0xF0005208u, 0);
         }},
        // The right-click menus, opened the way their openers open them, at a click near the middle.
        {L"FriendMenuFrame",
         [](CWndMgr& wnd) {
             auto* menu = dynamic_cast<CFriendMenuFrame*>(wnd.GetDlg(L"FriendMenuFrame", true));
             if (!menu)
                 return;
             // Target id, kind and name are all set before ClampToScreen and PlaceAt at 300, 120,
             // and only then is the menu shown.
             menu->m_nTargetId = kGalleryPlayer;
             menu->m_nKind = 5;  // a friend of the friend window
             menu->SetTargetName(L"阿明");
             menu->ClampToScreen();
             menu->PlaceAt(300, 120, false);
             wnd.ShowFrame(L"FriendMenuFrame", true, true);
         }},
        {L"PlayerMenuFrame",
         [](CWndMgr& wnd) {
             // The reverse of the friend menu's order: shown first, then placed, clamped, targeted
             // and refreshed.
             wnd.ShowFrame(L"PlayerMenuFrame", true, true);
             if (auto* menu = dynamic_cast<CPlayerMenuFrame*>(wnd.GetDlg(L"PlayerMenuFrame", true))) {
                 menu->PlaceAt(300, 120, false);
                 menu->ClampToScreen();
                 menu->SetTarget(kGalleryPlayer);
                 menu->RefreshItems();
             }
         }},
        {L"GuildUserMenuFrame",
         [](CWndMgr& wnd) {
             if (auto* menu = dynamic_cast<CGuildUserMenuFrame*>(wnd.GetDlg(L"GuildUserMenuFrame", true))) {
                 menu->SetTarget(kGalleryPlayer, L"阿明", false);
                 menu->PlaceAt(300, 200, false);
                 // Shown through the frame itself, not the window manager; nothing happens if the
                 // cast fails.
                 menu->Show();
             }
         }},
        // The team windows over the demo team (the hero leads three), then the team is put away.
        {L"TeamFrame", [](CWndMgr& wnd) { ShowWithDemoTeam(wnd, L"TeamFrame"); }},
        {L"TeamHeadFrame", [](CWndMgr& wnd) { ShowWithDemoTeam(wnd, L"TeamHeadFrame"); }},
        {L"TeamTacticFrame", [](CWndMgr& wnd) { ShowWithDemoTeam(wnd, L"TeamTacticFrame"); }},
        {L"PopupCurTeamFrame", [](CWndMgr& wnd) { ShowWithDemoTeam(wnd, L"PopupCurTeamFrame"); }},
        {L"TeamSetFrame", [](CWndMgr& wnd) { ShowWithDemoTeam(wnd, L"TeamSetFrame"); }},
        {L"TeamListFrame",
         [](CWndMgr& wnd) {
             // Outside a team the answer to a page request shows the list while it is hidden.
             quenby::FillDemoTeamData();
             quenby::SetTeamMembers({});
             quenby::Sim().State().subState = 0;
             // Made without showing and hidden again, so only the page answer published next can
             // make it visible; its wParam is passed unchanged.
             wnd.GetDlg(L"TeamListFrame", false);
             wnd.HideFrameByName(L"TeamListFrame");
             Publish(0x200541, 0x80000000u, 0);
         }},
        {L"FBManageFrame",
         [](CWndMgr& wnd) {
             quenby::FillDemoTeamData();
             wnd.ShowFrame(L"FBManageFrame", true, true);
         }},
        {L"TeamMenuFrame",
         [](CWndMgr&) {
             // The team portraits open it while the hero leads a team.
             quenby::FillDemoTeam();
             // Opened for member 1 at 300, 200, and the team is emptied right after, as
             // ShowWithDemoTeam does.
             CTeamMenuFrame::OpenForMember(1, 300, 200);
             quenby::SetTeamMembers({});
             quenby::Sim().State().subState = 0;
         }},
        {L"HomeEleMenuFrame", [](CWndMgr&) { CGuiMgr::GetInstance()->ShowHomeEleMenu(kGalleryElement, 300, 200); }},
        {L"NpcMenuFrame",
         [](CWndMgr& wnd) {
             if (auto* menu = dynamic_cast<CNpcMenuFrame*>(wnd.GetDlg(L"NpcMenuFrame", true))) {
                 // The target is set before placement; if the cast fails the menu is neither
                 // placed nor shown.
                 menu->SetTarget(kGalleryPoint);
                 menu->PlaceAt(300, 200, true);
                 wnd.ShowFrame(L"NpcMenuFrame", true, true);
             }
         }},
        {L"BlankMenuFrame", [](CWndMgr&) { CGuiMgr::GetInstance()->ShowBlankMenu(300, 200); }},
        {L"HomeModelMenuFrame", [](CWndMgr&) { CHomeModelFrame::OpenForHead(kGalleryPlayer, 300, 200); }},
        {L"HomePilferFrame",
         [](CWndMgr& wnd) {
             if (auto* menu = dynamic_cast<CHomePilferFrame*>(wnd.GetDlg(L"HomePilferFrame", true))) {
                 menu->SetTarget(kGalleryPoint);
                 menu->PlaceAt(300, 200, true);
                 wnd.ShowFrame(L"HomePilferFrame", true, true);
             }
         }},
        {L"HomeVisitorMenuFrame", [](CWndMgr&) { CHomeVisitorMenuFrame::OpenForVisitor(kGalleryPlayer, 300, 200); }},
        {L"QuestionFrame",
         [](CWndMgr&) {
             // Texts 22001, 22002 and 22005 are filled before the publish; 22002 carries a %d for
             // the count left.
             quenby::Sim().SetHintText(22001, L"请写清楚遇到的问题。");
             quenby::Sim().SetHintText(22002, L"今天还可以提问%d次。");
             quenby::Sim().SetHintText(22005, L"客服会尽快回复你。");
             quenby::GmService().sentCount = 1;
             quenby::World().gmHasQuestion = true;
             Publish(0x200EF1, 0x80000000u, 0);  // the question information arrived
         }},
        {L"GMNotifyFrame",
         [](CWndMgr& wnd) {
             quenby::GmService().notices.push_back(
                 quenby::MakeGmNotice(L"客服小雪", L"今晚八点服务器维护半小时，请提前下线。", 1767225600, true));
             wnd.ShowFrame(L"GMNotifyFrame", true, true);
         }},
        {L"ValidateFrame",
         [](CWndMgr& wnd) {
             // The title is written before showing; SetWidgetText skips it if the child is
             // missing.
             SetWidgetText(wnd, L"ValidateFrame", "ValidateFrame/Title", L"系统消息");
             wnd.ShowFrame(L"ValidateFrame", true, true);
         }},
        {L"SysBlebFrame",
         [](CWndMgr& wnd) {
             wnd.ShowFrame(L"SysBlebFrame", true, true);
             // Three publishes, each with a task id in lParam, made after the frame is shown.
             for (uintptr_t task : {1001u, 1002u, 1003u})
                 Publish(0x200B98, 0, task);  // three offered tasks wait
         }},
        {L"TipsBlebFrame",
         [](CWndMgr& wnd) {
             auto* tips = dynamic_cast<CTipsBlebFrame*>(wnd.GetDlg(L"TipsBlebFrame", true));
             CBaseDlg* bar = wnd.GetDlg(L"FuncBar2Frame", true);
             // Both the bubble and the bar it hangs on must exist; otherwise nothing is shown.
             if (!tips || !bar)
                 return;
             tips->SetText(L"点击背包按钮，看看你得到了什么。");
             tips->SetItem(-1);
             // Anchors the bubble to the root window of FuncBar2Frame with the four numbers given.
             tips->AttachTo(bar->GetRootWindow(), 132, 30, 172, 64);
             wnd.ShowFrame(L"TipsBlebFrame", true, true);
         }},
        {L"VideoBoxFrame",
         [](CWndMgr& wnd) {
             Publish(0x2004DF, 0, 1);  // guide video 1 slides in
             // Steps the slide-in by 16 at most 40 times and stops early once GetPendingVideo
             // gives -1; if the publish has not made the frame, the cast fails and nothing steps.
             if (auto* box = dynamic_cast<CVideoBoxFrame*>(wnd.GetDlg(L"VideoBoxFrame", false)))
                 for (int i = 0; i < 40 && box->GetPendingVideo() != -1; ++i)
                     box->UpdateScenePosition(16);
         }},
        {L"ChannelFrame",
         [](CWndMgr& wnd) {
             // At rest in the main screen, the video chat window in its container.
             wnd.ShowFrame(L"ChannelFrame", true, true);
             wnd.ShowFrame(L"VideoChatFrame", true, true);
         }},
        {L"SpeUIEffectFrame",
         [](CWndMgr& wnd) {
             Publish(0x20127C, 0, 0);  // a gift letter flies into the centre: shown half way
             // Stepped exactly fifteen times with no stop condition, so the effect stays where
             // fifteen updates leave it.
             if (auto* fx = dynamic_cast<CSpeUIEffectFrame*>(wnd.GetDlg(L"SpeUIEffectFrame", false)))
                 for (int i = 0; i < 15; ++i)
                     fx->UpdateScenePosition(16);
         }},
        {L"PetExtFrame",
         [](CWndMgr& wnd) {
             quenby::FillDemoPets();
             // Pet index 0 is chosen before showing, so the frame opens on the first demo pet.
             if (auto* ext = dynamic_cast<CPetExtFrame*>(wnd.GetDlg(L"PetExtFrame", true)))
                 ext->SetPetIndex(0);
             wnd.ShowFrame(L"PetExtFrame", true, true);
         }},
        {L"PetInfoFrame",
         [](CWndMgr& wnd) {
             quenby::FillDemoPets();
             wnd.ShowFrame(L"PetInfoFrame", true, true);
         }},
        {L"PetSeeFrame",
         [](CWndMgr& wnd) {
             // Another player's pet, as a chat link hands it over.
             quenby::FillDemoPets();
             // Takes the first known pet; at() throws if FillDemoPets left the list empty.
             const quenby::SimPet& pet = quenby::Pets().known.at(0);
             STRU_CHAT_CONTENT record;
             record.header = pet.show;
             record.bySkillCount = static_cast<uint8_t>(pet.skills.size());
             // At most kChatContentSkills ids are copied, whatever the pet's list size.
             for (size_t i = 0; i < pet.skills.size() && i < kChatContentSkills; ++i)
                 record.skills[i].wSkillId = pet.skills[i].id;
             // A collar and a charm worn, drawn from the item icon sheet.
             record.byItemCount = 2;
             record.items[0].byKind = 0;
             record.items[0].dwValue2 = 107000100;
             record.items[1].byKind = 2;
             record.items[1].dwValue2 = 107000302;
             if (auto* see = dynamic_cast<CPetSeeFrame*>(wnd.GetDlg(L"PetSeeFrame", true)))
                 see->SetPetData(record);
             wnd.ShowFrame(L"PetSeeFrame", true, true);
         }},
        {L"PetNaturalUpFrame",
         [](CWndMgr& wnd) {
             quenby::FillDemoPets();
             auto* raise = dynamic_cast<CPetNaturalUpFrame*>(wnd.GetDlg(L"PetNaturalUpFrame", true));
             // Shown first; the two chosen pets are set and the result range worked out on the
             // shown frame, and only if the cast succeeded.
             wnd.ShowFrame(L"PetNaturalUpFrame", true, true);
             if (raise) {
                 raise->SetChosenPet(0, 5002);
                 raise->SetChosenPet(1, 5003);
                 raise->Refresh();
                 raise->UpdateResultRange();
             }
         }},
        {L"PlayerInfoFrame",
         [](CWndMgr& wnd) {
             // The earlier edition's sheet shows its own records as well.
             if (dynamic_cast<CEarlyPlayerInfoFrame*>(wnd.GetDlg(L"PlayerInfoFrame", true)))
                 quenby::FillDemoEarlySheet();
             else
                 quenby::FillDemoSheet();
             wnd.ShowFrame(L"PlayerInfoFrame", true, true);
         }},
        {L"EngageSpriteFrame",
         [](CWndMgr& wnd) {
             quenby::FillDemoEstateSprites();
             quenby::World().inOwnHome = true;
             wnd.ShowFrame(L"EngageSpriteFrame", true, true);
         }},
        {L"FuncBar1Frame",
         [](CWndMgr& wnd) {
             // The earlier edition's main bar with its ranch and sprite news waiting.
             wnd.ShowFrame(L"FuncBar1Frame", true, true);
             if (auto* bar = dynamic_cast<CEarlyFuncBarFrame1*>(wnd.GetDlg(L"FuncBar1Frame", true))) {
                 // The early bar scenario, the bar's own message and the flash run in that order,
                 // and only when the frame is the earlier edition's bar class.
                 quenby::RunEarlyBarScenario(L"earlybar", L"");
                 bar->OnMessage(0x200A8E, 0, 0);
                 bar->SetEngageFlash(true);
             }
         }},
        {L"PlayerPointFrame",
         [](CWndMgr& wnd) {
             quenby::FillDemoSheet();
             wnd.ShowFrame(L"PlayerPointFrame", true, true);
         }},
        {L"PlayerTitleFrame",
         [](CWndMgr& wnd) {
             quenby::FillDemoSheet();
             wnd.ShowFrame(L"PlayerTitleFrame", true, true);
         }},
        {L"ContributeFrame",
         [](CWndMgr& wnd) {
             quenby::FillDemoSheet();
             wnd.ShowFrame(L"ContributeFrame", true, true);
         }},
        {L"HeadFrame",
         [](CWndMgr& wnd) {
             // The earlier edition returns after its own fill, show and publish; the other path
             // fills the sheet as well as the heads before showing.
             if (Ombrel::IsEarlyEdition()) {
                 // The earlier edition's bars, with the neighbour picked: his head shows.
                 quenby::FillDemoEarlyHeads();
                 wnd.ShowFrame(L"HeadFrame", true, true);
                 quenby::Sim().Publish(0x200802, 0, kGalleryPlayer);
                 return;
             }
             quenby::FillDemoSheet();
             quenby::FillDemoHeads();
             wnd.ShowFrame(L"HeadFrame", true, true);
         }},
        {L"SeeInfoFrame",
         [](CWndMgr& wnd) {
             // Player 502 with his equipment, profile and badges, asked for as the player menu does;
             // the earlier edition's view shows his estate and vehicle and opens on the answer itself.
             const bool early = dynamic_cast<KZ::CEarlySeeInfoFrame*>(wnd.GetDlg(L"SeeInfoFrame", true)) != nullptr;
             quenby::RunSeeInfoScenario(early ? L"earlyseeinfo" : L"seeinfo", {});
             if (auto* see = dynamic_cast<KZ::CSeeInfoFrame*>(wnd.GetDlg(L"SeeInfoFrame", true)))
                 see->m_dwViewedId = kGalleryPlayer;
             quenby::Sim().Hero().seeInfo = true;
             // Sent through the game core's request sender after the hero's seeInfo flag is set,
             // as the comment above describes.
             GetGlobalGameCore()->GetRequestSender()->RequestPlayerInfo(kGalleryPlayer);
             wnd.ShowFrame(L"SeeInfoFrame", true, true);
         }},
        {L"MagicCardFrame",
         [](CWndMgr& wnd) {
             quenby::FillDemoCards();
             wnd.ShowFrame(L"MagicCardFrame", true, true);
         }},
        {L"TopFrame",
         [](CWndMgr& wnd) {
             quenby::FillDemoHeads();
             wnd.ShowFrame(L"TopFrame", true, true);
         }},
        {L"RollFrame",
         [](CWndMgr&) {
             // Three items among the hero and two others; the record lives as long as the gallery.
             static STRU_ROLL_START roll;
             // Static because its address goes out in lParam. Item type ids 1002001 to 1002003
             // pair by index with players 10001, kGalleryPlayer and 777.
             roll.byItemCount = 3;
             roll.byPlayerCount = 3;
             roll.dwRollId = 5;
             roll.dwSecondsLeft = 50;
             const int32_t players[3] = {10001, kGalleryPlayer, 777};
             for (int i = 0; i < 3; ++i) {
                 roll.items[i].dwTypeId = 1002001 + static_cast<uint32_t>(i);
                 roll.anPlayerIds[i] = players[i];
             }
             Publish(0x200795, 0, reinterpret_cast<uintptr_t>(&roll));
         }},
        {L"FastkeyFrame",
         [](CWndMgr& wnd) {
             // The skills and the eight shortcut slots the server hands back after log-on.
             Publish(quenby::SIM_SCENARIO_MSG, 0, reinterpret_cast<uintptr_t>(L"skills"));
             wnd.ShowFrame(L"FastkeyFrame", true, true);
             Publish(quenby::SIM_SCENARIO_MSG, 0,
                     reinterpret_cast<uintptr_t>(L"skillslots 917505 0 1114113 1048578 983041 0 1114112 0"));
         }},
        {L"PlayerSkillFrame",
         [](CWndMgr& wnd) {
             Publish(quenby::SIM_SCENARIO_MSG, 0, reinterpret_cast<uintptr_t>(L"skills"));
             wnd.ShowFrame(L"PlayerSkillFrame", true, true);
         }},
        {L"BattleSkillStudyFrame",
         [](CWndMgr& wnd) {
             Publish(quenby::SIM_SCENARIO_MSG, 0, reinterpret_cast<uintptr_t>(L"skills"));
             wnd.ShowFrame(L"BattleSkillStudyFrame", true, true);
         }},
        {L"SelLifeProFrame",
         [](CWndMgr& wnd) {
             Publish(quenby::SIM_SCENARIO_MSG, 0, reinterpret_cast<uintptr_t>(L"skills"));
             wnd.ShowFrame(L"SelLifeProFrame", true, true);
         }},
        {L"MakeFrame",
         [](CWndMgr& wnd) {
             // The smith's formulations with their materials in the bag, opened as the skill book does.
             Publish(quenby::SIM_SCENARIO_MSG, 0, reinterpret_cast<uintptr_t>(L"skills"));
             // Skills, then the making scenario, then life profession 2 is set, all before the
             // frame is shown.
             Publish(quenby::SIM_SCENARIO_MSG, 0, reinterpret_cast<uintptr_t>(L"making"));
             if (auto* make = dynamic_cast<CMakeFrame*>(wnd.GetDlg(L"MakeFrame", true)))
                 make->SetLifePro(2);
             wnd.ShowFrame(L"MakeFrame", true, true);
         }},
        {L"MakingFrame",
         [](CWndMgr& wnd) {
             if (auto* run = dynamic_cast<CMakingFrame*>(wnd.GetDlg(L"MakingFrame", true))) {
                 // The run count is set before Begin; a failed cast skips both, but the frame is
                 // still shown.
                 run->SetRunCount(3);
                 run->Begin(5);
             }
             wnd.ShowFrame(L"MakingFrame", true, true);
         }},
        {L"ChooseMaterialFrame",
         [](CWndMgr& wnd) {
             Publish(quenby::SIM_SCENARIO_MSG, 0, reinterpret_cast<uintptr_t>(L"making"));
             if (auto* chooser = dynamic_cast<CChooseMaterialFrame*>(wnd.GetDlg(L"ChooseMaterialFrame", true)))
                 chooser->SetFormulation(301);
             wnd.ShowFrame(L"ChooseMaterialFrame", true, true);
         }},
        {L"TyroGiftHintFrame",
         [](CWndMgr& wnd) {
             Publish(quenby::SIM_SCENARIO_MSG, 0, reinterpret_cast<uintptr_t>(L"making"));
             wnd.ShowFrame(L"TyroGiftHintFrame", true, true);
             if (auto* hint = dynamic_cast<CTyroGiftHintFrame*>(wnd.GetDlg(L"TyroGiftHintFrame", true))) {
                 CFormatText text;
                 STRU_FORMAT_TEXT run;
                 run.colour = 0xFFFAF7DD;
                 text.AppendString(run, L"恭喜，您获得了第1份礼物精铁剑！");
                 hint->SetHintText(text);
             }
         }},
        {L"SettingFrame",
         [](CWndMgr& wnd) {
             quenby::FillDemoAccount();
             wnd.ShowFrame(L"SettingFrame", true, true);
         }},
        {L"CreateRoleFrame",
         [](CWndMgr&) {
             // An account without roles creates its first one.
             quenby::FillDemoAccount();
             // Opened through the class's own entry point rather than ShowFrame.
             CCreateRoleFrame::Open(true);
         }},
        {L"ChooseRoleFrame",
         [](CWndMgr& wnd) {
             // The account's four roles arrive after the login; one of them is to be deleted.
             quenby::FillDemoRoles(4);
             // Four roles are filled and the list published as after login, then the frame is
             // shown.
             quenby::PublishRoleList();
             wnd.ShowFrame(L"ChooseRoleFrame", true, true);
         }},
        {L"ExitGameFrame",
         [](CWndMgr& wnd) {
             // The player closes the game window after a day's play.
             const int32_t level = quenby::Sim().Hero().level;
             quenby::FillDemoSummary(std::time(nullptr));
             if (auto* summary = dynamic_cast<CExitGameFrame*>(wnd.GetDlg(L"ExitGameFrame", true)))
                 summary->m_byMode = CExitGameFrame::MODE_EXIT;
             wnd.ShowFrame(L"ExitGameFrame", true, false);
             quenby::Sim().Hero().level = level;
         }},
        {L"TreasurePSWLockFrame",
         [](CWndMgr& wnd) {
             // A first password is set: the pad asks for it twice.
             if (auto* pad = dynamic_cast<CTreasurePSWLockFrame*>(wnd.GetDlg(L"TreasurePSWLockFrame", true)))
                 pad->SetMode(CTreasurePSWLockFrame::MODE_SET);
             wnd.ShowFrame(L"TreasurePSWLockFrame", true, true);
         }},
        {L"TreasureSettingFrame",
         [](CWndMgr& wnd) {
             quenby::Items().heroInfo.wLockFlags = 0x1 | 0x8 | 0x40;  // money and bag protected
             wnd.ShowFrame(L"TreasureSettingFrame", true, true);
         }},
        {L"EquipsCompare1Frame", &ShowRingCompare},
        {L"EquipsCompare2Frame", &ShowRingCompare},
        {L"PlayerItemFrame",
         [](CWndMgr&) {
             // A carried bag; the server points at the potions, which opens the bag on their page.
             Publish(quenby::SIM_SCENARIO_MSG, 0, reinterpret_cast<uintptr_t>(L"bagstock"));
             Publish(0x200B7C, 300101, 0);
         }},
        {L"StorehouseFrame",
         [](CWndMgr& wnd) {
             // The estate's warehouse is used: it opens beside the bag (made at the start of play).
             Publish(quenby::SIM_SCENARIO_MSG, 0, reinterpret_cast<uintptr_t>(L"storestock"));
             // The bag frame is made before storeopen is published, so the warehouse has the bag
             // to open beside.
             wnd.GetDlg(L"PlayerItemFrame", true);
             Publish(quenby::SIM_SCENARIO_MSG, 0, reinterpret_cast<uintptr_t>(L"storeopen"));
         }},
        {L"FlyEnsignFrame",
         [](CWndMgr& wnd) {
             // The flag item of the bag is used (its right press opens the window for it).
             Publish(quenby::SIM_SCENARIO_MSG, 0, reinterpret_cast<uintptr_t>(L"storestock"));
             if (auto* flags = dynamic_cast<CFlyEnsignFrame*>(wnd.GetDlg(L"FlyEnsignFrame", true)))
                 flags->SetFlagItemPos(12);
             wnd.ShowFrame(L"FlyEnsignFrame", true, true);
         }},
        {L"GiftFlowerEditFrame",
         [](CWndMgr& wnd) {
             // A firework of the bag is set off (its right press gives the editor bag and slot).
             Publish(quenby::SIM_SCENARIO_MSG, 0, reinterpret_cast<uintptr_t>(L"storestock"));
             auto* editor = dynamic_cast<CGiftFlowerEditFrame*>(wnd.GetDlg(L"GiftFlowerEditFrame", true));
             if (editor)
                 editor->SetItem(2, 6);
             wnd.ShowFrame(L"GiftFlowerEditFrame", true, false);
             // Clamped only after showing; a failed cast skips both SetItem and the clamp, but the
             // frame is still shown.
             if (editor)
                 editor->ClampToScreen();
         }},
        {L"BloodBagFrame",
         [](CWndMgr& wnd) {
             // The player menu opens the firework pack for another player.
             Publish(quenby::SIM_SCENARIO_MSG, 0, reinterpret_cast<uintptr_t>(L"storestock"));
             if (auto* pack = dynamic_cast<CBloodBagFrame*>(wnd.GetDlg(L"BloodBagFrame", true)))
                 pack->SetTarget(kGalleryPlayer);
             wnd.ShowFrame(L"BloodBagFrame", true, true);
         }},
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
             // The stone at bag 2 slot 12 is picked up first, then a left button press is fired on
             // the slot, so the slot's handler sees an item in hand as it would on a real drop.
             pickup->PickupItem(request, 2);
             CEGUI::MouseEventArgs click(slot);
             click.button = CEGUI::LeftButton;
             slot->fireEvent(CEGUI::Window::EventMouseButtonDown, click);
         }},
        {L"DecomFrame",
         [](CWndMgr& wnd) {
             // The bag's decomposition cursor pressed on a pair of boots hands them to the window.
             Publish(quenby::SIM_SCENARIO_MSG, 0, reinterpret_cast<uintptr_t>(L"craftstock"));
             IHero* hero = GetGlobalGameCore()->GetHero();
             IBagMgr* bags = hero ? hero->GetBagMgr() : nullptr;
             IBag* bag = bags ? bags->GetBag(2) : nullptr;
             // Hands over the item at 2, 0 of bag 2 from the craft stock; nothing is set unless
             // hero, bag manager, bag and frame all exist.
             if (auto* decom = dynamic_cast<CDecomFrame*>(wnd.GetDlg(L"DecomFrame", true)); decom && bag)
                 decom->SetItem(bag->GetItem(2, 0), 2);
             wnd.ShowFrame(L"DecomFrame", true, true);
         }},
        {L"InsetFrame",
         [](CWndMgr& wnd) {
             // A sword with a ruby inlaid, carried onto the equipment window, and a sapphire carried
             // onto the second gem window.
             Publish(quenby::SIM_SCENARIO_MSG, 0, reinterpret_cast<uintptr_t>(L"craftstock"));
             wnd.GetDlg(L"PlayerItemFrame", true);
             wnd.ShowFrame(L"InsetFrame", true, true);
             auto* pickup = dynamic_cast<CPickupCtrlFrame*>(wnd.GetDlg(L"PickupCtrlFrame", true));
             CBaseDlg* inset = wnd.GetDlg(L"InsetFrame", true);
             if (!pickup || !inset)
                 return;
             // Bag slot 0 goes to the first inset slot and bag slot 5 to the third, each picked up
             // and dropped in turn; a slot missing from the layout is skipped.
             for (const auto& [slot, window] : {std::pair<int32_t, const char*>{0, "InsetFrame/InsetItem1"},
                                                {5, "InsetFrame/InsetItem3"}}) {
                 CEGUI::Window* target = inset->GetChildWindow(window);
                 if (!target)
                     continue;
                 CPickupCtrlFrame::STRU_ITEM_REQUEST request;
                 request.kind = 1;
                 request.index = slot;
                 pickup->PickupItem(request, 2);
                 CEGUI::MouseEventArgs click(target);
                 click.button = CEGUI::LeftButton;
                 target->fireEvent(CEGUI::Window::EventMouseButtonDown, click);
             }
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
                 // The clock gives today at 12:00:05 local time, and it is installed only around
                 // the show and one OnUpdate before being cleared with an empty function.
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
             // Static because its address is published; Clear on each use keeps repeated staging
             // from appending the line twice.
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
             // Story id in wParam and 7 in lParam, published after the text is stored under that
             // id.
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
             // The page's address goes out in wParam while the local record is still alive.
             Publish(MSG_LOOK_ADD_PAGE, reinterpret_cast<uintptr_t>(&page), 0);
         }},
        {L"RecomFrame",
         [](CWndMgr& wnd) {
             // Keyed by the hero's current level, 35 after PrepareGallery, so the list sits under
             // the level the hero has when the frame is shown.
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
                 // Key 7 matches the rollHelp entry set above; OnUpdate then runs once on the
                 // frame.
                 roll->OnMessage(MSG_FRAME_SHOWN, 7, 0);
                 roll->OnUpdate();
             }
         }},
        {L"ChatFrame",
         [](CWndMgr& wnd) {
             // A busy public chat: lines of several channels.
             wnd.ShowFrame(L"ChatFrame", true, true);
             AddGalleryChat(1, L"路人甲", 502, L"有人一起去青石镇吗？");
             AddGalleryChat(6, L"商人乙", 503, L"收购灵石，价格公道。");
             AddGalleryChat(10, L"", 0, L"活动详情请看 http://game.example.cn 谢谢");
             AddGalleryChat(2, L"队长", 504, L"集合了，准备出发。");
         }},
        {L"AdvertiFrame",
         [](CWndMgr& wnd) {
             // A loudspeaker line on the strip above the chat window.
             wnd.GetDlg(L"AdvertiFrame", true);
             quenby::SimChatLine line;
             line.channel = 15;
             line.speaker = L"商人乙";
             line.speakerId = 503;
             line.text = L"大量收购灵石，有意者私聊！";
             quenby::AddChatLine(IChatMgr::kAnnouncements, line);
             Publish(0x2009E0, 12, 0);
         }},
        {L"ChatRecordFrame",
         [](CWndMgr& wnd) {
             AddGalleryChat(1, L"路人甲", 502, L"有人一起去青石镇吗？");
             AddGalleryChat(6, L"商人乙", 503, L"收购灵石，价格公道。");
             wnd.ShowFrame(L"ChatRecordFrame", true, true);
         }},
        // The arena: the demo's generals, record, hall battles, opponent and result.
        {L"ArenaFrame",
         [](CWndMgr& wnd) {
             quenby::FillDemoArena();
             wnd.ShowFrame(L"ArenaFrame", true, true);
             // Tab 1 is selected after showing; this is skipped if the child is missing or not a
             // TabControl.
             if (CBaseDlg* hall = wnd.GetDlg(L"ArenaFrame", false))
                 if (auto* tabs = dynamic_cast<CEGUI::TabControl*>(hall->GetChildWindow("ArenaFrame/TabCtrl")))
                     tabs->setSelectedTabAtIndex(1);
         }},
        {L"ChooseArenaFrame",
         [](CWndMgr& wnd) {
             quenby::FillDemoArena();
             wnd.ShowFrame(L"ChooseArenaFrame", true, true);
         }},
        {L"ArenaGenralFrame",
         [](CWndMgr& wnd) {
             quenby::FillDemoArena();
             wnd.ShowFrame(L"ArenaGenralFrame", true, true);
         }},
        {L"ArenaResultFrame",
         [](CWndMgr&) {
             quenby::FillDemoArena();
             // lParam carries the address of the result that FillDemoArena stored in the arena
             // simulation.
             Publish(0x2012E4, 0, reinterpret_cast<uintptr_t>(&quenby::Arena().result));
         }},
        {L"FindBattlePlayerFrame",
         [](CWndMgr& wnd) {
             quenby::FillDemoArena();
             wnd.GetDlg(L"SignArenaFrame", true);  // the queue opens the match window
             Publish(0x2012DD, 0, 0);
             Publish(0x2012DE, 0, 0);
         }},
    };
    return kScenarios;
}

}  // namespace

// One entry per registered name, in registry order, true only when a frame already exists and is
// not a placeholder; a name with no frame yet, or a null window manager, is listed as false.
std::vector<STRU_GALLERY_FRAME> ListGalleryFrames(CGuiMgr& mgr) {
    std::vector<STRU_GALLERY_FRAME> frames;
    CWndMgr* wnd = mgr.GetWndMgr();
    size_t count = 0;
    const wchar_t* const* names = RegisteredFrameNames(&count);
    for (size_t i = 0; i < count; ++i) {
        CBaseDlg* frame = wnd ? wnd->GetDlg(names[i], false) : nullptr;
        frames.push_back({names[i], frame && !IsPlaceholder(*frame)});
    }
    // The earlier edition's own windows follow the shared names.
    if (Ombrel::IsEarlyEdition()) {
        // Reuses count for the second table, and the early names are appended after all the shared
        // ones.
        names = EarlyOnlyFrameNames(&count);
        for (size_t i = 0; i < count; ++i) {
            CBaseDlg* frame = wnd ? wnd->GetDlg(names[i], false) : nullptr;
            frames.push_back({names[i], frame && !IsPlaceholder(*frame)});
        }
    }
    return frames;
}

// Fills the state the menu scenarios look up by the gallery constants: the hero, player
// kGalleryPlayer as team mate and guild member, the house and the resource point.
void PrepareGallery(CGuiMgr&) {
    quenby::CGameSim& sim = quenby::Sim();
    sim.State().state = 0;  // walking in the world
    sim.Hero().name = L"云游侠客";
    sim.Hero().level = 35;
    sim.Hero().money = 123456;
    // The menus' world: a near player in the hero's team and guild, an estate with a house and a
    // resource point.
    quenby::SimMenuWorld& menus = quenby::MenuWorld();
    STRU_MENU_PLAYER player;
    player.id = kGalleryPlayer;
    player.name = L"路人甲";
    player.level = 30;
    menus.players[kGalleryPlayer] = player;
    // The team is the hero plus kGalleryPlayer; ShowWithDemoTeam and the team list and menu
    // scenarios empty it, so after any of them the hero is outside a team.
    quenby::SetTeamMembers({{sim.Hero().id, sim.Hero().name}, {static_cast<uint32_t>(kGalleryPlayer), L"路人甲"}});
    menus.guildId = 7;
    menus.guildMembers[sim.Hero().id] = STRU_MENU_GUILD_MEMBER{true, true, false, 6};
    menus.guildMembers[kGalleryPlayer] = STRU_MENU_GUILD_MEMBER{true, false, false, 1};
    menus.homeOperations = {{1, 0x100}, {2, 0x80}, {3, 0x10}, {4, 0x200}, {5, 0x1}, {6, 0x2}};
    STRU_MENU_ELEMENT house;
    house.kind = 3001;
    house.name = L"木屋";
    // Each of the house's six owner operations, 1 to 6, has an entry in homeOperations above.
    house.ownerOps = {1, 2, 3, 4, 5, 6};
    menus.ownElements[kGalleryElement] = house;
    menus.resourcePoints[kGalleryPoint] = STRU_MENU_RESOURCE_POINT{5, true, 0};
    quenby::World().npcKinds[kGalleryPoint] = 1;
    quenby::World().inOwnHome = true;
}

// Returns false only when there is no window manager or when the named frame is not visible at the
// end.
bool StageGalleryFrame(CGuiMgr& mgr, const std::wstring& name) {
    CWndMgr* wnd = mgr.GetWndMgr();
    if (!wnd)
        return false;
    // One window at a time.
    std::vector<std::wstring> open;
    // Names are collected first and hidden after, so hiding does not change the map while it is
    // walked.
    for (const auto& [frameName, frame] : wnd->Frames())
        if (frame && frame->IsCreated() && frame->IsShown())
            open.push_back(frameName);
    for (const std::wstring& frameName : open)
        wnd->HideFrameByName(frameName.c_str());
    // The mounts handler is asked first; once it claims the name, neither the other handlers nor
    // the table run.
    if (StageMountsGalleryFrame(*wnd, name))
        return wnd->IsFrameVisible(name.c_str(), false);

    const auto& scenarios = Scenarios();
    const auto it = scenarios.find(name);
    // The handlers are tried in this order and the first to claim the name stops the rest, so a
    // scenario for a name a handler claims never runs.
    if (StageSocialGalleryFrame(*wnd, name) || StageLettersGalleryFrame(*wnd, name) ||
        StageBattleGalleryFrame(*wnd, name) ||
        StageNpcGalleryFrame(*wnd, name) || StagePetItemsGalleryFrame(*wnd, name) ||
        StageMapGalleryFrame(*wnd, name) || StageTradeGalleryFrame(*wnd, name))
        return wnd->IsFrameVisible(name.c_str(), false);
    // A name with no scenario is simply shown.
    if (it != scenarios.end())
        it->second(*wnd);
    else
        wnd->ShowFrame(name.c_str(), true, true);
    return wnd->IsFrameVisible(name.c_str(), false);
}

}  // namespace KZ
