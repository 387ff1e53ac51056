/*
 * Runs trainings as chains of Lua scripts. The table from "data/cfg/train.xml" maps each training
 * and step number to a script path, and it is loaded on a start while the table is empty.
 * Published messages start a training, advance it after a completed step, or stop it. A start runs
 * step 1 with the manager's host. Later steps run without one and fall back to the default host
 * set in the constructor. Stopping removes that training's steps from the table.
 */
#include "Mgr/TrainingMgr.h"

#include <cwchar>

#include "Mgr/GuiMgr.h"
#include "brunnet/Brunnet.h"
#include "public/Trevalle/Basefun.h"
#include "public/Trevalle/XmlDoc.h"
#include "quenby/GameCore.h"
#include "skelmor/LuaScriptModule.h"

namespace {
// Path parts come from data: they may not name another folder.
bool SafePart(const std::wstring& text) {
    // Dots are refused as well as separators, so "..", "1.5" or a drive prefix never reach the
    // path.
    for (wchar_t c : text)
        if (c == L'/' || c == L'\\' || c == L'.' || c == L':' || c < 0x20)
            return false;
    return true;
}
}  // namespace

CTrainingMgr::CTrainingMgr(ILuaScript* host) : m_pHost(host) {
    if (!m_pHost)
        m_pHost = CGuiMgr::GetInstance();
    // Later steps run without a host of their own; their scripts reach the interface manager.
    CLuaScriptModule::SetDefaultHost(m_pHost);
    if (IGameCore* core = GetGlobalGameCore())
        m_pGameData = core->GetGameDataMgr();
}

CTrainingMgr::~CTrainingMgr() {
    m_trainings.clear();
    m_pXml.reset();
    // The default host is cleared only if no other manager has replaced it since.
    if (CLuaScriptModule::GetDefaultHost() == m_pHost)
        CLuaScriptModule::SetDefaultHost(nullptr);
}

void CTrainingMgr::SetPublisher(IMessagePublisher* publisher) {
    m_pPublisher = publisher;
    if (!publisher)
        return;
    publisher->Subscribe(kMsgStart, this);
    publisher->Subscribe(kMsgEvent, this);
    publisher->Subscribe(kMsgStop, this);
}

void CTrainingMgr::OnMessage(uint32_t id, uintptr_t wParam, uintptr_t lParam) {
    switch (id) {
    // Start and stop take the training number from lParam; an event carries the training in wParam
    // and the completed step in lParam.
    case kMsgStart:
        StartTraining(static_cast<uint8_t>(lParam));
        break;
    case kMsgEvent:
        RunNextStep(static_cast<uint8_t>(wParam), static_cast<uint8_t>(lParam));
        break;
    case kMsgStop:
        StopTraining(static_cast<uint8_t>(lParam));
        break;
    default:
        break;
    }
}

std::wstring CTrainingMgr::StepPath(const std::wstring& trainText, const std::wstring& stepText) {
    if (!SafePart(trainText) || !SafePart(stepText))
        return std::wstring();
    // Example: training "3" and step "2" give "data//lua//Train_3_2.lua".
    return L"data//lua//Train_" + trainText + L"_" + stepText + L".lua";
}

void CTrainingMgr::LoadTable() {
    m_pXml = std::make_unique<CXmlDoc>();
    if (!m_pXml->LoadFile(L"data/cfg/train.xml") || !m_pXml->FindElement(L"Main"))
        return;
    // The steps are the root's direct children, in document order.
    if (!m_pXml->MoveToFirstChild())
        return;
    do {
        // The reader's texts live in one buffer until its next call: copy each at once.
        const wchar_t* trainAttr = m_pXml->GetAttribute(L"TrainID");
        const std::wstring trainText = trainAttr ? trainAttr : L"";
        const wchar_t* stepAttr = m_pXml->GetAttribute(L"StepID");
        const std::wstring stepText = stepAttr ? stepAttr : L"";
        // The number is cut to a byte: "257" files its script under training 1 while the path
        // keeps "257". Text that is not a number gives 0.
        const auto train = static_cast<uint8_t>(std::wcstol(trainText.c_str(), nullptr, 10));
        const auto step = static_cast<uint8_t>(std::wcstol(stepText.c_str(), nullptr, 10));
        const std::wstring path = StepPath(trainText, stepText);
        if (path.empty()) {
            LogText("GuiMgr - training step refused: its script would lie outside data/lua");
            // In a do-while, continue jumps to the condition, so the reader still moves to the
            // next sibling.
            continue;
        }
        std::unique_ptr<StepTable>& steps = m_trainings[train];
        if (!steps)
            steps = std::make_unique<StepTable>();
        steps->emplace(step, path);  // the first (training, step) read stays
    } while (m_pXml->MoveToNextSibling());
}

void CTrainingMgr::RunScript(const std::wstring& path, bool withHost) {
    // Each script gets a fresh module: bindings are created, the file is run, then the bindings
    // are removed and the module destroyed. The path is converted to GBK for the module.
    CLuaScriptModule* module = withHost ? CLuaScriptModule::Create(m_pHost) : CLuaScriptModule::Create();
    if (!module)
        return;
    module->CreateBindings();
    module->ExecuteFile(WideToGbk(path).c_str());
    module->DestroyBindings();
    CLuaScriptModule::Destroy(module);
}

void CTrainingMgr::StartTraining(uint8_t key) {
    // A training removed by StopTraining is not reloaded while any other training remains in the
    // table.
    if (m_trainings.empty())
        LoadTable();
    auto training = m_trainings.find(key);
    if (training == m_trainings.end() || !training->second)
        return;
    auto step = training->second->find(1);
    if (step == training->second->end())
        return;
    const std::wstring path = step->second;  // the script may change the table
    RunScript(path, true);
}

void CTrainingMgr::RunNextStep(uint8_t key, uint8_t completedStep) {
    auto training = m_trainings.find(key);
    if (training == m_trainings.end() || !training->second)
        return;
    // Step 255 wraps to 0 on the cast. A missing next step ends the training.
    auto next = training->second->find(static_cast<uint8_t>(completedStep + 1));
    if (next == training->second->end()) {
        StopTraining(key);
        return;
    }
    const std::wstring path = next->second;
    RunScript(path, false);
}

void CTrainingMgr::StopTraining(uint8_t key) { m_trainings.erase(key); }
