#pragma once
// The pet training window "PetTrainFrame": mode 0 pours the estate's training pool into a carried
// pet (points of 100 experience, a crystal price of a tenth), mode 1 binds and unbinds the pet's
// skills with binding cards (1, 4 and 16 cards for the first three bindings).
#include <cstdint>
#include <string>

#include "frames/pets/SkillBindFrame.h"

class IPet;
struct STRU_PET_SHOW_INFO;

namespace KZ {

// The points a Points text asks for: its leading decimal number (blanks and a sign allowed; empty
// or non-numeric text is 0). Negative numbers read as 0, and a number too large for a 64-bit
// experience of 100 a point is held at the largest that fits.
int64_t TrainPointsFromText(const std::wstring& text);
// Whether a Points text reads as a negative number (the window rewrites it to 0).
bool TrainPointsNegative(const std::wstring& text);

class CPetTrainFrame : public CSkillBindFrame {
public:
    static constexpr MsgValue kBindTag = 0x50540000, kUnbindTag = 0x50540001;
    CPetTrainFrame();

    void OnMessage(uint32_t id, MsgValue wParam, MsgValue lParam) override;
    bool Create(const wchar_t* layoutName) override;
    void Reset() override;
    void SetPublisher(IMessagePublisher* publisher) override;
    void Refresh() override;

    void SetTrainMode(uint8_t mode);
    uint8_t GetTrainMode() const { return m_byMode; }

private:
    IPet* FindPet(int32_t id) const;
    int64_t PointsValue() const;
    int64_t PoolExp() const;
    void SetPoints(int64_t points);
    void RefreshPetList();
    void RefreshTrainPanel(IPet* pet);
    void RefreshBindPanel(IPet* pet);
    void ShowPetModel(IPet* pet);
    bool IsBound(const STRU_PET_SHOW_INFO* info, uint16_t skillId) const;
    bool OnRowSelected(const CEGUI::EventArgs& args) override;
    bool OnSlotClick(const CEGUI::EventArgs& args) override;
    bool OnBindClick(const CEGUI::EventArgs& args) override;
    bool OnUnbindClick(const CEGUI::EventArgs& args) override;
    IPetSkill* HoveredSkill(uint8_t slot) override;
    void RequestBinding(bool bind) override;
    bool OnPointsChanged(const CEGUI::EventArgs& args);
    bool OnIncPoints(const CEGUI::EventArgs& args);
    bool OnDecPoints(const CEGUI::EventArgs& args);
    bool OnMaxPoints(const CEGUI::EventArgs& args);
    bool OnResetPoints(const CEGUI::EventArgs& args);
    bool OnTrainClick(const CEGUI::EventArgs& args);

    uint8_t m_byMode = 1;
};

}  // namespace KZ
