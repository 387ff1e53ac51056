#include "wnd/FrameRegistry.h"

#include "frames/common/MessageFrame.h"
#include "frames/common/PickupCtrlFrame.h"
#include "frames/common/PlaceholderFrames.h"

CFrameRegistry& CFrameRegistry::Instance() {
    static CFrameRegistry registry;
    return registry;
}

void CFrameRegistry::EnsureBuilt() {
    if (m_built)
        return;
    m_built = true;
    ++m_buildCount;
    RegisterFrameFactories(*this);
}

void CFrameRegistry::Register(const wchar_t* name, PFN_FrameFactory factory) {
    if (name && *name && factory)
        m_factories[name] = factory;
}

CBaseDlg* CFrameRegistry::Create(const wchar_t* name) {
    EnsureBuilt();
    if (!name || !*name)
        return nullptr;
    auto it = m_factories.find(name);
    return it == m_factories.end() ? nullptr : it->second();
}

bool CFrameRegistry::Has(const wchar_t* name) const {
    return name && m_factories.find(name) != m_factories.end();
}

void RegisterFrameFactories(CFrameRegistry& registry) {
    // Game-state bars
    registry.Register(L"FuncBar2Frame", &MakeFrame<KZ::CFuncBarFrame2>);
    // Common windows
    registry.Register(L"PickupCtrlFrame", &MakeFrame<KZ::CPickupCtrlFrame>);
    registry.Register(L"MessageFrame", &MakeFrame<KZ::CMessageFrame>);
    registry.Register(L"TooltipsFrame", &MakeFrame<KZ::CTooltipsFrame>);
    registry.Register(L"HelpDocFrame", &MakeFrame<KZ::CHelpDocFrame>);
    // NPC, quests and events
    registry.Register(L"NpcTalkFrame", &MakeFrame<KZ::CNpcTalkFrame>);
    registry.Register(L"TaskTraceFrame", &MakeFrame<KZ::CTaskTraceFrame>);
}
