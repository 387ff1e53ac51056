// The pet storage window (the estate's rest room beside the carried pets: opening, counts, the
// battle pet's colour, the moves and their refusals, the selection kept across a refresh) and the pet
// evolution window (its pet picked through the chooser, its own close button).
#include "PetFixture.h"

#include <functional>

#include "frames/battle/PetChooseFrame.h"
#include "frames/pets/PetEvolutionFrame.h"
#include "frames/pets/PetStorageFrame.h"

namespace {

class PetStorageTest : public PetFixture {
protected:
    // Fills the demo pets and sets texts for the refusal hints. It creates the window before
    // publishing 0x200A5D, which shows the window. It then clears the requests, so Count and
    // Requested see only what each test sends.
    void SetUp() override {
        PetFixture::SetUp();
        quenby::FillDemoPetRoom();  // carried 5001 (battle), 5002, 5003; resting 6001..6003; room 6
        for (uint32_t id : {1177u, 1178u, 1179u, 1190u})
            tb.Sim().SetHintText(id, L"hint " + std::to_wstring(id));
        // The behaviours make the window before they send the rest room's message.
        tb.Wnd().GetDlg(L"PetStorageFrame", true);
        tb.Publish(0x200A5D);
        tb.Sim().ClearRequests();
    }
    CEGUI::Listbox* L(const char* name) { return dynamic_cast<CEGUI::Listbox*>(tb.Window(std::string("PetStorageFrame/") + name)); }
    std::wstring T(const char* name) { return FromGuiString(tb.Window(std::string("PetStorageFrame/") + name)->getText()); }
    // Gives the index of the first selected row, or -1 when no row is selected.
    int Sel(const char* list) {
        CEGUI::ListboxItem* row = L(list)->getFirstSelectedItem();
        return row ? static_cast<int>(L(list)->getItemIndex(row)) : -1;
    }
};

// Counts read resting/room and carried/maximum. The battle pet's row is tinted, while the other
// carried rows stay white. The picture paints the pet in the selected carried row, which is row 0.
TEST_F(PetStorageTest, RestRoomMessageOpensFreshLists) {
    ASSERT_TRUE(tb.Shown(L"PetStorageFrame"));
    EXPECT_EQ(T("InNumDesc"), L"宠物休息室：3/6");
    EXPECT_EQ(T("OutNumDesc"), L"携带宠物：3/5");
    ASSERT_EQ(L("OutPetList")->getItemCount(), 3u);
    EXPECT_EQ(L("OutPetList")->getListboxItemFromIndex(0)->getID(), 5001u);
    auto colour = [&](size_t i) {
        auto* row = dynamic_cast<CEGUI::ListboxTextItem*>(L("OutPetList")->getListboxItemFromIndex(i));
        return row->getTextColours().d_top_left.getARGB();
    };
    EXPECT_EQ(colour(0), 0xFFFF8B8Bu) << "the battle pet";
    EXPECT_EQ(colour(1), 0xFFFFFFFFu);
    EXPECT_EQ(Sel("OutPetList"), 0) << "the carried list is refilled last and holds the selection";
    EXPECT_EQ(Sel("InPetList"), -1);
    EXPECT_EQ(dynamic_cast<KZ::CPetStorageFrame*>(tb.Wnd().GetDlg(L"PetStorageFrame"))->Picture().PaintedName(),
              L"赤焰狐");
}

// Each case refills the demo pets, clears the reserved index, applies its own change and publishes
// the answer message to rebuild both lists. It then selects a row and clicks.
TEST_F(PetStorageTest, MovesAreCheckedThenRefreshedOnTheAnswer) {
    struct Case {
        const char* what;
        const char* list;
        int row;
        const char* button;
        std::function<void()> set;
        std::string request;  // "" none
        std::wstring hint;
    };
    // The four refusals send no move; each shows its hint. The two accepted moves show the
    // pattern: after the pet id, 0 and 1 name the carried list and the rest room, source first and
    // target second.
    const std::vector<Case> cases = {
        {"battle pet in", "OutPetList", 0, "InBtn", [] {}, "", L"hint 1177"},
        {"reserved pet in", "OutPetList", 2, "InBtn", [] { quenby::Items().heroInfo.byReservedPetIndex = 2; }, "",
         L"hint 1177"},
        {"room full", "OutPetList", 1, "InBtn", [] { quenby::Pets().restRoomCapacity = 3; }, "", L"hint 1178"},
        {"carried at the maximum", "InPetList", 0, "OutBtn", [] { quenby::Items().heroInfo.byMaxPets = 3; }, "",
         L"hint 1179"},
        {"put in", "OutPetList", 1, "InBtn", [] {}, "IRequestSender::MovePet(5002,0,1,0)", L""},
        {"take out", "InPetList", 2, "OutBtn", [] {}, "IRequestSender::MovePet(6003,1,0,0)", L""},
    };
    for (const Case& c : cases) {
        quenby::FillDemoPetRoom();
        // Undoes the reserved index that the second case sets, so later cases are not refused
        // because of it.
        quenby::Items().heroInfo.byReservedPetIndex = 0xFF;
        c.set();
        // This answer message refreshes the lists; it is sent before any row is selected.
        tb.Publish(0x200A62, 0x80000000u);
        L(c.list)->setItemSelectState(static_cast<size_t>(c.row), true);
        tb.Sim().ClearRequests();
        const size_t hintsBefore = tb.Hints().size();
        tb.Click(std::string("PetStorageFrame/") + c.button);
        if (c.request.empty()) {
            EXPECT_EQ(Count("IRequestSender::MovePet"), 0u) << c.what;
        } else {
            EXPECT_TRUE(Requested(c.request)) << c.what;
        }
        const auto hints = tb.Hints();
        // Only a hint added during the click counts; with no new hint the expected text must be
        // empty.
        EXPECT_EQ(hints.size() > hintsBefore ? hints.back() : L"", c.hint) << c.what;
    }
    // The last move was answered: the pet changed lists and the rest room's index stayed, clamped.
    EXPECT_EQ(T("InNumDesc"), L"宠物休息室：2/6");
    // After the last case takes 6003 out, the rest room holds 2 and the carried list holds 4, with
    // 6003 added as row 3.
    EXPECT_EQ(T("OutNumDesc"), L"携带宠物：4/5");
    EXPECT_EQ(L("OutPetList")->getListboxItemFromIndex(3)->getID(), 6003u);
    // A refused move shows the game's text and changes nothing.
    quenby::Pets().moveResult = 1190;
    L("OutPetList")->setItemSelectState(static_cast<size_t>(1), true);
    tb.Click("PetStorageFrame/InBtn");
    EXPECT_EQ(LastHint(), L"hint 1190");
    // The refused move leaves the carried list at four rows.
    EXPECT_EQ(L("OutPetList")->getItemCount(), 4u);
}

// Selecting a row in one list clears the selection in the other. After row 2 (5003) moves to rest,
// the carried list has two rows, and the kept index 2 is clamped to 1.
TEST_F(PetStorageTest, SelectionIsKeptByIndexClampedAfterAMove) {
    L("InPetList")->setItemSelectState(static_cast<size_t>(2), true);
    EXPECT_EQ(Sel("OutPetList"), -1) << "choosing in one list clears the other";
    L("OutPetList")->setItemSelectState(static_cast<size_t>(2), true);
    EXPECT_EQ(Sel("InPetList"), -1);
    tb.Click("PetStorageFrame/InBtn");  // 5003 goes to rest
    EXPECT_EQ(L("OutPetList")->getItemCount(), 2u);
    EXPECT_EQ(Sel("OutPetList"), 1) << "index 2 clamped to the shorter list";
    tb.Click("PetStorageFrame/CloseButton");
    EXPECT_FALSE(tb.Shown(L"PetStorageFrame"));
    // The answer message refreshes the lists but does not reopen a closed window.
    tb.Publish(0x200A62, 0x80000000u);
    EXPECT_FALSE(tb.Shown(L"PetStorageFrame")) << "an answer does not open the window";
}

// The evolution window's OK button opens the chooser in mode 5, and a pet confirmed there names
// itself in the evolution window. A chooser opened directly in mode 5 also sets the evolution pet,
// but does not show the evolution window. The evolution button sends no request.
TEST_F(PetFixture, EvolutionWindowTakesThePetFromTheChooser) {
    auto* evolution = dynamic_cast<KZ::CPetEvolutionFrame*>(tb.Wnd().GetDlg(L"PetEvolutionFrame", true));
    ASSERT_NE(evolution, nullptr);
    tb.Wnd().ShowFrame(L"PetEvolutionFrame", true, true);
    tb.Click("PetEvolutionFrame/OkBtn");
    auto* chooser = dynamic_cast<KZ::CPetChooseFrame*>(tb.Wnd().GetDlg(L"PetChooseFrame", false));
    ASSERT_TRUE(chooser && tb.Shown(L"PetChooseFrame"));
    EXPECT_EQ(chooser->GetMode(), 5);
    chooser->SetChosenPetId(5002);
    tb.Click("PetChooseFrame/OkBtn");
    EXPECT_FALSE(tb.Shown(L"PetChooseFrame"));
    EXPECT_EQ(FromGuiString(tb.Window("PetEvolutionFrame/PetName")->getText()), L"青鳞蛟");
    tb.Click("PetEvolutionFrame/CloseButton");
    EXPECT_FALSE(tb.Shown(L"PetEvolutionFrame")) << "its own close button closes it";
    chooser->SetMode(5);
    tb.Wnd().ShowFrame(L"PetChooseFrame", true, true);
    chooser->SetChosenPetId(5003);
    tb.Click("PetChooseFrame/OkBtn");
    EXPECT_EQ(evolution->GetPetId(), 5003);
    EXPECT_FALSE(tb.Shown(L"PetEvolutionFrame")) << "refreshed without being shown";
    EXPECT_EQ(FromGuiString(tb.Window("PetEvolutionFrame/PetName")->getText()), L"玄甲龟");
    tb.Sim().ClearRequests();
    tb.Wnd().ShowFrame(L"PetEvolutionFrame", true, true);
    tb.Click("PetEvolutionFrame/EvolutionBtn");
    EXPECT_EQ(Count("IRequestSender::"), 0u) << "evolution sends nothing";
    // After the last carried pet is removed, ClampToScreen alone is expected to refresh the window
    // to an empty name.
    quenby::Pets().carried.pop_back();
    evolution->ClampToScreen();
    EXPECT_EQ(FromGuiString(tb.Window("PetEvolutionFrame/PetName")->getText()), L"");
}

}  // namespace
