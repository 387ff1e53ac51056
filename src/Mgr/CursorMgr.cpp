#include "Mgr/CursorMgr.h"

#include "Mgr/GuiMgr.h"
#include "brunnet/Brunnet.h"
#include "public/Trevalle/XmlDoc.h"
#include "wnd/WndMgr.h"

namespace {
// Elements nested deeper than this are not looked at: the walk stays bounded on odd files.
constexpr int kMaxDepth = 32;
}  // namespace

CCursorMgr::CCursorMgr(HWND window) : m_pXml(std::make_unique<CXmlDoc>()), m_hWnd(window) {
    LoadTable();
    LoadCursor(0);
}

CCursorMgr::~CCursorMgr() {
    m_pXml.reset();
    m_files.clear();
    if (m_hCursor)
        DestroyCursor(m_hCursor);
}

void CCursorMgr::LoadTable() {
    if (!m_pXml->LoadFile(L"data/cfg/syscursor.xml") || !m_pXml->FindElement(L"cur"))
        return;
    Walk(0);
}

void CCursorMgr::Walk(int depth) {
    const wchar_t* name = m_pXml->GetElementName();
    if (name && std::wstring(name) == L"cursor") {
        const int32_t id = m_pXml->GetAttributeInt(L"id");
        const wchar_t* file = m_pXml->GetAttribute(L"file");
        if (file && *file)
            m_files.emplace(id, std::wstring(file) + L".ani");  // the first entry of a type wins
    }
    if (depth >= kMaxDepth || !m_pXml->HasFirstChild())
        return;
    m_pXml->MoveToFirstChild();
    for (;;) {
        Walk(depth + 1);
        if (!m_pXml->HasNextSibling())
            break;
        m_pXml->MoveToNextSibling();
    }
    m_pXml->MoveToParent();
}

std::wstring CCursorMgr::GetCursorFile(int32_t type) const {
    auto it = m_files.find(type);
    return it == m_files.end() ? std::wstring() : it->second;
}

void CCursorMgr::SetCursorType(int32_t type) {
    if (type == m_nType || type == -1)
        return;
    if (type != 11 && type != 12)
        OnLeaveCursorType(m_nType, type);
    LoadCursor(type);
    m_nType = type;
}

void CCursorMgr::LoadCursor(int32_t type) {
    auto it = m_files.find(type);
    if (it == m_files.end())
        return;
    // A cursor file that does not read as an animated cursor leaves the shown one in place.
    STRU_ANI_CURSOR ani;
    std::string error;
    if (!CAniCursorReader::ReadFile(it->second, ani, &error)) {
        Log("GuiMgr - cursor %d not loaded: %s", type, error.c_str());
        return;
    }
    m_ani = std::move(ani);
    if (m_hCursor)
        DestroyCursor(m_hCursor);
    m_hCursor = LoadCursorFromFileW(it->second.c_str());
    // The game window shows this cursor from now on (its class cursor on the original system).
    (void)m_hWnd;
    SetCursor(m_hCursor);
}

void CCursorMgr::OnLeaveCursorType(int32_t oldType, int32_t newType) {
    if ((oldType == 11 || oldType == 12) && newType != 11)
        if (CWndMgr* wnd = CGuiMgr::GetInstance()->GetWndMgr())
            wnd->GetDlg(L"FuncBar2Frame", true);
}

void CCursorMgr::ShowSystemCursor() {
    if (m_byVisible == 1)
        return;
    ShowCursor(TRUE);
    m_byVisible = 1;
}

void CCursorMgr::HideSystemCursor() {
    if (m_byVisible == 0)
        return;
    ShowCursor(FALSE);
    m_byVisible = 0;
}
