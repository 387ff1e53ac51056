/*
 * Drives the guide map window, which has two views. The world view (View1) has one clickable slot
 * per map id and shows weather icons; the area view (View2) shows either a map's two picture
 * halves, split at x = 512, or the current map's own overview when the hero is in an estate. NPC
 * signs and labels are global windows named after the NPC id; each holds a cloned place record in
 * m_signs, and the windows made at run time are destroyed when the shown map changes or the window
 * closes or hides. Positions are converted between scene and picture through m_fScale and the
 * map's left and top. OnUpdate moves the hero sign on each call and asks for teammate positions
 * every fourth call; those positions arrive as MSG_7AA records and become team signs.
 */
#include "frames/team/GuideMapFrame.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstring>

#include <CEGUI/CEGUI.h>

#include "Mgr/GuiMgr.h"
#include "Mgr/MsgIds.h"
#include "frames/common/TooltipsFrame.h"
#include "public/Trevalle/FormatText.h"
#include "public/Trevalle/EventArgs.h"
#include "quenby/GameCore.h"
#include "tolvane/MapMgr.h"
#include "wendrel/OldNames.h"
#include "wendrel/WindowExt.h"
#include "wendrel/WindowMgr.h"
#include "wnd/GuideStep.h"
#include "wnd/GuiText.h"
#include "wnd/WndImages.h"
#include "wnd/WndMgr.h"

namespace KZ {

namespace {
// The message ids SetPublisher subscribes to. BuildNpcSigns also queues MSG_2004DD itself, with a
// map id and an NPC id, when an NPC record has no name yet, so that record is asked for again and
// that map's signs are rebuilt.
constexpr uint32_t MSG_7AA = 0x7AA, MSG_A5A = 0xA5A, MSG_2004DD = 0x2004DD, MSG_200803 = 0x200803,
                   MSG_2008B5 = 0x2008B5;
// Fixed pixel size of the world view, centred by ClampToScreen. On a 1024x768 screen the window
// lands at ((1024-760)/2, (768-550)/2) = (132, 109).
constexpr int32_t kWorldWidth = 760, kWorldHeight = 550;
// Compared with the key event's scancode in OnRootKeyDown. It closes the window only when the hero
// is outdoors in an estate.
constexpr uint32_t kKeyTab = 15;

// Indexed by STRU_NPC_PLACE::byKind (0..3). When one of these toggle buttons is not selected,
// BuildNpcSigns skips the signs of that kind.
const char* const kKindNames[4] = {"GuildMapFrame/Radio1", "GuildMapFrame/Radio2", "GuildMapFrame/Radio3",
                                   "GuildMapFrame/Radio4"};
// Label text colour for each NPC kind, in the same index order as kKindNames.
const char* const kKindColours[4] = {"tl:FFFF7940 tr:FFFF7940 bl:FFFF7940 br:FFFF7940",
                                     "tl:FF00FFF6 tr:FF00FFF6 bl:FF00FFF6 br:FF00FFF6",
                                     "tl:FF37FF00 tr:FF37FF00 bl:FF37FF00 br:FF37FF00",
                                     "tl:FFFFF469 tr:FFFFF469 bl:FFFFF469 br:FFFFF469"};
// Sign image for each NPC kind. UpdateNpcMarkers also puts it back when a sign's marker returns to
// 1.
const char* const kKindImages[4] = {"set:Common image:NPC_Business", "set:Common image:NPC_Function",
                                    "set:Common image:NPC_task", "set:Common image:NPC"};

// Button rectangles: the area view and own or visited estate, then the guild estate and the
// fourth estate kind.
struct ButtonArea {
    const char* name;
    const char* areaView;
    const char* guildView;
};
// Each guild rectangle is the area rectangle moved 10 pixels up. For example, Radio1 spans y
// 19..44 in the area view and 9..34 in the guild view.
const ButtonArea kButtonAreas[] = {
    {"GuildMapFrame/Radio1", "{{0,14},{0,19},{0,59},{0,44}}", "{{0,14},{0,9},{0,59},{0,34}}"},
    {"GuildMapFrame/Radio2", "{{0,59},{0,19},{0,104},{0,44}}", "{{0,59},{0,9},{0,104},{0,34}}"},
    {"GuildMapFrame/Radio3", "{{0,104},{0,19},{0,149},{0,44}}", "{{0,104},{0,9},{0,149},{0,34}}"},
    {"GuildMapFrame/Radio4", "{{0,149},{0,19},{0,194},{0,44}}", "{{0,149},{0,9},{0,194},{0,34}}"},
    {"GuildMapFrame/FindButton", "{{1,-125},{0,19},{1,-80},{0,44}}", "{{1,-125},{0,9},{1,-80},{0,34}}"},
    {"GuildMapFrame/SwitchButton", "{{1,-80},{0,19},{1,-35},{0,44}}", "{{1,-80},{0,9},{1,-35},{0,34}}"},
    {"GuildMapFrame/CloseButton", "{{1,-30},{0,22},{1,-10},{0,42}}", "{{1,-30},{0,12},{1,-10},{0,32}}"},
};
// Close button rectangle for the world view, applied by ClampToScreen in place of the kButtonAreas
// entry.
constexpr const char* kWorldCloseArea = "{{1,-30},{0,10},{1,-10},{0,30}}";

// Slot numbers (map ids) with a slot window, and those whose slot also has a weather window.
bool HasSlotWindow(int32_t n) {
    // Map ids 1..42 have a slot window, except the ones listed. For example, 21 gives false, 22
    // gives true, and 43 fails the range check.
    static const int32_t kNone[] = {21, 23, 24, 29, 31, 32, 36, 39, 40, 41};
    return n >= 1 && n <= 42 && std::find(std::begin(kNone), std::end(kNone), n) == std::end(kNone);
}
// Slots 5 and 33 have a slot window but no weather icon.
bool HasWeatherWindow(int32_t n) { return HasSlotWindow(n) && n != 5 && n != 33; }

// Zero-pads the number to two digits, so ("GuildMapFrame/Slot", 7) gives "GuildMapFrame/Slot07".
CEGUI::String TwoDigits(const char* prefix, int32_t n) {
    char name[64];
    std::snprintf(name, sizeof name, "%s%02d", prefix, n);
    return name;
}

// The format takes the id through %u, so ("%uSignWnd", 305) gives "305SignWnd". These names are
// global to the window manager, so each NPC id maps to one window.
CEGUI::String Numbered(const char* format, uint32_t id) {
    char name[64];
    std::snprintf(name, sizeof name, format, id);
    return name;
}

// Sets an absolute pixel rectangle relative to the parent, with every scale part 0. A null window
// is ignored.
void SetPixelArea(CEGUI::Window* window, float x, float y, float w, float h) {
    if (!window)
        return;
    window->setArea(CEGUI::URect(CEGUI::UDim(0, x), CEGUI::UDim(0, y), CEGUI::UDim(0, x + w), CEGUI::UDim(0, y + h)));
}

void SetShown(CEGUI::Window* window, bool shown) {
    if (window)
        window->setVisible(shown);
}

// Twelve animation frames named by a format taking 1..12.
void SetEffectFrames(CEGUI::Window* window, const char* format) {
    // Properties EffectFrame0..EffectFrame11 receive the images numbered 1..12. A property the
    // window lacks is skipped rather than set.
    for (int i = 0; i < 12; ++i) {
        char property[24], image[64];
        std::snprintf(property, sizeof property, "EffectFrame%d", i);
        std::snprintf(image, sizeof image, format, i + 1);
        if (window->isPropertyPresent(property))
            window->setProperty(property, image);
    }
}

void SetEffect(CEGUI::Window* window, bool on) {
    if (window->isPropertyPresent("EffectEnabled"))
        window->setProperty("EffectEnabled", on ? "True" : "False");
}

IHero* Hero() { return GetGlobalGameCore()->GetHero(); }
// Copies each char into one wchar_t. It is used for the ASCII image names in kKindImages.
std::wstring Wide(const char* text) { return std::wstring(text, text + std::strlen(text)); }
// Returns null when the game core has no task host.
ITaskDataMgr* TaskData() {
    ITaskHost* host = GetGlobalGameCore()->GetTaskHost();
    return host ? host->GetTaskDataMgr() : nullptr;
}

// Writes the left and top of the map's view rectangle, or 0 and 0 when the map or its view is
// null.
void MapLeftTop(IMap* map, int32_t* left, int32_t* top) {
    *left = *top = 0;
    if (IMapView* view = map ? map->GetView() : nullptr)
        view->GetMapRect(left, top, nullptr, nullptr);
}
}  // namespace

// Divides picture pixels by the scale, truncates toward zero, then adds the map's left and top.
// For example, x = 100 at scale 0.25 with left = 64 gives 400 + 64 = 464. A scale of 0 or less
// gives just left and top.
void PictureToScene(float x, float y, float scale, int32_t left, int32_t top, int32_t* sceneX, int32_t* sceneY) {
    const int32_t sx = scale > 0.f ? static_cast<int32_t>(std::trunc(x / scale)) : 0;
    const int32_t sy = scale > 0.f ? static_cast<int32_t>(std::trunc(y / scale)) : 0;
    *sceneX = sx + left;
    *sceneY = sy + top;
}

// The inverse of PictureToScene: (464 - 64) * 0.25 = 100. It needs no guard because it multiplies.
void SceneToPicture(int32_t sceneX, int32_t sceneY, float scale, int32_t left, int32_t top, int32_t* x, int32_t* y) {
    *x = static_cast<int32_t>(std::trunc(static_cast<float>(sceneX - left) * scale));
    *y = static_cast<int32_t>(std::trunc(static_cast<float>(sceneY - top) * scale));
}

// The frame most recently laid out by ClampToScreen. It is cleared on hide, on Reset and on
// destruction when it still points at this frame.
CGuideMapFrame* CGuideMapFrame::s_pShown = nullptr;

// Releases every cloned place record and disconnects the sign subscriptions. The sign windows
// themselves are left to DestroyRunTimeSigns.
CGuideMapFrame::~CGuideMapFrame() {
    if (s_pShown == this)
        s_pShown = nullptr;
    for (auto& entry : m_signs)
        entry.second->Release();
    m_signs.clear();
    for (auto& entry : m_signConnections)
        if (entry.second.isValid())
            entry.second->disconnect();
}

// Null when there is no map manager or no current map.
IMap* CGuideMapFrame::CurrentMap() const {
    IMapMgr* maps = GetGlobalMapMgr();
    return maps ? maps->GetCurMap() : nullptr;
}

bool CGuideMapFrame::InOwnOrVisitedEstate() const {
    IHero* hero = Hero();
    return hero && (hero->IsInOwnHome() || hero->IsInOtherHome());
}

bool CGuideMapFrame::InGuildOrInstance() const {
    IHero* hero = Hero();
    return hero && (hero->IsInGuildHome() || hero->IsInHomeInstance());
}

// Covers every estate kind. Callers use it to choose the estate overview over the map pictures.
bool CGuideMapFrame::InAnyEstate() const { return InOwnOrVisitedEstate() || InGuildOrInstance(); }

// Looks up the children, subscribes the handlers and makes the hero and flag signs. Map and Map1
// are both required: without either one, Create fails after the other subscriptions and before the
// signs exist.
bool CGuideMapFrame::Create(const wchar_t* layoutName) {
    if (!CBaseDlg::Create(layoutName))
        return false;
    m_pView1 = GetChildWindow("GuildMapFrame/View1");
    m_pView2 = GetChildWindow("GuildMapFrame/View2");
    m_pView2bg = GetChildWindow("GuildMapFrame/View2bgbg");
    m_pMap = GetChildWindow("GuildMapFrame/Map");
    m_pMap1 = GetChildWindow("GuildMapFrame/Map1");
    m_pSwitch = GetChildWindow("GuildMapFrame/SwitchButton");
    m_pClose = GetChildWindow("GuildMapFrame/CloseButton");
    m_pFind = GetChildWindow("GuildMapFrame/FindButton");
    m_pMbg = GetChildWindow("GuildMapFrame/Mbg");
    // Skips missing windows. AddConnection keeps each connection with the dialog's other
    // connections.
    auto bind = [this](CEGUI::Window* window, const CEGUI::String& event, bool (CGuideMapFrame::*handler)(const CEGUI::EventArgs&)) {
        if (window)
            AddConnection(window->subscribeEvent(event, CEGUI::Event::Subscriber(handler, this)));
    };
    // All four kind toggles start selected, so every NPC kind is shown at first.
    for (int i = 0; i < 4; ++i) {
        m_pKinds[i] = GetChildWindow(kKindNames[i]);
        if (auto* toggle = dynamic_cast<CEGUI::ToggleButton*>(m_pKinds[i]))
            toggle->setSelected(true);
        bind(m_pKinds[i], CEGUI::Window::EventMouseClick, &CGuideMapFrame::OnKindButtonClicked);
    }
    bind(m_pSwitch, CEGUI::Window::EventMouseClick, &CGuideMapFrame::OnSwitchClicked);
    bind(m_pClose, CEGUI::Window::EventMouseClick, &CGuideMapFrame::OnCloseClicked);
    bind(m_pFind, CEGUI::Window::EventMouseClick, &CGuideMapFrame::OnFindClicked);
    bind(m_pRootWnd, CEGUI::Window::EventKeyDown, &CGuideMapFrame::OnRootKeyDown);
    // Each slot's window id is set to its map number, so OnWorldSlotClicked reads the chosen map
    // straight from getID.
    for (int32_t n = 1; n <= 42; ++n)
        if (CEGUI::Window* slot = HasSlotWindow(n) ? GetChildWindow(TwoDigits("GuildMapFrame/Slot", n)) : nullptr) {
            slot->setID(static_cast<CEGUI::uint>(n));
            bind(slot, CEGUI::Window::EventMouseClick, &CGuideMapFrame::OnWorldSlotClicked);
        }
    // Activating a sign must not lift the pictures over the buttons.
    for (CEGUI::Window* panel : {m_pView1, m_pView2, m_pView2bg, m_pMbg, m_pMap, m_pMap1})
        if (panel)
            panel->setZOrderingEnabled(false);
    // Mouse movement over the map shows coordinates, a left click walks there, and leaving the map
    // hides the tip.
    bind(m_pMap, CEGUI::Window::EventMouseMove, &CGuideMapFrame::OnMapMouseMove);
    bind(m_pMap, CEGUI::Window::EventMouseButtonDown, &CGuideMapFrame::OnMapMouseDown);
    bind(m_pMap, CEGUI::Window::EventMouseLeavesArea, &CGuideMapFrame::OnMapMouseLeaves);
    if (!m_pMap || !m_pMap1)
        return false;
    // Runs last because the hero and flag signs are added as children of m_pMap.
    CreateHeroAndFlagSigns();
    return true;
}

// The base class records the publisher first. Subscriptions are made only when a publisher is
// given.
void CGuideMapFrame::SetPublisher(IMessagePublisher* publisher) {
    CBaseDlg::SetPublisher(publisher);
    if (publisher)
        for (uint32_t id : {MSG_2008B5, MSG_7AA, MSG_200803, MSG_2004DD, MSG_A5A})
            publisher->Subscribe(id, this);
}

void CGuideMapFrame::OnMessage(uint32_t id, MsgValue wParam, MsgValue lParam) {
    // Builds the window on the first message from the stored layout name. If creation fails, the
    // message is dropped.
    if (!m_bCreated && !Create(m_strLayoutName.c_str()))
        return;
    switch (id) {
    case MSG_7AA: {
        // Record layout: the count is at byte 8, and 12-byte entries start at byte 12. Each entry
        // holds member id (4 bytes), map id (4), x (2) and y (2), so entry 2 starts at 12 + 24 =
        // 36. memcpy avoids unaligned reads, and the hero's own entry is skipped.
        const auto* record = reinterpret_cast<const uint8_t*>(lParam);
        IHero* hero = Hero();
        if (!record || !hero)
            return;
        const uint8_t count = record[8];  // a byte: at most 255 entries follow
        for (uint8_t i = 0; i < count; ++i) {
            const uint8_t* entry = record + 12 + static_cast<size_t>(i) * 12;
            uint32_t member = 0, map = 0;
            int16_t x = 0, y = 0;
            std::memcpy(&member, entry, 4);
            std::memcpy(&map, entry + 4, 4);
            std::memcpy(&x, entry + 8, 2);
            std::memcpy(&y, entry + 10, 2);
            if (member != hero->GetId())
                SetTeamMateSign(map, member, x, y);
        }
        break;
    }
    // Lays the window out again only while it is visible.
    case MSG_A5A:
        if (m_pWndMgr && m_pWndMgr->IsFrameVisible(L"GuideMapFrame", false))
            ClampToScreen();
        break;
    // wParam carries the map id and lParam the NPC id, as queued by BuildNpcSigns. The record is
    // asked for again before that map's signs are rebuilt with pictures.
    case MSG_2004DD:
        if (ITaskDataMgr* tasks = TaskData())
            tasks->GetNpcRecord(static_cast<uint32_t>(lParam));
        BuildNpcSigns(static_cast<int32_t>(wParam), true);
        break;
    case MSG_200803:
        SetShown(m_pFlagSign, false);
        break;
    default:
        break;
    }
}

// true selects the guild rectangles, false the area rectangles. Windows not found are skipped.
void CGuideMapFrame::SetButtonAreas(bool second) {
    for (const ButtonArea& area : kButtonAreas)
        if (CEGUI::Window* window = GetChildWindow(area.name))
            wendrel::SetProperty(window, "UnifiedAreaRect", second ? area.guildView : area.areaView);
}

// Lays out the whole window for the current view and registers the frame for OnUpdate. The screen
// size defaults to 800x600 when there is no GUI manager.
void CGuideMapFrame::ClampToScreen() {
    if (!m_bCreated)
        return;
    if (m_pGuiMgr)
        m_pGuiMgr->AddUpdateDlg(this);
    s_pShown = this;
    uint32_t width = 800, height = 600;
    if (m_pGuiMgr)
        m_pGuiMgr->GetScreenSize(&width, &height);
    const int32_t w = static_cast<int32_t>(width), h = static_cast<int32_t>(height);
    // The world view hides the switch, find and kind buttons, and both signs, leaving only the
    // close button in its own rectangle.
    if (m_bWorldView) {
        SetPixelArea(m_pRootWnd, static_cast<float>((w - kWorldWidth) / 2), static_cast<float>((h - kWorldHeight) / 2),
                     kWorldWidth, kWorldHeight);
        SetShown(m_pView2bg, false);
        SetShown(m_pView1, true);
        SetShown(m_pView2, false);
        if (m_pSwitch) {
            m_pSwitch->setText(ToGuiString(L"当"));
            m_pSwitch->hide();
        }
        if (m_pClose) {
            m_pClose->show();
            wendrel::SetProperty(m_pClose, "UnifiedAreaRect", kWorldCloseArea);
        }
        SetShown(m_pFind, false);
        for (CEGUI::Window* kind : m_pKinds)
            SetShown(kind, false);
        SetShown(m_pFlagSign, false);
        SetShown(m_pHeroSign, false);
        SetShown(m_pMap, true);
        SetShown(m_pMap1, true);
        return;
    }
    // Setting the tick to 3 makes the next OnUpdate refresh the team signs at once.
    m_byTick = 3;
    SetShown(m_pView1, false);
    SetShown(m_pView2, true);
    if (m_pSwitch)
        m_pSwitch->setText(ToGuiString(L"世界"));
    for (CEGUI::Window* button : {m_pSwitch, m_pClose, m_pFind})
        SetShown(button, true);
    for (CEGUI::Window* kind : m_pKinds)
        SetShown(kind, true);
    IMap* current = CurrentMap();
    // In an estate, unless a map was picked on the world view, the current map's overview is shown
    // instead of pictures.
    if (InAnyEstate() && !m_bChosenFromWorld) {
        m_nShownMapId = current ? static_cast<int32_t>(current->GetMapId()) : 0;
        ShowEstateMap();
        BuildNpcSigns(m_nShownMapId, true);
        return;
    }
    SetShown(m_pMap, true);
    SetShown(m_pMap1, true);
    // Map id 0 makes BuildNpcSigns use the current map. A map picked from the world keeps the
    // signs built for it.
    if (!m_bChosenFromWorld)
        BuildNpcSigns(0, true);
    UpdateNpcMarkers();
    // The hero sign shows only when the displayed map is the hero's current map, and activating it
    // raises it over the labels.
    const bool onCurrent = current && static_cast<int32_t>(current->GetMapId()) == m_nShownMapId;
    if (m_pHeroSign) {
        m_pHeroSign->setVisible(onCurrent);
        if (onCurrent)
            m_pHeroSign->activate();
        else
            m_pHeroSign->deactivate();
    }
    // The flag shows only on the map where it was last placed.
    SetShown(m_pFlagSign, m_nFlagMapId == m_nShownMapId);
}

// Sizes the window from the picture record. Pictures 270 or fewer pixels wide get 50 pixels of
// side padding; wider ones get 20 on top. For example, pw = 600 and ph = 400 on 1024x768 give padX
// 0 and padY 20, a root at (202, 154) and a size of 620x440.
void CGuideMapFrame::LoadMapPictures(int32_t mapId) {
    IGameDataMgr* data = m_pGameCore ? m_pGameCore->GetGameDataMgr() : nullptr;
    const STRU_MAP_PICTURE_INFO* record = data ? data->GetMapRecord(static_cast<uint32_t>(mapId)) : nullptr;
    IMapMgr* maps = GetGlobalMapMgr();
    IMap* map = maps ? maps->GetMap(static_cast<uint32_t>(mapId)) : nullptr;
    if (!record || !map)
        return;
    m_pShownMap = map;
    const int32_t pw = record->wWidth, ph = record->wHeight;
    const int32_t padX = pw <= 270 ? 50 : 0, padY = pw <= 270 ? 0 : 20;
    uint32_t width = 800, height = 600;
    if (m_pGuiMgr)
        m_pGuiMgr->GetScreenSize(&width, &height);
    const int32_t w = static_cast<int32_t>(width), h = static_cast<int32_t>(height);
    SetPixelArea(m_pRootWnd, static_cast<float>((w - pw) / 2 - padX - 10), static_cast<float>((h - ph) / 2 - padY - 10),
                 static_cast<float>(pw + padX + 20), static_cast<float>(ph + padY + 20));
    // The picture area sits padX + 10 from the left and padY + 20 from the top inside the root.
    SetPixelArea(m_pView2, static_cast<float>(padX + 10), static_cast<float>(padY + 20), static_cast<float>(pw),
                 static_cast<float>(ph));
    // Ends at the window's bottom edge rather than three pixels past it.
    SetPixelArea(m_pView2bg, static_cast<float>(padX + 5), static_cast<float>(padY - 6), static_cast<float>(pw + 10),
                 static_cast<float>(ph + 26));
    SetShown(m_pView2bg, true);
    // The left picture covers at most the first 512 pixels.
    SetPixelArea(m_pMap, 0, 0, static_cast<float>(pw), static_cast<float>(ph));
    SetImageFromFile(L"pic\\gui\\map\\" + record->strLeftFile, 0, 0, std::min(pw, 512), ph, m_pMap, true);
    // The second part holds what lies right of x = 512.
    SetPixelArea(m_pMap1, 512, 0, static_cast<float>(std::max(pw - 512, 0)), static_cast<float>(ph));
    // For pw = 600, Map1 starts at x 512 and is 88 wide. An empty right file clears Map1's image
    // instead.
    if (!record->strRightFile.empty())
        SetImageFromFile(L"pic\\gui\\map\\" + record->strRightFile, 0, 0, std::max(pw, 512) - 512, ph, m_pMap1, true);
    else
        SetStaticImage(L"", m_pMap1);
    int32_t top = 0, bottom = 0;
    if (IMapView* view = map->GetView())
        view->GetMapRect(nullptr, &top, nullptr, &bottom);
    // Scale is picture height over the map's pixel height; for example, 400 / 3200 = 0.125. A zero
    // height, or a map whose id differs, keeps the previous scale.
    const uint32_t pixelHeight = static_cast<uint32_t>(bottom - top);
    if (pixelHeight != 0 && static_cast<int32_t>(map->GetMapId()) == mapId)
        m_fScale = static_cast<float>(ph) / static_cast<float>(pixelHeight);
    // Puts back the area rectangles and re-enables Find, which ShowEstateMap disables.
    SetButtonAreas(false);
    if (m_pFind)
        m_pFind->enable();
}

// Shows the current map's own overview instead of pictures. An own or visited estate uses the
// smaller zoom and 30 pixels of padding; a guild estate or instance uses the larger zoom, 10-pixel
// paddings and the guild button rectangles.
void CGuideMapFrame::ShowEstateMap() {
    IMap* map = CurrentMap();
    if (!map)
        return;
    uint32_t width = 800, height = 600;
    if (m_pGuiMgr)
        m_pGuiMgr->GetScreenSize(&width, &height);
    const int32_t w = static_cast<int32_t>(width), h = static_cast<int32_t>(height);
    const bool second = !InOwnOrVisitedEstate();
    int32_t padA = 30, padB = 0;
    if (!second) {
        map->SetOverviewZoom(w > 800 ? 1.6f : 2.2f);
    } else {
        map->SetOverviewZoom(w > 800 ? 3.75f : 4.0f);
        padA = 10;
        padB = 10;
        SetButtonAreas(true);
    }
    SetStaticImage(L"", m_pMbg);
    const uint32_t mapId = map->GetMapId();
    // The last argument is 1 only the first time a given estate map id is shown, and 0 on repeats
    // of the same id.
    if (m_dwEstateMapId != 0 && m_dwEstateMapId == mapId) {
        map->ShowOverview(1, 1.0f, 0, 0);
    } else {
        map->ShowOverview(1, 1.0f, 0, 1);
        m_dwEstateMapId = mapId;
    }
    int32_t sl = 0, st = 0, sr = 0, sb = 0;
    map->GetSceneRect(&sl, &st, &sr, &sb);
    // Each extent is clamped to at least 1 so the divisions cannot be by zero. s fits the scene
    // into 512x512; a 2048x1024 scene gives min(0.25, 0.5) = 0.25.
    const float sw = static_cast<float>(std::max(sr - sl, 1)), sh = static_cast<float>(std::max(sb - st, 1));
    const float s = std::min(512.f / sw, 512.f / sh);
    int32_t ml = 0, mt = 0, mr = 0, mb = 0;
    if (IMapView* view = map->GetView())
        view->GetMapRect(&ml, &mt, &mr, &mb);
    const int32_t mapW = mr - ml, mapH = mb - mt;
    // Drawn size is map extent times s, less padA, truncated. For example, 2048 * 0.25 - 30 = 482.
    const int32_t dw = static_cast<int32_t>(std::trunc(static_cast<float>(mapW) * s - static_cast<float>(padA)));
    const int32_t dh = static_cast<int32_t>(std::trunc(static_cast<float>(mapH) * s - static_cast<float>(padA)));
    // Halves d until d/2 is 512 or less, with integer division. For mapW = 3000, d goes 1500, then
    // 750, stopping there; the scale is 375 / 3000 = 0.125. A zero width keeps the previous scale.
    int32_t d = mapW;
    while (d / 2 > 512)
        d /= 2;
    if (mapW != 0)
        m_fScale = static_cast<float>(d / 2) / static_cast<float>(mapW);
    // The root is 20 pixels wider and 40 taller than the drawn area and is centred on the screen.
    SetPixelArea(m_pRootWnd, static_cast<float>((w - dw) / 2 - 10), static_cast<float>((h - dh) / 2 + 10),
                 static_cast<float>(dw + 20), static_cast<float>(dh + 40));
    SetPixelArea(m_pView2, 0, static_cast<float>(40 - padB), static_cast<float>(dw + 12), static_cast<float>(dh - padB));
    SetPixelArea(m_pMap, 0, static_cast<float>(40 - padB), static_cast<float>(dw + 12), static_cast<float>(dh - padB));
    SetPixelArea(m_pView2bg, -2, static_cast<float>(14 - padB), static_cast<float>(dw + 10), 40);
    SetStaticImage(L"", m_pMap);
    SetShown(m_pMap1, false);
    SetShown(m_pView2bg, true);
    // The overview is drawn at the centred origin of the drawn area.
    map->SetOverviewPos((w - dw) / 2, (h - dh) / 2);
    if (!second)
        SetButtonAreas(false);
    // Estates have no Find button; LoadMapPictures enables it again.
    if (m_pFind) {
        m_pFind->hide();
        m_pFind->disable();
    }
}

// While the hero is outdoors in an estate, keeps the overview pinned 10 right and 30 below the
// root's top-left. Returns false only when there is no current map.
bool CGuideMapFrame::SyncMapView() {
    IMap* map = CurrentMap();
    if (!map)
        return false;
    IHero* hero = Hero();
    if (hero && InAnyEstate() && !hero->IsIndoors() && !m_bChosenFromWorld && m_pRootWnd) {
        const CEGUI::Vector2f at = m_pRootWnd->getUnclippedOuterRect().get().getPosition();
        map->SetOverviewPos(static_cast<int32_t>(at.d_x) + 10, static_cast<int32_t>(at.d_y) + 30);
    }
    return true;
}

// Reuses a window that already has this name. *created is true only when this call made the
// window, so callers set it up just once.
CEGUI::Window* CGuideMapFrame::FindOrCreate(const CEGUI::String& name, const CEGUI::String& type, bool* created) {
    *created = false;
    if (CEGUI::CWindowMgr::IsWindowPresent(name))
        return CEGUI::CWindowMgr::GetWindow(name);
    CEGUI::Window* window = CEGUI::CWindowMgr::CreateWnd(type, name);
    *created = window != nullptr;
    return window;
}

void CGuideMapFrame::CreateHeroAndFlagSigns() {
    bool created = false;
    m_pFlagSign = FindOrCreate("FlagSignWnd", "GameLook/StaticImage", &created);
    m_pHeroSign = FindOrCreate("HeroSignWnd", "GameLook/StaticImage", &created);
    // Both signs start hidden and animated on a blank image, parented to the map so they move with
    // it.
    for (auto [sign, frames] : {std::pair<CEGUI::Window*, const char*>{m_pFlagSign, "set:Effect4 image:FLAG%d"},
                                {m_pHeroSign, "set:Effect4 image:PLAYER_ME%d"}}) {
        if (!sign)
            continue;
        sign->hide();
        sign->setProperty("FrameEnabled", "False");
        sign->setProperty("BackgroundEnabled", "False");
        SetStaticImage(L"set:Common image:BLANK", sign);
        SetEffect(sign, true);
        SetEffectFrames(sign, frames);
        if (m_pMap && sign->getParent() != m_pMap)
            m_pMap->addChild(sign);
    }
    // Any earlier connection is dropped first, so running this again does not subscribe twice. The
    // flag forwards mouse movement so the coordinate tip follows over it.
    if (m_pFlagSign) {
        CEGUI::Event::Connection& flag = m_signConnections["FlagSignWnd"];
        if (flag.isValid())
            flag->disconnect();
        flag = m_pFlagSign->subscribeEvent(CEGUI::Window::EventMouseMove,
                                           CEGUI::Event::Subscriber(&CGuideMapFrame::OnMapMouseMove, this));
    }
}

// A map id of 0 means the current map. A changed map loads its pictures, except in a guild estate
// or instance. A nonzero id other than the shown one leaves m_nShownMapId for the caller to set.
// The signs are cleared each time, and the windows of another map are destroyed.
void CGuideMapFrame::BuildNpcSigns(int32_t mapId, bool loadPictures) {
    int32_t m = mapId;
    if (m != m_nShownMapId || m_nShownMapId == 0) {
        if (m == 0) {
            IMap* current = CurrentMap();
            m_nShownMapId = m = current ? static_cast<int32_t>(current->GetMapId()) : 0;
        }
        if (loadPictures && !InGuildOrInstance())
            LoadMapPictures(m);
    }
    ClearNpcSigns();
    // The signs of another map go with it.
    if (m != m_nSignsMapId) {
        DestroyRunTimeSigns();
        m_nSignsMapId = m;
    }
    ITaskDataMgr* tasks = TaskData();
    IMapMgr* maps = GetGlobalMapMgr();
    IMap* map = maps ? maps->GetMap(static_cast<uint32_t>(m)) : nullptr;
    IMapView* view = map ? map->GetView() : nullptr;
    if (!tasks || !view || !m_pMap)
        return;
    int32_t count = 0;
    // The loop stops at count or at the first null record, whichever comes first.
    STRU_NPC_PLACE* const* records = tasks->GetMapNpcs(static_cast<uint32_t>(m), &count);
    if (!records)
        return;
    int32_t left = 0, top = 0;
    MapLeftTop(map, &left, &top);
    const bool shifted = InGuildOrInstance();
    for (int32_t i = 0; i < count && records[i]; ++i) {
        const STRU_NPC_PLACE& place = *records[i];
        // A kind whose toggle is not selected gets no sign; kinds 4 and above are never filtered.
        if (place.byKind < 4) {
            auto* toggle = dynamic_cast<CEGUI::ToggleButton*>(m_pKinds[place.byKind]);
            if (toggle && !toggle->isSelected())
                continue;
        }
        int32_t px = 0, py = 0, x = 0, y = 0;
        // Place coordinates go from display to scene pixels, then to picture pixels. The guild and
        // instance shift below moves signs 30 pixels right and 60 up.
        view->DisplayToPixel(place.x, place.y, &px, &py);
        SceneToPicture(px, py, m_fScale, left, top, &x, &y);
        if (shifted) {
            x += 30;
            y -= 60;
        }
        bool created = false;
        const CEGUI::String labelName = Numbered("%uTextWnd", place.wNpcId);
        CEGUI::Window* label = FindOrCreate(labelName, "GameLook/SimpleText", &created);
        if (!label)
            continue;
        // A newly made label is set up once, tracked in m_runTimeSigns so DestroyRunTimeSigns
        // removes it, and its mouse-move connection is stored under its name.
        if (created) {
            m_runTimeSigns.insert(labelName.c_str());
            label->setProperty("Font", "NpcName");
            label->setProperty("HorzFormatting", "HorzCentred");
            label->setProperty("FrameEnabled", "False");
            label->setProperty("BackgroundEnabled", "False");
            if (place.byKind < 4)
                label->setProperty("TextColours", kKindColours[place.byKind]);
            m_pMap->addChild(label);
            m_signConnections[labelName.c_str()] = label->subscribeEvent(
                CEGUI::Window::EventMouseMove, CEGUI::Event::Subscriber(&CGuideMapFrame::OnMapMouseMove, this));
        }
        const CEGUI::String signName = Numbered("%uSignWnd", place.wNpcId);
        CEGUI::Window* sign = FindOrCreate(signName, "GameLook/StaticImage", &created);
        if (!sign)
            continue;
        if (created) {
            m_runTimeSigns.insert(signName.c_str());
            // kSignWindowId lets OnMapMouseMove recognise a sign and hide the coordinate tip over
            // it.
            sign->setID(kSignWindowId);
            sign->setProperty("FrameEnabled", "False");
            sign->setProperty("BackgroundEnabled", "False");
            if (place.byKind < 4)
                SetStaticImage(Wide(kKindImages[place.byKind]), sign);
            m_pMap->addChild(sign);
        }
        const STRU_NPC_RECORD* definition = tasks->GetNpcRecord(place.wNpcId);
        if (!definition)
            continue;
        // An NPC id listed twice reuses one sign window, so its previous clone is released first.
        // Each sign owns exactly one clone.
        auto old = m_signs.find(sign);
        if (old != m_signs.end())
            old->second->Release();
        STRU_NPC_PLACE* clone = place.Clone();
        m_signs[sign] = clone;
        // Sign and label share the clone until ClearNpcSigns releases it.
        sign->setUserData(clone);
        label->setUserData(clone);
        sign->show();
        // The sign is 9x9, centred on the point. The label is 100x18, centred above it.
        SetPixelArea(sign, static_cast<float>(x - 4), static_cast<float>(y - 4), 9, 9);
        label->setVisible(m_bNames);
        m_labels.push_back(label);
        SetPixelArea(label, static_cast<float>(x - 50), static_cast<float>(y - 18), 100, 18);
        // Only an alias entry for this map counts. Without one, the NPC keeps its sign but gets no
        // label text or tooltip.
        const std::vector<STRU_NPC_ALIAS>* aliases = maps->GetNpcAliasTable(place.wNpcId);
        const STRU_NPC_ALIAS* alias = nullptr;
        if (aliases)
            for (const STRU_NPC_ALIAS& entry : *aliases)
                if (static_cast<int32_t>(entry.mapId) == m) {
                    alias = &entry;
                    break;
                }
        if (!alias)
            continue;
        wchar_t tip[128];
        if (!alias->name.empty()) {
            label->setText(ToGuiString(alias->name));
            std::swprintf(tip, 128, L"%ls(%d,%d)", alias->name.c_str(), place.x, place.y);
            sign->setTooltipText(ToGuiString(tip));
        } else if (definition->strName.empty()) {
            // A record with no name yet queues MSG_2004DD with the map id and NPC id, so the text
            // is filled in when the signs are rebuilt.
            if (m_pGuiMgr)
                m_pGuiMgr->QueueMsg(MSG_2004DD, static_cast<uint32_t>(m), place.wNpcId);
        } else {
            // The label prefers the title; the tooltip always uses the name with coordinates.
            label->setText(ToGuiString(definition->strTitle.empty() ? definition->strName : definition->strTitle));
            std::swprintf(tip, 128, L"%ls(%d,%d)", definition->strName.c_str(), place.x, place.y);
            sign->setTooltipText(ToGuiString(tip));
        }
    }
    UpdateNpcMarkers();
}

// Hides the signs and labels and releases the clones. The windows stay so BuildNpcSigns can reuse
// them by name.
void CGuideMapFrame::ClearNpcSigns() {
    for (auto& [sign, place] : m_signs) {
        sign->hide();
        CEGUI::CWindowExt::SetAlarm(sign, false, 7, false);
        place->Release();
    }
    m_signs.clear();
    for (CEGUI::Window* label : m_labels)
        label->hide();
    m_labels.clear();
}

// Destroys every window made at run time along with its connection, then the team signs. Resetting
// m_nSignsMapId to 0 makes the next slot click rebuild even for the same map.
void CGuideMapFrame::DestroyRunTimeSigns() {
    ClearNpcSigns();
    for (const std::string& name : m_runTimeSigns) {
        auto connection = m_signConnections.find(name);
        if (connection != m_signConnections.end()) {
            if (connection->second.isValid())
                connection->second->disconnect();
            m_signConnections.erase(connection);
        }
        if (CEGUI::Window* window = CEGUI::CWindowMgr::GetWindow(name))
            CEGUI::CWindowMgr::DestroyWindow(window);
    }
    m_runTimeSigns.clear();
    for (uint32_t member : m_teamSigns)
        if (CEGUI::Window* window = CEGUI::CWindowMgr::GetWindow(Numbered("%uTeamSignWnd", member)))
            CEGUI::CWindowMgr::DestroyWindow(window);
    m_teamSigns.clear();
    m_nSignsMapId = 0;
}

// Each sign changes only when UpdateNpcMarker returns true. Marker 1 stops the animation and
// restores the kind image, marker 2 switches to the animated task frames, and any other value
// leaves the sign as it is.
void CGuideMapFrame::UpdateNpcMarkers() {
    ITaskDataMgr* tasks = TaskData();
    if (!tasks)
        return;
    for (auto& [sign, place] : m_signs) {
        if (!tasks->UpdateNpcMarker(place->wNpcId, &place->byMarker))
            continue;
        if (place->byMarker == 1) {
            SetEffect(sign, false);
            if (place->byKind < 4)
                SetStaticImage(Wide(kKindImages[place->byKind]), sign);
        } else if (place->byMarker == 2) {
            SetStaticImage(L"set:Common image:BLANK", sign);
            SetEffect(sign, true);
            SetEffectFrames(sign, "set:Effect4 image:NPC_TASK%d");
        }
    }
}

// The 16x16 sign is centred on the hero's scene position. Its tooltip shows display coordinates
// derived from the hero's tile.
void CGuideMapFrame::UpdateHeroSign() {
    IHero* hero = Hero();
    if (!m_pMap || !m_pHeroSign || !hero)
        return;
    int32_t px = 0, py = 0;
    hero->GetPosition(&px, &py);
    int32_t left = 0, top = 0;
    if (m_pShownMap)
        MapLeftTop(m_pShownMap, &left, &top);
    int32_t x = 0, y = 0;
    SceneToPicture(px, py, m_fScale, left, top, &x, &y);
    SetPixelArea(m_pHeroSign, static_cast<float>(x - 8), static_cast<float>(y - 8), 16, 16);
    IMapView* view = m_pShownMap ? m_pShownMap->GetView() : nullptr;
    if (view) {
        int32_t tx = 0, ty = 0, dx = 0, dy = 0;
        hero->GetTilePos(&tx, &ty);
        view->TileToDisplay(tx, ty, &dx, &dy);
        wchar_t tip[32];
        std::swprintf(tip, 32, L"(%d,%d)", dx, dy);
        m_pHeroSign->setTooltipText(ToGuiString(tip));
    }
}

// x and y are pixels within the map window, the same space signs are placed in. The 40x40 flag is
// centred on them.
void CGuideMapFrame::PlaceFlagSign(float x, float y) {
    if (!m_pFlagSign)
        return;
    m_pFlagSign->show();
    m_pFlagSign->activate();
    SetPixelArea(m_pFlagSign, x - 20, y - 20, 40, 40);
}

// Only members on the displayed map are drawn, and only when the member or the hero has status 3.
// Here x and y are tile coordinates, unlike the NPC places.
void CGuideMapFrame::SetTeamMateSign(uint32_t mapId, uint32_t memberId, int16_t x, int16_t y) {
    if (!m_pMap || static_cast<int32_t>(mapId) != m_nShownMapId)
        return;
    ITeamMgr* teams = m_pGameCore ? m_pGameCore->GetTeamMgr() : nullptr;
    ITeam* team = teams ? teams->GetTeam() : nullptr;
    IHero* hero = Hero();
    if (!team || !hero)
        return;
    ITeamMember* member = team->FindMember(memberId);
    ITeamMember* self = team->FindMember(hero->GetId());
    if (!member || !self || (member->GetStatus() != 3 && self->GetStatus() != 3))
        return;
    IMapView* view = m_pShownMap ? m_pShownMap->GetView() : nullptr;
    if (!view)
        return;
    int32_t px = 0, py = 0, left = 0, top = 0, sx = 0, sy = 0;
    view->TileToPixel(x, y, &px, &py);
    MapLeftTop(m_pShownMap, &left, &top);
    SceneToPicture(px, py, m_fScale, left, top, &sx, &sy);
    // The id is recorded before the window exists, so RefreshTeamSigns and DestroyRunTimeSigns
    // look it up by name later.
    m_teamSigns.push_back(memberId);
    bool created = false;
    CEGUI::Window* sign = FindOrCreate(Numbered("%uTeamSignWnd", memberId), "GameLook/StaticImage", &created);
    if (!sign)
        return;
    if (created) {
        sign->setID(kSignWindowId);
        sign->setProperty("FrameEnabled", "False");
        sign->setProperty("BackgroundEnabled", "False");
        SetStaticImage(L"set:Common image:PLAYER_TEAM", sign);
        m_pMap->addChild(sign);
    }
    SetPixelArea(sign, static_cast<float>(sx - 5), static_cast<float>(sy - 5), 16, 16);
    int32_t dx = 0, dy = 0;
    view->TileToDisplay(x, y, &dx, &dy);
    wchar_t tip[96];
    std::swprintf(tip, 96, L"%ls(%d,%d)", member->GetName() ? member->GetName() : L"", dx, dy);
    sign->setTooltipText(ToGuiString(tip));
}

// Removes all team signs. If any member has status 3, it sends one position request with an
// increasing sequence number. New team signs are made only by SetTeamMateSign.
void CGuideMapFrame::RefreshTeamSigns() {
    if (!m_pMap)
        return;
    for (uint32_t member : m_teamSigns)
        if (CEGUI::Window* window = CEGUI::CWindowMgr::GetWindow(Numbered("%uTeamSignWnd", member)))
            CEGUI::CWindowMgr::DestroyWindow(window);
    m_teamSigns.clear();
    ITeamMgr* teams = m_pGameCore ? m_pGameCore->GetTeamMgr() : nullptr;
    ITeam* team = teams ? teams->GetTeam() : nullptr;
    if (!team)
        return;
    for (int32_t i = 0; i < team->GetMemberCount(); ++i) {
        ITeamMember* member = team->GetMemberAt(i);
        if (member && member->GetStatus() == 3) {
            if (IRequestSender* sender = m_pGameCore->GetRequestSender())
                sender->RequestTeamMatePositions(m_dwTeamSequence++);
            break;
        }
    }
}

// Always returns false. Updates are skipped in own or visited estates, in home instances, and
// outdoors in a guild estate. Team signs refresh every fourth call: ticks run 3 (refresh), 0, 1,
// 2, 3 (refresh).
bool CGuideMapFrame::OnUpdate() {
    if (!m_bCreated || !m_pMap || !m_pRootWnd || !m_pRootWnd->isVisible())
        return false;
    IHero* hero = Hero();
    if (InOwnOrVisitedEstate() || (hero && hero->IsInHomeInstance()) ||
        (hero && hero->IsInGuildHome() && !hero->IsIndoors()))
        return false;
    UpdateNpcMarkers();
    IMap* current = CurrentMap();
    if (current && static_cast<int32_t>(current->GetMapId()) == m_nShownMapId)
        UpdateHeroSign();
    if (m_byTick > 2) {
        RefreshTeamSigns();
        m_byTick = 0;
    } else {
        ++m_byTick;
    }
    return false;
}

// Leaving the world view restores the area buttons. Entering it only asks for the weather and sets
// the flag; ClampToScreen at the end applies either layout.
void CGuideMapFrame::ToggleWorldView() {
    if (!m_pView1 || !m_pView2 || !m_pSwitch)
        return;
    if (m_bWorldView) {
        m_pView1->hide();
        m_pView2->show();
        m_pSwitch->setText(ToGuiString(L"世界"));
        m_bWorldView = false;
        for (CEGUI::Window* button : {m_pSwitch, m_pClose, m_pFind})
            SetShown(button, true);
        for (CEGUI::Window* kind : m_pKinds)
            SetShown(kind, true);
    } else {
        if (IRequestSender* sender = m_pGameCore ? m_pGameCore->GetRequestSender() : nullptr)
            sender->RequestWeather();
        m_bWorldView = true;
    }
    SetShown(m_pFlagSign, !m_bWorldView && m_nFlagMapId == m_nShownMapId);
    IMap* current = CurrentMap();
    if (!m_bWorldView && current && static_cast<int32_t>(current->GetMapId()) == m_nShownMapId) {
        SetShown(m_pHeroSign, true);
    } else {
        SetShown(m_pHeroSign, false);
        SetShown(m_pMap, true);
        SetShown(m_pMap1, true);
    }
    ClampToScreen();
}

// Works only while the map is visible. The flag reaches each label in BuildNpcSigns.
void CGuideMapFrame::ToggleNames() {
    if (!m_bCreated || !m_pMap || !m_pMap->isEffectiveVisible())
        return;
    m_bNames = !m_bNames;
    ClampToScreen();
}

// Rebuilds without reloading pictures, so changing a kind toggle only filters the signs.
bool CGuideMapFrame::OnKindButtonClicked(const CEGUI::EventArgs&) {
    BuildNpcSigns(m_nShownMapId, false);
    return true;
}

// Switches the view, then runs OnClose.
bool CGuideMapFrame::OnSwitchClicked(const CEGUI::EventArgs& args) {
    ToggleWorldView();
    OnClose(args);
    return true;
}

bool CGuideMapFrame::OnCloseClicked(const CEGUI::EventArgs& args) { return OnClose(args); }

bool CGuideMapFrame::OnFindClicked(const CEGUI::EventArgs& args) { return OpenNpcSearch(args); }

// Any key clears the world choice and the world view. Only the Tab scancode, outdoors in an estate
// with the window visible, closes the window and sets m_bOneShot.
bool CGuideMapFrame::OnRootKeyDown(const CEGUI::EventArgs& args) {
    m_bChosenFromWorld = false;
    const auto* key = dynamic_cast<const CEGUI::KeyEventArgs*>(&args);
    IHero* hero = Hero();
    if (key && hero && InAnyEstate() && !hero->IsIndoors() && m_pWndMgr &&
        m_pWndMgr->IsFrameVisible(L"GuideMapFrame", false) && key->scancode == kKeyTab) {
        OnClose(args);
        m_bOneShot = true;
    }
    m_bWorldView = false;
    return true;
}

// Reacts to the left button only (0). The slot's window id is the map id set in Create.
bool CGuideMapFrame::OnWorldSlotClicked(const CEGUI::EventArgs& args) {
    if (MouseButton(args) != 0)
        return false;
    m_bChosenFromWorld = true;
    CEGUI::Window* slot = EventWindow(args);
    if (!slot)
        return false;
    const int32_t n = static_cast<int32_t>(slot->getID());
    // Maps 17 and 30 cannot be chosen from the world, but the one shown can be gone back to.
    if (n != m_nShownMapId && (n == 17 || n == 30))
        return false;
    // The same map keeps its signs, unless they went when the window last closed.
    if (n != m_nShownMapId || n != m_nSignsMapId) {
        m_byTick = 3;
        BuildNpcSigns(n, true);
        m_nShownMapId = n;
        UpdateNpcMarkers();
    }
    // Pictures are loaded even when no rebuild ran, then the view switches out of the world view.
    LoadMapPictures(n);
    ToggleWorldView();
    return true;
}

// The mouse position, taken relative to the map's clipped rectangle, goes from picture to scene to
// tile to display coordinates.
void CGuideMapFrame::ShowCoordinateTip(const CEGUI::EventArgs& args) {
    const auto* mouse = dynamic_cast<const CEGUI::MouseEventArgs*>(&args);
    IMapView* view = m_pShownMap ? m_pShownMap->GetView() : nullptr;
    if (!mouse || !view || !m_pMap)
        return;
    const CEGUI::Rectf rect = m_pMap->getOuterRectClipper();
    int32_t left = 0, top = 0, sx = 0, sy = 0, tx = 0, ty = 0, dx = 0, dy = 0;
    MapLeftTop(m_pShownMap, &left, &top);
    PictureToScene(mouse->position.d_x - rect.left(), mouse->position.d_y - rect.top(), m_fScale, left, top, &sx, &sy);
    view->PixelToTile(sx, sy, &tx, &ty);
    view->TileToDisplay(tx, ty, &dx, &dy);
    wchar_t coordinates[32];
    std::swprintf(coordinates, 32, L"%d，%d", dx, dy);
    // The game's tip window, at once beside the cursor (the toolkit's own tip waits for the mouse
    // to rest and looks like no other tip of the game).
    auto* tip = m_pWndMgr ? dynamic_cast<CTooltipsFrame*>(m_pWndMgr->GetDlg(L"TooltipsFrame", true)) : nullptr;
    if (!tip)
        return;
    CFormatText text;
    STRU_FORMAT_TEXT pen;
    pen.colour = 0xFFFFFFFFu;
    text.AppendString(pen, coordinates);
    m_pWndMgr->ShowFrame(L"TooltipsFrame", true, true);
    tip->ShowFormatText(text, mouse->position.d_x, mouse->position.d_y);
}

void CGuideMapFrame::HideCoordinateTip() {
    if (m_pWndMgr && m_pWndMgr->HasFrame(L"TooltipsFrame") && m_pWndMgr->IsFrameVisible(L"TooltipsFrame", false))
        m_pWndMgr->HideFrameByName(L"TooltipsFrame");
}

bool CGuideMapFrame::OnMapMouseLeaves(const CEGUI::EventArgs&) {
    HideCoordinateTip();
    return true;
}

// Over a sign the coordinate tip is hidden, because the sign shows its own tip.
bool CGuideMapFrame::OnMapMouseMove(const CEGUI::EventArgs& args) {
    if (!m_pMap)
        return false;
    const auto* mouse = dynamic_cast<const CEGUI::MouseEventArgs*>(&args);
    if (mouse) {
        CEGUI::Window* under = m_pMap->getChildAtPosition(mouse->position);
        if (under && under->getID() == kSignWindowId) {
            // A sign has its own tip: the coordinates of the point left behind would stand over it.
            HideCoordinateTip();
            return true;
        }
    }
    ShowCoordinateTip(args);
    return true;
}

// Reacts to the left button only. During a guild war with time left, the click is consumed without
// walking; otherwise the hero walks to the clicked tile and the flag marks the spot.
bool CGuideMapFrame::OnMapMouseDown(const CEGUI::EventArgs& args) {
    if (MouseButton(args) != 0)
        return false;
    IHero* hero = Hero();
    IGuildMgr* guild = m_pGameCore ? m_pGameCore->GetGuildMgr() : nullptr;
    if (hero && hero->IsInGuildWar() && guild && guild->GetWarTimeLeft() > 0)
        return true;
    const auto* mouse = dynamic_cast<const CEGUI::MouseEventArgs*>(&args);
    IMapView* view = m_pShownMap ? m_pShownMap->GetView() : nullptr;
    if (mouse && view && hero) {
        const CEGUI::Rectf rect = m_pMap->getUnclippedOuterRect().get();
        const float x = mouse->position.d_x - rect.left(), y = mouse->position.d_y - rect.top();
        int32_t left = 0, top = 0, sx = 0, sy = 0, tx = 0, ty = 0;
        MapLeftTop(m_pShownMap, &left, &top);
        PictureToScene(x, y, m_fScale, left, top, &sx, &sy);
        view->PixelToTile(sx, sy, &tx, &ty);
        hero->MoveToMapPos(static_cast<uint32_t>(m_nShownMapId), static_cast<int16_t>(tx), ty);
        m_nFlagMapId = m_nShownMapId;
        PlaceFlagSign(x, y);
    }
    // Runs for every left click that reaches this point, whether or not the hero walked.
    OnGuideTargetClicked(EventWindow(args));
    return true;
}

// Toggles the NPC search window. When opening it, centres it over this window: a 620x440 map and a
// 300x200 search give an offset of (160, 120).
bool CGuideMapFrame::OpenNpcSearch(const CEGUI::EventArgs&) {
    if (!m_pWndMgr)
        return true;
    if (m_pWndMgr->HasFrame(L"NpcSearchFrame") && m_pWndMgr->IsFrameVisible(L"NpcSearchFrame", false)) {
        m_pWndMgr->HideFrameByName(L"NpcSearchFrame");
        return true;
    }
    m_pWndMgr->ShowFrame(L"NpcSearchFrame", true, true);
    CBaseDlg* search = m_pWndMgr->GetDlg(L"NpcSearchFrame", false);
    CEGUI::Window* searchRoot = search ? search->GetRootWindow() : nullptr;
    if (searchRoot && m_pRootWnd) {
        const CEGUI::Rectf map = m_pRootWnd->getUnclippedOuterRect().get();
        const CEGUI::Sizef size = searchRoot->getPixelSize();
        const float dx = (map.getWidth() - size.d_width) / 2, dy = (map.getHeight() - size.d_height) / 2;
        SetPixelArea(searchRoot, map.left() + dx, map.top() + dy, size.d_width, size.d_height);
    }
    return true;
}

// The count is at byte 4, with 4-byte entries from byte 6, so entry 2 starts at byte 14. Each
// value's low byte and upper 16 bits fill STRU_WEATHER_ENTRY; bits 8..15 are not read, and ids
// above 0xFF get no record lookup.
void CGuideMapFrame::SetWeather(const uint8_t* list) {
    IGameDataMgr* data = m_pGameCore ? m_pGameCore->GetGameDataMgr() : GetGlobalGameCore()->GetGameDataMgr();
    if (!list || !data)
        return;
    m_weather.clear();
    const uint8_t count = list[4];  // a byte: at most 255 entries follow
    for (uint8_t i = 0; i < count; ++i) {
        uint32_t entry = 0;
        std::memcpy(&entry, list + 6 + static_cast<size_t>(i) * 4, sizeof entry);
        const STRU_WEATHER_ENTRY weather{static_cast<uint8_t>(entry & 0xFF), static_cast<uint16_t>(entry >> 16)};
        m_weather.push_back(weather);
        const STRU_WEATHER_RECORD* record =
            weather.weatherId <= 0xFF ? data->GetWeatherRecord(static_cast<uint8_t>(weather.weatherId)) : nullptr;
        if (!record || !HasWeatherWindow(weather.slot))
            continue;
        CEGUI::Window* icon = GetChildWindow(TwoDigits("GuildMapFrame/Weather", weather.slot));
        if (!icon)
            continue;
        const CEGUI::String image = ToGuiString(record->pszImage ? record->pszImage : L"");
        SetStaticImage(record->pszImage ? record->pszImage : L"", icon);
        icon->setTooltipText(ToGuiString(record->pszText ? record->pszText : L""));
        (void)image;
    }
    // Only the flag is set here; the layout changes when ClampToScreen next runs.
    m_bWorldView = true;
}

// Hides the window, stops any guide step and publishes its key, and turns off the estate overview.
// With no current map in those places it returns here, before m_bWorldView is cleared and the
// signs are destroyed.
bool CGuideMapFrame::OnClose(const CEGUI::EventArgs&) {
    if (m_pWndMgr)
        m_pWndMgr->HideFrameByName(L"GuideMapFrame");
    HideGuideEffects();
    if (m_pGuideStep) {
        const uint8_t key = m_pGuideStep->key;
        DropGuideStep();
        if (m_pPublisher)
            m_pPublisher->Send(MSG_TRAINING_STOP, 0, key, 0, 0);
    }
    m_bChosenFromWorld = false;
    IHero* hero = Hero();
    if (InOwnOrVisitedEstate() || (hero && hero->IsInHomeInstance()) ||
        (hero && hero->IsInGuildHome() && !hero->IsIndoors())) {
        IMap* current = CurrentMap();
        if (!current)
            return true;
        current->ShowOverview(0, 1.0f, 0, 0);
    }
    m_bWorldView = false;
    DestroyRunTimeSigns();
    return true;
}

// The base class runs first. When the hero's map differs from the shown one a full OnClose runs;
// otherwise only the guide effects are hidden. The signs are destroyed in every created case, so
// reopening rebuilds them.
bool CGuideMapFrame::OnHidden(const CEGUI::EventArgs& args) {
    CBaseDlg::OnHidden(args);
    if (s_pShown == this)
        s_pShown = nullptr;
    if (!m_bCreated)
        return false;
    HideCoordinateTip();
    if (m_pWndMgr && m_pWndMgr->HasFrame(L"NpcSearchFrame"))
        m_pWndMgr->HideFrameByName(L"NpcSearchFrame");
    m_bWorldView = false;
    m_bChosenFromWorld = false;
    IMap* current = CurrentMap();
    if (!current || static_cast<int32_t>(current->GetMapId()) != m_nShownMapId)
        OnClose(args);
    else if (m_pGuideStep)
        HideGuideEffects();
    DestroyRunTimeSigns();
    return false;
}

// The signs are destroyed while the map pointers are still set; the base Reset runs last.
void CGuideMapFrame::Reset() {
    if (s_pShown == this)
        s_pShown = nullptr;
    DestroyRunTimeSigns();
    m_pHeroSign = m_pFlagSign = nullptr;
    m_pMap = m_pMap1 = nullptr;
    m_pShownMap = nullptr;
    CBaseDlg::Reset();
}

}  // namespace KZ
