/*
 * Runs the role creation window. Create looks up the layout's widgets, gives each race its small
 * and big icon by race id, binds the mouse and key handlers, and prepares a model preview drawn
 * into a texture on the Mode window. Picking a race, either by a click or as the default race set
 * in ClampToScreen, resets pose and look, rebuilds the preview and overlay pictures, and moves a
 * particle effect onto the chosen icon; hovering swaps a race's small and big icons. The OK button
 * checks the name and sends a creation request, whose result comes back as MSG_200417 through the
 * subscription made in SetPublisher. Back ends the creation and returns to the role choice window,
 * or to the login window when the account has no role, and Reset undoes Create so the layout can
 * be bound again.
 */
#include "frames/login/CreateRoleFrame.h"

#include <algorithm>
#include <cstring>

#include <CEGUI/CEGUI.h>

#include "Mgr/GuiMgr.h"
#include "Mgr/MsgIds.h"
#include "behaviour/GuiLogonBehavior.h"
#include "brunnet/Brunnet.h"
#include "frames/bars/BarHelpers.h"
#include "frames/login/LoginScene.h"
#include "moltra/Engine.h"
#include "moltra/Renderer.h"
#include "public/Trevalle/Basefun.h"
#include "quenby/GameCore.h"
#include "tolvane/MapMgr.h"
#include "wendrel/StaticWidgets.h"
#include "wendrel/System.h"
#include "wendrel/WindowExt.h"
#include "win32/Win32.h"
#include "wnd/GuiText.h"
#include "wnd/WndImages.h"
#include "wnd/WndMgr.h"

namespace KZ {

namespace {

// Resource id looked up in Create to find the particle effect placed on the chosen race icon; if
// no path is found, m_particlePath stays empty and no particle is set.
constexpr uint32_t kParticleResource = 21276;
// Pose ids played by the four pose buttons, index for index with kPoseButtons: the third button,
// AttackBtn, plays pose 5. m_byPose holds one of these ids, not a button index.
constexpr uint8_t kPoses[4] = {0, 3, 5, 11};
const char* const kPoseButtons[4] = {"StandBtn", "RushBtn", "AttackBtn", "MethodBtn"};
// A look button's index in this array is the look number that UpdatePreview passes to
// GetModelLook.
const char* const kLookButtons[3] = {"Image1Btn", "Image2Btn", "Image3Btn"};
// Text shown in the description window when no race is selected or the race has no model look.
const wchar_t kNoRace[] = L"请选中角色";
// SetupPreviewTexture and DropPreviewTexture must name the texture alike, so both use this
// constant for both of their name arguments.
const char kPreviewName[] = "CreateRoleFrame/Mode";

// Layout children carry the window's prefix; the callers check the returned pointer before using
// it.
CEGUI::Window* Child(const CBaseDlg& frame, const std::string& name) {
    return frame.GetChildWindow(CEGUI::String("CreateRoleFrame/") + name.c_str());
}

// Pictures come from the game's files; a missing one leaves the window as it is.
void ShowPicture(const std::wstring& file, int32_t right, int32_t bottom, CEGUI::Window* window, float scale) {
    if (!window || file.empty())
        return;
    try {
        SetImageFromFile(file, 0, 0, right, bottom, window, true, scale, scale);
    } catch (const CEGUI::Exception& e) {
        Log("CreateRoleFrame - picture %ls: %s", file.c_str(), e.getMessage().c_str());
    }
}

// Zero-fills all units, then copies at most maxChars characters, always leaving the last unit
// zero. For example, with units 13 and maxChars 12, a 20-character name keeps its first 12
// characters and unit 12 stays zero. Each wchar_t is narrowed to char16_t.
void CopyUnits(char16_t* out, size_t units, const std::wstring& text, size_t maxChars) {
    std::fill(out, out + units, u'\0');
    for (size_t i = 0; i < maxChars && i + 1 < units && i < text.size(); ++i)
        out[i] = static_cast<char16_t>(text[i]);
}

// Gives the low byte of the event window's id, or 0 when the event is not a window event or has no
// window. The optional out-parameter gets the window, or null in the same cases. Race icons report
// their race id this way, and the page buttons report 0 or 1.
uint8_t EventWindowId(const CEGUI::EventArgs& args, CEGUI::Window** window = nullptr) {
    const auto* w = dynamic_cast<const CEGUI::WindowEventArgs*>(&args);
    if (window)
        *window = w ? w->window : nullptr;
    return w && w->window ? static_cast<uint8_t>(w->window->getID() & 0xFF) : 0;
}

}  // namespace

CCreateRoleFrame::CCreateRoleFrame() = default;

// The preview is owned here. Reset also releases it and nulls the pointer, so it is released only
// once.
CCreateRoleFrame::~CCreateRoleFrame() {
    if (m_pPreview)
        GetGlobalGameCore()->ReleaseModelView(m_pPreview);
}

// Static entry point: fetches the window by name, records whether the account has no role, and
// shows the window. The result is whether the window ended up shown. With noRole set, Back leads
// to the login window instead of the role choice window.
bool CCreateRoleFrame::Open(bool noRole) {
    CGuiMgr* mgr = CGuiMgr::GetInstance();
    CWndMgr* wnd = mgr ? mgr->GetWndMgr() : nullptr;
    auto* frame = wnd ? dynamic_cast<CCreateRoleFrame*>(wnd->GetDlg(L"CreateRoleFrame", true)) : nullptr;
    if (!frame)
        return false;
    frame->SetNoRole(noRole);
    wnd->ShowFrame(L"CreateRoleFrame", true, false);
    return frame->IsShown();
}

// The creation result arrives as MSG_200417; OnMessage passes it on to OnCreateResult.
void CCreateRoleFrame::SetPublisher(IMessagePublisher* publisher) {
    CBaseDlg::SetPublisher(publisher);
    if (m_pPublisher)
        m_pPublisher->Subscribe(MSG_200417, this);
}

bool CCreateRoleFrame::Create(const wchar_t* layoutName) {
    if (!CBaseDlg::Create(layoutName))
        return false;
    m_pModeDesc = Child(*this, "ModeDesc");
    m_pName = dynamic_cast<CEGUI::Editbox*>(Child(*this, "Name"));
    m_pMode = Child(*this, "Mode");
    m_pBigMode = Child(*this, "BigMode");
    for (int i = 0; i < 4; ++i)
        m_pPoseBtns[i] = Child(*this, kPoseButtons[i]);
    for (int i = 0; i < 3; ++i)
        m_pLookBtns[i] = Child(*this, kLookButtons[i]);

    // Without the region table no race can be shown, so the user is told, the base window is reset
    // and Create fails.
    m_pRegions = GetGlobalGameCore()->GetRegionTable();
    if (!m_pRegions) {
        MessageBoxW(nullptr, L"RegRoleNumValueMgr Load Failed", m_strLayoutName.c_str(), MB_OK);
        CBaseDlg::Reset();
        return false;
    }
    if (const std::vector<const STRU_RACE_INFO*>* races = m_pRegions->GetRaceList()) {
        for (const STRU_RACE_INFO* race : *races) {
            // Only races with an id from 1 to 13 and a kind from 1 to 3 get icons. Each icon
            // window's id is set to the race id, so EventWindowId later reports which race was
            // hit.
            if (!race || race->byId < 1 || race->byId > 13 || race->byKind < 1 || race->byKind > 3)
                continue;
            const std::string id = std::to_string(race->byId);
            if (CEGUI::Window* small = Child(*this, "DescBGSub" + id)) {
                small->setID(race->byId);
                ShowPicture(race->strIcon, 64, 64, small, 0.75f);
                m_smallIcons[race->byId] = small;
            }
            if (CEGUI::Window* frame = Child(*this, "DescBG" + id))
                frame->setID(race->byId);
            // The big icon starts hidden at full scale, while the small one shows at 0.75;
            // ShowSmallIcon swaps them while the mouse hovers.
            if (CEGUI::Window* big = Child(*this, "DescBG0_" + id)) {
                big->hide();
                ShowPicture(race->strIcon, 64, 64, big, 1.0f);
                big->setID(race->byId);
                m_bigIcons[race->byId] = big;
            }
        }
    }
    // The box accepts at most 7 characters, well inside the 12 that OnCreate copies.
    if (m_pName)
        m_pName->setMaxTextLength(7);
    for (int i = 1; i <= 12; ++i)
        if (CEGUI::Window* small = Child(*this, "DescBGSub" + std::to_string(i)))
            small->show();
    // The race selected each time ClampToScreen runs.
    m_pDefaultRace = Child(*this, "DescBGSub1");
    ShowRaceDescription();

    // Missing windows are skipped, and each connection is kept so that Reset can disconnect it.
    auto bind = [this](CEGUI::Window* window, const CEGUI::String& event,
                       bool (CCreateRoleFrame::*handler)(const CEGUI::EventArgs&)) {
        if (window)
            AddConnection(window->subscribeEvent(event, CEGUI::Event::Subscriber(handler, this)));
    };
    // The small icon selects on a click, and its frame selects on a button press and tracks
    // hovering. Multi-click events are turned off on the frame, so quick presses each arrive as
    // separate button-down events.
    for (int i = 1; i <= 12; ++i) {
        const std::string id = std::to_string(i);
        bind(Child(*this, "DescBGSub" + id), CEGUI::Window::EventMouseClick, &CCreateRoleFrame::OnRaceClicked);
        CEGUI::Window* frame = Child(*this, "DescBG" + id);
        if (frame)
            frame->setWantsMultiClickEvents(false);
        bind(frame, CEGUI::Window::EventMouseButtonDown, &CCreateRoleFrame::OnRaceClicked);
        bind(frame, CEGUI::Window::EventMouseMove, &CCreateRoleFrame::OnRaceHover);
        bind(frame, CEGUI::Window::EventMouseLeavesArea, &CCreateRoleFrame::OnRaceLeave);
    }
    for (CEGUI::Window* button : m_pPoseBtns)
        bind(button, CEGUI::Window::EventMouseClick, &CCreateRoleFrame::OnPoseButton);
    for (CEGUI::Window* button : m_pLookBtns)
        bind(button, CEGUI::Window::EventMouseClick, &CCreateRoleFrame::OnLookButton);
    // The ids 0 and 1 become the direction that OnTurn passes to the preview's Turn.
    if (CEGUI::Window* up = Child(*this, "UpPage")) {
        up->setID(0);
        bind(up, CEGUI::Window::EventMouseClick, &CCreateRoleFrame::OnTurn);
    }
    if (CEGUI::Window* down = Child(*this, "DownPage")) {
        down->setID(1);
        bind(down, CEGUI::Window::EventMouseClick, &CCreateRoleFrame::OnTurn);
    }
    bind(Child(*this, "BackBtn"), CEGUI::Window::EventMouseClick, &CCreateRoleFrame::OnBack);
    bind(Child(*this, "OkBtn"), CEGUI::Window::EventMouseClick, &CCreateRoleFrame::OnCreate);
    bind(m_pName, CEGUI::Window::EventCharacterKey, &CCreateRoleFrame::OnNameCharacter);
    bind(m_pName, CEGUI::Window::EventKeyUp, &CCreateRoleFrame::OnNameKeyUp);
    // The box edits with the keys it knows and hands the rest to its parent: there they stop.
    if (m_pName && m_pName->getParent())
        bind(m_pName->getParent(), CEGUI::Window::EventKeyDown, &CCreateRoleFrame::OnNameKeyDown);

    IGameDataMgr* data = GetGlobalGameCore()->GetGameDataMgr();
    if (const std::wstring* path = data ? data->GetResourcePath(kParticleResource) : nullptr)
        m_particlePath = WideToUtf8String(*path);
    // Both are made only when absent: Reset nulls the preview and DropPreviewTexture nulls the
    // texture, so a Create after Reset makes new ones.
    if (!m_pPreview)
        m_pPreview = GetGlobalGameCore()->CreateModelView();
    if (!m_pTexture)
        SetupPreviewTexture();
    return true;
}

void CCreateRoleFrame::SetupPreviewTexture() {
    if (!m_pMode)
        return;
    // The size comes from the pixel offsets of Mode's area only; the scale parts are ignored. A
    // failure is logged only when an error text was given.
    const CEGUI::URect area = m_pMode->getArea();
    std::string error;
    m_pTexture = ShowWindowTexture(m_pMode, kPreviewName, kPreviewName,
                                   CEGUI::Sizef(area.d_max.d_x.d_offset - area.d_min.d_x.d_offset,
                                                area.d_max.d_y.d_offset - area.d_min.d_y.d_offset),
                                   &error);
    if (!m_pTexture && !error.empty())
        Log("CreateRoleFrame - preview texture failed: %s", error.c_str());
}

void CCreateRoleFrame::DropPreviewTexture() {
    DropWindowTexture(m_pMode, m_bCreated, kPreviewName, kPreviewName);
    m_pTexture = nullptr;
}

// Does nothing unless all four pose buttons exist. Otherwise it disables the button of the current
// pose and plays that pose on the preview.
void CCreateRoleFrame::SetPose() {
    if (std::any_of(std::begin(m_pPoseBtns), std::end(m_pPoseBtns), [](CEGUI::Window* w) { return !w; }))
        return;
    for (int i = 0; i < 4; ++i)
        m_pPoseBtns[i]->setEnabled(kPoses[i] != m_byPose);
    if (m_pPreview)
        m_pPreview->PlayAction(m_byPose);
}

// m_byLook is a button index, so the current look's button is the one disabled.
void CCreateRoleFrame::SetLook() {
    if (std::any_of(std::begin(m_pLookBtns), std::end(m_pLookBtns), [](CEGUI::Window* w) { return !w; }))
        return;
    for (int i = 0; i < 3; ++i)
        m_pLookBtns[i]->setEnabled(i != m_byLook);
}

void CCreateRoleFrame::ShowRaceDescription() {
    const STRU_RACE_INFO* race = m_pRegions ? m_pRegions->GetRaceInfo(m_byRace) : nullptr;
    if (race)
        ShowPicture(race->strDescPicture, 170, 330, m_pModeDesc, 1.0f);
}

// Returns whether a model was put into the preview. Race 0 shows the no-race text instead.
bool CCreateRoleFrame::UpdatePreview() {
    if (m_byRace == 0) {
        if (m_pModeDesc)
            m_pModeDesc->setText(ToGuiString(kNoRace));
        return false;
    }
    const STRU_RACE_INFO* race = m_pRegions ? m_pRegions->GetRaceInfo(m_byRace) : nullptr;
    if (!m_pBigMode)
        return false;
    IGameCore* core = GetGlobalGameCore();
    // The overlay pictures are set only while the window is shown. A screen wider than 800 or
    // taller than 600 uses the big rectangle: 1024x768 draws into {191,144,666,608}, while 800x600
    // uses {79,60,554,540}.
    if (race && IsShown()) {
        const int32_t source[4] = {0, 0, 512, 512};
        IRenderer* renderer = GetRenderer();
        const bool large = renderer && (renderer->GetScreenWidth() > 800 || renderer->GetScreenHeight() > 600);
        const int32_t small[4] = {79, 60, 554, 540};
        const int32_t big[4] = {191, 144, 666, 608};
        core->SetOverlayPicture(0, L"pic/charpic/watermark0.png", source, large ? big : small);
        core->SetOverlayPicture(1, race->strBigPicture.c_str(), source, large ? big : small);
    }
    // A race without a record has no model to show.
    IGameDataMgr* data = core->GetGameDataMgr();
    // The look is found by the race's model id and the look index; a race without a look shows the
    // no-race text.
    const STRU_MODEL_LOOK* look = race && data ? data->GetModelLook(race->dwModelId, m_byLook) : nullptr;
    if (!look) {
        if (m_pModeDesc)
            m_pModeDesc->setText(ToGuiString(kNoRace));
        return false;
    }
    const STRU_MODEL_PART* partA = data->GetModelPart(look->dwPartA);
    const STRU_MODEL_PART* partB = data->GetModelPart(look->dwPartB);
    if (m_pPreview) {
        m_pPreview->SetModel(race->dwModelId);
        m_pPreview->SetModelParams(race->dwModelId, race->nPreviewValue);
        m_pPreview->SetPartIds(partA ? partA->wId : 0, partB ? partB->wId : 0);
        m_pPreview->SetPartParams(partA ? partA->nValue : 0, partB ? partB->nValue : 0, 0);
        // Each part colour is forced to full alpha: 0x00336699 becomes 0xFF336699. A missing part
        // gets opaque black.
        m_pPreview->SetPartColours(partA ? (partA->dwColour | 0xFF000000u) : 0xFF000000u,
                                   partB ? (partB->dwColour | 0xFF000000u) : 0xFF000000u, 0xFFFFFFFFu);
        if (m_pMode) {
            const CEGUI::URect area = m_pMode->getArea();
            const float width = area.d_max.d_x.d_offset - area.d_min.d_x.d_offset;
            const float height = area.d_max.d_y.d_offset - area.d_min.d_y.d_offset;
            // The model stands centred, 32 pixels above the bottom: a 300x400 area puts it at
            // (150, 368).
            m_pPreview->SetPosition(static_cast<int32_t>(width / 2), static_cast<int32_t>(height - 32));
        }
        m_pPreview->SetRenderTarget(reinterpret_cast<uintptr_t>(m_pTexture));
        m_pPreview->SetRenderEnabled(1);
        m_pPreview->SetVisible(true);
    }
    return true;
}

// With small true the small icon shows and the big one hides, and the reverse with false; a race
// missing from either map just skips that icon.
void CCreateRoleFrame::ShowSmallIcon(uint8_t race, bool small) {
    auto bigIt = m_bigIcons.find(race);
    auto smallIt = m_smallIcons.find(race);
    if (bigIt != m_bigIcons.end())
        bigIt->second->setVisible(!small);
    if (smallIt != m_smallIcons.end())
        smallIt->second->setVisible(small);
}

// The race is the low byte of the window's id, and a null window gives race 0. The old particle is
// removed and the hovered icon turned small only when both windows are known.
void CCreateRoleFrame::SelectRace(CEGUI::Window* window) {
    m_byRace = window ? static_cast<uint8_t>(window->getID() & 0xFF) : 0;
    m_byPose = 0;
    m_byLook = 0;
    if (m_pParticleWnd && m_pHoverWnd) {
        CEGUI::CWindowExt::DelParticle(m_pParticleWnd);
        ShowSmallIcon(static_cast<uint8_t>(m_pHoverWnd->getID() & 0xFF), true);
    }
    SetPose();
    SetLook();
    UpdatePreview();
    if (m_byRace != 255)
        ShowRaceDescription();
    // The particle goes on the child whose id equals the race id, or on the window itself if no
    // child matches, centred at half its pixel size.
    if (!m_particlePath.empty() && window) {
        CEGUI::Window* target = window;
        for (size_t i = 0; i < window->getChildCount(); ++i)
            if (window->getChildAtIdx(i)->getID() == m_byRace) {
                target = window->getChildAtIdx(i);
                break;
            }
        m_pParticleWnd = target;
        const CEGUI::Sizef size = target->getPixelSize();
        CEGUI::CWindowExt::SetParticle(target, CEGUI::System::getSingleton().getRenderer(), m_particlePath,
                                       static_cast<int16_t>(size.d_width / 2), static_cast<int16_t>(size.d_height / 2));
    }
}

bool CCreateRoleFrame::OnRaceClicked(const CEGUI::EventArgs& args) {
    if (!IsLeftButton(args))
        return false;
    CEGUI::Window* window = nullptr;
    EventWindowId(args, &window);
    SelectRace(window);
    return true;
}

// The window carrying the particle is ignored. The previously hovered icon returns to small unless
// it is the chosen race's. Returning false lets the event go on.
bool CCreateRoleFrame::OnRaceHover(const CEGUI::EventArgs& args) {
    CEGUI::Window* window = nullptr;
    EventWindowId(args, &window);
    if (!window || window == m_pParticleWnd)
        return false;
    if (m_pHoverWnd && (!m_pParticleWnd || m_pHoverWnd->getID() != m_pParticleWnd->getID()))
        ShowSmallIcon(static_cast<uint8_t>(m_pHoverWnd->getID() & 0xFF), true);
    m_pHoverWnd = window;
    ShowSmallIcon(static_cast<uint8_t>(window->getID() & 0xFF), false);
    return false;
}

bool CCreateRoleFrame::OnRaceLeave(const CEGUI::EventArgs&) {
    if (m_pHoverWnd)
        ShowSmallIcon(static_cast<uint8_t>(m_pHoverWnd->getID() & 0xFF), true);
    return false;
}

// The button's position in m_pPoseBtns picks the pose id from kPoses: the fourth button gives 11.
bool CCreateRoleFrame::OnPoseButton(const CEGUI::EventArgs& args) {
    if (!IsLeftButton(args))
        return false;
    CEGUI::Window* window = nullptr;
    EventWindowId(args, &window);
    const auto it = std::find(std::begin(m_pPoseBtns), std::end(m_pPoseBtns), window);
    if (it == std::end(m_pPoseBtns))
        return false;
    m_byPose = kPoses[it - std::begin(m_pPoseBtns)];
    // Attack and spell are shown from the side: the model turns once unless it already faces so.
    if ((m_byPose == 5 || m_byPose == 11) && m_pPreview) {
        const uint8_t facing = m_pPreview->GetFacing();
        if (facing != 2 && facing != 6)
            m_pPreview->Turn(0);
    }
    SetPose();
    return true;
}

// The preview is rebuilt with the new look before the look buttons are updated.
bool CCreateRoleFrame::OnLookButton(const CEGUI::EventArgs& args) {
    if (!IsLeftButton(args))
        return false;
    CEGUI::Window* window = nullptr;
    EventWindowId(args, &window);
    const auto it = std::find(std::begin(m_pLookBtns), std::end(m_pLookBtns), window);
    if (it == std::end(m_pLookBtns))
        return false;
    m_byLook = static_cast<uint8_t>(it - std::begin(m_pLookBtns));
    UpdatePreview();
    SetLook();
    if (m_byRace != 255)
        ShowRaceDescription();
    return true;
}

// The page button's id, 0 or 1, is the turning direction.
bool CCreateRoleFrame::OnTurn(const CEGUI::EventArgs& args) {
    if (!IsLeftButton(args))
        return false;
    if (m_pPreview)
        m_pPreview->Turn(static_cast<int32_t>(EventWindowId(args)));
    return true;
}

bool CCreateRoleFrame::OnNameCharacter(const CEGUI::EventArgs& args) {
    // Names have no spaces: the box refuses the character until the key comes up.
    const auto* key = dynamic_cast<const CEGUI::KeyEventArgs*>(&args);
    if (key && key->codepoint == 32 && m_pName)
        m_pName->setReadOnly(true);
    return false;
}

// Returning true while the name box has focus marks the key as handled in the parent.
bool CCreateRoleFrame::OnNameKeyDown(const CEGUI::EventArgs&) { return m_pName && m_pName->hasInputFocus(); }

// Any key release lifts the read-only block set for a space.
bool CCreateRoleFrame::OnNameKeyUp(const CEGUI::EventArgs&) {
    if (m_pName)
        m_pName->setReadOnly(false);
    return false;
}

// An empty name shows text 18001 and a name refused by CheckRoleName shows 18010; both count as
// handled. The request starts zeroed, takes the race and up to 12 units of the name, and is sent
// with the look index. The name box is cleared at once, before any result comes back.
bool CCreateRoleFrame::OnCreate(const CEGUI::EventArgs& args) {
    if (!IsLeftButton(args) || !m_pName)
        return false;
    const std::wstring name = FromGuiString(m_pName->getText());
    if (name.empty()) {
        ShowText(18001);
        return true;
    }
    IGameCore* core = GetGlobalGameCore();
    if (!core->CheckRoleName(name.c_str(), static_cast<int32_t>(name.size()))) {
        ShowText(18010);
        return true;
    }
    STRU_CREATE_ROLE_INFO info;
    std::memset(&info, 0, sizeof info);
    info.stPersonal.byAge = 10;
    CopyUnits(info.stPersonal.szName, 13, L"无", 12);
    CopyUnits(info.stPersonal.szSign, 51, L"无", 50);
    info.byRace = m_byRace;
    CopyUnits(info.szName, 13, name, 12);
    CopyUnits(info.szExtra, 13, L"无", 12);
    core->CreateRole(&info, m_byLook);
    m_pName->setText("");
    return true;
}

// Any other result is shown as text and the window stays open. On success the account has a role,
// so a later Back leads to the role choice window, and that window is shown now.
void CCreateRoleFrame::OnCreateResult(uint32_t result) {
    if (result != kResultOk) {
        ShowText(result);
        return;
    }
    m_bNoRole = false;
    if (IRequestSender* sender = GetGlobalGameCore()->GetRequestSender())
        sender->EndRoleCreation();
    CloseThroughModalStack();
    if (m_pWndMgr)
        m_pWndMgr->ShowFrame(L"ChooseRoleFrame", true, false);
}

void CCreateRoleFrame::ReturnToLogin() {
    // As the role choice window's back button: the login window starts over, the account is left.
    if (!m_pWndMgr)
        return;
    // The login window is reset first and shown only if leaving the account succeeds.
    if (CBaseDlg* login = m_pWndMgr->GetDlg(L"LoginFrame", true))
        login->ResetContent();
    if (LeaveAccountToLogin())
        m_pWndMgr->ShowFrame(L"LoginFrame", true, false);
}

// Ends the creation, closes the window and clears the role choice window's pending flag. It then
// removes the particles from both the chosen and the hovered icon before leaving by the route
// m_bNoRole chooses.
bool CCreateRoleFrame::OnBack(const CEGUI::EventArgs& args) {
    if (!IsLeftButton(args))
        return false;
    if (IRequestSender* sender = GetGlobalGameCore()->GetRequestSender())
        sender->EndRoleCreation();
    CloseThroughModalStack();
    if (m_pWndMgr)
        if (auto* choice = dynamic_cast<IRoleChoiceLink*>(m_pWndMgr->GetDlg(L"ChooseRoleFrame", true)))
            choice->ClearCreationPending();
    if (m_pName)
        m_pName->setText("");
    for (CEGUI::Window* window : {m_pParticleWnd, m_pHoverWnd})
        if (window)
            CEGUI::CWindowExt::DelParticle(window);
    m_pParticleWnd = m_pHoverWnd = nullptr;
    if (m_bNoRole)
        ReturnToLogin();
    else if (m_pWndMgr)
        m_pWndMgr->ShowFrame(L"ChooseRoleFrame", true, false);
    return true;
}

// Starts each showing afresh: the name box is cleared and focused, the preview is hidden until
// SelectRace rebuilds it for the default race.
void CCreateRoleFrame::ClampToScreen() {
    if (m_pName) {
        m_pName->setText("");
        m_pName->activate();
    }
    if (m_pModeDesc)
        m_pModeDesc->setText("");
    if (m_pPreview)
        m_pPreview->SetVisible(false);
    SelectRace(m_pDefaultRace);
}

// Only after Create. Since UpdatePreview sets the two overlay pictures, both are cleared here
// along with hiding the preview.
bool CCreateRoleFrame::OnHidden(const CEGUI::EventArgs& args) {
    if (!m_bCreated)
        return false;
    if (m_pPreview)
        m_pPreview->SetVisible(false);
    IGameCore* core = GetGlobalGameCore();
    core->SetOverlayPicture(0, nullptr, nullptr, nullptr);
    core->SetOverlayPicture(1, nullptr, nullptr, nullptr);
    CBaseDlg::OnHidden(args);
    return false;
}

// Returns to race 1 with the first pose and look, and rebuilds the preview and description.
void CCreateRoleFrame::ResetContent() {
    m_byRace = 1;
    m_byPose = 0;
    m_byLook = 0;
    SetPose();
    SetLook();
    UpdatePreview();
    ShowRaceDescription();
    m_pParticleWnd = nullptr;
}

// ResetContent runs while the widgets are still valid. The texture is dropped before m_pMode is
// nulled, because DropPreviewTexture uses that window.
void CCreateRoleFrame::Reset() {
    ResetContent();
    // The layout stays loaded and the next Create binds it again: the old bindings go.
    for (CEGUI::Event::Connection& connection : m_connections)
        connection->disconnect();
    m_connections.clear();
    DropPreviewTexture();
    m_smallIcons.clear();
    m_bigIcons.clear();
    m_pHoverWnd = m_pDefaultRace = m_pModeDesc = m_pMode = m_pBigMode = nullptr;
    m_pName = nullptr;
    std::fill(std::begin(m_pPoseBtns), std::end(m_pPoseBtns), nullptr);
    std::fill(std::begin(m_pLookBtns), std::end(m_pLookBtns), nullptr);
    if (m_pPreview) {
        GetGlobalGameCore()->ReleaseModelView(m_pPreview);
        m_pPreview = nullptr;
    }
    CBaseDlg::Reset();
}

// The base class handles every message first; only the creation result is handled here.
void CCreateRoleFrame::OnMessage(uint32_t id, MsgValue wParam, MsgValue lParam) {
    CBaseDlg::OnMessage(id, wParam, lParam);
    if (id == MSG_200417)
        OnCreateResult(static_cast<uint32_t>(wParam));
}

}  // namespace KZ
