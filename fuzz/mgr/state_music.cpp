// "state_ui.dat" and "music.dat" as the manager reads them: through the file serializer over the
// game file system, and through the data-table block reader.
#include <cstdint>

#include "FuzzFiles.h"
#include "Mgr/SoundMgr.h"
#include "Mgr/StateManager.h"
#include "moltra/AudioSystem.h"
#include "public/Trevalle/KZFSSerialize.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    if (size > (1u << 20))
        return 0;
    // One sound manager for the whole run: it opens no output device.
    static CSoundMgr* sounds = [] {
        moltra::SetAudioSilent(true);
        return new CSoundMgr;
    }();
    ombrel_fuzz::WriteInput("data/cfg/state_ui.dat", data, size);
    ombrel_fuzz::WriteInput("data/music/music.dat", data, size);

    CStateManager states;
    if (states.Load(CStateManager::kPath)) {
        for (const auto& entry : states.Entries())
            states.Find(entry.first);
        states.Save(L"data/cfg/state_ui.out");
    }
    CStateManager blockStates;
    LoadDataTableBlock(CStateManager::kPath, &blockStates);

    if (sounds->LoadSoundTable()) {
        std::vector<uint32_t> ids;
        sounds->CollectSoundIds(ids);
        for (uint32_t id : ids) {
            sounds->GetSoundFileName(static_cast<uint16_t>(id));
            sounds->GetSoundText(static_cast<uint16_t>(id));
        }
        for (uint8_t kind = 0; kind < 8; ++kind)
            sounds->PickRandomSoundId(kind);
        sounds->SaveSoundTable(L"data/music/music.out");
    }
    LoadDataTableBlock(L"data/music/music.dat", sounds);
    return 0;
}
