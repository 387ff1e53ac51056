#!/usr/bin/env python3
"""Writes the layouts of the arena windows: centre, hall, queue, match, general choice, practice
setup, generals and result. Run from the repository root."""
from skill_layouts import W, write, text, image, button


def close(x):
    return button("CloseButton", x, 6, 24, 22, "X")


def centre():
    write("ArenaCenterFrame", 220, 200, [
        text("Title", 12, 6, 120, 22, "竞技场"), close(190),
        button("Btn1", 40, 40, 140, 30, "竞技大厅"),
        button("Btn2", 40, 84, 140, 30, "武将练习"),
        button("Btn3", 40, 128, 140, 30, "武将解锁")])


def hall():
    tab = W("TabControl", "TabCtrl", 12, 34, 536, 30, {"TabHeight": "{0,24}"}, [
        W("DefaultWindow", "Tab0", 0, 0, 536, 6, {"Text": "我的战绩"}),
        W("DefaultWindow", "Tab1", 0, 0, 536, 6, {"Text": "正在比赛"})])
    record = image("ArenaImage", 12, 70, 536, 290, [
        text("HistoryLabel", 20, 20, 120, 24, "胜利场次："), text("ArenaHistoryDesc", 150, 20, 120, 24),
        text("HistoryLabel2", 20, 56, 120, 24, "失败场次："), text("ArenaHistoryDesc2", 150, 56, 120, 24),
        text("NumberLabel", 20, 92, 120, 24, "竞技编号："), text("ArenaNumberDesc", 150, 92, 120, 24),
        text("JFLabel", 20, 128, 120, 24, "竞技积分："), text("ArenaJFDesc", 150, 128, 120, 24),
        button("OkButton", 20, 240, 90, 28, "报名"), button("CanButton", 120, 240, 90, 28, "取消")],
        framed=True)
    battles = image("ArenaImage2", 12, 70, 536, 290, [
        W("MultiColumnList", "ArenaList2", 6, 6, 524, 240),
        button("Button4", 6, 254, 100, 28, "观看甲方"), button("Button5", 116, 254, 100, 28, "观看乙方"),
        button("Button1", 226, 254, 80, 28, "刷新")], framed=True)
    battles["props"]["Visible"] = "false"
    write("ArenaFrame", 560, 410, [
        text("Title", 12, 6, 120, 22, "竞技大厅"), close(530), tab, record, battles,
        button("SystemButton", 12, 370, 90, 28, "技能"), button("RemoveButton", 112, 370, 90, 28, "武将"),
        button("HelpButton", 212, 370, 90, 28, "帮助")])


def queue():
    write("SignArenaFrame", 240, 110, [
        text("Desc", 12, 12, 216, 40, "正在等待对手……"),
        button("CancelButton", 70, 66, 100, 28, "退出排队")])
    write("FindBattlePlayerFrame", 320, 190, [
        text("Title", 12, 6, 200, 22, "找到对手"), close(290),
        text("Text1", 12, 40, 296, 24, "等待对方已确定"),
        W("ProgressBar", "ProgressBar1", 12, 76, 250, 20), text("ProductDesc", 268, 74, 40, 24, "0"),
        button("OKButton", 40, 130, 100, 30, "接受"), button("CancelButton", 180, 130, 100, 30, "拒绝")])


def choose():
    kids = [text("Title", 12, 6, 200, 22, "选将"), close(590),
            image("MasterViewbg1", 12, 34, 596, 84, framed=True),
            image("MasterViewbg2", 12, 34, 596, 84, framed=True),
            image("Slot0", 20, 40, 64, 64), text("ArenaLevel1Desc", 90, 44, 80, 22), text("ArenaJob1Desc", 90, 72, 110, 22),
            image("Slot1", 536, 40, 64, 64), text("ArenaLevel2Desc", 440, 44, 80, 22), text("ArenaJob2Desc", 410, 72, 120, 22),
            image("ArenaBagImage0_1", 214, 44, 190, 66, framed=True)]
    for k in range(4):
        kids.append(image(f"BagImage_{k + 1}", 220 + 46 * k, 52, 40, 40, framed=True))
    for k in range(3):
        kids.append(image(f"BagImage_{k + 5}", 230 + 56 * k, 126, 40, 40, framed=True))
        kids.append(image(f"ChooseBla_{k + 5}", 230 + 56 * k, 126, 40, 40))
    for g in range(3):
        for r in range(6):
            k = 6 * g + r
            kids.append(image(f"BG_{k + 1}", 12 + 200 * g, 174 + 40 * r, 196, 38, [
                image(f"BagImage{k + 1}", 3, 3, 32, 32),
                text(f"NameText{k + 1}", 40, 8, 80, 22), text(f"ProText{k + 1}", 122, 8, 70, 22)], framed=True))
    kids += [text("Exp1", 12, 420, 330, 22, "请在30秒内选择两名武将出战"),
             text("Exp2", 12, 420, 330, 22, "选择两名武将开始练习"),
             W("ProgressBar", "ProgressBar", 12, 448, 280, 18), text("ProductDesc", 298, 446, 40, 22, "0"),
             button("CloseBtn", 508, 440, 100, 30, "确定"), button("BeginBtn", 508, 440, 100, 30, "开始练习"),
             button("UpBtn", 396, 440, 100, 30, "上一步")]
    write("ChooseArenaFrame", 620, 484, kids)


def practice():
    kids = [text("Title", 12, 6, 200, 22, "练习设置"),
            text("CountLabel", 12, 38, 90, 22, "对手人数："),
            W("Combobox", "Ctrl1_0", 104, 36, 80, 100, {"ReadOnly": "true"}),
            text("LevelLabel", 196, 38, 90, 22, "对手等级："),
            W("Combobox", "Ctrl1_1", 288, 36, 80, 160, {"ReadOnly": "true"}),
            text("BoxLabel", 12, 74, 200, 22, "对手形象：")]
    for k in range(3):
        kids.append(image(f"BagImage_{k + 1}", 40 + 110 * k, 100, 48, 48, framed=True))
        kids.append(image(f"GenralBla_{k + 1}", 40 + 110 * k, 100, 48, 48))
    kids.append(text("FaceLabel", 12, 160, 300, 22, "左键选择形象，右键取消："))
    for f in range(6):
        kids.append(image(f"BagImage_{f + 4}", 12 + 60 * f, 188, 48, 48, framed=True))
    kids += [button("UpBtn", 60, 256, 100, 30, "返回"), button("DownBtn", 220, 256, 100, 30, "下一步")]
    write("ArenaGenralInfoFrame", 380, 300, kids)


def generals():
    kids = [text("Title", 12, 6, 200, 22, "竞技武将"), close(560),
            text("PointsLabel", 12, 34, 100, 22, "解锁积分："), text("ArenaID2Desc", 114, 34, 100, 22)]
    for k in range(18):
        col, row = k % 6, k // 6
        x, y = 12 + 94 * col, 64 + 100 * row
        kids.append(image(f"Cell{k + 1}", x, y, 90, 96, [
            image(f"BagImage{k + 1}", 29, 4, 32, 32), image(f"Rel{k + 1}", 29, 4, 32, 32),
            text(f"NameText{k + 1}", 4, 40, 82, 22),
            button(f"RelBtn{k + 1}", 15, 66, 60, 24, "解锁")], framed=True))
    write("ArenaGenralFrame", 590, 372, kids)


def result():
    kids = [text("Title", 12, 6, 200, 22, "竞技结果"),
            text("ArenaResult", 20, 36, 100, 24), text("ArenaResult2", 420, 36, 100, 24),
            text("TimeLabel", 130, 36, 90, 24, "比赛用时："), text("ArenaTimeDesc", 222, 36, 180, 24)]
    for k in range(6):
        side, row = k // 3, k % 3
        x, y = 12 + 300 * side, 68 + 58 * row
        kids += [image(f"Slot{k}", x, y, 52, 52, framed=True),
                 text(f"ArenaName{k}Desc", x + 58, y + 2, 110, 22), text(f"ArenaLevel{k}Desc", x + 170, y + 2, 60, 22),
                 text(f"ArenaJob{k}Desc", x + 58, y + 28, 110, 22)]
    labels = [("JF", "积分"), ("TimeExp", "时间经验"), ("WinExp", "胜利经验"), ("Coin", "铜币"), ("WH", "武魂")]
    for i, (key, label) in enumerate(labels):
        y = 248 + 24 * i
        kids += [text(f"{key}Label", 12, y, 90, 22, label + "："), text(f"Arena{key}Desc", 104, y, 120, 22),
                 text(f"{key}Label1", 312, y, 90, 22, label + "："), text(f"Arena{key}Desc1", 404, y, 120, 22)]
    kids += [text("WXLabel", 12, 368, 90, 22, "武勋："), text("ArenaWXDesc", 104, 368, 120, 22),
             text("StateText_1", 312, 368, 230, 22),
             button("Btn1", 60, 402, 120, 30, "再打一场"), button("Btn2", 220, 402, 120, 30, "离开并报名"),
             button("Btn3", 380, 402, 120, 30, "离开")]
    write("ArenaResultFrame", 560, 444, kids)


if __name__ == "__main__":
    centre()
    hall()
    queue()
    choose()
    practice()
    generals()
    result()
