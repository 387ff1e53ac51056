/*
 * Flies small pictures across the screen to the bar button, slot or icon that something has just
 * reached. Each handled message builds an STRU_UI_EFFECT request with a start rectangle, an end
 * rectangle and sometimes a middle one, and AddEffect queues it and shows this always-on-top
 * window. UpdateScenePosition, given the elapsed milliseconds, starts the front request through
 * StartEffect. It holds the picture at its start for holdMs, then moves the root window one
 * precomputed point per call while its size changes by a per-step scale. The onStart, onEnd and
 * onDropped callbacks hide, reveal or flash the windows a request concerns, and ClearEffects lets
 * a started front undo its start.
 */
#include "frames/common/SpeUIEffectFrame.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cwchar>

#include <CEGUI/CEGUI.h>

#include "Mgr/GuiMgr.h"
#include "frames/common/CenterWndFlashFrame.h"
#include "frames/skills/FastkeyFrame.h"
#include "frames/skills/SkillUse.h"
#include "moltra/Engine.h"
#include "public/Trevalle/Basefun.h"
#include "quenby/BattleLogic.h"
#include "quenby/GameCore.h"
#include "quenby/Notices.h"
#include "wendrel/EffectFrame.h"
#include "wendrel/ImagesetMgr.h"
#include "wendrel/OldNames.h"
#include "wendrel/WindowExt.h"
#include "wnd/GuiText.h"
#include "wnd/WndMgr.h"

namespace KZ {
namespace {
// These are the message ids SetPublisher subscribes to and OnMessage dispatches.
// kMsgActivityPicture has the value of CRollMsgFrame::kMsgNoticeEffect, whose lparam is the
// picture name OnActivityPicture reads.
constexpr uint32_t kMsgEquipMoved = 0x200425;
constexpr uint32_t kMsgQuestNews = 0x201148;
constexpr uint32_t kMsgBattleLoot = 0x201149;
constexpr uint32_t kMsgGiftItem = 0x20114A;
constexpr uint32_t kMsgNewSkill = 0x20114B;
constexpr uint32_t kMsgNewPet = 0x20114C;
constexpr uint32_t kMsgHelper = 0x20114D;
constexpr uint32_t kMsgFunction = 0x201151;
constexpr uint32_t kMsgDanderItem = 0x20114E;
constexpr uint32_t kMsgHomeItem = 0x20114F;
constexpr uint32_t kMsgActivityPicture = 0x201150;
constexpr uint32_t kMsgInfoItem = 0x201152;
constexpr uint32_t kMsgPetSkill = 0x201153;
constexpr uint32_t kMsgAcceptRequest = 0x201275;
constexpr uint32_t kMsgAcceptRequest2 = 0x201276;
constexpr uint32_t kMsgGiftLetter = 0x20127C;
constexpr uint32_t kMsgFriendLetter = 0x20127D;
// These are resource ids that ParticleScript resolves through the game data to particle script
// paths.
constexpr uint16_t kParticle21275 = 21275;
constexpr uint16_t kParticle21276 = 21276;
// This is the longest picture name MakeRegionImage accepts and the most characters copied from an
// activity picture's name.
constexpr size_t kMaxFileName = 260;
// This is the bagResult a battle loot record must carry; OnBattleLoot queues nothing for any other
// value.
constexpr uint32_t kLootStored = 0x80000000u;

// Frame and widget names of the code are plain ASCII.
std::wstring Utf8ToWideName(const char* text) {
    // Each byte becomes one wide character; a null pointer yields an empty name.
    std::wstring out;
    for (const char* p = text; p && *p; ++p)
        out += static_cast<wchar_t>(static_cast<unsigned char>(*p));
    return out;
}

// Builds an absolute pixel rectangle with scale 0 and the given offsets, which is the form Offsets
// reads back.
CEGUI::URect PixelRect(float left, float top, float right, float bottom) {
    return CEGUI::URect(CEGUI::UDim(0, left), CEGUI::UDim(0, top), CEGUI::UDim(0, right), CEGUI::UDim(0, bottom));
}
CEGUI::URect PixelRect(const CEGUI::Rectf& r) { return PixelRect(r.left(), r.top(), r.right(), r.bottom()); }
// Reads only the offset parts and ignores the scale, so rectangles built by PixelRect come back
// unchanged.
CEGUI::Rectf Offsets(const CEGUI::URect& r) {
    return CEGUI::Rectf(r.d_min.d_x.d_offset, r.d_min.d_y.d_offset, r.d_max.d_x.d_offset, r.d_max.d_y.d_offset);
}
CEGUI::Rectf ScreenRect(const CEGUI::Window* window) { return window->getUnclippedOuterRect().get(); }

// Falls back to 800 x 600 when there is no GUI manager, so centred positions still have a screen
// to centre in.
void ScreenSize(float& width, float& height) {
    uint32_t w = 800, h = 600;
    if (CGuiMgr* mgr = CGuiMgr::GetInstance())
        mgr->GetScreenSize(&w, &h);
    width = static_cast<float>(w);
    height = static_cast<float>(h);
}

// Returns null when the window manager, the frame or the child is missing; callers then queue
// nothing.
CEGUI::Window* FrameChild(CWndMgr* wnd, const wchar_t* frameName, const char* path) {
    CBaseDlg* frame = wnd ? wnd->GetDlg(frameName, true) : nullptr;
    return frame ? frame->GetChildWindow(path) : nullptr;
}

// Does the same lookup through the global GUI manager for the callbacks, which receive only the
// effect frame and an argument.
CEGUI::Window* Child(const char* frame, const char* path) {
    CGuiMgr* mgr = CGuiMgr::GetInstance();
    return mgr ? FrameChild(mgr->GetWndMgr(), Utf8ToWideName(frame).c_str(), path) : nullptr;
}

// The equipment slot whose window id is the position: a child of the battle page's picture, or,
// as our layout places them, beside it on the page. Unnumbered windows carry id 0, which no slot has.
CEGUI::Window* EquipSlotById(CWndMgr* wnd, uint32_t pos) {
    if (pos == 0)
        return nullptr;
    CEGUI::Window* image = FrameChild(wnd, L"PlayerInfoFrame", "PlayerInfoFrame/BattlePageImg2");
    // Searches the picture's own children first, then its parent's children, skipping the picture
    // itself. The step expression visits the parent once and then ends the loop. The first child
    // whose id equals pos is returned.
    for (CEGUI::Window* page = image; page; page = page == image ? image->getParent() : nullptr)
        for (size_t i = 0; i < page->getChildCount(); ++i)
            if (CEGUI::Window* child = page->getChildAtIdx(i); child != image && child->getID() == pos)
                return child;
    return nullptr;
}

// Start and end callbacks (argument: a window id or slot, or the centre flash kind).
void ShowEquipSlot(CSpeUIEffectFrame*, uint32_t pos, bool show) {
    // Both callbacks ignore the effect frame and look the slot up again on each call.
    CGuiMgr* mgr = CGuiMgr::GetInstance();
    if (CEGUI::Window* slot = mgr ? EquipSlotById(mgr->GetWndMgr(), pos) : nullptr)
        slot->setVisible(show);
}
void HideEquipSlot(CSpeUIEffectFrame* f, uint32_t pos) { ShowEquipSlot(f, pos, false); }
void RevealEquipSlot(CSpeUIEffectFrame* f, uint32_t pos) { ShowEquipSlot(f, pos, true); }

// Switches the button's alarm on, passing kind and flag to SetAlarm unchanged: 30 and true for the
// quest and info buttons, 7 and false for the home button.
void FlashBarButton(const char* path, int kind, bool flag) {
    if (CEGUI::Window* button = Child("FuncBar2Frame", path))
        CEGUI::CWindowExt::SetAlarm(button, true, kind, flag);
}
void FlashQuestButton(CSpeUIEffectFrame*, uint32_t) { FlashBarButton("FuncBar2Frame/QuestButton", 30, true); }
void FlashInfoButton(CSpeUIEffectFrame*, uint32_t) { FlashBarButton("FuncBar2Frame/InfoButton", 30, true); }
void FlashHomeButton(CSpeUIEffectFrame*, uint32_t) { FlashBarButton("FuncBar2Frame/HomeButton", 7, false); }
void FlashDanderButton(CSpeUIEffectFrame*, uint32_t) {
    if (CEGUI::Window* button = Child("HeadFrame", "HeadFrame/DanderButton"))
        CEGUI::CWindowExt::SetAlarm(button, true, 7, false);
}
// This is the end callback of an activity picture. It removes the background's earlier particle,
// sets a new one at the background's centre, then sizes it to the whole background.
void RollNoticeParticle(CSpeUIEffectFrame*, uint32_t) {
    CEGUI::Window* bg = Child("RollMsgFrame", "RollMsgFrame/bg");
    if (!bg)
        return;
    const CEGUI::Sizef size = bg->getPixelSize();
    CEGUI::CWindowExt::DelParticle(bg);
    CEGUI::CWindowExt::SetParticle(bg, GetRenderer(), "data/particle/scene/ty_jm05.pscript",
                                   static_cast<int16_t>(size.d_width / 2), static_cast<int16_t>(size.d_height / 2));
    CEGUI::CWindowExt::ChangeParticle(bg, GetRenderer(), static_cast<int16_t>(size.d_width),
                                      static_cast<int16_t>(size.d_height));
}
void FlashHelperButton(CSpeUIEffectFrame*, uint32_t) {
    if (CEGUI::Window* button = Child("HeadFrame", "HeadFrame/HelperButton"))
        CEGUI::CWindowExt::SetAlarm(button, true, 7, false);
}
// A shortcut slot (argument: its index) hidden while a new entry flies into it.
void ShowShortcutSlot(uint32_t slot, bool show) {
    // Buttons are numbered from 1 and images from 0, so slot 0 means FastkeyFrame/Button1 together
    // with FastkeyFrame/SKImage1_0. Both are hidden or shown together.
    char path[40];
    std::snprintf(path, sizeof(path), "FastkeyFrame/Button%u", slot + 1);
    if (CEGUI::Window* button = Child("FastkeyFrame", path))
        button->setVisible(show);
    std::snprintf(path, sizeof(path), "FastkeyFrame/SKImage1_%u", slot);
    if (CEGUI::Window* image = Child("FastkeyFrame", path))
        image->setVisible(show);
}
void HideShortcutSlot(CSpeUIEffectFrame*, uint32_t slot) { ShowShortcutSlot(slot, false); }
void RevealShortcutSlot(CSpeUIEffectFrame*, uint32_t slot) { ShowShortcutSlot(slot, true); }
// This is the end callback of a centre flash; its argument is the kind OnCentreFlash stored in
// arg, pushed onto the flash window's queue.
void AddCentreFlash(CSpeUIEffectFrame*, uint32_t kind) {
    CGuiMgr* mgr = CGuiMgr::GetInstance();
    CWndMgr* wnd = mgr ? mgr->GetWndMgr() : nullptr;
    if (auto* flash = wnd ? dynamic_cast<CCenterWndFlashFrame*>(wnd->GetDlg(L"CenterWndFlashFrame", true)) : nullptr)
        flash->PushNotice(static_cast<int32_t>(kind));
}

// Returns the icon of the hero's item in bag bagId at pos, or null at any missing link of the
// chain.
const STRU_ITEM_ICON* BagItemIcon(uint8_t bagId, uint8_t pos) {
    IHero* hero = GetGlobalGameCore()->GetHero();
    IBagMgr* bags = hero ? hero->GetBagMgr() : nullptr;
    IBag* bag = bags ? bags->GetBag(bagId) : nullptr;
    IItem* item = bag ? bag->GetItem(pos, 0) : nullptr;
    return item ? item->GetIcon() : nullptr;
}

// region holds the icon's left, top, right and bottom inside its picture file, the order
// MakeRegionImage takes.
void SetIcon(STRU_UI_EFFECT& request, const STRU_ITEM_ICON& icon) {
    request.imageFile = icon.file;
    request.region[0] = icon.left;
    request.region[1] = icon.top;
    request.region[2] = icon.right;
    request.region[3] = icon.bottom;
}

// Builds a screen-centred rectangle, flooring the halves separately. On 800 x 600, a 34 x 34 box
// gets left 400 - 17 = 383 and top 300 - 17 = 283, and ends at 417, 317.
CEGUI::Rectf Centred(float width, float height) {
    float sw = 0, sh = 0;
    ScreenSize(sw, sh);
    const float left = std::floor(sw / 2) - std::floor(width / 2);
    const float top = std::floor(sh / 2) - std::floor(height / 2);
    return CEGUI::Rectf(left, top, left + width, top + height);
}
}  // namespace

CSpeUIEffectFrame::~CSpeUIEffectFrame() = default;

void CSpeUIEffectFrame::SetPublisher(IMessagePublisher* publisher) {
    CBaseDlgEx::SetPublisher(publisher);
    if (!m_pPublisher)
        return;
    // Subscribes to each message the switch in OnMessage handles, and only once a publisher is
    // set.
    for (uint32_t id : {kMsgEquipMoved, kMsgQuestNews, kMsgBattleLoot, kMsgDanderItem, kMsgHomeItem, kMsgActivityPicture, kMsgInfoItem,
                        kMsgAcceptRequest, kMsgAcceptRequest2, kMsgGiftLetter, kMsgFriendLetter, kMsgPetSkill,
                        kMsgGiftItem, kMsgNewSkill, kMsgNewPet, kMsgHelper, kMsgFunction})
        m_pPublisher->Subscribe(id, this);
}

bool CSpeUIEffectFrame::Create(const wchar_t* layoutName) {
    if (!CBaseDlgEx::Create(layoutName))
        return false;
    m_pBgImg = GetChildWindow("SpeUIEffectFrame/bgImg");
    m_pEffectImg = GetChildWindow("SpeUIEffectFrame/EffectImg");
    // The background stretches its picture to the window size, which changes on every step of a
    // flight.
    if (m_pBgImg) {
        wendrel::SetProperty(m_pBgImg, "VertFormatting", "Stretched");
        wendrel::SetProperty(m_pBgImg, "HorzFormatting", "Stretched");
    }
    // The root stays on top, and mouse input passes through it to the windows beneath a flying
    // picture.
    m_pRootWnd->setAlwaysOnTop(true);
    m_pRootWnd->setMousePassThroughEnabled(true);
    return true;
}

void CSpeUIEffectFrame::Reset() {
    // Effects are cleared before the child pointers are dropped and the base resets, so a started
    // effect's onDropped still runs and restores what it hid.
    ClearEffects();
    m_pBgImg = m_pEffectImg = nullptr;
    CBaseDlgEx::Reset();
}

void CSpeUIEffectFrame::OnMessage(uint32_t id, MsgValue wParam, MsgValue lParam) {
    CBaseDlgEx::OnMessage(id, wParam, lParam);
    // The base handles every message first; effects are queued only once the window has been
    // created.
    if (!m_bCreated)
        return;
    switch (id) {
    case kMsgEquipMoved: OnEquipMoved(lParam); break;
    case kMsgQuestNews: OnQuestNews(); break;
    case kMsgBattleLoot: OnBattleLoot(lParam); break;
    case kMsgDanderItem:
        OnBagItemTo(lParam, "HeadFrame", "HeadFrame/DanderButton", &FlashDanderButton, false, false);
        break;
    case kMsgHomeItem:
        // Its end flashes the home button it flew to (it used to flash the dander button).
        OnBagItemTo(lParam, "FuncBar2Frame", "FuncBar2Frame/HomeButton", &FlashHomeButton, true, false);
        break;
    case kMsgInfoItem:
        OnBagItemTo(lParam, "FuncBar2Frame", "FuncBar2Frame/InfoButton", &FlashInfoButton, true, true);
        break;
    case kMsgActivityPicture: OnActivityPicture(lParam); break;
    case kMsgPetSkill: OnPetSkill(static_cast<uint32_t>(wParam), static_cast<int32_t>(lParam)); break;
    case kMsgGiftItem: OnGiftItem(lParam); break;
    case kMsgNewSkill: OnNewSkill(); break;
    case kMsgNewPet: OnNewPet(static_cast<int32_t>(lParam)); break;
    case kMsgHelper: OnHelper(static_cast<uint16_t>(lParam)); break;
    case kMsgFunction: OnFunctionShortcut(static_cast<uint32_t>(wParam)); break;
    case kMsgAcceptRequest:
    case kMsgAcceptRequest2: OnCentreFlash(1); break;
    case kMsgGiftLetter: OnCentreFlash(2); break;
    case kMsgFriendLetter: OnCentreFlash(3); break;
    default: break;
    }
}

void CSpeUIEffectFrame::AddEffect(const STRU_UI_EFFECT& request) {
    // A window that is not created or not shown has no flight running, so whatever its queue still
    // holds is dropped first and a started front undoes its start. Showing the frame lets
    // UpdateScenePosition run, and that starts the front.
    if (!m_bCreated || !IsShown())
        ClearEffects();
    m_requests.push_back(request);
    if (!IsShown() && m_pWndMgr)
        m_pWndMgr->ShowFrame(L"SpeUIEffectFrame", true, true);
}

void CSpeUIEffectFrame::ClearEffects() {
    // An effect cut short undoes its start (a slot it hid is shown again).
    if (m_bStarted && !m_requests.empty() && m_requests.front().onDropped)
        m_requests.front().onDropped(this, m_requests.front().arg);
    // Only the front can have started; the other requests are discarded without any callback.
    m_bStarted = false;
    m_steps.clear();
    m_requests.clear();
}

// Builds a point every step pixels along the line, each a new top-left corner for the window, and
// ends with the end point itself. From (0,0) to (100,0) with step 15, n is 6, giving points at 15
// through 90 plus 100, seven in all. A step of zero or less builds nothing and fails the request.
bool CSpeUIEffectFrame::BuildLinePath(const CEGUI::Vector2f& from, const CEGUI::Vector2f& to, int32_t step,
                                      std::deque<CEGUI::Vector2f>& out) {
    if (step <= 0)
        return false;
    out.clear();
    const CEGUI::Vector2f delta = to - from;
    const float d = std::sqrt(delta.d_x * delta.d_x + delta.d_y * delta.d_y);
    float length = static_cast<float>(step);
    // Counted in 32 bits and bounded: a far end takes longer steps instead of an endless path.
    uint32_t n = static_cast<uint32_t>(std::min(std::floor(d / length), static_cast<float>(kMaxPathPoints)));
    // With n at the bound, length becomes d / n so the last computed point lands on the end.
    if (n == kMaxPathPoints)
        length = d / static_cast<float>(n);
    // When start and end are one point, the direction is zero and n is 0, so the path holds only
    // the end.
    const CEGUI::Vector2f u = d > 0 ? CEGUI::Vector2f(delta.d_x / d, delta.d_y / d) : CEGUI::Vector2f(0, 0);
    CEGUI::Vector2f at = from;
    for (uint32_t i = 0; i < n; ++i) {
        at += CEGUI::Vector2f(u.d_x * length, u.d_y * length);
        out.push_back(at);
    }
    out.push_back(to);
    return true;
}

// Builds a quadratic Bezier through control, with n points at t = i / n, the first being from
// itself, followed by to. n is counted as for a straight line of the same distance.
bool CSpeUIEffectFrame::BuildCurvePath(const CEGUI::Vector2f& from, const CEGUI::Vector2f& to,
                                       const CEGUI::Vector2f& control, int32_t step, std::deque<CEGUI::Vector2f>& out,
                                       uint32_t* secondLeg) {
    if (step <= 0)
        return false;
    out.clear();
    auto length = [](const CEGUI::Vector2f& v) { return std::sqrt(v.d_x * v.d_x + v.d_y * v.d_y); };
    const float d = length(to - from);
    const auto n = static_cast<uint32_t>(
        std::min(std::floor(d / static_cast<float>(step)), static_cast<float>(kMaxPathPoints)));
    for (uint32_t i = 0; i < n; ++i) {
        const float t = static_cast<float>(i) / static_cast<float>(n);
        const float a = (1 - t) * (1 - t), b = 2 * t * (1 - t), c = t * t;
        out.push_back(CEGUI::Vector2f(a * from.d_x + b * control.d_x + c * to.d_x,
                                      a * from.d_y + b * control.d_y + c * to.d_y));
    }
    out.push_back(to);
    // secondLeg is how many points fall after the control, in proportion to the control's distance
    // to the end against its distance to the start. From (0,0) via (0,100) to (100,100), the
    // straight distance is 141 pixels, so step 15 gives 9 curve points plus the end. The two equal
    // distances then give floor(0.5 x 10) = 5.
    if (secondLeg) {
        const float toEnd = length(to - control);
        const float toStart = length(from - control);
        // Start, end and control at one point: no second leg rather than a division by zero.
        *secondLeg = toEnd + toStart > 0
                         ? static_cast<uint32_t>(std::floor(toEnd / (toEnd + toStart) * static_cast<float>(out.size())))
                         : 0;
    }
    return true;
}

std::wstring CSpeUIEffectFrame::RegionImageName(const std::wstring& file, int32_t left, int32_t top, int32_t right,
                                                int32_t bottom) {
    // Separated numbers: regions 1,23,4,5 and 12,3,4,5 must not share one image.
    wchar_t numbers[64];
    // For example, file pic/a.png with region 0,0,32,32 is named pic/a.png_scale_CHG0_0_32_32.
    std::swprintf(numbers, 64, L"_scale_CHG%d_%d_%d_%d", left, top, right, bottom);
    return file + numbers;
}

const CEGUI::Image* CSpeUIEffectFrame::MakeRegionImage(const std::wstring& file, int32_t left, int32_t top,
                                                        int32_t right, int32_t bottom) {
    // An empty name, or one longer than kMaxFileName, gives no image. Otherwise the picture
    // becomes an imageset named after its file, created once with auto scaling off so regions stay
    // in the picture's pixels. Each region is defined once, and later requests for the same file
    // and region reuse both.
    if (file.empty() || file.size() > kMaxFileName)
        return nullptr;
    const CEGUI::String set = ToGuiString(file);
    const CEGUI::String image = ToGuiString(RegionImageName(file, left, top, right, bottom));
    try {
        if (!CEGUI::CImagesetMgr::IsImagesetPresent(set)) {
            CEGUI::CImagesetMgr::CreateImagesetFromImageFile(set, set, "data");
            CEGUI::CImagesetMgr::SetAutoScalingEnabled(set, false);
        }
        if (!CEGUI::CImagesetMgr::IsImageDefined(set, image))
            CEGUI::CImagesetMgr::DefineImage(set, image,
                                             CEGUI::Rectf(static_cast<float>(left), static_cast<float>(top),
                                                          static_cast<float>(right), static_cast<float>(bottom)));
    } catch (const CEGUI::Exception&) {
        return nullptr;  // an unreadable picture: the effect flies without an image
    }
    return CEGUI::CImagesetMgr::GetImage(set, image);
}

CEGUI::Rectf CSpeUIEffectFrame::GetCurrentRect() const {
    // Returns the root window's screen rectangle, or an empty one when there is no root.
    return m_pRootWnd ? ScreenRect(m_pRootWnd) : CEGUI::Rectf();
}

void CSpeUIEffectFrame::CenterParticleWindow() {
    if (!m_pBgImg || !m_pEffectImg)
        return;
    const CEGUI::Sizef bg = m_pBgImg->getPixelSize();
    // Puts the particle window's origin at the background's centre. It is called after every size
    // change, so the particle follows the growing or shrinking picture.
    m_pEffectImg->setPosition(CEGUI::UVector2(CEGUI::UDim(0, bg.d_width / 2), CEGUI::UDim(0, bg.d_height / 2)));
}

bool CSpeUIEffectFrame::StartEffect(const STRU_UI_EFFECT& request) {
    // Prepares the front request. The window starts at request.start, path points lead from its
    // top-left toward request.end's top-left, and m_scale begins at 1. Kind 1 is a line, kinds 2
    // and 3 curve through the middle's top-left, and any other kind gets no points. The only
    // failure is a path step that is not positive.
    m_dwHold = request.holdMs;
    m_dwHeld = 0;
    m_start = Offsets(request.start);
    m_end = Offsets(request.end);
    m_current = m_start;
    m_scale = 1.0f;
    const CEGUI::Vector2f from = m_start.getPosition(), to = m_end.getPosition();
    m_dwSecondLeg = 0;
    if (request.kind == 1) {
        if (!BuildLinePath(from, to, request.step, m_steps))
            return false;
    } else if (request.kind == 2 || request.kind == 3) {
        if (!BuildCurvePath(from, to, Offsets(request.middle).getPosition(), request.step, m_steps, &m_dwSecondLeg))
            return false;
    } else {
        m_steps.clear();
    }
    // A missing or unreadable picture leaves image null and the flight still runs; frameImages,
    // when given, are shown instead of the region image.
    const CEGUI::Image* image = request.imageFile.empty()
                                    ? nullptr
                                    : MakeRegionImage(request.imageFile, request.region[0], request.region[1],
                                                      request.region[2], request.region[3]);
    // Increments: a zero start or middle width or an empty leg gives no growth rather than a
    // division by zero.
    const auto n = static_cast<float>(m_steps.size());
    const float startW = m_start.getWidth(), endW = m_end.getWidth();
    const float midW = Offsets(request.middle).getWidth();
    // This is the per-step growth that brings the width to the end width at the last point. Start
    // 48 and end 24 over 10 points give (0.5 - 1) / 10 = -0.05 per step, ending at scale 0.5.
    m_scaleStep = startW > 0 && n > 0 ? (endW / startW - 1) / n : 0.0f;
    m_firstLegStep = m_secondLegStep = 0.0f;
    // Kind 3 grows toward the middle's width over the first leg, then from that width toward the
    // end's over the m_dwSecondLeg points of the second leg.
    if (request.kind == 3) {
        const float first = n - static_cast<float>(m_dwSecondLeg);
        m_firstLegStep = startW > 0 && first > 0 ? (midW / startW - 1) / first : 0.0f;
        m_secondLegStep = midW > 0 && m_dwSecondLeg > 0 ? (endW / midW - 1) / static_cast<float>(m_dwSecondLeg) : 0.0f;
    }
    m_byKind = request.kind;
    // The window takes the start rectangle at once, so the hold shows the picture at its start
    // size.
    m_pRootWnd->setArea(PixelRect(m_current));
    if (m_pBgImg) {
        m_pBgImg->setArea(PixelRect(0, 0, m_start.getWidth(), m_start.getHeight()));
        std::vector<CEGUI::String> frames;
        // Named frames are resolved and unresolvable names are skipped; otherwise the region image
        // is the only frame, shown with interval 1.0. With no frame at all, the picture effect is
        // switched off.
        if (!request.frameImages.empty()) {
            for (const std::string& ref : request.frameImages)
                if (const CEGUI::Image* frame = wendrel::StringToImage(ref))
                    frames.push_back(frame->getName());
        } else if (image) {
            frames.push_back(image->getName());
        }
        if (auto* effect = dynamic_cast<CEGUI::CEffectFrame*>(m_pBgImg)) {
            effect->SetFrames(frames);
            effect->SetFrameInterval(request.frameImages.empty() ? 1.0f : request.frameInterval);
            effect->SetEffectEnabled(!frames.empty());
        }
    }
    CenterParticleWindow();
    if (m_pEffectImg) {
        // The previous flight's particle is removed before the request's own particle is set,
        // positioned by the background's half size.
        CEGUI::CWindowExt::DelParticle(m_pEffectImg);
        if (!request.particle.empty() && m_pBgImg) {
            const CEGUI::Sizef bg = m_pBgImg->getPixelSize();
            CEGUI::CWindowExt::SetParticle(m_pEffectImg, GetRenderer(), request.particle,
                                           static_cast<int16_t>(bg.d_width / 2), static_cast<int16_t>(bg.d_height / 2));
        }
    }
    if (m_pWndMgr)
        m_pWndMgr->ShowFrame(L"SpeUIEffectFrame", true, true);
    return true;
}

float CSpeUIEffectFrame::GetScaleStep() const {
    // For kind 3, the first-leg increment applies while more than m_dwSecondLeg points remain
    // after the pop, and the second-leg increment after that. Other kinds use one increment
    // throughout.
    if (m_byKind == 3)
        return m_steps.size() > m_dwSecondLeg ? m_firstLegStep : m_secondLegStep;
    return m_scaleStep;
}

void CSpeUIEffectFrame::UpdateScenePosition(uint32_t elapsedMs) {
    // Does nothing while the window is hidden, so a hidden frame neither advances nor ends its
    // flight.
    if (!m_bCreated || !m_pRootWnd || !m_pRootWnd->isVisible())
        return;
    // Between flights, the window hides when the queue is empty; otherwise its front starts, and
    // onStart runs only once setup has succeeded. A start that fails pops the request without any
    // callback, since it hid nothing.
    if (m_steps.empty()) {
        m_bStarted = false;
        if (m_requests.empty()) {
            if (m_pWndMgr)
                m_pWndMgr->ShowFrame(L"SpeUIEffectFrame", false, true);
            return;
        }
        if (!StartEffect(m_requests.front())) {
            m_requests.pop_front();  // no path: dropped without callbacks
            return;
        }
        m_bStarted = true;
        if (m_requests.front().onStart)
            m_requests.front().onStart(this, m_requests.front().arg);
    }
    // While holding, the picture waits at its start until the accumulated time reaches holdMs; a
    // holdMs of 0 moves at once. For example, holdMs 1000 at 16 ms per call holds for 63 calls.
    if (m_dwHeld < m_dwHold) {
        m_dwHeld += elapsedMs;
        m_bParticleShown = true;
        return;
    }
    // After a hold, its particle is removed once, as the picture starts to move.
    if (m_bParticleShown) {
        if (m_pEffectImg)
            CEGUI::CWindowExt::DelParticle(m_pEffectImg);
        m_bParticleShown = false;
    }
    if (m_steps.empty())
        return;
    // Each call moves one point: the point becomes the new top-left, and the size is the start
    // size times m_scale.
    const CEGUI::Vector2f at = m_steps.front();
    m_steps.pop_front();
    m_scale += GetScaleStep();
    // The toolkit has no render transform: the window itself takes the scaled size.
    const float w = m_start.getWidth() * m_scale, h = m_start.getHeight() * m_scale;
    m_current = CEGUI::Rectf(at.d_x, at.d_y, at.d_x + w, at.d_y + h);
    m_pRootWnd->setArea(PixelRect(m_current));
    if (m_pBgImg)
        m_pBgImg->setArea(PixelRect(0, 0, w, h));
    CenterParticleWindow();
    // At the last point, the front is copied before the pop because onEnd runs after the request
    // has left the queue. The next call then starts the following request.
    if (m_steps.empty() && !m_requests.empty()) {
        const STRU_UI_EFFECT done = m_requests.front();
        m_requests.pop_front();
        m_bStarted = false;
        if (done.onEnd)
            done.onEnd(this, done.arg);
    }
}

void CSpeUIEffectFrame::OnEquipMoved(MsgValue record) {
    const auto* move = reinterpret_cast<const STRU_ITEM_MOVE*>(record);
    // Only a move from bag 2 into bag 0 flies. It goes from the bag slot, in an arc above it, to
    // the slot whose id is the destination position, using the icon read from bag 0 at that
    // position. Bag positions wrap every 20 slots, so position 23 uses PlayerItemFrame/ItemSlot03.
    if (!move || move->bySrcBag != 2 || move->byDstBag != 0)
        return;
    char slotPath[40];
    std::snprintf(slotPath, sizeof(slotPath), "PlayerItemFrame/ItemSlot%02d", move->bySrcPos % 20);
    CEGUI::Window* slot = FrameChild(m_pWndMgr, L"PlayerItemFrame", slotPath);
    CEGUI::Window* target = EquipSlotById(m_pWndMgr, move->byDstPos);
    const STRU_ITEM_ICON* icon = BagItemIcon(0, move->byDstPos);
    if (!slot || !target || !icon)
        return;
    STRU_UI_EFFECT request;
    SetIcon(request, *icon);
    const CEGUI::Rectf from = ScreenRect(slot);
    request.start = PixelRect(from);
    request.end = PixelRect(ScreenRect(target));
    // The middle is a 64 x 64 box 50 pixels left of and 150 above the slot's corner. The picture's
    // width moves toward 64 on the way up, then toward the target's width.
    request.middle = PixelRect(from.left() - 50, from.top() - 150, from.left() + 14, from.top() - 86);
    request.kind = 3;
    request.step = 15;
    request.holdMs = 0;
    // The destination slot is hidden while its item flies to it, and shown again at the end or if
    // the flight is dropped.
    request.arg = move->byDstPos;
    request.onStart = &HideEquipSlot;
    request.onEnd = &RevealEquipSlot;
    request.onDropped = &RevealEquipSlot;
    AddEffect(request);
}

void CSpeUIEffectFrame::OnQuestNews() {
    CEGUI::Window* button = FrameChild(m_pWndMgr, L"FuncBar2Frame", "FuncBar2Frame/QuestButton");
    if (!button)
        return;
    // The button's look is drawn by the toolkit, not from a picture file of its own: the effect
    // flies the particle without a static image.
    STRU_UI_EFFECT request;
    CEGUI::Rectf rect = ScreenRect(button);
    // The button's rectangle loses 12 pixels at the bottom, and the start is a box of that size
    // centred on the screen.
    rect.d_max.d_y -= 12;
    float sw = 0, sh = 0;
    ScreenSize(sw, sh);
    const float w = rect.getWidth(), h = rect.getHeight();
    request.start = PixelRect(sw / 2 - w / 2, sh / 2 - h / 2, sw / 2 + w / 2, sh / 2 + h / 2);
    request.end = PixelRect(rect);
    request.step = 15;
    request.holdMs = 1000;
    request.particle = ParticleScript(kParticle21276);
    request.onEnd = &FlashQuestButton;
    AddEffect(request);
}

void CSpeUIEffectFrame::OnBattleLoot(MsgValue record) {
    const auto* gain = reinterpret_cast<const STRU_BATTLE_ITEM_GAIN*>(record);
    // Only an item that went to the main bag flies there; one left on the ground does not.
    if (!gain || gain->bagResult != kLootStored)
        return;
    IHero* hero = m_pGameCore ? m_pGameCore->GetHero() : nullptr;
    IBagMgr* bags = hero ? hero->GetBagMgr() : nullptr;
    IBag* bag = bags ? bags->GetBag(2) : nullptr;
    IItem* item = bag ? bag->GetItem(gain->bagPos, 0) : nullptr;
    const STRU_ITEM_ICON_INFO* icon = item ? item->GetIconInfo() : nullptr;
    CEGUI::Window* button = FrameChild(m_pWndMgr, L"FuncBar2Frame", "FuncBar2Frame/BagButton");
    if (!icon || !button)
        return;
    STRU_UI_EFFECT request;
    wchar_t file[32];
    // The file name comes from the icon number padded to three digits, so icon 7 gives
    // pic/item/007h.png; the region cuts the icon out of it.
    std::swprintf(file, 32, L"%ls%03uh.png", L"pic/item/", static_cast<unsigned>(icon->icon));
    request.imageFile = file;
    request.region[0] = icon->left;
    request.region[1] = icon->top;
    request.region[2] = icon->right;
    request.region[3] = icon->bottom;
    const CEGUI::Rectf at = ScreenRect(button);
    const float half = at.getWidth() / 2;
    // cx and cy are the button's centre, with its vertical half taken from the width. The start is
    // a 48 x 48 box centred 20 pixels left of and 100 above that point. The end is 0.4 of the
    // icon's size centred on it, so a 48-pixel icon ends 19.2 pixels wide.
    const float cx = at.left() + half, cy = at.top() + half;
    request.start = PixelRect(cx - 44, cy - 124, cx + 4, cy - 76);
    const float w = 0.4f * static_cast<float>(icon->right - icon->left);
    const float h = 0.4f * static_cast<float>(icon->bottom - icon->top);
    request.end = PixelRect(cx - w / 2, cy - h / 2, cx + w / 2, cy + h / 2);
    request.step = 20;
    request.holdMs = 1000;
    request.particle = ParticleScript(kParticle21275);
    AddEffect(request);
}

void CSpeUIEffectFrame::OnBagItemTo(MsgValue record, const char* frame, const char* target,
                                    PFN_UIEffectCallback onEnd, bool sizeAtCorner, bool fixedSize) {
    const auto* pos = reinterpret_cast<const STRU_BAG_POS*>(record);
    if (!pos)
        return;
    const STRU_ITEM_ICON* icon = BagItemIcon(pos->byBag, pos->byPos);
    CEGUI::Window* button = FrameChild(m_pWndMgr, Utf8ToWideName(frame).c_str(), target);
    if (!icon || !button)
        return;
    STRU_UI_EFFECT request;
    SetIcon(request, *icon);
    const CEGUI::Rectf to = ScreenRect(button);
    // With fixedSize, a 34 x 34 picture flies from the screen centre with a 1-second hold and a
    // particle. Otherwise it leaves the item's bag slot at once and ends either at the slot's size
    // at the button's corner (sizeAtCorner) or on the button's own rectangle. A missing slot
    // queues nothing.
    if (fixedSize) {
        // The information button: 34 x 34 from the centre to the button's corner.
        request.start = PixelRect(Centred(34, 34));
        request.end = PixelRect(to.left(), to.top(), to.left() + 34, to.top() + 34);
        request.holdMs = 1000;
        request.particle = ParticleScript(kParticle21276);
    } else {
        char slotPath[40];
        std::snprintf(slotPath, sizeof(slotPath), "PlayerItemFrame/ItemSlot%02d", pos->byPos % 20);
        CEGUI::Window* slot = FrameChild(m_pWndMgr, L"PlayerItemFrame", slotPath);
        if (!slot)
            return;
        const CEGUI::Rectf from = ScreenRect(slot);
        request.start = PixelRect(from);
        request.end = sizeAtCorner
                          ? PixelRect(to.left(), to.top(), to.left() + from.getWidth(), to.top() + from.getHeight())
                          : PixelRect(to);
        request.holdMs = 0;
    }
    request.step = 15;
    request.onEnd = onEnd;
    AddEffect(request);
}

void CSpeUIEffectFrame::OnPetSkill(uint32_t skillId, int32_t petId) {
    IHero* hero = m_pGameCore ? m_pGameCore->GetHero() : nullptr;
    IPet* pet = hero ? hero->FindPetById(petId) : nullptr;
    CEGUI::Window* target = FrameChild(m_pWndMgr, L"HeadFrame", "HeadFrame/PetIcon");
    if (!pet || !target)
        return;
    IPetSkill* skill = nullptr;
    // The pet's skill is found by id among its skills. Its icon flies 34 x 34 from the centre to a
    // box 4 pixels inside the pet icon's corner.
    for (uint8_t i = 0; i < pet->GetSkillCount() && !skill; ++i)
        if (IPetSkill* s = pet->GetSkill(i); s && s->GetId() == skillId)
            skill = s;
    if (!skill)
        return;
    STRU_UI_EFFECT request;
    request.imageFile = skill->GetIconFile() ? skill->GetIconFile() : L"";
    skill->GetIconRect(&request.region[0], &request.region[1], &request.region[2], &request.region[3]);
    request.start = PixelRect(Centred(34, 34));
    const CEGUI::Rectf to = ScreenRect(target);
    request.end = PixelRect(to.left() + 4, to.top() + 4, to.left() + 38, to.top() + 38);
    request.step = 15;
    request.holdMs = 1000;
    request.particle = ParticleScript(kParticle21276);
    AddEffect(request);
}

void CSpeUIEffectFrame::OnActivityPicture(MsgValue fileName) {
    const auto* name = reinterpret_cast<const wchar_t*>(fileName);
    CEGUI::Window* content = FrameChild(m_pWndMgr, L"RollMsgFrame", "RollMsgFrame/Content");
    if (!name || !content)
        return;
    std::wstring file;
    // At most kMaxFileName characters are copied, so a name without a terminator stops there.
    for (size_t i = 0; i < kMaxFileName && name[i]; ++i)
        file += name[i];
    STRU_UI_EFFECT request;
    request.imageFile = file;
    // The 168 x 48 picture flies from the centre to a 100 x 20 box at the corner of the rolling
    // bar's content, and its end starts the bar's particle.
    request.region[2] = 168;
    request.region[3] = 48;
    request.start = PixelRect(Centred(168, 48));
    const CEGUI::Rectf to = ScreenRect(content);
    request.end = PixelRect(to.left(), to.top(), to.left() + 100, to.top() + 20);
    request.step = 15;
    request.holdMs = 1000;
    request.onEnd = &RollNoticeParticle;
    AddEffect(request);
}

void CSpeUIEffectFrame::OnCentreFlash(int32_t kind) {
    float sw = 0, sh = 0;
    ScreenSize(sw, sh);
    STRU_UI_EFFECT request;
    // Three frames cycle every 0.2 seconds while the picture curves from a 10 x 10 box at the
    // screen's corner to a 64 x 64 box centred on the screen, growing 6.4 times wider on the way.
    // On 800 x 600 the end is 368,268 to 432,332 and the middle 518,18 to 582,82.
    request.frameImages = {"set:GameMessage image:FX_Normal", "set:GameMessage image:FX_Hover",
                           "set:GameMessage image:FX_Pushed"};
    request.frameInterval = 0.2f;
    request.start = PixelRect(0, 0, 10, 10);
    const float left = std::floor(sw / 2) - 32, top = std::floor(sh / 2) - 32;
    request.end = PixelRect(left, top, left + 64, top + 64);
    request.middle = PixelRect(left + 150, top - 250, left + 214, top - 186);
    request.kind = 2;
    request.step = 15;
    request.holdMs = 0;
    request.arg = static_cast<uint32_t>(kind);
    request.onEnd = &AddCentreFlash;
    AddEffect(request);
}

std::string CSpeUIEffectFrame::ParticleScript(uint32_t resourceId) const {
    IGameDataMgr* data = m_pGameCore ? m_pGameCore->GetGameDataMgr() : nullptr;
    const std::wstring* path = data ? data->GetResourcePath(resourceId) : nullptr;
    // The game data names the script; without it the effect flies without a particle.
    return path ? WideToUtf8String(*path) : std::string();
}

void CSpeUIEffectFrame::OnGiftItem(MsgValue itemData) {
    const auto* item = reinterpret_cast<const IItemData*>(itemData);
    CEGUI::Window* bag = FrameChild(m_pWndMgr, L"FuncBar2Frame", "FuncBar2Frame/BagButton");
    STRU_UI_EFFECT request;
    int32_t* r = request.region;
    if (!item || !bag || !item->GetIcon(&request.imageFile, &r[0], &r[1], &r[2], &r[3]))
        return;
    // The picture keeps its region's size from the screen centre to the bag button's corner.
    const float w = static_cast<float>(r[2] - r[0]), h = static_cast<float>(r[3] - r[1]);
    request.start = PixelRect(Centred(w, h));
    const CEGUI::Rectf to = ScreenRect(bag);
    request.end = PixelRect(to.left(), to.top(), to.left() + w, to.top() + h);
    request.step = 15;
    request.holdMs = 1000;
    request.particle = ParticleScript(kParticle21276);
    AddEffect(request);
}

void CSpeUIEffectFrame::FlyToShortcut(ISkillEntry* skill, const CEGUI::Rectf& from, uint8_t slot, uint32_t holdMs,
                                      bool particle) {
    char path[40];
    // slot counts from 0 and the button name from 1, so slot 2 flies to FastkeyFrame/Button3. The
    // slot is hidden during the flight and revealed at its end or when the flight is dropped.
    std::snprintf(path, sizeof(path), "FastkeyFrame/Button%d", slot + 1);
    CEGUI::Window* target = FrameChild(m_pWndMgr, L"FastkeyFrame", path);
    if (!target)
        return;
    STRU_UI_EFFECT request;
    request.imageFile = skill->GetIconFile() ? skill->GetIconFile() : L"";
    skill->GetIconRect(request.region);
    request.start = PixelRect(from);
    request.end = PixelRect(ScreenRect(target));
    request.step = 15;
    request.holdMs = holdMs;
    if (particle)
        request.particle = ParticleScript(kParticle21276);
    request.arg = slot;
    request.onStart = &HideShortcutSlot;
    request.onEnd = &RevealShortcutSlot;
    request.onDropped = &RevealShortcutSlot;
    AddEffect(request);
}

void CSpeUIEffectFrame::OnNewSkill() {
    IHero* hero = m_pGameCore ? m_pGameCore->GetHero() : nullptr;
    ISkillMgr* skills = hero ? hero->GetSkillMgr() : nullptr;
    const uint8_t* fresh = skills ? skills->GetNewSkills(0) : nullptr;
    if (!fresh)
        return;
    // Byte 0 of the new-skill data is used as the skill number and byte 2 as its group.
    const uint8_t number = fresh[0], group = fresh[2];
    ISkillEntry* skill = skills->GetBattleSkill(group, number);
    auto* fastkey = m_pWndMgr ? dynamic_cast<CFastkeyFrame*>(m_pWndMgr->GetDlg(L"FastkeyFrame", true)) : nullptr;
    if (!skill || !fastkey)
        return;
    const uint8_t slot = fastkey->FindFreeSlot();
    // A free shortcut slot is assigned before anything flies. Only a successful assignment opens
    // the skill window on its first page, so the flight can start at the skill's button there.
    if (slot == CFastkeyFrame::kNoSlot || !fastkey->SetSlot(kShortcutBattleSkill, number, slot, group))
        return;
    if (!m_pWndMgr->IsFrameVisible(L"PlayerSkillFrame", true))
        m_pWndMgr->ShowFrame(L"PlayerSkillFrame", true, true);
    if (auto* tabs = dynamic_cast<CEGUI::TabControl*>(FrameChild(m_pWndMgr, L"PlayerSkillFrame", "PlayerSkillFrame/TabPage")))
        tabs->setSelectedTabAtIndex(0);
    char path[40];
    std::snprintf(path, sizeof(path), "PlayerSkillFrame/Skill0_%d", number);
    CEGUI::Window* from = FrameChild(m_pWndMgr, L"PlayerSkillFrame", path);
    if (from)
        FlyToShortcut(skill, ScreenRect(from), slot, 0, false);
}

void CSpeUIEffectFrame::OnFunctionShortcut(uint32_t functionId) {
    IHero* hero = m_pGameCore ? m_pGameCore->GetHero() : nullptr;
    ISkillMgr* skills = hero ? hero->GetSkillMgr() : nullptr;
    // Ids above 0xFF are refused before the lookup, since SetSlot takes the id as one byte.
    ISkillEntry* function = skills && functionId <= 0xFF ? skills->GetOtherSkill(functionId) : nullptr;
    auto* fastkey = m_pWndMgr ? dynamic_cast<CFastkeyFrame*>(m_pWndMgr->GetDlg(L"FastkeyFrame", true)) : nullptr;
    if (!function || !fastkey)
        return;
    const uint8_t slot = fastkey->FindFreeSlot();
    if (slot == CFastkeyFrame::kNoSlot ||
        !fastkey->SetSlot(kShortcutFunction, static_cast<uint8_t>(functionId), slot, 0))
        return;
    // The flight starts 34 x 34 at the screen centre, with a 1-second hold and a particle.
    FlyToShortcut(function, Centred(34, 34), slot, 1000, true);
}

void CSpeUIEffectFrame::OnNewPet(int32_t petId) {
    IHero* hero = m_pGameCore ? m_pGameCore->GetHero() : nullptr;
    IPet* pet = hero ? hero->FindPetById(petId) : nullptr;
    IGameDataMgr* data = m_pGameCore ? m_pGameCore->GetGameDataMgr() : nullptr;
    const STRU_LOOK_RECORD* look = pet && data ? data->GetLookRecord(pet->GetLookId()) : nullptr;
    CEGUI::Window* target = FrameChild(m_pWndMgr, L"HeadFrame", "HeadFrame/PetIcon");
    if (!look || !target)
        return;
    std::wstring file;
    // The picture name is copied up to its terminator or the end of the array, each element
    // widened, and one leading backslash is removed.
    for (size_t i = 0; i < sizeof(look->szPicture) / sizeof(look->szPicture[0]) && look->szPicture[i]; ++i)
        file += static_cast<wchar_t>(look->szPicture[i]);
    if (!file.empty() && file[0] == L'\\')
        file.erase(0, 1);
    // The record's right and bottom serve as the picture's size; an empty name or a size that is
    // not positive queues nothing.
    const int32_t w = look->nPictureRight, h = look->nPictureBottom;
    if (file.empty() || w <= 0 || h <= 0)
        return;
    STRU_UI_EFFECT request;
    request.imageFile = file;
    request.region[2] = w;
    request.region[3] = h;
    request.start = PixelRect(Centred(static_cast<float>(w), static_cast<float>(h)));
    const CEGUI::Rectf to = ScreenRect(target);
    request.end = PixelRect(to.left(), to.top(), to.left() + static_cast<float>(w), to.top() + static_cast<float>(h));
    request.step = 15;
    request.holdMs = 1000;
    request.particle = ParticleScript(kParticle21275);
    AddEffect(request);
}

void CSpeUIEffectFrame::OnHelper(uint16_t helperId) {
    IGameDataMgr* data = m_pGameCore ? m_pGameCore->GetGameDataMgr() : nullptr;
    const STRU_HELPER_RECORD* helper = data ? data->GetHelperRecord(helperId) : nullptr;
    const wchar_t* text = helper ? data->GetImageName(helper->wImageId) : nullptr;
    CEGUI::Window* button = FrameChild(m_pWndMgr, L"HeadFrame", "HeadFrame/HelperButton");
    const std::string reference = text ? WideToUtf8String(text) : std::string();
    // The helper's image reference must resolve to an image, and is then flown as the single
    // frame.
    const CEGUI::Image* image = reference.empty() ? nullptr : wendrel::StringToImage(reference);
    if (!image || !button)
        return;
    STRU_UI_EFFECT request;
    request.frameImages = {reference};
    request.start = PixelRect(Centred(34, 34));
    const CEGUI::Rectf to = ScreenRect(button);
    const CEGUI::Sizef size = image->getRenderedSize();
    // The end lies below the helper button, its top at the button's bottom and its size the
    // image's rendered size.
    request.end = PixelRect(to.left(), to.bottom(), to.left() + size.d_width, to.bottom() + size.d_height);
    request.step = 15;
    request.holdMs = 1000;
    request.particle = ParticleScript(kParticle21276);
    request.onEnd = &FlashHelperButton;
    AddEffect(request);
}

}  // namespace KZ
