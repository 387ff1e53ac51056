#!/usr/bin/env python3
"""Writes the layouts of the skill windows (shortcut bar, skill book, study and profession windows).

Every window carries its flat name ("Frame/Leaf") as a registered name, so the frames find widgets
nested in pages and groups by the names they look up. Run from the repository root."""
import os
from xml.sax.saxutils import quoteattr

OUT = "assets/datafiles/layouts"


def W(kind, name, x, y, w, h, props=None, children=None):
    return {"type": "GameLook/" + kind if "/" not in kind and kind != "DefaultWindow" else kind,
            "name": name, "area": (x, y, w, h), "props": props or {}, "children": children or []}


def render(win, frame, depth, root=False):
    pad = "  " * depth
    out = [f'{pad}<Window type="{win["type"]}" name="{win["name"]}">']
    x, y, w, h = win["area"]
    if root and "Area" in win["props"]:
        pass
    elif root:
        # Centred by the frame at creation.
        out.append(f'{pad}  <Property name="Area" value="{{{{0,0}},{{0,0}},{{0,{w}}},{{0,{h}}}}}"/>')
    else:
        out.append(f'{pad}  <Property name="Area" value="{{{{0,{x}}},{{0,{y}}},{{0,{x + w}}},{{0,{y + h}}}}}"/>')
    for k, v in win["props"].items():
        out.append(f'{pad}  <Property name="{k}" value={quoteattr(v)}/>')
    for c in win["children"]:
        out += render(c, frame, depth + 1)
    if not root:
        out.append(f'{pad}  <UserString name="RegName" value="{frame}/{win["name"]}"/>')
    out.append(f"{pad}</Window>")
    return out


def write(frame, w, h, children, extra=None):
    root = {"type": "GameLook/FrameWindow", "name": frame, "area": (0, 0, w, h),
            "props": dict({"Visible": "false", "Text": "", "TitlebarEnabled": "false"}, **(extra or {})), "children": children}
    lines = ['<?xml version="1.0" encoding="UTF-8"?>', '<GUILayout version="4">'] + render(root, frame, 1, True) + ["</GUILayout>"]
    with open(os.path.join(OUT, frame + ".layout"), "w", encoding="utf-8") as f:
        f.write("\n".join(lines) + "\n")


def text(name, x, y, w, h, value=""):
    return W("StaticText", name, x, y, w, h, {"Text": value, "FrameEnabled": "false", "BackgroundEnabled": "false"})


def image(name, x, y, w, h, children=None, framed=False):
    return W("StaticImage", name, x, y, w, h, {"FrameEnabled": "true" if framed else "false"}, children)


def button(name, x, y, w, h, value):
    return W("Button", name, x, y, w, h, {"Text": value})


def rich(name, x, y, w, h):
    return W("RichEdit", name, x, y, w, h)


def fastkey():
    kids = [image("BG", 0, 0, 340, 40)]
    for i in range(8):
        kids.append(image(f"SKImage1_{i}", 2 + 36 * i, 2, 36, 36))
    for i in range(8):
        kids.append(image(f"Button{i + 1}", 4 + 36 * i, 4, 32, 32))
    kids.append(button("MinButton", 296, 4, 20, 32, "-"))
    kids.append(button("MaxButton", 318, 4, 20, 32, "+"))
    write("FastkeyFrame", 340, 40, kids, {"FrameEnabled": "false", "TitlebarEnabled": "false",
                                            "Area": "{{0.5,-170},{1,-124},{0.5,170},{1,-84}}"})


def battle_rows(prefix_rows):
    rows = []
    for i in range(6):
        rows.append(image(f"SKImage1_{i}", 4, 4 + 42 * i, 200, 40, [
            image(f"SKImage1Skill_{i}", 4, 4, 32, 32),
            text(f"SKImage1Text{i}", 40, 4, 110, 32),
            text(f"LVImage1Text{i}", 152, 4, 44, 32)], framed=True))
    return rows


def skill_slots(with_frames=True):
    kids = []
    for k in range(3):
        kids.append(image(f"BagText0_{k}", 210 + 70 * k, 4, 66, 70, [
            image(f"Skill0_{k}", 17, 4, 32, 32),
            text(f"0BagImageText{k}", 2, 40, 62, 26)], framed=True))
    kids.append(image("BagText1_1", 420, 4, 66, 70, [
        image("Skill1_1", 17, 4, 32, 32),
        text("0Bag1ImageText1", 2, 40, 62, 26)], framed=True))
    return kids


def player_skill():
    pages = []
    p0 = battle_rows(True) + skill_slots() + [
        rich("ImageText", 210, 80, 276, 100),
        rich("ImageText_0", 210, 184, 276, 70),
        text("BatImage3Text1", 210, 258, 120, 22)]
    pages.append(W("DefaultWindow", "SKImage1", 0, 0, 492, 300, {"Text": "战斗"}, p0))
    p1 = []
    for i in range(6):
        p1.append(image(f"FreeBagText0_{i}", 4, 4 + 42 * i, 236, 40, [
            image(f"FreeSkill0_{i}", 4, 4, 32, 32),
            text(f"Free0BagImageText{i}", 40, 4, 90, 32),
            text(f"Free0BagLvText{i}", 132, 4, 50, 32),
            button(f"FreeDelButton{i}", 186, 8, 44, 24, "删除")], framed=True))
    p1 += [image("FreeBagChange", 250, 4, 236, 40, [
        image("FreeBagChangeSkl", 4, 4, 32, 32), text("FreeBagChangeDesc", 40, 4, 190, 32)], framed=True),
        rich("FreeImageText", 250, 48, 236, 170),
        text("BagImage3Text6", 250, 222, 120, 22)]
    pages.append(W("DefaultWindow", "FreeDomImage1", 0, 0, 492, 300, {"Text": "自由"}, p1))
    pages.append(W("DefaultWindow", "MilitaryImage1", 0, 0, 492, 300, {"Text": "军团"},
                   [rich("MilitaryImageText", 4, 4, 484, 120)]))
    p3 = []
    for i in range(5):
        p3.append(image(f"LFImage1_{i}", 4, 4 + 42 * i, 200, 40, [
            image(f"LFImage1Skill_{i}", 4, 4, 32, 32),
            text(f"LFImage1Text{i}", 40, 4, 100, 32),
            text(f"LFLVImage1Text{i}", 144, 4, 52, 32)], framed=True))
    p3 += [rich("LF1ImageText", 210, 4, 278, 140), rich("LF1ImageText1", 210, 148, 278, 60),
           button("ProduceBtn", 210, 216, 80, 26, "制作"), button("LF1FogBtn", 300, 216, 80, 26, "遗忘")]
    pages.append(W("DefaultWindow", "LFImage1", 0, 0, 492, 300, {"Text": "生活"}, p3))
    pages.append(W("DefaultWindow", "GuildImage1", 0, 0, 492, 300, {"Text": "家族"},
                   [image("JZBagImage1", 4, 4, 300, 190), image("JZBagImage1_0", 4, 198, 300, 90),
                    rich("JZImageText", 310, 4, 178, 140)]))
    p5 = []
    for i in range(8):
        col, row = i % 2, i // 2
        p5.append(image(f"OtherRow{i}", 4 + 150 * col, 4 + 42 * row, 146, 40, [
            image(f"OtherIcon{i}", 4, 4, 32, 32),
            text(f"OtherName{i}", 40, 4, 60, 32),
            text(f"OtherLevel{i}", 102, 4, 40, 32)], framed=True))
    p5 += [rich("OtherSklImageText", 306, 4, 182, 150), text("OtherSkDesc", 306, 158, 120, 22),
           button("OtherSkUseBtn", 306, 186, 80, 26, "使用"), text("OtherSkText4", 4, 180, 290, 22, "")]
    pages.append(W("DefaultWindow", "OtherSklImage", 0, 0, 492, 300, {"Text": "其他"}, p5))
    pages.append(W("DefaultWindow", "MarryImage1", 0, 0, 492, 300, {"Text": "婚姻"},
                   [image("MarryBagImage1", 4, 4, 300, 120), rich("MarryImageText", 310, 4, 178, 140)]))
    tab = W("TabControl", "TabPage", 10, 6, 500, 360, {"TabHeight": "{0,26}"}, pages)
    write("PlayerSkillFrame", 520, 400, [tab, button("Close", 466, 370, 44, 22, "关闭")],
          {"Text": "技能"})


def study():
    kids = battle_rows(False)
    kids += skill_slots()
    kids += [rich("ImageText", 210, 80, 276, 90), rich("ImageText_0", 210, 174, 276, 60),
             text("BatImage3Text1", 210, 238, 90, 22),
             text("Point1", 4, 264, 96, 22), text("Point2", 104, 264, 96, 22),
             text("GoldTextBind", 210, 264, 90, 22), text("Crystal0_1", 304, 264, 90, 22),
             text("GoldText", 210, 290, 90, 22), text("Crystal0", 304, 290, 90, 22),
             button("UpBtn", 4, 296, 80, 26, "学习"), button("Close", 420, 296, 66, 26, "关闭")]
    write("BattleSkillStudyFrame", 512, 360, [W("DefaultWindow", "Body", 4, 4, 492, 330, {}, kids)],
          {"Text": "技能学习"})


def sel_life():
    kids = []
    for i in range(10):
        col = 0 if i < 3 else 1
        row = i if i < 3 else i - 3
        kids.append(image(f"LFImage1_{i}", 4 + 170 * col, 4 + 38 * row, 166, 36, [
            image(f"LFImage1Skill_{i}", 2, 2, 32, 32),
            text(f"LFImage1Text{i}", 36, 2, 76, 32),
            text(f"LFLVImage1Text{i}", 114, 2, 48, 32)], framed=True, ))
        kids[-1]["props"]["ID"] = "255"
    kids += [rich("ImageText", 344, 4, 150, 180),
             text("Crystal0_1", 344, 190, 72, 22), text("Point1", 420, 190, 74, 22),
             text("GoldText", 344, 216, 72, 22), text("Crystal0", 420, 216, 74, 22),
             text("Point2", 344, 242, 150, 22),
             button("StudyBtn", 344, 268, 70, 26, "学习"), button("Close", 424, 268, 70, 26, "关闭")]
    write("SelLifeProFrame", 516, 330, [W("DefaultWindow", "Body", 2, 4, 498, 300, {}, kids)],
          {"Text": "生活技能"})


if __name__ == "__main__":
    fastkey()
    player_skill()
    study()
    sel_life()
