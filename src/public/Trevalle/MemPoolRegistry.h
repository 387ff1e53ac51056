/*
 * Keeps every pooled record type in one X-macro list. The globals are declared here from that
 * list, and the .cpp defines them along with the lookup table. Each entry gives an identifier, the
 * name used for lookup and reports, the block size, and the blocks per blob. The listed sizes go
 * to the CMemPool constructor, which rounds them up to a multiple of 8 with a minimum of 8.
 */
#pragma once
// The per-class pools of the library, one visible list: pool name, block size
// of the original layout, blocks per blob. Block sizes grow to the class's own
// size on its first allocation (OMBREL_POOLED_CLASS), so records of this build
// fit. Pools without an allocating class here serve shared game-data records.

#include "public/Trevalle/MemPool.h"

// Entries are X(id, name, size, perBlob). The id forms g_Pool_<id>, so names containing "::" use
// "_" in the id. Adding one line declares, defines and registers a pool at once, and the order
// here is the order GetRegisteredPools returns. Rounding examples: "STRU_DATE_LIMIT" 10 becomes
// 16, "STRU_REPAIRE_ITEM_INFO" 4 becomes 8, and "CGuiHintMsg" 388 becomes 392.
#define OMBREL_MEM_POOLS(X)                                                                        \
    X(CGuiHintMsg, "CGuiHintMsg", 388, 32)                                                         \
    X(CBlebFriendMgr_bleb_t, "CBlebFriendMgr::bleb_t", 28, 16)                                     \
    X(CBlebFriendMgr_friend_bleb_t, "CBlebFriendMgr::friend_bleb_t", 52, 16)                       \
    X(CBlebPlayerMgr_bleb_t, "CBlebPlayerMgr::bleb_t", 28, 16)                                     \
    X(CBlebPlayerMgr_player_bleb_t, "CBlebPlayerMgr::player_bleb_t", 52, 16)                       \
    X(CTaskTrigger, "CTaskTrigger", 56, 16)                                                        \
    X(CTaskFailedCondition, "CTaskFailedCondition", 48, 32)                                        \
    X(CTaskDispCondition, "CTaskDispCondition", 56, 16)                                            \
    X(CTaskSucceedCondition, "CTaskSucceedCondition", 72, 32)                                      \
    X(KZ_CCondition, "KZ::CCondition", 32, 64)                                                     \
    X(KZ_CComplexCondition, "KZ::CComplexCondition", 40, 64)                                       \
    X(STRU_SELECT_INFO, "STRU_SELECT_INFO", 64, 64)                                                \
    X(STRU_RANDOM_COND_ID, "STRU_RANDOM_COND_ID", 96, 64)                                          \
    X(STRU_RANDOM_COND_LIB, "STRU_RANDOM_COND_LIB", 20, 64)                                        \
    X(STRU_DATE_LIMIT, "STRU_DATE_LIMIT", 10, 64)                                                  \
    X(STRU_ACTION_PARM, "STRU_ACTION_PARM", 16, 64)                                                \
    X(STRU_ACTION_INPUT_VAL_PARM, "STRU_ACTION_INPUT_VAL_PARM", 8, 64)                             \
    X(STRU_GLOBAL_ACTION, "STRU_GLOBAL_ACTION", 48, 64)                                            \
    X(STRU_GLOBAL_EVENT_INFO, "STRU_GLOBAL_EVENT_INFO", 128, 64)                                   \
    X(STRU_DEF, "STRU_DEF", 116, 64)                                                               \
    X(STRU_DEF_BASE, "STRU_DEF_BASE", 72, 64)                                                      \
    X(CActionIDData, "CActionIDData", 64, 64)                                                      \
    X(STRU_BAG_BASE_INFO, "STRU_BAG_BASE_INFO", 16, 64)                                            \
    X(STRU_ITEM_SUBTYPE, "STRU_ITEM_SUBTYPE", 12, 64)                                              \
    X(STRU_PURE_ITEM_EXT_INFO, "STRU_PURE_ITEM_EXT_INFO", 752, 64)                                 \
    X(STRU_ITEM_EXT_INFO, "STRU_ITEM_EXT_INFO", 756, 64)                                           \
    X(STRU_PURE_SVR_ITEM_EXT_INFO, "STRU_PURE_SVR_ITEM_EXT_INFO", 772, 64)                         \
    X(STRU_SVR_ITEM_EXT_INFO, "STRU_SVR_ITEM_EXT_INFO", 776, 64)                                   \
    X(STRU_SVR_CREATE_ITEM_INFO, "STRU_SVR_CREATE_ITEM_INFO", 784, 64)                             \
    X(STRU_CREATE_ITEM_INFO, "STRU_CREATE_ITEM_INFO", 764, 64)                                     \
    X(STRU_DELETE_ITEM_INFO, "STRU_DELETE_ITEM_INFO", 8, 64)                                       \
    X(STRU_REPAIRE_ITEM_INFO, "STRU_REPAIRE_ITEM_INFO", 4, 64)                                     \
    X(STRU_CONSUME_ITEM_INFO, "STRU_CONSUME_ITEM_INFO", 4, 64)                                     \
    X(STRU_NPC_BASE_SELLITEM_INFO, "STRU_NPC_BASE_SELLITEM_INFO", 24, 64)                          \
    X(STRU_ITEM_PRICE_INFO, "STRU_ITEM_PRICE_INFO", 20, 64)                                        \
    X(STRU_NPC_EXT_SELLITEM_INFO, "STRU_NPC_EXT_SELLITEM_INFO", 72, 64)                            \
    X(STRU_ITEM_NPC_GOODS_INFO, "STRU_ITEM_NPC_GOODS_INFO", 28, 64)                                \
    X(STRU_STAGE_SKILL_INFO, "STRU_STAGE_SKILL_INFO", 12, 64)                                      \
    X(STRU_STAGE_SKILL, "STRU_STAGE_SKILL", 36, 64)                                                \
    X(CGameItem, "CGameItem", 36, 64)                                                              \
    X(CItemClass1, "CItemClass1", 52, 64)                                                          \
    X(CItemClass2, "CItemClass2", 100, 64)

// g_Pool_<id>, e.g. g_Pool_KZ_CCondition for "KZ::CCondition".
#define OMBREL_DECLARE_POOL(id, name, size, perBlob) extern CMemPool g_Pool_##id;
// Declarations only; the definitions are in MemPoolRegistry.cpp.
OMBREL_MEM_POOLS(OMBREL_DECLARE_POOL)
#undef OMBREL_DECLARE_POOL

// Every registered pool in creation order (tests, statistics).
struct STRU_POOL_ENTRY {
    // The same text as the pool's own name, matched exactly by FindRegisteredPool.
    const char* name;
    // Points at the global pool; the entry does not own it.
    CMemPool* pool;
    // The size as listed, before rounding or any growth by FitBlockSize; the pool's current size
    // comes from GetBlockSize.
    uint32_t originalBlockSize;
};
// Sets count to the number of entries and returns the first of them. The array is static, so the
// pointer stays valid for the life of the program.
const STRU_POOL_ENTRY* GetRegisteredPools(size_t& count);
// The registered pool of that name (exact), or nullptr.
CMemPool* FindRegisteredPool(const char* name);
