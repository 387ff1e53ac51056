#include "frames/common/SmallFrames.h"

#include <cstring>

#include <CEGUI/CEGUI.h>

#include "Mgr/GuiMgr.h"
#include "behaviour/GuiNormalBehavior.h"
#include "frames/common/CommonProgressFrame.h"
#include "quenby/GameCore.h"
#include "wnd/GuiText.h"
#include "wnd/WndMgr.h"

namespace KZ {

void CRemainListFrame::ClampToScreen() {
    // One line per remaining item: its key and how many are left.
    CEGUI::Window* list = GetChildWindow("RemainlistFrame/List");
    if (!list)
        return;
    std::wstring text;
    for (const auto& [key, count] : m_items) {
        if (!text.empty())
            text += L"\n";
        text += std::to_wstring(key) + L" x" + std::to_wstring(count);
    }
    list->setText(ToGuiString(text));
}

void CGuideMapFrame::SetWeather(const uint8_t* list) {
    IGameDataMgr* data = GetGlobalGameCore()->GetGameDataMgr();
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
        if (!record)
            continue;
        CEGUI::Window* icon = GetChildWindow("GuideMapFrame/Weather" + CEGUI::PropertyHelper<uint32_t>::toString(weather.slot));
        if (!icon)
            continue;
        const CEGUI::String image = ToGuiString(record->pszImage ? record->pszImage : L"");
        if (CEGUI::ImageManager::getSingleton().isDefined(image))
            icon->setProperty("Image", image);
        icon->setTooltipText(ToGuiString(record->pszText ? record->pszText : L""));
    }
    m_bWorldView = true;
}

bool CGuideMapFrame::OpenNpcSearch(const CEGUI::EventArgs&) {
    if (!m_pWndMgr)
        return false;
    m_pWndMgr->ShowFrame(L"NpcSearchFrame", true, true);
    // Beside the map: the search window's left edge on the map's right edge.
    CBaseDlg* search = m_pWndMgr->GetDlg(L"NpcSearchFrame", false);
    CEGUI::Window* searchRoot = search ? search->GetRootWindow() : nullptr;
    if (searchRoot && m_pRootWnd) {
        const CEGUI::Rectf map = m_pRootWnd->getOuterRectClipper();
        searchRoot->setPosition(CEGUI::UVector2(CEGUI::UDim(0, map.right()), CEGUI::UDim(0, map.top())));
    }
    return true;
}

bool CTaskInfoFrame::OnShowTaskLog(const CEGUI::EventArgs&) {
    if (!m_pWndMgr)
        return true;
    if (m_bTaskLogBox)
        m_pWndMgr->ShowFrame(L"TaskLogFrame", true, true);
    else
        m_pWndMgr->HideFrameByName(L"TaskLogFrame");
    return true;
}

void CTaskInfoFrame::SetTaskLogShown(bool shown) {
    m_bTaskLogBox = shown;
    OnShowTaskLog(CEGUI::EventArgs());
}

}  // namespace KZ
