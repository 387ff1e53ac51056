/*
 * Defines the constant tables declared in the header, together with GetSoftKeyText, which picks a
 * soft-keyboard cell from a group table by key number and shift state.
 */
#include "public/Trevalle/GlobalTables.h"

const wchar_t* const g_ProfessionNames[7] = {L"无", L"猛将", L"策士", L"医师", L"术士", L"羽林", L"侠客"};
const wchar_t* const g_RaceNames[6] = {L"未知", L"人族", L"魔族", L"仙族", L"神兽", L"兽族"};
const wchar_t* const g_FiveElementNames[5] = {L"金", L"木", L"水", L"火", L"土"};

// Cells 0 to 10 are the unshifted keys and 11 to 21 the shifted ones, so digit key 3 shifted reads
// cell 11 + 3 - 1 = 13.
const wchar_t* const g_SoftKeyDigits[22] = {L"6", L"7", L"8", L"9", L"0", L"`", L"1", L"2", L"3", L"4", L"5",
                                            L"^", L"&", L"*", L"(", L")", L"~", L"!", L"@", L"#", L"$", L"%"};
// Ten unshifted cells, then ten shifted: symbol key 1 types cell 0, and cell 10 while shifted.
const wchar_t* const g_SoftKeySymbols[20] = {L"[", L"]", L";", L"'", L",", L".", L"/", L"-", L"=", L"\\",
                                             L"{", L"}", L":", L"\"", L"<", L">", L"?", L"_", L"+", L"|"};
// 26 unshifted cells followed by 26 shifted: letter key 1 shifted reads cell 26 + 1 - 1 = 26.
const wchar_t* const g_SoftKeyLetters[52] = {
    L"k", L"l", L"m", L"a", L"b", L"c", L"d", L"e", L"f", L"g", L"h", L"i", L"j",
    L"u", L"v", L"w", L"x", L"y", L"z", L"n", L"o", L"p", L"q", L"r", L"s", L"t",
    L"K", L"L", L"M", L"A", L"B", L"C", L"D", L"E", L"F", L"G", L"H", L"I", L"J",
    L"U", L"V", L"W", L"X", L"Y", L"Z", L"N", L"O", L"P", L"Q", L"R", L"S", L"T"};

const wchar_t* GetSoftKeyText(int group, int key, bool shifted)
{
    const wchar_t* const* table = nullptr;
    int n = 0;
    switch (group) {
    case SOFTKEY_DIGITS:
        table = g_SoftKeyDigits;
        // Each n is half of its table, and the unshifted half comes first; a new group needs a
        // table and an n that keep this layout.
        n = 11;
        break;
    case SOFTKEY_SYMBOLS:
        table = g_SoftKeySymbols;
        n = 10;
        break;
    case SOFTKEY_LETTERS:
        table = g_SoftKeyLetters;
        n = 26;
        break;
    default:
        return nullptr;
    }
    // Keys count from 1, so key 0 or key n + 1 returns nullptr before any index is formed.
    if (key < 1 || key > n) {
        return nullptr;
    }
    return table[(shifted ? n : 0) + key - 1];
}

const wchar_t* const g_SkillParticlePath = L"data/particle/skills/akzt.pscript";
const wchar_t* const g_InstDataPath = L"data/Inst/Inst.dat";
const wchar_t* const g_InstCDataPath = L"data/Inst/InstC.dat";
const wchar_t* const g_TaskFolder = L"data/task";
const wchar_t* const g_TaskInfoPath = L"data/task/taskinfo.dat";
const wchar_t* const g_DayTaskPath = L"data/task/daytask.dat";
const wchar_t* const g_GuildTaskPath = L"data/task/guildtask.dat";
const wchar_t* const g_AvailableTaskPath = L"data/task/availabletask.dat";
const wchar_t* const g_TaskIdIndexPath = L"data/task/taskidindex.dat";

const wchar_t* const g_ActionScopeNames[3] = {L"仅限客户端使用动作", L"仅限服务器使用动作", L"全局可使用动作"};
const wchar_t* const g_PetKindNames[5] = {L"宝宝", L"变异宝宝", L"精英", L"头领", L""};
const wchar_t* const g_DirectionNames[8] = {L"左下", L"左", L"左上", L"上", L"上右", L"右", L"右下", L"下"};
const wchar_t* const g_CompareWords[14] = {L"超过", L"不超过", L"等于", L"达到", L"低于", L"并且", L"或者",
                                           L"非",   L"",       L"",     L"",     L"",     L"",     L""};
const wchar_t* const g_OperatorNames[14] = {L">=", L"<=", L">",  L"<",  L"=",  L"与",   L"或",
                                            L"非", L"加", L"减", L"乘", L"除", L"整除", L"不整除"};
const wchar_t* const g_RewardKindNames[27] = {
    L"经验",         L"银票",         L"学分",         L"声望",         L"家族物资",     L"物品",
    L"可选物品",     L"称号",         L"获得婚姻关系", L"获得结拜关系", L"获得家族关系", L"消耗耐力",
    L"消耗潜能",     L"消耗银两",     L"消费游戏点数", L"恢复健康",     L"恢复情绪",     L"恢复饥饿",
    L"恢复生命",     L"恢复魔法",     L"银两",         L"银元宝",       L"金元宝",       L"家族资金",
    L"家族繁荣",     L"家族贡献",     L"家族人气"};
const wchar_t* const g_CardImageNames[10] = {
    L"set:Make_Ok3 image:Card1", L"set:Make_Ok3 image:Card2", L"set:Make_Ok3 image:Card3",
    L"set:Make_Ok3 image:Card4", L"set:Make_Ok3 image:Card5", L"set:Make_Ok3 image:Card6",
    L"set:Make_Ok3 image:Card7", L"set:Make_Ok3 image:Card8", L"set:Make_Ok3 image:Card9",
    L"set:Make_Ok3 image:Card10"};
// The first field of each row equals its position in the array; the layer ids are not in ascending
// order, so a lookup by layer id has to search every row.
const STRU_MAP_LAYER_NAME g_MapLayerNames[9] = {{0, 1, L"地表层"},     {1, 2, L"地上层"},   {2, 3, L"地上2层"},
                                                {3, 20, L"战斗地上层"}, {4, 40, L"天空层"},  {5, 254, L"地表-2层"},
                                                {6, 255, L"地表-1层"},  {7, 4, L"地上3层"}, {8, 5, L"地上4层"}};
const wchar_t* const g_NameEditPath = L"LoginFrame/NameEdit";
const wchar_t* const g_PasswordEditPath = L"LoginFrame/PasswordEdit";
