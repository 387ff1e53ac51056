/*
 * Expands the placeholder runs of a rich text for one quest into a shared output text, taking
 * every value from the installed IWildcardSource. ExpandFormatWildcards walks the source items in
 * order, appends each ordinary run with its own format and hands each placeholder run to an
 * Expander. The Expander is built on the first placeholder, so the hero and quest records are
 * fetched at most once per call. Each Expander method appends its runs, or nothing: a link or
 * coloured run naming an NPC, player, map, item or pet, with a fallback text when a lookup fails.
 * GetTalkTextPlaceholders offers the hero replacements as plain key/value pairs for talk boxes.
 */
#include "public/Trevalle/FormatWildcards.h"

#include "public/Trevalle/GlobalTables.h"

#include <memory>

// Rebuilt by every ExpandFormatWildcards call, so a returned pointer stays valid but its contents
// change with the next call.
CFormatText g_ExpandedFormatText;

namespace {

// Not owned; while it is null, placeholder runs are dropped from the output.
IWildcardSource* g_source = nullptr;

// Wraps in square brackets and cuts to 40 characters, so a 45-character inner string gives 47
// characters, cut to 40 without the closing bracket.
std::wstring Bracketed(const std::wstring& inner)
{
    std::wstring s = L"[" + inner + L"]";
    if (s.size() > 40) {
        s.resize(40);
    }
    return s;
}

// A copy of the placeholder's own format (type 8 kept).
STRU_FORMAT_WILDCARD FormatOf(const STRU_FORMAT_TEXT& placeholder)
{
    STRU_FORMAT_WILDCARD f;
    // The appended run keeps the placeholder's type, so the result still marks these characters as
    // a placeholder run.
    f.type = placeholder.type;
    f.colour = placeholder.colour;
    f.size = placeholder.size;
    f.effect = placeholder.effect;
    f.effectColour = placeholder.effectColour;
    return f;
}

// Value of the first of at most 12 targets whose kind matches, or 0; callers treat 0 as no target,
// so a target whose value is 0 counts as none.
uint32_t FirstTarget(const STRU_WILDCARD_QUEST& q, uint8_t kind)
{
    uint8_t n = q.targetCount > 12 ? 12 : q.targetCount;
    for (uint8_t i = 0; i < n; ++i) {
        if (q.targets[i].kind == kind) {
            return q.targets[i].value;
        }
    }
    return 0;
}

class Expander {
public:
    // Each flag records whether its record may be read, so a failed lookup silences only the
    // placeholders that need that record.
    Expander(IWildcardSource& src, uint32_t questId, CFormatText& out) : m_src(src), m_questId(questId), m_out(out)
    {
        m_hasQuest = m_src.GetQuest(questId, m_quest);
        m_hasHero = m_src.GetHero(m_hero);
    }

    // Unknown tokens append nothing, so the placeholder vanishes from the output. The hero tokens
    // are tested before the quest check, so they expand even without a quest record.
    void Expand(const std::wstring& token, const STRU_FORMAT_TEXT& placeholder)
    {
        if (token == L"{%1}") {
            if (m_hasHero) {
                m_out.AppendString(FormatOf(placeholder), m_hero.name);
            }
        } else if (token == L"{%2}") {
            if (m_hasHero) {
                m_out.AppendString(FormatOf(placeholder), m_hero.female ? L"姑娘" : L"小伙子");
            }
        } else if (token == L"{%3}") {
            // Cell 0 is never read: the race check admits 1 to 3 only, and any other race appends
            // nothing.
            static const wchar_t* const kRaces[4] = {nullptr, L"人类", L"魔族", L"仙族"};
            if (m_hasHero && m_hero.race >= 1 && m_hero.race <= 3) {
                m_out.AppendString(FormatOf(placeholder), kRaces[m_hero.race]);
            }
        } else if (token == L"{%4}") {
            if (m_hasHero) {
                m_out.AppendString(FormatOf(placeholder),
                                   m_hero.profession.empty() ? std::wstring(L"无职业者") : m_hero.profession);
            }
        } else if (token == L"{%friend}") {
            if (m_hasHero) {
                Friend();
            }
        } else if (!m_hasQuest) {
            return; // the quest placeholders need the quest record
        } else if (token == L"{%npc}") {
            Npc();
        } else if (token == L"{%map}") {
            Map();
        } else if (token == L"{%monster}") {
            Monster();
        } else if (token == L"{%item}") {
            ItemNpc();
        } else if (token == L"{%ritem}") {
            ItemName();
        } else if (token == L"{%pet}") {
            PetPlace();
        } else if (token == L"{%rpet}") {
            PetName(token);
        }
    }

private:
    // With npcId 0 the text is the digit 0 and the link keeps its default map; otherwise an
    // unnamed NPC shows the fixed fallback text.
    void Npc()
    {
        STRU_FORMAT_NPC_LINK link;
        link.colour = WILDCARD_LINK_COLOUR;
        link.npcId = m_quest.npcId;
        std::wstring text;
        if (m_quest.npcId == 0) {
            text = L"0";
        } else {
            link.mapId = m_src.GetNpcMapValue(m_quest.npcId);
            if (!m_src.GetNpcName(m_quest.npcId, text)) {
                text = L"未知";
            }
        }
        m_out.AppendString(link, text);
    }

    // An unknown player name still appends the fallback text, so this run always appears when a
    // hero exists.
    void Friend()
    {
        STRU_FORMAT_NPC_LINK link;
        link.colour = WILDCARD_PLAYER_COLOUR;
        link.mapId = 0xFFFFFFFF;
        link.npcId = m_hero.relationPlayerId;
        std::wstring name;
        if (!m_src.GetPlayerName(m_hero.relationPlayerId, name)) {
            name = L"未知";
        }
        m_out.AppendString(link, name);
    }

    // Shared by Map and Monster: both links point at the quest's own map and coordinates, so a
    // monster link leads to the quest place.
    STRU_FORMAT_MAP_LINK QuestPlace()
    {
        STRU_FORMAT_MAP_LINK link;
        link.colour = WILDCARD_LINK_COLOUR;
        link.mapId = m_quest.mapId;
        link.x = m_quest.x;
        link.y = m_quest.y;
        return link;
    }

    void Map()
    {
        std::wstring name;
        if (!m_src.GetMapName(m_quest.mapId, name)) {
            // An unnamed map shows its id, e.g. map 1203 appends [1203].
            name = Bracketed(std::to_wstring(m_quest.mapId));
        }
        m_out.AppendString(QuestPlace(), name);
    }

    void Monster()
    {
        std::wstring name;
        if (!m_src.GetNpcName(m_quest.monsterId, name)) {
            name = std::to_wstring(m_quest.monsterId);
        }
        m_out.AppendString(QuestPlace(), name);
    }

    // When GetItemTargetNpc fails the run is still appended, with the link ids left at their
    // defaults.
    void ItemNpc()
    {
        uint32_t item = FirstTarget(m_quest, 8);
        if (item == 0) {
            return;
        }
        STRU_FORMAT_NPC_LINK link;
        link.colour = WILDCARD_LINK_COLOUR;
        uint32_t npcId = 0;
        uint16_t mapValue = 0;
        std::wstring text;
        if (!m_src.GetItemTargetNpc(m_questId, item, npcId, mapValue)) {
            text = L"无";
        } else {
            link.mapId = mapValue;
            link.npcId = npcId;
            if (!m_src.GetNpcName(npcId, text)) {
                text = L"未知";
            }
        }
        m_out.AppendString(link, text);
    }

    // A known item takes its quality colour; an unknown one shows its bracketed id in the default
    // colour.
    void AppendItemName(uint32_t item)
    {
        STRU_FORMAT_TEXT plain;
        std::wstring name;
        uint8_t quality = 0;
        if (m_src.GetItem(item, name, quality)) {
            plain.colour = GetItemQualityColour(quality);
        } else {
            name = std::to_wstring(item);
        }
        m_out.AppendString(plain, Bracketed(name));
    }

    // Appends the item, then, when the quest names an alternative, a joiner run and the
    // alternative: three runs in all.
    void ItemName()
    {
        uint32_t item = FirstTarget(m_quest, 8);
        if (item == 0) {
            return;
        }
        AppendItemName(item);
        uint32_t alt = m_src.GetAlternativeItem(m_questId, item);
        if (alt != 0) {
            STRU_FORMAT_TEXT joiner;
            joiner.colour = WILDCARD_JOINER_COLOUR;
            m_out.AppendString(joiner, L"或");
            AppendItemName(alt);
        }
    }

    // A known place links to it and names its map; an unknown place keeps the default link and
    // shows the bracketed pet id.
    void PetPlace()
    {
        uint32_t pet = FirstTarget(m_quest, 6);
        if (pet == 0) {
            return;
        }
        STRU_FORMAT_MAP_LINK link;
        link.colour = WILDCARD_LINK_COLOUR;
        uint32_t mapId = 0;
        uint16_t x = 0, y = 0;
        std::wstring text;
        if (m_src.GetPetPlace(pet, mapId, x, y)) {
            link.mapId = mapId;
            link.x = x;
            link.y = y;
            if (!m_src.GetMapName(mapId, text)) {
                text = Bracketed(std::to_wstring(mapId));
            }
        } else {
            text = Bracketed(std::to_wstring(pet));
        }
        m_out.AppendString(link, text);
    }

    // When the pet has no name the placeholder text itself is appended in the default format.
    void PetName(const std::wstring& token)
    {
        uint32_t pet = FirstTarget(m_quest, 6);
        if (pet == 0) {
            return;
        }
        STRU_FORMAT_TEXT plain;
        std::wstring name;
        if (m_src.GetPetName(pet, name)) {
            plain.colour = WILDCARD_PET_NAME_COLOUR;
            m_out.AppendString(plain, Bracketed(name));
        } else {
            m_out.AppendString(plain, token);
        }
    }

    IWildcardSource& m_src;
    uint32_t m_questId;
    CFormatText& m_out;
    STRU_WILDCARD_QUEST m_quest;
    STRU_WILDCARD_HERO m_hero;
    bool m_hasQuest = false;
    bool m_hasHero = false;
};

} // namespace

void SetWildcardSource(IWildcardSource* source)
{
    g_source = source;
}

IWildcardSource* GetWildcardSource()
{
    return g_source;
}

uint32_t GetItemQualityColour(uint8_t quality)
{
    static const uint32_t kColours[6] = {0xFFFFFFFF, 0xFF93E32C, 0xFF3BAEFF, 0xFFE083FF, 0xFFFFD800, 0xFFFFD800};
    // Qualities past the table share its top colour: a zero colour would hide the name.
    return kColours[quality < 6 ? quality : 5];
}

CFormatText* ExpandFormatWildcards(uint32_t questId, const CFormatText& source)
{
    CFormatText& out = g_ExpandedFormatText;
    // The copy is a different object, so the recursive call takes the normal path once and returns
    // the same shared pointer.
    if (&source == &out) {
        // Expanding the previous result: work on a copy, it is cleared below.
        CFormatText copy(source);
        return ExpandFormatWildcards(questId, copy);
    }
    out.Clear();
    const std::wstring& text = source.GetText();
    IWildcardSource* src = g_source;
    std::unique_ptr<Expander> expander;
    for (const STRU_FORMAT_TEXT* item : source.GetItems()) {
        std::wstring token;
        // An item starting past the text yields an empty token; substr clamps a length running
        // past the end.
        if (item->start < text.size()) {
            token = text.substr(item->start, item->length);
        }
        if (item->type != FORMAT_WILDCARD) {
            out.AppendString(*item, token);
            continue;
        }
        if (src == nullptr) {
            continue;
        }
        // Built lazily, so a text without placeholders never queries the source.
        if (!expander) {
            expander.reset(new Expander(*src, questId, out));
        }
        expander->Expand(token, *item);
    }
    return &out;
}

std::vector<std::pair<std::wstring, std::wstring>> GetTalkTextPlaceholders()
{
    std::vector<std::pair<std::wstring, std::wstring>> out;
    STRU_WILDCARD_HERO hero;
    // Keys here are %1 to %3 without the braces that Expand matches.
    if (g_source == nullptr || !g_source->GetHero(hero)) {
        return out;
    }
    out.emplace_back(L"%1", hero.name);
    out.emplace_back(L"%2", hero.female ? L"姑娘" : L"小伙子");
    // Races 1 to 5 index the shared race table; any other value takes cell 0.
    out.emplace_back(L"%3", hero.race >= 1 && hero.race <= 5 ? g_RaceNames[hero.race] : g_RaceNames[0]);
    return out;
}
