/*
 * Maps frame names to the factory functions that build frames. The one registry, reached through
 * Instance, fills itself lazily: every member except Has first calls EnsureBuilt, which runs
 * RegisterFrameFactories once. That function starts with the placeholder set and then registers
 * the real frame types. Register assigns into the map, so a later registration of a name replaces
 * an earlier one, and order decides which factory is kept. Snapshot and Restore copy the whole
 * table out and back in, so a caller can undo registrations made in between.
 */
#include "wnd/FrameRegistry.h"

#include "frames/bars/CollectionFrame.h"
#include "frames/pets/PetExtFrame.h"
#include "frames/pets/PetInfoFrame.h"
#include "frames/pets/PetPointFrame.h"
#include "frames/pets/PetNaturalUpFrame.h"
#include "frames/pets/PetSeeFrame.h"
#include "frames/pets/CarItemFrame.h"
#include "frames/pets/PetEvolutionFrame.h"
#include "frames/pets/PetStorageFrame.h"
#include "frames/pets/CarInfoFrame.h"
#include "frames/pets/CarTrainFrame.h"
#include "frames/pets/PetTrainFrame.h"
#include "frames/chat/AdvertiFrame.h"
#include "frames/chat/ChatFrame.h"
#include "frames/chat/ChatSmallFrames.h"
#include "frames/bars/FuncBarFrame2.h"
#include "frames/bars/FuncBarFrames.h"
#include "frames/chat/ChatFaceFrame.h"
#include "frames/chat/ChatInputFrame.h"
#include "frames/common/AuthenticateFrame.h"
#include "frames/common/BlankMenuFrame.h"
#include "frames/common/BuffFrame.h"
#include "frames/common/CenterWndFlashFrame.h"
#include "frames/common/CommonProgressFrame.h"
#include "frames/common/EquipsCompareFrame.h"
#include "frames/common/FCMFrame.h"
#include "frames/common/FriendMenuFrame.h"
#include "frames/common/GuildUserMenuFrame.h"
#include "frames/common/HomeEleMenuFrame.h"
#include "frames/common/HomeMenus.h"
#include "frames/common/InputCtrlFrame.h"
#include "frames/common/MenuTargetFrames.h"
#include "frames/common/MessageFrame.h"
#include "frames/common/MilitaryTooltipsFrame.h"
#include "frames/common/NpcMenuFrame.h"
#include "frames/common/OpenFileFrame.h"
#include "frames/common/PicCheckPlugFrame.h"
#include "frames/common/ProgressFrame.h"
#include "frames/common/PickupCtrlFrame.h"
#include "frames/common/PlaceholderFrames.h"
#include "frames/npc/NpcFrames.h"
#include "frames/trade/TradeFrames.h"
#include "frames/npc/NpcTalkFrame.h"
#include "frames/common/PlayerMenuFrame.h"
#include "frames/heads/HeadsFrames.h"
#include "frames/team/TeamFrames.h"
#include "frames/common/LookFrame.h"
#include "frames/arena/ArenaFrameRegistry.h"
#include "frames/battle/BattleFrameRegistry.h"
#include "frames/common/PlayDramaFrame.h"
#include "frames/common/RecomFrame.h"
#include "frames/social/FriendDialogs.h"
#include "frames/social/FriendFrame.h"
#include "frames/social/MutualFrame.h"
#include "frames/social/SearchPlayerFrame.h"
#include "frames/common/RollHelpMsgFrame.h"
#include "frames/common/RollMsgFrame.h"
#include "frames/common/SpeUIEffectFrame.h"
#include "frames/common/SmallFrames.h"
#include "frames/team/FurListFrame.h"
#include "frames/team/MapMoveToolFrame.h"
#include "frames/team/NpcSearchFrame.h"
#include "frames/common/TeamMenuFrame.h"
#include "frames/common/SysBlebFrame.h"
#include "frames/common/TipsBlebFrame.h"
#include "frames/common/ValidateFrame.h"
#include "frames/common/VideoBoxFrame.h"
#include "frames/video/VideoChatFrame.h"
#include "frames/video/VideoMgrFrame.h"
#include "frames/items/CraftingSeams.h"
#include "frames/items/InsetFrame.h"
#include "frames/skills/SkillFrames.h"
#include "frames/items/FlyEnsignFrame.h"
#include "frames/items/StoneMenageFrame.h"
#include "frames/items/GiftFlowerEditFrame.h"
#include "frames/items/ShopSeams.h"
#include "frames/items/PetSeams.h"
#include "frames/items/StoreHouseFrame.h"
#include "frames/login/GMNotifyFrame.h"
#include "frames/social/SocialFrames.h"
#include "frames/login/QuestionFrame.h"
#include "frames/common/TooltipsFrame.h"
#include "frames/login/ChooseRoleFrame.h"
#include "frames/login/CreateRoleFrame.h"
#include "frames/login/ExitGameFrame.h"
#include "frames/login/SettingFrame.h"
#include "frames/player/ContributeFrame.h"
#include "frames/player/PlayerInfoFrame.h"
#include "frames/player/PlayerPointFrame.h"
#include "frames/player/PlayerTitleFrame.h"
#include "frames/login/TreasureMainFrame.h"
#include "frames/login/TreasurePSWLockFrame.h"
#include "frames/login/TreasureSettingFrame.h"
#include "frames/login/IdentifyFrame.h"
#include "frames/login/LoginBreakFrame.h"
#include "frames/login/LoginFrame.h"
#include "frames/login/PasswordErrorFrame.h"
#include "wnd/FrameRegistryTable.h"
#include "Mgr/Edition.h"
#include "edition-early/EarlyLoginFrames.h"

CFrameRegistry& CFrameRegistry::Instance() {
    // The function-local static is built on the first call; its table stays empty until a member
    // that calls EnsureBuilt runs.
    static CFrameRegistry registry;
    return registry;
}

void CFrameRegistry::EnsureBuilt() {
    if (m_built)
        return;
    // The flag is set before the table is filled. RegisterFrameFactories calls Register, which
    // calls EnsureBuilt again, and the flag makes that inner call return at once instead of
    // recursing.
    m_built = true;
    // Counts the fills; in this code it only rises here, after the guard above.
    ++m_buildCount;
    RegisterFrameFactories(*this);
}

void CFrameRegistry::Register(const wchar_t* name, PFN_FrameFactory factory) {
    // The built-in list goes in first, so a registration made before any frame exists still wins.
    EnsureBuilt();
    // A null or empty name, or a null factory, is dropped with no error. A name already present is
    // overwritten. For example, Register(L"LoginFrame", f) as the very first call first builds the
    // list, which stores the CLoginFrame factory, and then f replaces it.
    if (name && *name && factory)
        m_factories[name] = factory;
}

CBaseDlg* CFrameRegistry::Create(const wchar_t* name) {
    EnsureBuilt();
    // A null or empty name gives nullptr, the same as a name that was never registered.
    if (!name || !*name)
        return nullptr;
    auto it = m_factories.find(name);
    // The factory runs on every call with no arguments; this method keeps nothing of what it
    // returns.
    return it == m_factories.end() ? nullptr : it->second();
}

// Returns a copy of the map, so later registrations do not change the snapshot.
CFrameRegistry::Table CFrameRegistry::Snapshot() {
    EnsureBuilt();
    return m_factories;
}

void CFrameRegistry::Restore(const Table& table) {
    // Built first, so the list is not filled in again over the copy.
    EnsureBuilt();
    // The whole table is swapped, so any name registered after the snapshot is gone. For example,
    // Snapshot, then Register(L"ChatFrame", test), then Restore(saved) leaves the CChatFrame
    // factory in place again.
    m_factories = table;
}

// Like Create, but hands back the factory without calling it; a null name or an unknown name gives
// nullptr.
PFN_FrameFactory CFrameRegistry::Find(const wchar_t* name) {
    EnsureBuilt();
    const auto it = name ? m_factories.find(name) : m_factories.end();
    return it == m_factories.end() ? nullptr : it->second;
}

bool CFrameRegistry::Has(const wchar_t* name) const {
    // Has is const and skips EnsureBuilt, so before any other member has run it answers false for
    // every name.
    return name && m_factories.find(name) != m_factories.end();
}

// The order of this function is its meaning: each Register and each group registrar can replace
// what came before it, and whatever comes after can replace it.
void RegisterFrameFactories(CFrameRegistry& registry) {
    // Every name first builds a placeholder; the windows below replace theirs.
    RegisterPlaceholderFrames(registry);
    // Game-state bars
    registry.Register(L"FuncBar0Frame", &MakeFrame<KZ::CFuncBarFrame0>);
    registry.Register(L"FuncBar1Frame", &MakeFrame<KZ::CFuncBarFrame1>);
    registry.Register(L"FuncBar2Frame", &MakeFrame<KZ::CFuncBarFrame2>);
    registry.Register(L"FuncBar3Frame", &MakeFrame<KZ::CFuncBarFrame3>);
    registry.Register(L"ClientBarFrame", &MakeFrame<KZ::CClientBarFrame>);
    registry.Register(L"CollectionFrame", &MakeFrame<KZ::CCollectionFrame>);
    // Common windows
    registry.Register(L"PickupCtrlFrame", &MakeFrame<KZ::CPickupCtrlFrame>);
    registry.Register(L"CommonProgressFrame", &MakeFrame<KZ::CCommonProgressFrame>);
    registry.Register(L"ProgressFrame", &MakeFrame<KZ::CProgressFrame>);
    registry.Register(L"FCMFrame", &MakeFrame<KZ::CFCMFrame>);
    registry.Register(L"SpeUIEffectFrame", &MakeFrame<KZ::CSpeUIEffectFrame>);
    registry.Register(L"PlayerItemFrame", &MakeFrame<KZ::CPlayerItemFrame>);
    registry.Register(L"ReformationFrame", &MakeFrame<KZ::CReformationFrame>);
    registry.Register(L"StoneMenageFrame", &MakeFrame<KZ::CStoneMenageFrame>);
    registry.Register(L"DecomFrame", &MakeFrame<KZ::CDecomFrame>);
    registry.Register(L"InsetFrame", &MakeFrame<KZ::CInsetFrame>);
    // The key need not match the class name: "TempPreviewFrame" builds CTemplateUsingHintFrame,
    // and callers must use the key.
    registry.Register(L"TempPreviewFrame", &MakeFrame<KZ::CTemplateUsingHintFrame>);
    registry.Register(L"StorehouseFrame", &MakeFrame<KZ::CStoreHouseFrame>);
    registry.Register(L"StorePetFrame", &MakeFrame<KZ::CStorePetFrame>);
    registry.Register(L"FlyEnsignFrame", &MakeFrame<KZ::CFlyEnsignFrame>);
    registry.Register(L"GiftFlowerEditFrame", &MakeFrame<KZ::CGiftFlowerEditFrame>);
    registry.Register(L"PersonalShopFrame", &MakeFrame<KZ::CPersonalShopFrame>);
    // CMessageFrame is the frame that the PFN_MsgBoxSetup callbacks of CBaseDlg's confirmation
    // boxes receive.
    registry.Register(L"MessageFrame", &MakeFrame<KZ::CMessageFrame>);
    registry.Register(L"TooltipsFrame", &MakeFrame<KZ::CTooltipsFrame>);
    registry.Register(L"HelpDocFrame", &MakeFrame<KZ::CHelpDocFrame>);
    registry.Register(L"RollMsgFrame", &MakeFrame<KZ::CRollMsgFrame>);
    // Public chat
    registry.Register(L"ChatFrame", &MakeFrame<KZ::CChatFrame>);
    registry.Register(L"ChatMinFrame", &MakeFrame<KZ::CChatMinFrame>);
    registry.Register(L"ChatChannelFrame", &MakeFrame<KZ::CChatChannelFrame>);
    registry.Register(L"ChatRecordFrame", &MakeFrame<KZ::CChatRecordFrame>);
    registry.Register(L"AdvertiFrame", &MakeFrame<KZ::CAdvertiFrame>);
    registry.Register(L"PlayDramaFrame", &MakeFrame<KZ::CPlayDramaFrame>);
    registry.Register(L"LookFrame", &MakeFrame<KZ::CLookFrame>);
    registry.Register(L"RecomFrame", &MakeFrame<KZ::CRecomFrame>);
    registry.Register(L"RollHelpMsgFrame", &MakeFrame<KZ::CRollHelpMsgFrame>);
    // Windows the behaviours and bars hand a target, a list or a mode to
    // Right-click menus, and the windows they hand a player or an element to
    registry.Register(L"PlayerMenuFrame", &MakeFrame<KZ::CPlayerMenuFrame>);
    registry.Register(L"NpcMenuFrame", &MakeFrame<KZ::CNpcMenuFrame>);
    registry.Register(L"HomePilferFrame", &MakeFrame<KZ::CHomePilferFrame>);
    registry.Register(L"FriendMenuFrame", &MakeFrame<KZ::CFriendMenuFrame>);
    registry.Register(L"FriendFrame", &MakeFrame<KZ::CFriendFrame>);
    registry.Register(L"AddFriendAppFrame", &MakeFrame<KZ::CAddFriendAppFrame>);
    registry.Register(L"AddBlackFrame", &MakeFrame<KZ::CAddBlackFrame>);
    registry.Register(L"MutualFrame", &MakeFrame<KZ::CMutualFrame>);
    registry.Register(L"SearchPlayerPanelFrame", &MakeFrame<KZ::CSearchPlayerPanelFrame>);
    registry.Register(L"GuildUserMenuFrame", &MakeFrame<KZ::CGuildUserMenuFrame>);
    registry.Register(L"HomeEleMenuFrame", &MakeFrame<KZ::CHomeEleMenuFrame>);
    registry.Register(L"BlankMenuFrame", &MakeFrame<KZ::CBlankMenuFrame>);
    registry.Register(L"HomeModelMenuFrame", &MakeFrame<KZ::CHomeModelFrame>);
    registry.Register(L"HomeVisitorMenuFrame", &MakeFrame<KZ::CHomeVisitorMenuFrame>);
    registry.Register(L"TeamMenuFrame", &MakeFrame<KZ::CTeamMenuFrame>);
    // Runs here, so it may replace the menu names above and may itself be replaced by the names
    // below.
    RegisterMenuTargetFrames(registry);
    registry.Register(L"RemainlistFrame", &MakeFrame<KZ::CRemainListFrame>);
    registry.Register(L"GuideMapFrame", &MakeFrame<KZ::CGuideMapFrame>);
    registry.Register(L"NpcSearchFrame", &MakeFrame<KZ::CNpcSearchFrame>);
    registry.Register(L"DirectionFrame", &MakeFrame<CMapMoveToolFrame>);
    registry.Register(L"FurlistFrame", &MakeFrame<KZ::CFurListFrame>);
    registry.Register(L"TaskLogFrame", &MakeFrame<KZ::CTaskLogFrame>);
    registry.Register(L"TaskInfoFrame", &MakeFrame<KZ::CTaskInfoFrame>);
    registry.Register(L"GuildInfoFrame", &MakeFrame<KZ::CGuildInfoFrame>);
    registry.Register(L"BazaarFrame", &MakeFrame<KZ::CBazaarFrame>);
    registry.Register(L"PetInfoFrame", &MakeFrame<KZ::CPetInfoFrame>);
    registry.Register(L"PetExtFrame", &MakeFrame<KZ::CPetExtFrame>);
    registry.Register(L"PetPointFrame", &MakeFrame<KZ::CPetPointFrame>);
    registry.Register(L"PetSeeFrame", &MakeFrame<KZ::CPetSeeFrame>);
    registry.Register(L"PetNaturalUpFrame", &MakeFrame<KZ::CPetNaturalUpFrame>);
    registry.Register(L"CarItemFrame", &MakeFrame<KZ::CCarItemFrame>);
    registry.Register(L"PetEvolutionFrame", &MakeFrame<KZ::CPetEvolutionFrame>);
    registry.Register(L"PetStorageFrame", &MakeFrame<KZ::CPetStorageFrame>);
    registry.Register(L"PlayerInfoFrame", &MakeFrame<KZ::CPlayerInfoFrame>);
    // Both group registrars run between single registrations; a name they share with a later line
    // ends up with the later factory.
    RegisterHeadsFrames(registry);
    RegisterTeamFrames(registry);
    registry.Register(L"CarInfoFrame", &MakeFrame<KZ::CCarInfoFrame>);
    registry.Register(L"CarTrainFrame", &MakeFrame<KZ::CCarTrainFrame>);
    registry.Register(L"PetTrainFrame", &MakeFrame<KZ::CPetTrainFrame>);
    registry.Register(L"PlayerPointFrame", &MakeFrame<KZ::CPlayerPointFrame>);
    registry.Register(L"PlayerTitleFrame", &MakeFrame<KZ::CPlayerTitleFrame>);
    registry.Register(L"ContributeFrame", &MakeFrame<KZ::CContributeFrame>);
    registry.Register(L"FastkeyFrame", &MakeFrame<KZ::CFastkeyFrame>);
    registry.Register(L"PlayerSkillFrame", &MakeFrame<KZ::CPlayerSkillFrame>);
    registry.Register(L"BattleSkillStudyFrame", &MakeFrame<KZ::CBattleSkillStudyFrame>);
    registry.Register(L"SelLifeProFrame", &MakeFrame<KZ::CSelLifeProFrame>);
    // The L"MakeFrame" string is only a map key and has nothing to do with the MakeFrame template
    // used as the factory.
    registry.Register(L"MakeFrame", &MakeFrame<KZ::CMakeFrame>);
    registry.Register(L"MakingFrame", &MakeFrame<KZ::CMakingFrame>);
    registry.Register(L"ChooseMaterialFrame", &MakeFrame<KZ::CChooseMaterialFrame>);
    registry.Register(L"TyroGiftHintFrame", &MakeFrame<KZ::CTyroGiftHintFrame>);
    registry.Register(L"FilterBagFrame", &MakeFrame<KZ::CFilterBagFrame>);
    // The key and the class differ here, as with ChooseMsgFrame and ChannelFrame below.
    registry.Register(L"InputFrame", &MakeFrame<KZ::CInputCtrlFrame>);
    registry.Register(L"OpenFileFrame", &MakeFrame<KZ::COpenFileFrame>);
    registry.Register(L"ChooseMsgFrame", &MakeFrame<KZ::CPicCheckPlugFrame>);
    registry.Register(L"MilitaryTooltipsFrame", &MakeFrame<KZ::CMilitaryTooltipsFrame>);
    registry.Register(L"CenterWndFlashFrame", &MakeFrame<KZ::CCenterWndFlashFrame>);
    registry.Register(L"BuffFrame", &MakeFrame<KZ::CBuffFrame>);
    registry.Register(L"ValidateFrame", &MakeFrame<KZ::CValidateFrame>);
    registry.Register(L"SysBlebFrame", &MakeFrame<KZ::CSysBlebFrame>);
    registry.Register(L"TipsBlebFrame", &MakeFrame<KZ::CTipsBlebFrame>);
    registry.Register(L"VideoBoxFrame", &MakeFrame<KZ::CVideoBoxFrame>);
    registry.Register(L"ChannelFrame", &MakeFrame<KZ::CVideoMgrFrame>);
    registry.Register(L"VideoChatFrame", &MakeFrame<KZ::CVideoChatFrame>);
    registry.Register(L"QuestionFrame", &MakeFrame<KZ::CQuestionFrame>);
    registry.Register(L"GMNotifyFrame", &MakeFrame<KZ::CGMNotifyFrame>);
    registry.Register(L"EquipsCompare1Frame", &MakeFrame<KZ::CEquipsCompare1Frame>);
    registry.Register(L"EquipsCompare2Frame", &MakeFrame<KZ::CEquipsCompare2Frame>);
    registry.Register(L"AuthenticateFrame", &MakeFrame<KZ::CAuthenticateFrame>);
    // Social, battle and arena names are added in this order, so among the three the arena set is
    // kept for any name they share.
    RegisterSocialFrames(registry);
    RegisterBattleFrames(registry);
    RegisterArenaFrames(registry);
    // Role creation, options and the property lock
    registry.Register(L"CreateRoleFrame", &MakeFrame<KZ::CCreateRoleFrame>);
    registry.Register(L"SettingFrame", &MakeFrame<KZ::CSettingFrame>);
    registry.Register(L"TreasurePSWLockFrame", &MakeFrame<KZ::CTreasurePSWLockFrame>);
    registry.Register(L"TreasureMainFrame", &MakeFrame<KZ::CTreasureMainFrame>);
    registry.Register(L"TreasureSettingFrame", &MakeFrame<KZ::CTreasureSettingFrame>);
    // Login
    registry.Register(L"LoginFrame", &MakeFrame<KZ::CLoginFrame>);
    registry.Register(L"ChooseRoleFrame", &MakeFrame<KZ::CChooseRoleFrame>);
    registry.Register(L"ExitGameFrame", &MakeFrame<KZ::CExitGameFrame>);
    registry.Register(L"LoginBreakFrame", &MakeFrame<KZ::CLoginBreakFrame>);
    registry.Register(L"IdentifyFrame", &MakeFrame<KZ::CIdentifyFrame>);
    registry.Register(L"PasswordErrorFrame", &MakeFrame<KZ::CPasswordErrorFrame>);
    // NPC, quests and events
    registry.Register(L"NpcTalkFrame", &MakeFrame<KZ::CNpcTalkFrame>);
    registry.Register(L"TaskTraceFrame", &MakeFrame<KZ::CTaskTraceFrame>);
    // Comes after NpcTalkFrame and TaskTraceFrame, so this set would replace either name if it
    // registered them.
    RegisterNpcFrames(registry);
    RegisterTradeFrames(registry);
    // Chat input and face picker
    registry.Register(L"ChatInputFrame", &MakeFrame<KZ::CChatInputFrame>);
    // The last factory of the standard list; the early-edition set that follows is registered
    // after it, so its names replace the current ones it shares.
    registry.Register(L"ChatFaceFrame", &MakeFrame<CChatFaceFrame>);
    // The earlier edition's windows take the names of the current ones they replace.
    if (Ombrel::IsEarlyEdition())
        KZ::RegisterEarlyFrames(registry);
}
