#pragma once
// Name tables of game vocabulary, the login soft-keyboard keys and data paths.
// Plain constant arrays: ready before any code runs; readers copy the cells.

#include <cstddef>

extern const wchar_t* const g_ProfessionNames[7];
extern const wchar_t* const g_RaceNames[6];
extern const wchar_t* const g_FiveElementNames[5];

// Soft keyboard: key k (from 1) of a group types cell k-1, or cell n+k-1
// while shifted (n = keys in the group).
extern const wchar_t* const g_SoftKeyDigits[22];
extern const wchar_t* const g_SoftKeySymbols[20];
extern const wchar_t* const g_SoftKeyLetters[52];
enum ESoftKeyGroup { SOFTKEY_DIGITS = 0, SOFTKEY_SYMBOLS = 1, SOFTKEY_LETTERS = 2 };
// nullptr for an unknown group or a key outside 1..n.
const wchar_t* GetSoftKeyText(int group, int key, bool shifted);

extern const wchar_t* const g_SkillParticlePath;
extern const wchar_t* const g_InstDataPath;
extern const wchar_t* const g_InstCDataPath;
extern const wchar_t* const g_TaskFolder;
extern const wchar_t* const g_TaskInfoPath;
extern const wchar_t* const g_DayTaskPath;
extern const wchar_t* const g_GuildTaskPath;
extern const wchar_t* const g_AvailableTaskPath;
extern const wchar_t* const g_TaskIdIndexPath;

// Game-data vocabulary shared with the game logic.
extern const wchar_t* const g_ActionScopeNames[3];
extern const wchar_t* const g_PetKindNames[5];
extern const wchar_t* const g_DirectionNames[8];
extern const wchar_t* const g_CompareWords[14];
extern const wchar_t* const g_OperatorNames[14];
extern const wchar_t* const g_RewardKindNames[27];
extern const wchar_t* const g_CardImageNames[10];
struct STRU_MAP_LAYER_NAME {
    int index;
    int layerId;
    const wchar_t* name;
};
extern const STRU_MAP_LAYER_NAME g_MapLayerNames[9];
extern const wchar_t* const g_NameEditPath;
extern const wchar_t* const g_PasswordEditPath;

template <typename T, size_t N>
constexpr size_t TableSize(T (&)[N])
{
    return N;
}
