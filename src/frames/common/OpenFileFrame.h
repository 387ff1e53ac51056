#pragma once
// The file chooser "OpenFileFrame": the player walks the local folders from a place (desktop,
// documents, home, game folder, root), picks a file of the filter's types and the asking window
// hears MSG_200810(0, 2) (chosen; GetSelectedPath gives the path) or MSG_200810(0, 1) (closed).
// The last folder stays between uses; the back history starts afresh at each showing.
#include <cstdint>
#include <string>
#include <vector>

#include "wnd/BaseDlg.h"

namespace CEGUI {
class Combobox;
class Listbox;
}  // namespace CEGUI

namespace KZ {

constexpr uint32_t OPENFILE_CLOSED = 1;
constexpr uint32_t OPENFILE_CHOSEN = 2;

class COpenFileFrame : public CBaseDlg {
public:
    struct STRU_FILTER {
        std::wstring name;
        std::vector<std::wstring> extensions;  // empty: every file
    };

    void OnMessage(uint32_t id, MsgValue wParam, MsgValue lParam) override { CBaseDlg::OnMessage(id, wParam, lParam); }
    bool Create(const wchar_t* layoutName) override;
    void SetPublisher(IMessagePublisher* publisher) override { m_pPublisher = publisher; }
    bool OnClose(const CEGUI::EventArgs& args) override;
    void ClampToScreen() override;

    virtual bool OnOpenClicked(const CEGUI::EventArgs& args);
    virtual bool OnDiskSelected(const CEGUI::EventArgs& args);
    virtual bool OnFilterSelected(const CEGUI::EventArgs& args);
    virtual bool OnListClicked(const CEGUI::EventArgs& args);

    void SetFilterType(int32_t type);
    int32_t GetFilterType() const { return m_nFilterType; }
    // The current folder, a separator and the name field's text.
    const std::wstring& GetSelectedPath();
    const std::wstring& GetFolder() const { return m_strFolder; }
    const std::vector<std::wstring>& History() const { return m_history; }
    // Opens a folder (the path as the file layer names it; "" is the root).
    void SetFolder(const std::wstring& path);

private:
    void FillPlaces();
    void InitFilters();
    void ListFolders();
    void ListFiles();
    const STRU_FILTER* CurrentFilter() const;
    void OpenSelectedFolder();
    void ConfirmFile();
    void PushHistory(const std::wstring& folder);
    bool OnBackClicked(const CEGUI::EventArgs& args);
    bool OnUpClicked(const CEGUI::EventArgs& args);
    void SetNameText(const std::wstring& text);
    std::wstring NameText() const;
    void Choose();

    std::wstring m_strFolder;
    bool m_bFolderOpened = false;
    std::wstring m_strChosen;
    std::vector<std::wstring> m_history;
    CEGUI::Combobox* m_pDisk = nullptr;
    CEGUI::Listbox* m_pInfo = nullptr;
    CEGUI::Combobox* m_pFileName = nullptr;
    CEGUI::Combobox* m_pFilter = nullptr;
    CEGUI::Window* m_pBack = nullptr;
    STRU_FILTER m_filters[4];
    int32_t m_nFilterType = 0;
};

}  // namespace KZ
