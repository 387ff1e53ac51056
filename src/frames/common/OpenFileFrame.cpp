/*
 * Runs a modal file picker over the local file system, made of a places box, a listing of the
 * current folder's subfolders and filter-matched files, a name box and a filter box. SetFolder is
 * the one step that reloads the listing and the shown folder. Navigation handlers call it and then
 * PushHistory, except Back, which only pops. Confirming a file closes the picker and sends
 * OPENFILE_CHOSEN, after which GetSelectedPath joins the folder and the name; closing sends
 * OPENFILE_CLOSED instead.
 */
#include "frames/common/OpenFileFrame.h"

#include <CEGUI/CEGUI.h>

#include "Mgr/MsgIds.h"
#include "frames/common/LocalFiles.h"
#include "wnd/GuiText.h"
#include "wnd/WndMgr.h"

namespace KZ {

namespace {
// These listbox item ids tell folders from files in the listing; OnListClicked and
// OpenSelectedFolder branch on them.
constexpr uint32_t kFileEntry = 1;
constexpr uint32_t kFolderEntry = 2;
const wchar_t* const kDesktop = L"桌面";
const wchar_t* const kDocuments = L"我的文档";

// Args that are not mouse events pass as a left click.
bool IsLeftButton(const CEGUI::EventArgs& args) {
    const auto* mouse = dynamic_cast<const CEGUI::MouseEventArgs*>(&args);
    return !mouse || mouse->button == CEGUI::LeftButton;
}

// Always inserts one separator, so the root "" and "a.txt" give "/a.txt" when the separator is
// '/'.
std::wstring Join(const std::wstring& folder, const std::wstring& name) {
    return folder + localfs::kSeparator + name;
}
}  // namespace

bool COpenFileFrame::Create(const wchar_t* layoutName) {
    if (!CBaseDlg::Create(layoutName))
        return false;
    m_pDisk = dynamic_cast<CEGUI::Combobox*>(GetChildWindow("OpenFileFrame/Disk"));
    m_pInfo = dynamic_cast<CEGUI::Listbox*>(GetChildWindow("OpenFileFrame/Info"));
    m_pFileName = dynamic_cast<CEGUI::Combobox*>(GetChildWindow("OpenFileFrame/FileName"));
    m_pFilter = dynamic_cast<CEGUI::Combobox*>(GetChildWindow("OpenFileFrame/Filter"));
    m_pBack = GetChildWindow("OpenFileFrame/LastBtn");
    auto bind = [this](const char* path, const CEGUI::String& event,
                       bool (COpenFileFrame::*handler)(const CEGUI::EventArgs&)) {
        if (CEGUI::Window* window = GetChildWindow(path))
            AddConnection(window->subscribeEvent(event, CEGUI::Event::Subscriber(handler, this)));
    };
    bind("OpenFileFrame/Open", CEGUI::Window::EventMouseClick, &COpenFileFrame::OnOpenClicked);
    bind("OpenFileFrame/CloseBtn", CEGUI::Window::EventMouseClick, &COpenFileFrame::OnClose);
    bind("OpenFileFrame/Close", CEGUI::Window::EventMouseClick, &COpenFileFrame::OnClose);
    bind("OpenFileFrame/LastBtn", CEGUI::Window::EventMouseClick, &COpenFileFrame::OnBackClicked);
    bind("OpenFileFrame/LastFileBtn", CEGUI::Window::EventMouseClick, &COpenFileFrame::OnUpClicked);
    bind("OpenFileFrame/Disk", CEGUI::Combobox::EventListSelectionAccepted, &COpenFileFrame::OnDiskSelected);
    bind("OpenFileFrame/Filter", CEGUI::Combobox::EventListSelectionAccepted, &COpenFileFrame::OnFilterSelected);
    bind("OpenFileFrame/Info", CEGUI::Window::EventMouseClick, &COpenFileFrame::OnListClicked);
    // InitFilters must run before SetFilterType, which copies the filter names into the combobox
    // that CurrentFilter matches against.
    FillPlaces();
    InitFilters();
    CenterOnScreen();
    return true;
}

void COpenFileFrame::FillPlaces() {
    if (!m_pDisk)
        return;
    // Desktop and documents always come first; the roots follow, and the first root is selected.
    m_pDisk->resetList();
    m_pDisk->addItem(new CEGUI::ListboxTextItem(ToGuiString(kDesktop)));
    m_pDisk->addItem(new CEGUI::ListboxTextItem(ToGuiString(kDocuments)));
    CEGUI::ListboxItem* first = nullptr;
    for (const std::wstring& root : localfs::GetRoots()) {
        auto* item = new CEGUI::ListboxTextItem(ToGuiString(root));
        m_pDisk->addItem(item);
        if (!first)
            first = item;
    }
    // The home folder stands where the system drive stood.
    if (first)
        m_pDisk->setItemSelectState(first, true);
}

void COpenFileFrame::InitFilters() {
    // Slots 0 to 2 are offered for filter type 1 and slot 3 alone for type 2. An empty extension
    // list matches every file.
    m_filters[0] = {L"视频文件(*.avi;*.wmv;*.mpeg;*.mpg;*.rmvb)", {L".avi", L".wmv", L".mpeg", L".mpg", L".rmvb", L".rm"}};
    m_filters[1] = {L"音频文件(*.mp3;*.wmv)", {L".mp3", L".wmv"}};
    m_filters[2] = {L"所有文件", {}};
    m_filters[3] = {L"图片文件(*.jpg;*.png;)", {L".jpg", L".png"}};
}

void COpenFileFrame::SetFilterType(int32_t type) {
    // A repeated type does nothing. Types other than 1 and 2 are stored but leave the combobox
    // alone, so CurrentFilter finds no filter and no files get listed.
    if (type == m_nFilterType)
        return;
    m_nFilterType = type;
    if (!m_pFilter || (type != 1 && type != 2))
        return;
    m_pFilter->resetList();
    const int first = type == 1 ? 0 : 3;
    const int count = type == 1 ? 3 : 1;
    CEGUI::ListboxItem* firstItem = nullptr;
    for (int i = 0; i < count; ++i) {
        auto* item = new CEGUI::ListboxTextItem(ToGuiString(m_filters[first + i].name), static_cast<CEGUI::uint>(i));
        m_pFilter->addItem(item);
        if (!firstItem)
            firstItem = item;
    }
    m_pFilter->setItemSelectState(firstItem, true);
    m_pFilter->setText(firstItem->getText());
}

const COpenFileFrame::STRU_FILTER* COpenFileFrame::CurrentFilter() const {
    if (!m_pFilter)
        return nullptr;
    // Matches the combobox text against the names of the current type's entries, so a typed text
    // that matches none yields null.
    const std::wstring shown = FromGuiString(m_pFilter->getText());
    const int first = m_nFilterType == 1 ? 0 : m_nFilterType == 2 ? 3 : -1;
    const int count = m_nFilterType == 1 ? 3 : 1;
    if (first < 0)
        return nullptr;
    for (int i = 0; i < count; ++i)
        if (m_filters[first + i].name == shown)
            return &m_filters[first + i];
    return nullptr;
}

void COpenFileFrame::SetNameText(const std::wstring& text) {
    if (m_pFileName)
        m_pFileName->setText(ToGuiString(text));
}

std::wstring COpenFileFrame::NameText() const { return m_pFileName ? FromGuiString(m_pFileName->getText()) : L""; }

void COpenFileFrame::SetFolder(const std::wstring& path) {
    // No cut at 260 characters: a long path stays whole.
    m_strFolder = path;
    m_bFolderOpened = true;
    if (m_pInfo)
        m_pInfo->resetList();
    ListFolders();
    ListFiles();
    SetNameText(L"");
    if (m_pFileName)
        m_pFileName->setTooltipText("");
    if (m_pDisk) {
        // Clears the name box and its tooltip after relisting. In the places box a folder of at
        // most three characters gets a trailing separator, so the root "" shows as a lone
        // separator.
        std::wstring shown = m_strFolder;
        if (shown.size() <= 3 && (shown.empty() || shown.back() != localfs::kSeparator))
            shown += localfs::kSeparator;
        m_pDisk->setText(ToGuiString(shown));
    }
}

void COpenFileFrame::ListFolders() {
    if (!m_pInfo)
        return;
    // "." is dropped but ".." stays, and OpenSelectedFolder turns it into the parent folder.
    for (const localfs::STRU_FILE_ENTRY& entry : localfs::ListFolder(m_strFolder))
        if (entry.folder && entry.name != L".")
            m_pInfo->addItem(new CEGUI::ListboxTextItem(ToGuiString(entry.name), kFolderEntry));
}

void COpenFileFrame::ListFiles() {
    const STRU_FILTER* filter = CurrentFilter();
    if (!m_pInfo || !filter)
        return;
    for (const localfs::STRU_FILE_ENTRY& entry : localfs::ListFolder(m_strFolder)) {
        if (!entry.file)
            continue;
        // The extension runs from the last dot, dot included: "a.tar.gz" gives ".gz". A name
        // without a dot gives "", which only the all-files filter accepts.
        const size_t dot = entry.name.find_last_of(L'.');
        const std::wstring extension = dot == std::wstring::npos ? L"" : entry.name.substr(dot);
        bool match = filter->extensions.empty();
        for (const std::wstring& wanted : filter->extensions)
            match = match || extension == wanted;  // exact case, as listed
        if (match)
            m_pInfo->addItem(new CEGUI::ListboxTextItem(ToGuiString(entry.name), kFileEntry));
    }
}

bool COpenFileFrame::OnDiskSelected(const CEGUI::EventArgs&) {
    CEGUI::ListboxItem* item = m_pDisk ? m_pDisk->getSelectedItem() : nullptr;
    if (!item)
        return false;
    const std::wstring text = FromGuiString(item->getText());
    std::wstring path;
    if (text == kDesktop || text == kDocuments) {
        // If the shell folder can't be resolved, the folder stays as it is.
        if (!localfs::GetShellFolder(text == kDesktop ? 0 : 1, path))
            return true;
    } else {
        path = text;
    }
    if (!path.empty() && path.size() <= 3)
        path.pop_back();  // "/" becomes the root ""
    SetFolder(path);
    PushHistory(path);
    return true;
}

bool COpenFileFrame::OnFilterSelected(const CEGUI::EventArgs&) {
    // Relists the open folder with the new filter; before any folder is opened there is nothing to
    // relist.
    if (m_bFolderOpened)
        SetFolder(m_strFolder);
    if (m_pFilter) {
        if (CEGUI::Editbox* edit = m_pFilter->getEditbox())
            edit->setTooltipText(m_pFilter->getText());
    }
    return true;
}

bool COpenFileFrame::OnListClicked(const CEGUI::EventArgs& args) {
    const auto* mouse = dynamic_cast<const CEGUI::MouseEventArgs*>(&args);
    if (!IsLeftButton(args) || !m_pInfo)
        return false;
    CEGUI::ListboxItem* item = m_pInfo->getFirstSelectedItem();
    if (!item)
        return false;
    // A double click opens a folder or confirms a file. A single click copies a file's name into
    // the name box, or clears the box for a folder.
    const bool twice = mouse && mouse->clickCount == 2;
    if (item->getID() == kFolderEntry) {
        if (twice)
            OpenSelectedFolder();
        else
            SetNameText(L"");
    } else {
        SetNameText(FromGuiString(item->getText()));
        if (twice)
            ConfirmFile();
    }
    if (m_pFileName && m_bCreated)
        m_pFileName->setTooltipText(m_pFileName->getText());
    return true;
}

void COpenFileFrame::OpenSelectedFolder() {
    CEGUI::ListboxItem* item = m_pInfo ? m_pInfo->getFirstSelectedItem() : nullptr;
    if (!item || item->getID() != kFolderEntry)
        return;
    SetNameText(L"");
    const std::wstring name = FromGuiString(item->getText());
    std::wstring path;
    if (name == L"..") {
        // ".." cuts at the last separator: "/home/user" gives "/home", and "/home" gives the root
        // "".
        const size_t cut = m_strFolder.find_last_of(localfs::kSeparator);
        path = cut == std::wstring::npos ? m_strFolder : m_strFolder.substr(0, cut);
    } else {
        path = Join(m_strFolder, name);
    }
    SetFolder(path);
    PushHistory(path);
}

bool COpenFileFrame::OnOpenClicked(const CEGUI::EventArgs& args) {
    if (!IsLeftButton(args))
        return false;
    // An empty name box makes Open act on the selected folder instead.
    if (NameText().empty())
        OpenSelectedFolder();
    else
        ConfirmFile();
    return true;
}

void COpenFileFrame::ConfirmFile() {
    const std::wstring text = NameText();
    if (text.empty())
        return;
    localfs::STRU_FILE_ENTRY entry;
    // A bare name is looked up in the current folder, and nothing happens if it isn't found.
    if (text.find(localfs::kSeparator) == std::wstring::npos) {
        const std::wstring path = Join(m_strFolder, text);
        if (!localfs::FindEntry(path, &entry))
            return;
        if (entry.folder) {
            // A typed folder name opens that folder; only files are chosen.
            SetFolder(path);
            PushHistory(path);
            return;
        }
        Choose();
        return;
    }
    // A typed path: absolute, or below the current folder.
    std::wstring path = text[0] == localfs::kSeparator ? text : Join(m_strFolder, text);
    // Trailing separators are removed but a lone one stays, and "/" then maps to the root "".
    while (path.size() > 1 && path.back() == localfs::kSeparator)
        path.pop_back();
    if (!localfs::FindEntry(path, &entry))
        return;
    if (entry.folder) {
        const std::wstring folder = path == L"/" ? L"" : path;
        SetFolder(folder);
        PushHistory(folder);
        return;
    }
    // SetFolder clears the name box, so the file name is put back afterwards for GetSelectedPath:
    // "/a.txt" gives folder "" and name "a.txt".
    const size_t cut = path.find_last_of(localfs::kSeparator);
    const std::wstring folder = path.substr(0, cut);
    const std::wstring name = path.substr(cut + 1);
    SetFolder(folder);
    PushHistory(folder);
    SetNameText(name);
    Choose();
}

void COpenFileFrame::Choose() {
    // Closes before notifying, and the message carries no path.
    CloseThroughModalStack();
    if (m_pPublisher)
        m_pPublisher->Send(MSG_200810, 0, OPENFILE_CHOSEN, 0, 0);
}

const std::wstring& COpenFileFrame::GetSelectedPath() {
    // Rebuilt from the current folder and name box at each call and kept in a member, so the
    // returned reference holds until the next call.
    m_strChosen = Join(m_strFolder, NameText());
    return m_strChosen;
}

void COpenFileFrame::PushHistory(const std::wstring& folder) {
    // Appends unconditionally, even a repeat of the last entry, and enables Back.
    m_history.push_back(folder);
    if (m_pBack)
        m_pBack->setEnabled(true);
}

bool COpenFileFrame::OnBackClicked(const CEGUI::EventArgs& args) {
    if (!IsLeftButton(args))
        return false;
    // The history is the path walked here, the current folder last: Back steps one folder back.
    if (m_history.size() > 1) {
        // Back pops without pushing, so folders left by Back cannot be returned to with a forward
        // step.
        m_history.pop_back();
        SetFolder(m_history.back());
    }
    if (m_history.size() <= 1 && m_pBack)
        m_pBack->setEnabled(false);
    return true;
}

bool COpenFileFrame::OnUpClicked(const CEGUI::EventArgs& args) {
    if (!IsLeftButton(args))
        return false;
    const size_t cut = m_strFolder.find_last_of(localfs::kSeparator);
    // In a folder with no separator, such as the root "", Up does nothing.
    if (cut == std::wstring::npos)
        return true;
    const std::wstring path = m_strFolder.substr(0, cut);
    SetFolder(path);
    PushHistory(path);
    return true;
}

void COpenFileFrame::ClampToScreen() {
    if (m_pBack)
        m_pBack->setEnabled(false);
    // Starts a fresh history holding only the current folder, with Back disabled.
    m_history.assign(1, m_strFolder);
}

bool COpenFileFrame::OnClose(const CEGUI::EventArgs& args) {
    if (!IsLeftButton(args))
        return false;
    // Unlike Choose, closing needs a left click and sends OPENFILE_CLOSED.
    CloseThroughModalStack();
    if (m_pPublisher)
        m_pPublisher->Send(MSG_200810, 0, OPENFILE_CLOSED, 0, 0);
    return true;
}

}  // namespace KZ
