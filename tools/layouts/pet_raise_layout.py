# Writes the aptitude raise window's layout: python3 tools/layouts/pet_raise_layout.py assets/datafiles/layouts/PetNaturalUpFrame.layout
out = []
def w(depth, s): out.append('  ' * depth + s)
def area(x0, y0, x1, y1): return '{{0,%d},{0,%d},{0,%d},{0,%d}}' % (x0, y0, x1, y1)
def win(depth, typ, name, a, props=(), reg=True, children=None):
    w(depth, '<Window type="%s" name="%s">' % (typ, name))
    w(depth + 1, '<Property name="Area" value="%s"/>' % area(*a))
    for k, v in props:
        w(depth + 1, '<Property name="%s" value="%s"/>' % (k, v))
    if children:
        children(depth + 1)
    if reg:
        w(depth + 1, '<UserString name="RegName" value="NaturalUpFrame/%s"/>' % name)
    w(depth, '</Window>')
TEXT = [("FrameEnabled", "false"), ("BackgroundEnabled", "false")]
def text(d, name, a, t=""): win(d, "GameLook/StaticText", name, a, TEXT + [("Text", t)])
def button(d, name, a, t): win(d, "GameLook/Button", name, a, [("Text", t)])
def image(d, name, a, props=()): win(d, "GameLook/StaticImage", name, a, list(props))
HIDDEN = [("Visible", "false")]

def page(d, suffix, first_marker, second_marker, change):
    s = suffix
    def bg(name, picture):
        return lambda dd: image(dd, picture, (5, 5, 105, 105))
    win(d, "GameLook/StaticImage", "Slot0%sBG" % s, (0, 0, 110, 110), [], children=bg(0, "Slot0%s" % s))
    button(d, "Text0_0%s" % s, (114, 0, 196, 24), "选择主宠")
    button(d, "CancelButton%s" % ("_1" if change else "1"), (114, 30, 196, 54), "取消")
    win(d, "GameLook/StaticImage", "Slot1%sBG" % s, (204, 0, 314, 110), [], children=bg(0, "Slot1%s" % s))
    button(d, "Text0_1%s" % s, (318, 0, 396, 24), "选择副宠")
    button(d, "CancelButton%s" % ("_2" if change else "2"), (318, 30, 396, 54), "取消")
    text(d, "GuildInfo1%s" % s, (0, 114, 196, 134))
    text(d, "GuildInfo2%s" % s, (204, 114, 396, 134))
    for marker, x0, x1 in ((first_marker, 0, 196), (second_marker, 204, 396)):
        win(d, "GameLook/StaticText", "TitleBGImage%dBTn1" % marker, (x0, 136, x1, 156), TEXT + [("Text", "宠物类型不符"), ("Visible", "false")])
        win(d, "GameLook/StaticImage", "TitleBGImage%dBTn2" % marker, (x0, 158, x1, 178), HIDDEN,
            children=lambda dd, m=marker, x0=x0, x1=x1: text(dd, "TitleBGImage%dText2" % m, (0, 0, x1 - x0, 20)))
    if change:
        for side, x0, prefix, lock in ((1, 0, "SK1Slot", "LockImg"), (2, 204, "SK2Slot", "1LockImg")):
            for i in range(8):
                image(d, "%s%d" % (prefix, i), (x0 + i * 24, 182, x0 + i * 24 + 22, 204))
                image(d, "%s%d" % (lock, i + 1), (x0 + i * 24 + 14, 182, x0 + i * 24 + 22, 190), HIDDEN)
        text(d, "GoldLabel_1", (204, 210, 254, 230), "花费:")
        text(d, "GoldText_1", (258, 210, 396, 230))
        button(d, "ComposeButton_1", (158, 236, 238, 260), "转换")
    else:
        image(d, "MK1ItemSlot00", (122, 60, 154, 92))
        win(d, "GameLook/RichEdit", "Slot2Desc", (0, 180, 196, 206), [])
        win(d, "GameLook/RichEdit", "Slot3Desc", (204, 180, 396, 206), [])
        text(d, "RangeLabel", (0, 210, 80, 230), "资质范围:")
        text(d, "GuildInfo3", (84, 210, 196, 230))
        text(d, "GoldLabel", (204, 210, 254, 230), "花费:")
        text(d, "GoldText", (258, 210, 396, 230))
        button(d, "ComposeButton", (158, 236, 238, 260), "提升")

w(0, '<?xml version="1.0" encoding="UTF-8"?>')
w(0, '<GUILayout version="4">')
w(1, '<Window type="GameLook/FrameWindow" name="PetNaturalUpFrame">')
w(2, '<Property name="Area" value="{{0,185},{0,80},{0,615},{0,520}}"/>')
w(2, '<Property name="Visible" value="false"/>')
w(2, '<Property name="Text" value="资质提升"/>')
text(2, "TitText", (12, 30, 300, 50))
button(2, "CloseButton", (384, 4, 408, 28), "X")
def tabs(d):
    for i, name in enumerate(["物攻", "魔攻", "物防", "魔防", "生命", "速度", "悟性", "转换"]):
        w(d, '<Window type="DefaultWindow" name="Page%d">' % i)
        w(d + 1, '<Property name="Area" value="{{0,0},{0,0},{1,0},{1,0}}"/>')
        w(d + 1, '<Property name="Text" value="%s"/>' % name)
        w(d, '</Window>')
win(2, "GameLook/TabControl", "TabCtrl", (12, 54, 408, 84), [("TabHeight", "{0,24}")], children=tabs)
win(2, "DefaultWindow", "Effect1", (12, 88, 408, 352), [], children=lambda d: page(d, "", 3, 4, False))
win(2, "DefaultWindow", "Effect2", (12, 88, 408, 352), [("Visible", "false")], children=lambda d: page(d, "_1", 1, 2, True))
win(2, "GameLook/RichEdit", "MsgDesc", (12, 356, 408, 392), [])
w(1, '</Window>')
w(0, '</GUILayout>')
import sys
open(sys.argv[1], "w").write("\n".join(out) + "\n")
