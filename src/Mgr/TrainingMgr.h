#pragma once
// New-player trainings: numbered Lua step scripts listed in "data/cfg/train.xml", started, advanced
// and stopped by three messages.
#include <cstdint>
#include <map>
#include <memory>
#include <string>

#include "ferrow/MessagePublisher.h"

class CXmlDoc;
class ILuaScript;
class IGameDataMgr;

class CTrainingMgr : public IMessageResponder {
public:
    static constexpr uint32_t kMsgStart = 0x2007B5;
    static constexpr uint32_t kMsgEvent = 0x2007B6;
    static constexpr uint32_t kMsgStop = 0x2007B7;

    // host: the script host of first steps (null: the interface manager).
    explicit CTrainingMgr(ILuaScript* host = nullptr);
    ~CTrainingMgr() override;
    CTrainingMgr(const CTrainingMgr&) = delete;
    CTrainingMgr& operator=(const CTrainingMgr&) = delete;

    void OnMessage(uint32_t id, uintptr_t wParam, uintptr_t lParam) override;
    virtual void SetPublisher(IMessagePublisher* publisher);

    void LoadTable();
    void StartTraining(uint8_t key);
    void RunNextStep(uint8_t key, uint8_t completedStep);
    void StopTraining(uint8_t key);

    using StepTable = std::map<uint8_t, std::wstring>;
    const std::map<uint8_t, std::unique_ptr<StepTable>>& Table() const { return m_trainings; }
    // The script path of a step, or empty when the texts would leave "data/lua".
    static std::wstring StepPath(const std::wstring& trainText, const std::wstring& stepText);

private:
    void RunScript(const std::wstring& path, bool withHost);

    std::map<uint8_t, std::unique_ptr<StepTable>> m_trainings;
    std::unique_ptr<CXmlDoc> m_pXml;
    IMessagePublisher* m_pPublisher = nullptr;
    IGameDataMgr* m_pGameData = nullptr;
    ILuaScript* m_pHost = nullptr;
};
