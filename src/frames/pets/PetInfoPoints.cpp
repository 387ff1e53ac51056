// The pet window's attribute points: pending points with the plus and minus buttons, the preview
// of what they add to the derived figures, the confirmation, and the points given during a battle,
// which show at once and go to the server when the battle ends.
#include <algorithm>
#include <cmath>

#include <CEGUI/CEGUI.h>

#include "Mgr/GuiHintMsgMgr.h"
#include "frames/pets/PetInfoFrame.h"
#include "frames/pets/PetPointFrame.h"
#include "public/Trevalle/UiHelpers.h"
#include "quenby/GameCore.h"
#include "wnd/GuiText.h"
#include "wnd/WndMgr.h"

namespace KZ {

namespace {

// Indices into the pending counts. FigureTotals and OnOkClick both read m_pending through them, so
// changing this order changes the preview and the request together.
enum : size_t { kCon = 0, kStr, kInt, kAgi, kTen };
// Hint text ids: the first when no free point is left for a plus press, the second when a minus
// press finds nothing pending, the third after points are confirmed during a battle.
constexpr uint32_t kTextNoFreePoint = 2016, kTextNoPendingPoint = 2018, kTextPointsInBattle = 12063;
// Values of m_pointHint. While one is set, presses of that kind are ignored without a new hint.
// ShowLeftPoints clears it whenever points remain free.
constexpr uint8_t kHintNoFree = 1, kHintNoPending = 2;

}  // namespace

// Built once on the first call and kept in a function-local static. Only derived increments use
// this colour; base increments use orange.
const CEGUI::String& LimeColourRect() {
    static const CEGUI::String lime = MakeColourRect(0xFF9CFF3C);
    return lime;
}

namespace {

// The buttons' window IDs name the attribute: 0 strength, 1 intellect, 2 constitution, 3 agility,
// 4 tenacity; the pending counts keep another order.
constexpr size_t kPendingOfButton[5] = {kStr, kInt, kCon, kAgi, kTen};

// Base increment labels in pending order, then the derived ones in formula order.
const char* const kBaseIncrements[5] = {"PetInfoFrame/ConstitutionInc", "PetInfoFrame/StrengthInc",
                                        "PetInfoFrame/IntellectInc", "PetInfoFrame/AgilityInc",
                                        "PetInfoFrame/TenacityInc"};
const char* const kDerivedIncrements[8] = {"PetInfoFrame/HPInc",      "PetInfoFrame/AttackInc",
                                           "PetInfoFrame/DefenseInc", "PetInfoFrame/MagicAttackInc",
                                           "PetInfoFrame/MagicDefenseInc", "PetInfoFrame/SpeedInc",
                                           "PetInfoFrame/DodgeInc",   "PetInfoFrame/HitRateInc"};

// The cast gives null for event args that are not mouse args, so the helpers below treat them as
// no left press and no button id.
const CEGUI::MouseEventArgs* Mouse(const CEGUI::EventArgs& args) {
    return dynamic_cast<const CEGUI::MouseEventArgs*>(&args);
}

bool LeftPress(const CEGUI::EventArgs& args) {
    const auto* mouse = Mouse(args);
    return mouse && mouse->button == CEGUI::LeftButton;
}

// Gives 0xFFFFFFFF when there is no mouse args or window, which fails the `id <= 4` test in both
// plus and minus handlers.
uint32_t ButtonId(const CEGUI::EventArgs& args) {
    const auto* mouse = Mouse(args);
    return mouse && mouse->window ? static_cast<uint32_t>(mouse->window->getID()) : 0xFFFFFFFFu;
}

// The eight totals of the figure table for base attributes shifted by `add`.
std::array<float, 8> FigureTotals(const STRU_PET_SHOW_INFO& r, const STRU_PET_TYPE_INFO& t, const PetPointCounts& add) {
    const uint16_t* a = r.wAptitudes;
    // Adds the pending count to the stored attribute and keeps the sum as uint16, so it wraps past
    // 65535: 65530 + 10 becomes 4.
    auto base = [&](int field, size_t pending) {
        return static_cast<int32_t>(static_cast<uint16_t>(r.wAttributes[field] + add[pending]));
    };
    const int32_t con = base(kPetConstitution, kCon), str = base(kPetStrength, kStr), intl = base(kPetIntellect, kInt),
                  agi = base(kPetAgility, kAgi), ten = base(kPetTenacity, kTen);
    // Level times the growth aptitude, shared by the HP, attack, defense, magic attack and magic
    // defense rows.
    const int32_t lg = static_cast<int32_t>(r.byLevel) * a[kAptGrowth];
    const int32_t g = a[kAptGrowth];
    // The rows are computed in double, in the order of kDerivedIncrements. Dodge and hit rate
    // scale with the growth aptitude, not their own aptitudes.
    const double totals[8] = {
        t.nFigures400[0] + static_cast<int32_t>(con * a[kAptHp]) * 0.01 + ten * 0.005 + lg * 0.01,
        t.nFigures[3] + static_cast<int32_t>(str * a[kAptAttack]) * 0.0025 + lg * 0.0016,
        t.nFigures[4] + static_cast<int32_t>(con * a[kAptDefense]) * 0.001 +
            static_cast<int32_t>(ten * a[kAptDefense]) * 0.0025 + lg * 0.008,
        t.nFigures[10] + static_cast<int32_t>(intl * a[kAptMagicAttack]) * 0.0025 + lg * 0.0016,
        t.nFigures[11] + static_cast<int32_t>(con * a[kAptMagicDefense]) * 0.001 +
            static_cast<int32_t>(ten * a[kAptMagicDefense]) * 0.0025 + lg * 0.008,
        t.nFigures[24] + static_cast<int32_t>(agi * a[kAptSpeed]) * 0.0011,
        t.nFigures[22] + static_cast<int32_t>(agi * g) * 0.003,
        t.nFigures[19] + static_cast<int32_t>(str * g) * 0.0015,
    };
    // Each total is narrowed to float before the caller subtracts, so both totals are rounded the
    // same way.
    std::array<float, 8> out{};
    for (size_t i = 0; i < 8; ++i)
        out[i] = static_cast<float>(totals[i]);
    return out;
}

}  // namespace

// The step never exceeds what is left when at least one point is free: 1500 left gives 100, 500
// gives 10, and exactly 100 gives 1.
uint16_t PetPointStep(uint32_t left) {
    if (left > 1000)
        return 100;
    if (left > 100)
        return 10;
    return 1;
}

std::array<int32_t, 8> PetPointIncrements(const STRU_PET_SHOW_INFO& info, const STRU_PET_TYPE_INFO& type,
                                          const PetPointCounts& pending) {
    // The totals without points are the baseline, so the type's base figures cancel out. For
    // example, 10 pending strength with attack aptitude 1200 adds 10 x 1200 x 0.0025 = 30 attack.
    const std::array<float, 8> before = FigureTotals(info, type, PetPointCounts{});
    const std::array<float, 8> after = FigureTotals(info, type, pending);
    std::array<int32_t, 8> out{};
    for (size_t i = 0; i < 8; ++i)
        out[i] = static_cast<int32_t>(std::trunc(after[i] - before[i]));
    return out;
}

// Returns null when no hero exists or no row is selected (negative index).
IPet* CPetInfoFrame::PointPet() const {
    IHero* hero = Hero();
    const int32_t index = SelectedPetIndex();
    return hero && index >= 0 ? hero->GetPet(index) : nullptr;
}

uint32_t CPetInfoFrame::PendingSum() const {
    uint32_t sum = 0;
    for (uint16_t p : m_pending)
        sum += p;
    return sum;
}

// The count turns white at zero and orange while points remain.
void CPetInfoFrame::ShowLeftPoints(uint32_t left) {
    if (CEGUI::Window* count = W("PetInfoFrame/PointCount")) {
        count->setProperty("TextColours", left == 0 ? GetWhiteColourRect() : GetOrangeColourRect());
        count->setText(NumberToUIString(left));
    }
    if (left > 0)
        m_pointHint = 0;
}

// Also hides the MP label, which UpdatePointPreview never shows again.
void CPetInfoFrame::HideIncrements() {
    for (const char* label : kBaseIncrements)
        if (CEGUI::Window* window = W(label))
            window->setVisible(false);
    for (const char* label : kDerivedIncrements)
        if (CEGUI::Window* window = W(label))
            window->setVisible(false);
    if (CEGUI::Window* mp = W("PetInfoFrame/MPInc"))
        mp->setVisible(false);
}

// A zero value still makes the label visible, with empty text. The five base labels therefore stay
// visible after every preview.
void CPetInfoFrame::ShowIncrement(CEGUI::Window* label, uint32_t value, bool derived) {
    if (!label)
        return;
    if (value > 0) {
        label->setProperty("TextColours", derived ? LimeColourRect() : GetOrangeColourRect());
        label->setText(ToUIString(L"+" + std::to_wstring(value)));
    } else {
        label->setText("");
    }
    label->setVisible(true);
}

// The base increments show even without a pet. The derived ones need the selected pet's show and
// type records.
void CPetInfoFrame::UpdatePointPreview() {
    HideIncrements();
    for (size_t i = 0; i < 5; ++i)
        ShowIncrement(W(kBaseIncrements[i]), m_pending[i], false);
    IPet* pet = PointPet();
    if (!pet)
        return;
    STRU_PET_SHOW_INFO info;
    if (const STRU_PET_SHOW_INFO* shown = pet->GetShowInfo())
        info = *shown;
    STRU_PET_TYPE_INFO type;
    if (const STRU_PET_TYPE_INFO* known = pet->GetTypeInfo())
        type = *known;
    const std::array<int32_t, 8> inc = PetPointIncrements(info, type, m_pending);
    // Only non-zero derived increments are shown; the others stay hidden from HideIncrements.
    for (size_t i = 0; i < 8; ++i)
        if (inc[i] != 0)
            ShowIncrement(W(kDerivedIncrements[i]), static_cast<uint32_t>(inc[i]), true);
}

bool CPetInfoFrame::OnIncMouseDown(const CEGUI::EventArgs& args) {
    if (!LeftPress(args))
        return false;
    // The no-free latch blocks further plus presses until ShowLeftPoints sees free points again.
    if (m_pointHint == kHintNoFree)
        return true;
    IPet* pet = PointPet();
    const STRU_PET_SHOW_INFO* info = pet ? pet->GetShowInfo() : nullptr;
    if (!pet)
        return true;
    // The free points come from dwValueE. With no show record this is 0, which takes the hint
    // branch.
    const uint32_t free = info ? info->dwValueE : 0;
    if (free == 0 || PendingSum() >= free) {
        Hint(kTextNoFreePoint);
        m_pointHint = kHintNoFree;
        return true;
    }
    const uint32_t id = ButtonId(args);
    // The window id picks the attribute through kPendingOfButton. An id above 4 adds nothing but
    // still refreshes the count and preview.
    if (id <= 4) {
        uint16_t& count = m_pending[kPendingOfButton[id]];
        // The step uses the points still free. With 1500 free it adds 100 per press until 1000
        // remain, then 10, then 1 at 100 or fewer.
        count = static_cast<uint16_t>(count + PetPointStep(free - PendingSum()));
    }
    ShowLeftPoints(free - PendingSum());
    UpdatePointPreview();
    return true;
}

// Each minus press removes exactly one point, whatever step the plus press used.
bool CPetInfoFrame::OnDecMouseDown(const CEGUI::EventArgs& args) {
    if (!LeftPress(args))
        return false;
    if (m_pointHint == kHintNoPending)
        return true;
    IPet* pet = PointPet();
    if (!pet)
        return true;
    // The latch is set only when nothing at all is pending. An empty single attribute shows the
    // hint without latching.
    if (PendingSum() == 0) {
        Hint(kTextNoPendingPoint);
        m_pointHint = kHintNoPending;
        return true;
    }
    const uint32_t id = ButtonId(args);
    if (id > 4 || m_pending[kPendingOfButton[id]] == 0) {
        Hint(kTextNoPendingPoint);
        return true;
    }
    --m_pending[kPendingOfButton[id]];
    const STRU_PET_SHOW_INFO* info = pet->GetShowInfo();
    ShowLeftPoints((info ? info->dwValueE : 0) - PendingSum());
    UpdatePointPreview();
    return true;
}

// The pending points are dropped before Refresh redraws the stored figures.
bool CPetInfoFrame::OnResetClick(const CEGUI::EventArgs& args) {
    if (!LeftPress(args))
        return false;
    DropPendingPoints();
    Refresh();
    return true;
}

// Returns false when nothing is pending, so the press is not taken as handled.
bool CPetInfoFrame::OnOkClick(const CEGUI::EventArgs& args) {
    if (!LeftPress(args) || PendingSum() == 0)
        return false;
    IRequestSender* sender = m_pGameCore ? m_pGameCore->GetRequestSender() : nullptr;
    IPet* pet = PointPet();
    if (!sender || !pet)
        return true;
    // Reorders the counts into the request order: strength, agility, constitution, intellect,
    // tenacity.
    const PetPointCounts request = {m_pending[kStr], m_pending[kAgi], m_pending[kCon], m_pending[kInt],
                                    m_pending[kTen]};
    if (!InBattle()) {
        // The answers (0x200FC4, 0x200FC8, 0x200FC9) drop the pending points.
        sender->AddPetPoints(pet->GetId(), request.data());
        return true;
    }
    // In a battle the points show at once and wait, per pet, for the battle's end. The free points
    // come from the record, not from the label.
    PetPointCounts& deferred = m_deferred[pet->GetId()];
    for (size_t i = 0; i < 5; ++i)
        deferred[i] = static_cast<uint16_t>(deferred[i] + request[i]);
    Hint(kTextPointsInBattle);
    // The pet's own record is raised by the same points, so the window shows the new figures at
    // once.
    if (const STRU_PET_SHOW_INFO* shown = pet->GetShowInfo()) {
        STRU_PET_SHOW_INFO info = *shown;
        const uint32_t sum = PendingSum();
        info.wAttributes[kPetConstitution] = static_cast<uint16_t>(info.wAttributes[kPetConstitution] + m_pending[kCon]);
        info.wAttributes[kPetStrength] = static_cast<uint16_t>(info.wAttributes[kPetStrength] + m_pending[kStr]);
        info.wAttributes[kPetIntellect] = static_cast<uint16_t>(info.wAttributes[kPetIntellect] + m_pending[kInt]);
        info.wAttributes[kPetAgility] = static_cast<uint16_t>(info.wAttributes[kPetAgility] + m_pending[kAgi]);
        info.wAttributes[kPetTenacity] = static_cast<uint16_t>(info.wAttributes[kPetTenacity] + m_pending[kTen]);
        // Lowers the free points by the confirmed sum, stopping at 0 instead of wrapping.
        info.dwValueE = info.dwValueE >= sum ? info.dwValueE - sum : 0;
        pet->SetShowInfo(info);
    }
    DropPendingPoints();
    Refresh();
    return true;
}

// Does nothing without a hero or a request sender. In that case every deferred entry is kept for a
// later call.
void CPetInfoFrame::SendDeferredPoints() {
    IHero* hero = Hero();
    IRequestSender* sender = m_pGameCore ? m_pGameCore->GetRequestSender() : nullptr;
    if (!hero || !sender)
        return;
    // Each pet gets its own points; a pet no longer carried keeps them until it is seen again.
    for (auto it = m_deferred.begin(); it != m_deferred.end();) {
        IPet* pet = nullptr;
        for (int32_t i = 0, n = hero->GetPetCount(); i < n && !pet; ++i)
            if (IPet* candidate = hero->GetPet(i); candidate && candidate->GetId() == it->first)
                pet = candidate;
        // An entry whose counts are all zero is neither sent nor erased.
        const bool any = std::any_of(it->second.begin(), it->second.end(), [](uint16_t c) { return c > 0; });
        if (pet && any) {
            sender->AddPetPoints(it->first, it->second.data());
            it = m_deferred.erase(it);
        } else {
            ++it;
        }
    }
}

// Any change to the five stored attributes or to the free points since the snapshot drops the
// pending points before the redraw.
void CPetInfoFrame::OnPetDataChanged() {
    if (IPet* pet = PointPet())
        if (const STRU_PET_SHOW_INFO* info = pet->GetShowInfo()) {
            const uint16_t* base = &info->wAttributes[kPetConstitution];
            if (!std::equal(base, base + 5, m_snapshot) || info->dwValueE != m_snapshotFree)
                DropPendingPoints();
        }
    Refresh();
}

// Needs a selected row. An already shown plan window is left untouched; otherwise it gets the pet
// index, loads its plan and refreshes before it is shown.
bool CPetInfoFrame::OnSetClick(const CEGUI::EventArgs&) {
    if (!m_pSelRow || !m_pWndMgr)
        return true;
    auto* plan = dynamic_cast<CPetPointFrame*>(m_pWndMgr->GetDlg(L"PetPointFrame", true));
    if (!plan || plan->IsShown())
        return true;
    plan->SetPetIndex(SelectedPetIndex());
    plan->LoadPlan();
    plan->Refresh();
    m_pWndMgr->ShowFrame(L"PetPointFrame", true, true);
    return true;
}

}  // namespace KZ
