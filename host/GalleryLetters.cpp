// The gallery's data for the letters and the friend centre: people, head pictures, gifts and gift
// lists of the friend centre, a letter waiting for an answer, a received gift, and the upload
// window with a chosen picture, each opened as the game does.
#include <algorithm>
#include <chrono>
#include <string>

#include <CEGUI/CEGUI.h>

#include "FrameGallery.h"
#include "frames/social/FriendCenterFrame.h"
#include "frames/social/HeadUpdateFrame.h"
#include "frames/social/LetterFrames.h"
#include "quenby/Dialogs.h"
#include "quenby/Letters.h"
#include "quenby/Sim.h"
#include "wendrel/WindowMgr.h"
#include "wnd/WndMgr.h"
#include "ximage/XImage.h"

namespace KZ {
namespace {

// Wall-clock milliseconds since the epoch, so each staging stamps its letters with the current
// time.
int64_t NowMs() {
    const auto now = std::chrono::system_clock::now().time_since_epoch();
    return std::chrono::duration_cast<std::chrono::milliseconds>(now).count();
}

// Sender 20001 is also the first person given a head picture below and the target of the gift
// letter and the incoming letter.
STRU_GIFT_LETTER DemoLetter() {
    STRU_GIFT_LETTER letter;
    letter.dwSenderId = 20001;
    letter.strSenderName = L"小红";
    letter.strText = L"送你一朵玫瑰，祝你天天开心！";
    letter.llArriveTimeMs = NowMs();
    letter.dwItemTypeId = 1;
    return letter;
}

// A picture as a player might choose one: a sky, a hill and a sun, 480 x 360, as a PNG.
std::wstring WriteDemoPicture() {
    // Written relative to the current folder, which RunGallery has already changed to the game
    // folder when one is given.
    const char* const file = "gallery_head_picture.png";
    CxImage image;
    // On failure an empty name is returned and the caller skips LoadPicture.
    if (!image.Create(480, 360, 24, CXIMAGE_FORMAT_PNG))
        return L"";
    for (int32_t y = 0; y < 360; ++y) {
        for (int32_t x = 0; x < 480; ++x) {
            // top counts rows down from the top of the picture: image row 0 is the bottom, so top
            // there is 359.
            const int32_t top = 359 - y;  // rows are kept bottom-up
            // The sky value grows by top / 8, from 0 on the top row to 44 on the bottom row,
            // giving a gradient.
            uint32_t bgr = 0xE0B070 + static_cast<uint32_t>(top / 8);
            // The hill is a parabola peaking at x = 240: there every row with top above 250 is
            // hill, while at x = 0 the boundary is 250 - 96 = 154.
            if (top > 250 - (x - 240) * (x - 240) / 600)
                bgr = 0x40A050;
            // The sun is a disc of radius 40 centred at x = 360, 90 rows from the top, drawn over
            // sky or hill.
            if ((x - 360) * (x - 360) + (top - 90) * (top - 90) < 40 * 40)
                bgr = 0x30D0F8;
            image.SetPixelColor(x, y, CxImage::RGBtoRGBQUAD(bgr));
        }
    }
    return image.Save(file, CXIMAGE_FORMAT_PNG) ? L"gallery_head_picture.png" : L"";
}

// Gives ids 20001 to 20014 a picture, skipping i = 4 and 9 (20005 and 20010); the colours repeat
// every four people.
void FillDemoHeadPictures() {
    static const uint32_t kColours[] = {0xFFB0D8F0u, 0xFFF0C8D8u, 0xFFD0E8B0u, 0xFFF0E0A0u};
    for (int i = 0; i < 14; ++i)
        if (i % 5 != 4)  // a few people have no picture
            quenby::SetHeadPicture(20001 + i, kColours[i % 4], true, false);
}

}  // namespace

// Fills the demo letters and the texts the windows read, then opens the one named window the way
// the game reaches it. Returns true for any listed name even when a cast fails, leaving
// StageGalleryFrame to judge whether the window is shown.
bool StageLettersGalleryFrame(CWndMgr& wnd, const std::wstring& name) {
    static const wchar_t* const kNames[] = {L"SendMessageFrame",      L"AcceptMessageFrame", L"FriendLetterFrame",
                                            L"GiftLetterFrame",       L"GiftItemFrame",      L"AcceptGiftLetterFrame",
                                            L"FriendCenterFrame",     L"FriendCenterMenuFrame", L"HeadUpdateFrame"};
    if (std::find(std::begin(kNames), std::end(kNames), name) == std::end(kNames))
        return false;
    quenby::FillDemoLetters();
    quenby::CGameSim& sim = quenby::Sim();
    // Texts are keyed by number; 3083 and 3084 keep a %s placeholder, so they must stay format
    // strings.
    sim.SetText(3068, L"写一封友谊之信，结识天下英雄豪杰。");
    sim.SetText(3108, L"愿与君结为知己！");
    sim.SetText(3057, L"写下你的心声，飞信将帮你找到志同道合的朋友。");
    sim.SetText(3081, L"选择一件礼物，再写下你想说的话。");
    sim.SetText(3073, L"有人给你写来一封友谊之信，希望与你结识。");
    sim.SetText(3083, L"对方送你一份礼物并说：%s");
    sim.SetText(3084, L"%s 给你写来一封信，想加你为好友。");
    if (name == L"SendMessageFrame") {
        if (auto* composer = dynamic_cast<CSendMessageFrame*>(wnd.GetDlg(L"SendMessageFrame", true)))
            composer->SetKind(1);
        wnd.ShowFrame(L"SendMessageFrame", true, true);
    } else if (name == L"AcceptMessageFrame") {
        quenby::SendIncomingLetter(1, 20001, L"小红", L"交个朋友吧", NowMs());
        wnd.ShowFrame(L"AcceptMessageFrame", true, true);
    } else if (name == L"FriendLetterFrame") {
        // No ShowFrame for this window or the gift letter below: ShowLetter is the only step taken
        // for them.
        if (auto* frame = dynamic_cast<CFriendLetterFrame*>(wnd.GetDlg(L"FriendLetterFrame", true)))
            frame->ShowLetter(DemoLetter());
    } else if (name == L"AcceptGiftLetterFrame") {
        if (auto* frame = dynamic_cast<CAcceptGiftLetterFrame*>(wnd.GetDlg(L"AcceptGiftLetterFrame", true)))
            frame->ShowLetter(DemoLetter());
    } else if (name == L"GiftLetterFrame") {
        if (auto* frame = dynamic_cast<CGiftLetterFrame*>(wnd.GetDlg(L"GiftLetterFrame", true)))
            frame->SetTarget(20001, L"小红");
        wnd.ShowFrame(L"GiftLetterFrame", true, true);
    } else if (name == L"GiftItemFrame") {
        wnd.ShowFrame(L"GiftItemFrame", true, false);
    } else if (name == L"FriendCenterFrame") {
        // The pictures are set before the window is shown.
        FillDemoHeadPictures();
        wnd.ShowFrame(L"FriendCenterFrame", true, true);
        // The people page, with the pictures.
        if (auto* tabs = dynamic_cast<CEGUI::TabControl*>(
                CEGUI::CWindowMgr::GetWindow("FriendCenterFrame/TabCtrl")))
            tabs->setSelectedTabAtIndex(1);
    } else if (name == L"HeadUpdateFrame") {
        wnd.ShowFrame(L"HeadUpdateFrame", true, true);
        // Looked up after ShowFrame, so the picture goes into the window that was just shown.
        if (auto* upload = dynamic_cast<CHeadUpdateFrame*>(wnd.GetDlg(L"HeadUpdateFrame", false))) {
            const std::wstring picture = WriteDemoPicture();
            if (!picture.empty())
                upload->LoadPicture(picture);
        }
    } else if (name == L"FriendCenterMenuFrame") {
        if (auto* menu = dynamic_cast<CFriendCenterMenuFrame*>(wnd.GetDlg(L"FriendCenterMenuFrame", true))) {
            // Person 20002 is the second person given a head picture.
            menu->SetPersonTarget(20002, 1, true);
            menu->PlaceAt(300, 200, true);
        }
        wnd.ShowFrame(L"FriendCenterMenuFrame", true, true);
    }
    return true;
}

}  // namespace KZ
