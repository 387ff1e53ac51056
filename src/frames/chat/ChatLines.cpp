// How each kind of message becomes one line of the chat window: the public channels' lines, the
// team posts, the estate events and the item gains, and the HTML chat log beside them.
#include <algorithm>
#include <cstdio>
#include <ctime>
#include <cwchar>
#include <fstream>
#include <sys/stat.h>

#include <CEGUI/CEGUI.h>

#include "Mgr/GuiHintMsgMgr.h"
#include "Mgr/GuiMgr.h"
#include "Mgr/ManagerParts.h"
#include "data/ItemData.h"
#include "frames/chat/ChatFrame.h"
#include "frames/chat/ChatLink.h"
#include "public/Trevalle/Basefun.h"
#include "public/Trevalle/IniFile.h"
#include "quenby/Chat.h"
#include "quenby/ChatViewLogic.h"
#include "quenby/GameCore.h"
#include "quenby/Items.h"
#include "quenby/MenuLogic.h"
#include "quenby/MgrLogic.h"
#include "quenby/WorldLogic.h"
#include "wendrel/RichEdit.h"
#include "frames/team/TeamSetFrame.h"
#include "wnd/GuiText.h"
#include "wnd/WndImages.h"
#include "wnd/WndMgr.h"

namespace {

// Reads four bytes as a little-endian unsigned 32-bit value, so the bytes 01 02 03 04 give
// 0x04030201; the caller must make sure all four bytes can be read.
uint32_t Read32(const uint8_t* p) {
    return static_cast<uint32_t>(p[0]) | static_cast<uint32_t>(p[1]) << 8 | static_cast<uint32_t>(p[2]) << 16 |
           static_cast<uint32_t>(p[3]) << 24;
}

constexpr uint32_t kTextColour = 0xFFFFFFFFu;
constexpr uint32_t kLinkColour = 0xFF00FF00u;
constexpr uint32_t kWebColour = 0xFFFF6D00u;
constexpr uint32_t kGainColour = 0xFFFFAE00u;
// Each field of a chat-log line is cut to this many characters, after escaping for the speaker and
// the text.
constexpr size_t kBuffer = 254;  // the log's 255-character buffers, less the terminator

// Keeps at most the first kBuffer characters; shorter text is returned unchanged.
std::wstring Bounded(const std::wstring& text) { return text.substr(0, kBuffer); }

// Escapes the four HTML-special characters so speaker names and chat text cannot break the log's
// markup.
std::wstring EscapeHtml(const std::wstring& text) {
    std::wstring out;
    for (wchar_t c : text) {
        switch (c) {
        case L'&': out += L"&amp;"; break;
        case L'<': out += L"&lt;"; break;
        case L'>': out += L"&gt;"; break;
        case L'"': out += L"&quot;"; break;
        // Carriage returns and line feeds become spaces, so each log entry stays on a single line
        // of the file.
        case L'\r':
        case L'\n': out += L' '; break;
        default: out += c; break;
        }
    }
    return out;
}

// Formats exactly three ints into a 64-character buffer; the date and time formats used here
// always take three numbers.
std::wstring Printf(const wchar_t* format, int a, int b, int c) {
    wchar_t buffer[64];
    std::swprintf(buffer, 64, format, a, b, c);
    return buffer;
}

}  // namespace

// Decodes at most `units` little-endian 16-bit characters, stopping early at the first zero unit.
// At most 2*units bytes are read, for example 24 bytes for a 12-unit name field.
std::wstring ReadWideField(const uint8_t* p, size_t units) {
    std::wstring out;
    for (size_t i = 0; i < units; ++i) {
        const wchar_t c = static_cast<wchar_t>(p[2 * i] | p[2 * i + 1] << 8);
        if (c == 0)
            break;
        out += c;
    }
    return out;
}

// Keeps only the part of the raw goal id that the goal type uses. Type 2 keeps the low byte, so
// 0x00010203 becomes 0x03; types 1 and 4 keep the low 16 bits; every other type keeps the whole
// value.
uint32_t GoalIdFor(uint8_t type, uint32_t raw) {
    switch (type) {
    case 2: return raw & 0xFFu;
    case 1:
    case 4: return raw & 0xFFFFu;
    default: return raw;
    }
}

// Reads a recruit post whose members follow a fixed-size header at fixed strides. The goal type is
// read before the goal id because GoalIdFor masks the id by type.
bool ReadRecruitPost(const uint8_t* p, STRU_RECRUIT_POST& out) {
    // Resets the output first, so members beyond memberCount keep their default values.
    out = STRU_RECRUIT_POST();
    out.postId = Read32(p);
    out.teamValue = Read32(p + 4);
    out.goalType = p[12];
    out.goalId = GoalIdFor(out.goalType, Read32(p + 8));
    out.minLevel = p[13];
    out.maxLevel = p[14];
    out.professionMask = p[15];
    out.memberCount = p[16];
    // Rejects a member count above the array size before any member is read. In that case `out`
    // still holds the header fields already filled in.
    if (out.memberCount > STRU_RECRUIT_POST::kMaxMembers)
        return false;
    for (uint8_t i = 0; i < out.memberCount; ++i) {
        // Member i starts at kHeaderSize + i * kMemberSize. Inside it, the id is at byte 0, the
        // 12-unit name takes bytes 4 to 27, and level, profession and leader flag are at bytes 36,
        // 37 and 38.
        const uint8_t* m = p + STRU_RECRUIT_POST::kHeaderSize + i * STRU_RECRUIT_POST::kMemberSize;
        STRU_RECRUIT_MEMBER& member = out.members[i];
        member.playerId = static_cast<int32_t>(Read32(m));
        member.name = ReadWideField(m + 4, 12);
        member.level = m[36];
        member.profession = m[37];
        member.leader = m[38];
    }
    return true;
}

// Unlike ReadRecruitPost, this overwrites the fields of `out` without resetting it first. The goal
// type at byte 36 is read before the id at byte 32 is masked.
void ReadSeekTeamPost(const uint8_t* p, STRU_SEEK_TEAM_POST& out) {
    out.posterId = Read32(p);
    out.name = ReadWideField(p + 4, 12);
    out.profession = p[30];
    out.level = p[31];
    out.goalType = p[36];
    out.goalId = GoalIdFor(out.goalType, Read32(p + 32));
}

void ReadHomeEvent(const uint8_t* p, STRU_HOME_EVENT& out) {
    out.ownerId = Read32(p);
    out.ownerName = ReadWideField(p + 4, 12);
    // Reads one unit fewer than the event field holds, so the name is bounded even when the field
    // has no terminating zero.
    out.eventName = ReadWideField(p + 30, STRU_HOME_EVENT::kEventUnits - 1);
}

// Turns the allowed-profession bits into text. When bits 0x02 to 0x80 are all set, the single
// unrestricted phrase is returned. Otherwise the labels are joined in table order, and bit 0x01 is
// ignored.
std::wstring ProfessionMaskText(uint8_t mask) {
    if ((mask & 0xFE) == 0xFE)
        return L"不限职业";
    static const std::pair<uint8_t, const wchar_t*> kBits[] = {{0x04, L"战"}, {0x08, L"法"}, {0x10, L"牧"},
                                                               {0x20, L"术"}, {0x40, L"骑"}, {0x80, L"刺"},
                                                               {0x02, L"无职业"}};
    // For example, mask 0x14 gives the 0x04 label followed by the 0x10 label. A mask of 0 gives an
    // empty string.
    std::wstring out;
    for (const auto& bit : kBits)
        if (mask & bit.first)
            out += bit.second;
    return out;
}

std::wstring GoalTypeText(uint8_t type) {
    return KZ::CTeamSetFrame::GetAimName(type);
}

// Looks up the goal's display name according to its type. An unknown type, a daily-task id of 3 or
// more, or a null lookup all give an empty string, and the line builders then leave out the goal
// text.
std::wstring GoalName(uint8_t type, uint32_t goalId) {
    const wchar_t* name = nullptr;
    switch (type) {
    case 0: name = GetMgrLogic()->GetMapName(goalId); break;
    case 1: name = GetChatViewLogic()->GetQuestName(static_cast<uint16_t>(goalId)); break;
    case 2: name = goalId < 3 ? KZ::CTeamSetFrame::GetDailyTaskName(static_cast<uint8_t>(goalId)) : nullptr; break;
    case 3: name = GetChatViewLogic()->GetActivityName(goalId); break;
    case 4: name = GetChatViewLogic()->GetInstanceName(static_cast<uint16_t>(goalId)); break;
    default: break;
    }
    return name ? name : L"";
}

// Channel name written into the HTML log. Channels without a case, such as 5, get an empty name.
const wchar_t* ChatLogChannelName(uint8_t channel) {
    switch (channel) {
    case 1: return L"当前";
    case 2: return L"组队";
    case 3: return L"家族";
    case 4: return L"地图";
    case 6: return L"世界";
    case 9: return L"视频";
    case 10: return L"系统";
    default: return L"";
    }
}

// Picks the ChatFrame imageset image used as a line's channel tag. Channels 5 and 10 share one
// image; unknown channels give an empty name, and AppendTag then sets no image on the run.
const wchar_t* ChannelImageName(int32_t channel) {
    switch (channel) {
    case 1: return L"ChatImage_CurrCheck";
    case 2: return L"ChatImage_TeamCheck";
    case 3: return L"ChatImage_ClanCheck";
    case 4: return L"ChatImage_MapCheck";
    case 5:
    case 10: return L"ChatImage_SysCheck";
    case 6: return L"ChatImage_WorldCheck";
    case 9: return L"ChatImage_VedioCheck";
    case 14: return L"ChatImage_TeamListCheck";
    default: return L"";
    }
}

bool SplitWebLink(const std::wstring& text, const FormatItemList& in, FormatItemList& out) {
    size_t start = text.find(L"http:");
    if (start == std::wstring::npos)
        start = text.find(L"www.");
    const size_t space = start == std::wstring::npos ? std::wstring::npos : text.find(L' ', start);
    // When no address is found, or nothing follows it but characters up to the end of the text (no
    // space), every item is cloned unchanged and false is returned. An address at the very end of
    // the line therefore stays unsplit.
    if (space == std::wstring::npos) {
        for (const STRU_FORMAT_TEXT* item : in)
            PushFormatItemClone(item, out);
        return false;
    }
    // Only the run that contains the address start is split; every other run is copied as it is.
    // All runs in `out` are new allocations that the caller must free.
    for (const STRU_FORMAT_TEXT* item : in) {
        const size_t itemStart = item->start, itemEnd = static_cast<size_t>(item->start) + item->length;
        if (start < itemStart || start >= itemEnd) {
            PushFormatItemClone(item, out);
            continue;
        }
        const size_t linkEnd = std::min(space, itemEnd);
        auto piece = [&](size_t from, size_t to, uint8_t type, uint32_t colour) {
            // Empty ranges are skipped, so an address at the start of a run gives no leading
            // piece.
            if (to <= from)
                return;
            auto* run = new STRU_FORMAT_TEXT(type);
            run->CopyBase(*item);
            run->type = type;
            run->start = static_cast<uint32_t>(from);
            run->length = static_cast<uint32_t>(to - from);
            run->colour = colour;
            out.push_back(run);
        };
        piece(itemStart, start, FORMAT_TEXT, item->colour);
        piece(start, linkEnd, 5, kWebColour);
        piece(linkEnd, itemEnd, FORMAT_TEXT, item->colour);
    }
    return true;
}

// Builds one log entry: time, channel name, the speaker id printed as signed, then the escaped
// speaker and text. The entry ends with an HTML paragraph marker.
std::wstring ChatLogLine(const std::wstring& time, uint8_t channel, uint32_t speakerId, const std::wstring& speaker,
                         const std::wstring& text) {
    wchar_t id[16];
    std::swprintf(id, 16, L"%d", static_cast<int32_t>(speakerId));
    return L"[" + Bounded(time) + L"][" + std::wstring(ChatLogChannelName(channel)) + L"][ID:" + id + L"][" +
           Bounded(EscapeHtml(speaker)) + L"]:" + Bounded(EscapeHtml(text)) + L"<o:p>&nbsp;</o:p>";
}

// Gives one log file per local calendar day under the relative chatlog directory. tm_year counts
// from 1900 and tm_mon from 0, hence the two offsets.
std::wstring ChatLogPath() {
    const std::time_t now = std::time(nullptr);
    std::tm local{};
    localtime_r(&now, &local);
    return L"chatlog/" + Printf(L"%04d_%02d_%02d", local.tm_year + 1900, local.tm_mon + 1, local.tm_mday) +
           L"_Chat.html";
}

namespace KZ {

// Link colours indexed by item quality 0 to 5. Every index used here is clamped to 5 first.
const uint32_t ItemQualityColor[6] = {0xFFFFFFFFu, 0xFF93E32Cu, 0xFF3BAEFFu, 0xFFE083FFu, 0xFFFFD800u, 0xFFFFD800u};

void CChatFrame::AppendRun(CEGUI::CRichEdit* box, const std::wstring& text, uint32_t colour) {
    CEGUI::STRU_RICH_ITEM run;
    run.colour = colour;
    box->AppendFormatText(text, run);
}

// A tag is the single placeholder character "I" written as an image run. The ChatFrame imageset is
// set only when an image name is given.
void CChatFrame::AppendTag(CEGUI::CRichEdit* box, const wchar_t* image) {
    CEGUI::STRU_RICH_ITEM run;
    run.type = FORMAT_IMAGE;
    if (image && *image) {
        run.imageset = "ChatFrame";
        run.image = ToGuiString(image);
    }
    box->AppendFormatText(L"I", run);
}

// Takes ownership of `item` at once. The record is kept in m_links under a new key from
// m_nextLink, and that key goes in the run's user field so the shown text can be traced back to
// its link record. The caller must pass a heap object and not touch it afterwards.
void CChatFrame::AppendLink(CEGUI::CRichEdit* box, const std::wstring& text, STRU_FORMAT_TEXT* item) {
    std::unique_ptr<STRU_FORMAT_TEXT> owned(item);
    CEGUI::STRU_RICH_ITEM run;
    run.type = item->type;
    run.colour = item->colour;
    run.size = item->size;
    run.effect = item->effect;
    run.effectColour = item->effectColour;
    run.user = m_nextLink++;
    m_links[run.user] = std::move(owned);
    box->AppendFormatText(text, run);
}

// Wraps an action in a map-link record: `id` goes in mapId, the two flags in x and y, and `second`
// in effectColour. Speaker links use the flags 0,0, team applications 1,0, invitations 0,1 and
// estate visits 1,1.
void CChatFrame::AppendActionLink(CEGUI::CRichEdit* box, const std::wstring& text, uint32_t colour, uint32_t id,
                                  int32_t flagA, int32_t flagB, uint32_t second) {
    auto* link = new STRU_FORMAT_MAP_LINK;
    link->colour = colour;
    link->mapId = id;
    link->x = flagA;
    link->y = flagB;
    link->effectColour = second;
    AppendLink(box, text, link);
}

// Turns format items into rich-edit runs over `text`. Null items and items that start at or after
// the end of the text are dropped.
void CChatFrame::AppendRuns(CEGUI::CRichEdit* box, const std::wstring& text, const FormatItemList& items) {
    std::vector<CEGUI::STRU_RICH_ITEM> runs;
    for (const STRU_FORMAT_TEXT* item : items) {
        if (!item || item->start >= text.size())
            continue;
        CEGUI::STRU_RICH_ITEM run;
        run.type = item->type;
        run.start = item->start;
        // Clips a run that would overrun the text. With a text of 10 characters, an item at start
        // 8 with length 5 gets length 2.
        run.length = std::min<uint32_t>(item->length, static_cast<uint32_t>(text.size()) - item->start);
        run.colour = item->colour;
        run.size = item->size;
        run.effect = item->effect;
        run.effectColour = item->effectColour;
        if (item->type == FORMAT_IMAGE) {
            // A face: its imageset comes from the emotion faces.
            const auto* image = static_cast<const STRU_FORMAT_IMAGE*>(item);
            if (!image->image.empty()) {
                run.imageset = ToGuiString(image->imageset);
                run.image = ToGuiString(image->image);
            } else if (const EmotionFaceSource& faces = GetEmotionFaceSource()) {
                if (const STRU_EMOTION_FACE* face = faces(image->value)) {
                    run.imageset = ToGuiString(face->imageset);
                    run.image = "full_image";
                }
            }
        }
        if (CEGUI::IsRichLinkType(item->type)) {
            // Link runs keep their own copy in m_links, so the caller may free `items` afterwards.
            // A web link (type 5) is stored as a plain base record carrying only the base fields.
            STRU_FORMAT_TEXT* copy = item->type == 5 ? new STRU_FORMAT_TEXT(5) : CloneFormatItem(item);
            if (copy) {
                copy->CopyBase(*item);
                run.user = m_nextLink++;
                m_links[run.user].reset(copy);
            }
        }
        runs.push_back(run);
    }
    // Streams the runs in at the current end of the box's content, so earlier lines stay in place.
    box->StreamIn(text, runs, static_cast<int>(box->StreamOut().size()));
}

// Whether a speaker stands where a bubble can be shown over it: the hero, a player in the scene,
// or an id of the kinds the scene draws itself (top four bits set; top two bits 1 and 0).
bool CChatFrame::IsBubbleSpeaker(uint32_t speakerId, uint32_t heroId) const {
    // Id 0 never gets a bubble. For example, 0xF0000001 and 0x80000005 pass without a player
    // lookup, while 0xC0000001 passes only when the player manager knows it.
    if (speakerId == 0)
        return false;
    if (speakerId == heroId || (speakerId & 0xF0000000u) == 0xF0000000u ||
        (speakerId & 0xC0000000u) == 0x80000000u)
        return true;
    IPlayerMgr* players = m_pGameCore ? m_pGameCore->GetPlayerMgr() : nullptr;
    return players && players->GetPlayer(speakerId);
}

// Shows the newest message of the public-lines channel. Only messages that reach a chat box are
// written to the chat log.
void CChatFrame::AppendChannelLine() {
    IChatMgr* chat = m_pGameCore ? m_pGameCore->GetChatMgr() : nullptr;
    IChatChannel* channel = chat ? chat->GetChannel(IChatMgr::kPublicLines) : nullptr;
    IChatMessage* message = channel ? channel->GetLastMessage() : nullptr;
    if (!message || !message->GetText() || !*message->GetText())
        return;
    const uint8_t ch = message->GetChannel();
    const uint32_t speakerId = message->GetSpeakerId();
    // m_pGameCore is known to be non-null here, because `chat` came from it.
    IFriendMgr* friends = m_pGameCore->GetFriendMgr();
    // Hidden channels, channel 7 and blocked speakers are dropped with no display and no log
    // entry; muted video-channel members are dropped just after.
    if (!chat->IsChannelShown(ch) || ch == 7 || (friends && friends->IsBlocked(speakerId)))
        return;
    if (ch == 9 && GetChatViewLogic()->IsVideoMemberMuted(speakerId))
        return;
    const std::wstring text = message->GetText();
    // Channels 11 and 13 go to the scrolling-message manager instead of a chat box. At most 117
    // characters are copied.
    if (ch == 11 || ch == 13) {
        STRU_HINT_MSG_ITEM record;
        record.nKind = ch;
        std::wcsncpy(record.szText, text.c_str(), 117);
        if (CGuiScrollMsgMgr* scroll = m_pGuiMgr ? m_pGuiMgr->GetScrollMsgMgr() : nullptr)
            scroll->AddChatMsg(record);
        return;
    }
    // In video mode, channel-9 lines go to the video box; every other line goes to the main box.
    CEGUI::CRichEdit* box = (m_bVideoMode && ch == 9) ? m_pVideoBox : m_pMainBox;
    if (!box)
        return;
    BeforeAppend(box);
    box->BeginNewParagraph();
    AppendTag(box, ChannelImageName(ch));
    const IHero* hero = m_pGameCore->GetHero();
    const uint32_t heroId = hero ? hero->GetId() : 0;
    // System lines (10) have no speaker part. A speaker link carries id 0 when the hero speaks; a
    // speaker without a name still gets a one-space run.
    if (ch != 10) {
        const wchar_t* speaker = message->GetSpeakerName();
        if (speaker && *speaker)
            AppendActionLink(box, L"【" + std::wstring(speaker) + L"】", kSpeakerColour,
                             speakerId == heroId ? 0 : speakerId, 0, 0);
        else
            AppendRun(box, L" ", kSpeakerColour);
    }
    FormatItemList items;
    if (const uint8_t* packed = message->GetFormatText()) {
        // The packed block states its own length; it is trusted no further than that length.
        const int32_t length = static_cast<int32_t>(Read32(packed));
        // Only a length from 0 to 0x10000 is accepted. Four is added to cover the length word
        // itself.
        if (length >= 0 && length <= 0x10000)
            LoadFormatItemsFromBuffer(packed, static_cast<size_t>(length) + 4, items);
    }
    // Channels 10 and 15 are the only ones whose web address is split into a clickable run. The
    // split copies are freed right after they are appended, because AppendRuns keeps its own
    // copies.
    if (ch == 10 || ch == 15) {
        FormatItemList split;
        SplitWebLink(text, items, split);
        AppendRuns(box, text, split);
        ClearPointerVector(split);
    } else if (ch == 5) {
        // On channel 5 the formatting is ignored, and the speaker-id field, when non-zero, is used
        // as the text colour.
        AppendRun(box, text, speakerId ? speakerId : kGainColour);
    } else if (!items.empty()) {
        AppendRuns(box, text, items);
    } else {
        AppendRun(box, text, kTextColour);
    }
    AppendRun(box, L"\n", 0);
    box->EndNewParagraph();
    AfterAppend(box);
    // Bubbles are never shown for channel 5. The items must outlive the AddBleb call, which is why
    // they are freed only afterwards.
    if (ch != 5 && IsBubbleSpeaker(speakerId, heroId))
        if (CBlebPlayerMgr* bubbles = m_pGuiMgr ? m_pGuiMgr->GetChatBlebMgr() : nullptr)
            bubbles->AddBleb(speakerId, items, text);
    ClearPointerVector(items);
    if (m_pGuiMgr)
        if (CChatMsgDlg* out = m_pGuiMgr->GetChatMsgDlg())
            out->RequestRedraw();
    WriteChatLog(*message);
}

// Logging needs System.ini to load and [log] ChatAutoSave to be non-zero; a missing key counts as
// 0.
void CChatFrame::WriteChatLog(const IChatMessage& message) {
    CIniFile system;
    int autoSave = 0;
    if (!system.Load(L"System.ini") || !system.GetInt(L"log", L"ChatAutoSave", autoSave, 0) || autoSave == 0)
        return;
    const std::time_t now = std::time(nullptr);
    std::tm local{};
    localtime_r(&now, &local);
    const std::wstring time = Printf(L"%02d:%02d:%02d", local.tm_hour, local.tm_min, local.tm_sec);
    const std::string path = WideToUtf8String(ChatLogPath());
    ::mkdir("chatlog", 0755);
    struct stat info {};
    // Whether the file existed is checked before opening it for append. The table header is
    // therefore written only once, in the first entry of each day's file.
    const bool existed = ::stat(path.c_str(), &info) == 0;
    std::ofstream file(path, std::ios::app | std::ios::binary);
    if (!file)
        return;
    std::wstring out;
    if (!existed)
        out += L"<table width=* cellspacing=0 cellpadding=0><tr><td width=0 bgcolor=#EDEDF5>&nbsp;</td><td "
               L"width=*><pre>\n";
    out += ChatLogLine(time, message.GetChannel(), message.GetSpeakerId(),
                       message.GetSpeakerName() ? message.GetSpeakerName() : L"", message.GetText()) +
           L"\n";
    const std::string bytes = WideToUtf8String(out);
    file.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
}

// Recruit posts with no members are not shown. Unlike AppendChannelLine, this does not call
// BeforeAppend.
void CChatFrame::AppendRecruitLine(const STRU_RECRUIT_POST& post) {
    CEGUI::CRichEdit* box = m_pMainBox;
    if (!box || post.memberCount == 0)
        return;
    box->BeginNewParagraph();
    AppendTag(box, L"ChatImage_TeamListCheck");
    AppendRun(box, L"招募:", 0xFFFFC600u);
    // The leader defaults to the last member. The first member whose flag is exactly 1 replaces
    // it.
    const STRU_RECRUIT_MEMBER* leader = &post.members[post.memberCount - 1];
    for (uint8_t i = 0; i < post.memberCount; ++i)
        if (post.members[i].leader == 1) {
            leader = &post.members[i];
            break;
        }
    AppendActionLink(box, L"【" + leader->name + L"】", kLinkColour, static_cast<uint32_t>(leader->playerId), 0, 0);
    const wchar_t* profession = GetChatViewLogic()->GetProfessionName(leader->profession);
    AppendRun(box,
              L"(" + std::to_wstring(leader->level) + L"级, " + (profession ? profession : L"无职业") + L") 人数:" +
                  std::to_wstring(post.memberCount) + L"\n",
              kTextColour);
    const std::wstring goal = GoalName(post.goalType, post.goalId);
    if (!goal.empty())
        AppendRun(box,
                  GoalTypeText(post.goalType) + L"; " + goal + L"; 要求:" + std::to_wstring(post.minLevel) + L"-" +
                      std::to_wstring(post.maxLevel) + L" " + ProfessionMaskText(post.professionMask),
                  kTextColour);
    // The apply link carries the post id, flags 1,0 and the post's team value.
    AppendActionLink(box, L"【申请】\n", kLinkColour, post.postId, 1, 0, post.teamValue);
    box->EndNewParagraph();
    AfterAppend(box);
}

// A seek-team post always shows its poster link and invite link. The goal part appears only when
// GoalName finds a name.
void CChatFrame::AppendSeekTeamLine(const STRU_SEEK_TEAM_POST& post) {
    CEGUI::CRichEdit* box = m_pMainBox;
    if (!box)
        return;
    box->BeginNewParagraph();
    AppendTag(box, L"ChatImage_TeamListCheck");
    AppendRun(box, L"求组:", 0xFFFF00FCu);
    AppendActionLink(box, L"【" + post.name + L"】", kLinkColour, post.posterId, 0, 0);
    const wchar_t* profession = GetChatViewLogic()->GetProfessionName(post.profession);
    AppendRun(box, L"(" + std::to_wstring(post.level) + L"级, " + (profession ? profession : L"无职业") + L")\n",
              kTextColour);
    const std::wstring goal = GoalName(post.goalType, post.goalId);
    if (!goal.empty())
        AppendRun(box, GoalTypeText(post.goalType) + L", " + goal + L" ", kTextColour);
    AppendActionLink(box, L"【邀请】\n", kLinkColour, post.posterId, 0, 1);
    box->EndNewParagraph();
    AfterAppend(box);
}

// Estate events are matched to a form by exact event name. An unmatched name shows only the tag
// and the visit link.
void CChatFrame::AppendHomeEventLine(const STRU_HOME_EVENT& event) {
    CEGUI::CRichEdit* box = m_pMainBox;
    if (!box)
        return;
    struct Form {
        const wchar_t* event;
        const wchar_t* before;
        const wchar_t* after;
    };
    static const Form kForms[] = {
        {L"财神", L"财神降落在", L"的家园中，大家快去沾沾财气"},
        {L"福星", L"福星高照的大福星出现在了", L"的家园中，大家快去领取祝福吧"},
        {L"寿星", L"掌管生死的寿星出现在了", L"的家中，大家快去膜拜吧"},
        {L"衰神", L"", L"的家园倒霉了，散发着衰气的衰神出现在了他的家园中，大家可以去帮忙赶走衰神"},
        {L"瘟神", L"由于", L"的家园舒适度太低了，瘟神降落在他的家园中"},
    };
    box->BeginNewParagraph();
    AppendTag(box, L"ChatImage_WorldCheck");
    for (const Form& form : kForms) {
        if (event.eventName != form.event)
            continue;
        // A form with an empty lead-in starts directly with the owner's name.
        if (*form.before)
            AppendRun(box, form.before, 0xFFFF0103u);
        AppendRun(box, event.ownerName, kLinkColour);
        AppendRun(box, form.after, 0xFFFF0103u);
        break;
    }
    AppendActionLink(box, L"【点此拜访】\n", kLinkColour, event.ownerId, 1, 1);
    box->EndNewParagraph();
    AfterAppend(box);
}

// Static, so it works on the frame it is given. It writes an item-gain line without BeforeAppend
// or AfterAppend.
void CChatFrame::AddChatLine(IItem* item, CChatFrame* chatFrame, uint16_t count, int32_t playerId,
                             const STRU_ITEM_EXT_INFO* extInfo, uint8_t colourIndex) {
    if (!item || !chatFrame || !chatFrame->m_pMainBox)
        return;
    CEGUI::CRichEdit* box = chatFrame->m_pMainBox;
    box->BeginNewParagraph();
    chatFrame->AppendTag(box, L"ChatImage_SysCheck");
    IGameCore* core = GetGlobalGameCore();
    const IHero* hero = core->GetHero();
    std::wstring subject;
    // The subject is "you" for the hero, the menu logic's name for another known player, and empty
    // for -1 or an unknown player.
    if (hero && playerId != -1 && static_cast<uint32_t>(playerId) == hero->GetId())
        subject = L"你";
    else if (playerId != -1)
        if (const STRU_MENU_PLAYER* player = GetMenuLogic()->GetPlayer(static_cast<uint32_t>(playerId)))
            subject = player->name;
    const uint32_t typeId = item->GetTypeId();
    const uint32_t n = typeId % 100000000u;
    // Item type 204075123 gives n = 4075123, whose digits 4 and 075 pick the egg-smashing phrase;
    // other types get the plain gain phrase.
    subject += ((n / 1000000u) == 4 && (n % 1000000u) / 1000u == 75) ? L"砸蛋获得" : L"获得";
    chatFrame->AppendRun(box, subject, kGainColour);
    const uint8_t quality = std::min<uint8_t>(item->GetGrade(), 5);
    auto* link = new STRU_FORMAT_ITEM_LINK;
    link->itemTypeId = typeId;
    // A colour index from 1 to 5 overrides the item's grade, except when the game logic reports an
    // override for the type; that case always uses the grade colour.
    link->colour = (colourIndex >= 1 && colourIndex <= 5) ? ItemQualityColor[colourIndex] : ItemQualityColor[quality];
    if (GetChatViewLogic()->HasQualityOverride(typeId))
        link->colour = ItemQualityColor[quality];
    // Extra item data comes from the argument when one is given, otherwise from the item itself.
    if (const STRU_ITEM_EXT_INFO* info = extInfo ? extInfo : item->GetItemExtInfo())
        PackItemExtInfo(*info, *link);
    const wchar_t* name = item->GetName();
    chatFrame->AppendLink(box, L"【" + std::wstring(name ? name : L"") + L"】", link);
    if (count != 0)
        chatFrame->AppendRun(box, std::to_wstring(count) + L"个", kGainColour);
    box->EndNewParagraph();
}

// Adds the gain line to the chat frame when it exists, and the same sentence to the hint manager.
// Without item data, the quality is 0.
void AddItemTypeChatLine(uint32_t itemTypeId, const std::wstring& name, uint32_t count) {
    CGuiMgr* mgr = CGuiMgr::GetInstance();
    CWndMgr* wnd = mgr->GetWndMgr();
    auto* chat = wnd ? dynamic_cast<CChatFrame*>(wnd->GetDlg(L"ChatFrame", true)) : nullptr;
    IItemDataMgr* items = GetGlobalGameCore()->GetItemDataMgr();
    IItemData* data = items ? items->GetItemData(static_cast<int32_t>(itemTypeId)) : nullptr;
    // Counts above 65535 are clamped, so 70000 shows as 65535. A count of 0 shows no count at all.
    const uint16_t shownCount = static_cast<uint16_t>(std::min<uint32_t>(count, 0xFFFF));
    if (chat)
        chat->AddItemTypeLine(itemTypeId, name, shownCount, data ? data->GetGrade() : 0);
    if (CGuiHintMsgMgr* hints = mgr->GetHintMgr()) {
        const uint32_t n = itemTypeId % 100000000u;
        const bool egg = (n / 1000000u) == 4 && (n % 1000000u) / 1000u == 75;
        // The name is cut to 40 characters here, the same as in AddItemTypeLine.
        hints->NoteChatLine(std::wstring(egg ? L"你砸蛋获得" : L"你获得") + L"【" + name.substr(0, 40) + L"】" +
                                (shownCount ? std::to_wstring(shownCount) + L"个" : L""),
                            kGainColour);
    }
}

// Quality is clamped to 5 before indexing, so any grade stays inside ItemQualityColor.
void CChatFrame::AddItemTypeLine(uint32_t itemTypeId, const std::wstring& name, uint16_t count, uint8_t quality) {
    if (!m_pMainBox)
        return;
    CEGUI::CRichEdit* box = m_pMainBox;
    box->BeginNewParagraph();
    AppendTag(box, L"ChatImage_SysCheck");
    const uint32_t n = itemTypeId % 100000000u;
    AppendRun(box, ((n / 1000000u) == 4 && (n % 1000000u) / 1000u == 75) ? L"你砸蛋获得" : L"你获得", kGainColour);
    auto* link = new STRU_FORMAT_ITEM_LINK;
    link->itemTypeId = itemTypeId;
    link->colour = ItemQualityColor[std::min<uint8_t>(quality, 5)];
    AppendLink(box, L"【" + name.substr(0, 40) + L"】", link);
    if (count != 0)
        AppendRun(box, std::to_wstring(count) + L"个", kGainColour);
    box->EndNewParagraph();
}

// Empty text is ignored. This path goes through BeforeAppend and AfterAppend, like channel lines.
void CChatFrame::AddSystemLine(const std::wstring& text, uint32_t colour) {
    if (!m_pMainBox || text.empty())
        return;
    CEGUI::CRichEdit* box = m_pMainBox;
    BeforeAppend(box);
    box->BeginNewParagraph();
    AppendTag(box, L"ChatImage_SysCheck");
    // A colour whose top byte is zero, such as 0x00FF0000, is replaced by kGainColour.
    AppendRun(box, text, colour >= 0x01000000u ? colour : kGainColour);
    box->EndNewParagraph();
    AfterAppend(box);
}

}  // namespace KZ
