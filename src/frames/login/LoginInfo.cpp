// The remembered account names of the login window: "cache//logininfo.dat", the remember flag
// byte followed by at most ten names (16-bit byte count, UTF-16 text), oldest first. No password
// is ever written.
#include <algorithm>
#include <cstdio>
#include <sys/stat.h>

#include <CEGUI/CEGUI.h>

#include "dunmere/FileSystem.h"
#include "frames/login/LoginFrame.h"
#include "public/Trevalle/KZFSSerialize.h"
#include "wnd/GuiText.h"

namespace KZ {

namespace {
const wchar_t kInfoFolder[] = L"cache//";
const wchar_t kInfoFile[] = L"cache//logininfo.dat";
const wchar_t kInfoTempFile[] = L"cache//logininfo.dat.tmp";

void MakeInfoFolder() {
    std::string local;
    if (!dunmere::ResolveGamePath(kInfoFolder, local))
        return;
    struct stat info {};
    if (stat(local.c_str(), &info) != 0)
        mkdir(local.c_str(), 0755);  // whether it succeeds makes no difference here
}

// Bytes a name takes on disk: its count, then its UTF-16 units (two for a character beyond U+FFFF).
int StoredNameBytes(const std::wstring& name) {
    int units = 0;
    for (wchar_t c : name)
        units += static_cast<uint32_t>(c) > 0xFFFF ? 2 : 1;
    return 2 + 2 * units;
}

// Writes flag and names to the temporary file, then puts it in place of the list: a failed write,
// including one that fails only as the file is closed, leaves the old list whole.
bool WriteInfoFile(uint8_t flag, std::vector<std::wstring>& names) {
    IFileSystem* fs = GetFileSystem();
    if (!fs)
        return false;
    std::string tempPath, finalPath;
    if (!dunmere::ResolveGamePath(kInfoTempFile, tempPath) || !dunmere::ResolveGamePath(kInfoFile, finalPath))
        return false;
    bool ok = false;
    off_t expected = 1;
    try {
        CKZFSSerialize file(fs);
        if (!file.Open(kInfoTempFile, SERIALIZE_STORE))
            return false;
        try {
            ok = file.Serialize(flag) == 1;
            for (std::wstring& name : names) {
                const int bytes = StoredNameBytes(name);
                expected += bytes;
                ok = ok && file.Serialize(name) == bytes;
            }
        } catch (...) {
            ok = false;
        }
        file.Close();
    } catch (...) {
        ok = false;
    }
    // The close reports nothing: what reached the disk is measured instead.
    struct stat written {};
    ok = ok && stat(tempPath.c_str(), &written) == 0 && written.st_size == expected;
    if (ok && std::rename(tempPath.c_str(), finalPath.c_str()) == 0)
        return true;
    std::remove(tempPath.c_str());
    return false;
}
}  // namespace

bool CLoginFrame::SaveLoginInfo() {
    MakeInfoFolder();
    const std::wstring name = AccountText();
    std::vector<std::wstring> names = m_names;
    auto found = std::find(names.begin(), names.end(), name);
    if (found != names.end())
        names.erase(found);
    else if (names.size() >= kMaxRememberedNames)
        names.erase(names.begin(), names.end() - (kMaxRememberedNames - 1));
    names.push_back(name);
    if (!WriteInfoFile(m_byRemember, names))
        return false;
    m_names = names;
    return true;
}

bool CLoginFrame::LoadLoginInfo() {
    IFileSystem* fs = GetFileSystem();
    if (!fs)
        return false;
    try {
        CKZFSSerialize file(fs);
        if (!file.Open(kInfoFile, SERIALIZE_LOAD))
            return false;
        m_names.clear();
        bool ok = true;
        try {
            uint8_t flag = 0;
            if (file.Serialize(flag) == 1)
                m_byRemember = flag;
            const int start = file.GetPos();
            file.Seek(0, 2);
            const int size = file.GetPos();
            file.Seek(start, 0);
            for (size_t i = 0; i < kMaxRememberedNames; ++i) {
                const int at = file.GetPos();
                if (at + 2 > size)
                    break;  // past the end: no more names
                uint16_t bytes = 0;
                file.Serialize(bytes);
                // A name running past the end of the file, or of a length no text has, makes the
                // whole file suspect: it reads as empty.
                if ((bytes & 1) != 0 || at + 2 + bytes > size) {
                    m_names.clear();
                    m_byRemember = 0;
                    break;
                }
                file.Seek(at, 0);
                std::wstring name;
                file.Serialize(name);
                if (!name.empty())
                    m_names.push_back(name);
            }
        } catch (...) {
            ok = false;
        }
        file.Close();
        return ok;
    } catch (...) {
        return false;
    }
}

void CLoginFrame::FillNameList() {
    if (m_pNameCombo) {
        m_pNameCombo->resetList();
        for (size_t i = m_names.size(); i-- > 0;)
            m_pNameCombo->addItem(new CEGUI::ListboxTextItem(ToGuiString(m_names[i]), static_cast<CEGUI::uint>(i)));
    }
    const bool remembered = m_byRemember == 1 && !m_names.empty();
    if (m_pRememberCheck)
        m_pRememberCheck->setSelected(remembered);
    if (m_pNameEdit)
        m_pNameEdit->setText(remembered ? ToGuiString(m_names.back()) : CEGUI::String());
}

bool CLoginFrame::OnRememberClicked(const CEGUI::EventArgs&) {
    if (!m_pRememberCheck)
        return true;
    m_pRememberCheck->setSelected(m_pRememberCheck->isSelected());
    m_byRemember = m_pRememberCheck->isSelected() ? 1 : 0;
    if (m_byRemember)
        return true;
    // Unticking is the player's opt-out: the account in the box is forgotten at once.
    const std::wstring name = AccountText();
    std::vector<std::wstring> names = m_names;
    auto found = std::find(names.begin(), names.end(), name);
    if (found == names.end())
        return true;
    names.erase(found);
    MakeInfoFolder();
    if (WriteInfoFile(m_byRemember, names))
        m_names = names;
    return true;
}

}  // namespace KZ
