#pragma once
// The NPC dialogue's services that open the windows of this folder.
#include <cstdint>

namespace KZ {

// The merchant run at NPC npcId: the window is made and given the NPC, an open one is hidden, and
// the game logic is asked to start the run; its market record shows the window.
void StartMerchantService(uint32_t npcId);
// The honour shop, the award window and the dye window, shown as they are.
void OpenHonorShopService();
void OpenNpcAwardService();
void OpenDyeService();

}  // namespace KZ
