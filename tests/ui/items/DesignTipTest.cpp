// A design drawing hovered in the bag: its design record is asked for once, by the id range of the
// drawing, and once it has arrived the tip tells the design, its cost and its designer.
#include <gtest/gtest.h>

#include <cstring>

#include "BagFixture.h"
#include "data/ItemData.h"
#include "quenby/SimDesigns.h"
#include "wendrel/RichEdit.h"

namespace {

class DesignTipTest : public BagFixture {
protected:
    void PutDrawing(uint32_t id, uint32_t owner) {
        ext = STRU_ITEM_EXT_INFO();
        std::memcpy(ext.extraData, &id, 4);
        std::memcpy(ext.extraData + 4, &owner, 4);
        ext.nExtraLen = 8;
        quenby::SimBagItem& item = Put(2, 0, 20, 1, 106027002);
        item.extInfo = &ext;
        item.hasRecords = true;
        item.data.templateId = 106027002;
        item.data.name = L"木屋设计图";
        item.data.description = L"一张设计图";
    }
    void Hover() {
        CEGUI::Window* slot = tb.Window(Slot(0));
        const CEGUI::Rectf r = slot->getUnclippedOuterRect().get();
        tb.MoveMouse(static_cast<int>(r.left() + 5), static_cast<int>(r.top() + 5));
        tb.MoveMouse(static_cast<int>(r.left() + 6), static_cast<int>(r.top() + 6));
    }
    size_t Count(const std::string& prefix) {
        size_t n = 0;
        for (const std::string& r : tb.Requests())
            n += r.rfind(prefix, 0) == 0;
        return n;
    }
    std::wstring Pane(const char* path) { return dynamic_cast<CEGUI::CRichEdit*>(tb.Window(path))->StreamOut(); }

    STRU_ITEM_EXT_INFO ext;
};

TEST_F(DesignTipTest, AMissingDesignIsAskedForByItsIdRange) {
    struct Case {
        uint32_t id;
        const char* request;
    } cases[] = {
        {700, "IRequestSender::RequestOtherDesign(700,77,0)"},
        {4000, "IRequestSender::RequestDesign(4000,77,0)"},
        {20000, "IRequestSender::RequestDesign(20000,77,0)"},
        {40000, "IRequestSender::RequestOtherDesign(40000,77,0)"},
        {0x10000 + 499, "IRequestSender::RequestDesign(66035,77,0)"},  // only the low 16 bits choose
        {9999, "IRequestSender::RequestOtherDesign(9999,77,0)"},
    };
    Open();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.id);
        PutDrawing(c.id, 77);
        tb.Sim().ClearRequests();
        Hover();
        EXPECT_TRUE(Requested(c.request));
        EXPECT_TRUE(Requested("IGameCore::SetPickMode(0,0,0,0)"));
        EXPECT_TRUE(tb.Shown(L"TooltipsFrame"));
        EXPECT_EQ(Pane("TooltipsFrame/NameDesc"), L"木屋设计图");
        // A further move over the same drawing asks no more and shows what is known without the design.
        EXPECT_EQ(Pane("TootlipsFrame/InfoPane"), L"售价：不可出售\n描述: 一张设计图\n");
    }
}

TEST_F(DesignTipTest, OneRequestPerDrawingUntilTheTipHidesThenTheArrivedRecordIsShown) {
    Open();
    PutDrawing(4000, 77);
    tb.Sim().ClearRequests();
    Hover();
    Hover();
    EXPECT_EQ(Count("IRequestSender::RequestDesign"), 1u);
    tb.Wnd().HideFrameByName(L"TooltipsFrame");
    Hover();
    EXPECT_EQ(Count("IRequestSender::RequestDesign"), 2u) << "hiding the tip lets the next hover ask again";

    // The record arrives: no more requests, the whole tip.
    quenby::SimHomeDesign design;
    design.name = L"小木屋";
    design.designer = L"阿明";
    design.hasCost = true;
    design.silver = 500;
    design.gold = 2;
    design.space = 12;
    quenby::Designs().designs[{4000, 77}] = design;
    tb.Wnd().HideFrameByName(L"TooltipsFrame");
    tb.Sim().ClearRequests();
    Hover();
    EXPECT_EQ(Count("IRequestSender::Request"), 0u);
    EXPECT_EQ(Pane("TootlipsFrame/InfoPane"),
              L"  ---小木屋\n售价：不可出售\n描述: 一张设计图\n\n使用设计图需要花费:\n     银两 500   金元宝 2 \n"
              L"    占用装饰空间 12\n            设计者阿明\n");

    // A design without a cost still names its designer.
    quenby::Designs().designs[{4000, 77}].hasCost = false;
    Hover();
    EXPECT_EQ(Pane("TootlipsFrame/InfoPane"), L"  ---小木屋\n售价：不可出售\n描述: 一张设计图\n            设计者阿明\n");
}

}  // namespace
