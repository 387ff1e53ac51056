// An item that recorded a place, hovered in the bag: its tip names the map and shows the recorded
// cell in the coordinates the map shows the player, not the cell itself.
#include <gtest/gtest.h>

#include "BagFixture.h"
#include "data/ItemData.h"
#include "tolvane/MapMgr.h"
#include "wendrel/RichEdit.h"

namespace {

class RecordedPlaceTipTest : public BagFixture {
protected:
    void PutRecord(uint32_t mapId, int16_t x, int16_t y) {
        quenby::SimBagItem& item = Put(2, 0, 11, 1, 106010001);
        item.hasRecords = true;
        item.data.templateId = 106010001;
        item.data.name = L"记忆符";
        item.data.attribs = {{131, 11}};
        STRU_ITEM_MAP_POS pos;
        pos.dwMapId = mapId;
        pos.x = x;
        pos.y = y;
        STRU_ITEM_EXT_INFO packed;
        const int length = PackItemMapPos(packed.extraData, kItemExtraDataSize, pos);
        ASSERT_GT(length, 0);
        std::copy(packed.extraData, packed.extraData + length, item.ext.extra);
        item.ext.extraLen = length;
    }
    std::wstring Info() {
        CEGUI::CRichEdit* pane = dynamic_cast<CEGUI::CRichEdit*>(tb.Window("TootlipsFrame/InfoPane"));
        return pane ? pane->StreamOut() : L"?";
    }
    void Hover() {
        const CEGUI::Rectf r = tb.Window(Slot(0))->getUnclippedOuterRect().get();
        tb.MoveMouse(static_cast<int>(r.left() + 5), static_cast<int>(r.top() + 5));
        tb.MoveMouse(static_cast<int>(r.left() + 6), static_cast<int>(r.top() + 6));
    }
};

TEST_F(RecordedPlaceTipTest, RecordedCellShowsInTheMapsCoordinates) {
    tolvane::AddMap(4321, L"村");
    tolvane::AddMap(4322, L"长安城");
    GetGlobalMapMgr()->ChangeMap(4321, 0);
    Open();
    struct Case {
        uint32_t mapId;
        int16_t x, y;
        const wchar_t* line;
    };
    // A coordinate spans two cells; a map not loaded converts as the one the hero is on.
    for (const Case& c : std::vector<Case>{{4321, 240, 91, L"记录坐标 村\n(120, 45)\n"},
                                           {4321, 0, 1, L"记录坐标 村\n(0, 0)\n"},
                                           {4322, 31, 64, L"记录坐标 长安城\n(15, 32)\n"}}) {
        PutRecord(c.mapId, c.x, c.y);
        tb.Wnd().HideFrameByName(L"TooltipsFrame");
        Hover();
        ASSERT_TRUE(tb.Shown(L"TooltipsFrame")) << c.x;
        EXPECT_NE(Info().find(c.line), std::wstring::npos) << Info();
    }
}

}  // namespace
