#pragma once
// Frame name -> factory. Built on the first frame construction of the process and kept until exit.
#include <map>
#include <new>
#include <string>

class CBaseDlg;

using PFN_FrameFactory = CBaseDlg* (*)();

class CFrameRegistry {
public:
    static CFrameRegistry& Instance();

    // A later registration of a name replaces the earlier one.
    void Register(const wchar_t* name, PFN_FrameFactory factory);
    // Builds the frame registered under the name; null for an unknown name or a failed factory.
    CBaseDlg* Create(const wchar_t* name);
    bool Has(const wchar_t* name) const;
    // The registrations as they stand, and such a copy put back: whoever registers stand-ins for a
    // while (a test's stub windows) takes them back, so later managers of the process build the
    // real windows again.
    using Table = std::map<std::wstring, PFN_FrameFactory>;
    Table Snapshot();
    void Restore(const Table& table);
    // The factory registered under the name; null: none (a stand-in put in can be taken out again).
    PFN_FrameFactory Find(const wchar_t* name);
    size_t Size() const { return m_factories.size(); }
    // How many times the registrations were filled in (once per process).
    int BuildCount() const { return m_buildCount; }

private:
    CFrameRegistry() = default;
    void EnsureBuilt();

    Table m_factories;
    bool m_built = false;
    int m_buildCount = 0;
};

// Fills the registry with every frame of the library, in one visible list.
void RegisterFrameFactories(CFrameRegistry& registry);

template <typename T>
CBaseDlg* MakeFrame() {
    return new (std::nothrow) T;
}
