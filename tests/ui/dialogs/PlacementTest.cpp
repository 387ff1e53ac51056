// Every window of these dialogs lies inside the screen when shown in 800x600 and in 1024x768, and
// still after the screen size is switched to the other one.
#include <gtest/gtest.h>

#include <fstream>
#include <string>
#include <iterator>

#include <CEGUI/CEGUI.h>

#include "DialogSupport.h"
#include "Mgr/MsgIds.h"
#include "Testbed.h"
#include "frames/common/MilitaryTooltipsFrame.h"
#include "quenby/Dialogs.h"
#include "wnd/WndMgr.h"

namespace {

bool Inside(const CEGUI::Rectf& rect, float width, float height) {
    return rect.left() >= 0 && rect.top() >= 0 && rect.right() <= width && rect.bottom() <= height;
}

TEST(DialogPlacement, InsideBothScreenSizesAndAfterASwitch) {
    for (int width : {800, 1024}) {
        CTestbed::Options options;
        options.width = width;
        options.height = width == 800 ? 600 : 768;
        CTestbed tb(options);
        // Each window opened the way its askers open it.
        tb.MoveMouse(options.width / 2, options.height / 2);
        tb.Wnd().ShowFrame(L"InputFrame", true, false);
        tb.Publish(MSG_200439, 1, 10);
        tb.Wnd().ShowFrame(L"OpenFileFrame", true, false);
        tb.Wnd().GetDlg(L"ChooseMsgFrame", true);  // as the walking state does on entry
        std::ifstream in("datafiles/imagesets/GameLook.png", std::ios::binary);
        quenby::SendPicCheck(std::vector<uint8_t>(std::istreambuf_iterator<char>(in), {}), {u"一", u"二", u"三", u"四"});
        tb.Wnd().GetDlg(L"SpeUIEffectFrame", false);
        tb.Publish(0x20127D);
        if (CBaseDlg* effects = tb.Wnd().GetDlg(L"SpeUIEffectFrame", false))
            for (int i = 0; i < 1000 && effects->IsShown(); ++i)
                effects->UpdateScenePosition(16);  // the notice comes when the flight ends
        quenby::Dialogs().souls[1].strName = L"张飞";
        auto* tip = dynamic_cast<KZ::CMilitaryTooltipsFrame*>(tb.Wnd().GetDlg(L"MilitaryTooltipsFrame", true));
        tip->SetSoulId(1);
        PlaceTipNearCursor(options.width - 10.f, options.height - 10.f, tip);
        tb.Wnd().ShowFrame(L"MilitaryTooltipsFrame", true, true);
        tb.Tick();
        const char* const names[] = {"InputFrame", "OpenFileFrame", "ChooseMsgFrame", "CenterWndFlashFrame",
                                     "MilitaryTooltipsFrame"};
        for (const char* name : names) {
            SCOPED_TRACE(testing::Message() << name << " at " << width);
            ASSERT_NE(tb.Window(name), nullptr);
            ASSERT_TRUE(tb.Window(name)->isVisible());
            EXPECT_TRUE(Inside(ScreenRect(tb.Window(name)), options.width, options.height));
        }
        tb.Wnd().RepositionForScreenMode(width == 800 ? 1 : 0);
        const float otherWidth = width == 800 ? 1024.f : 800.f, otherHeight = width == 800 ? 768.f : 600.f;
        // The tooltip is placed anew at every hover; the others keep their place across the switch.
        for (const char* name : names) {
            if (std::string(name) == "MilitaryTooltipsFrame")
                continue;
            SCOPED_TRACE(testing::Message() << name << " switched from " << width);
            const CEGUI::Rectf rect = CEGUI::CoordConverter::asAbsolute(tb.Window(name)->getArea(), CEGUI::Sizef(otherWidth, otherHeight));
            EXPECT_TRUE(Inside(rect, otherWidth, otherHeight));
        }
    }
}

}  // namespace
