# Writes the pet inspection window's layout: python3 tools/layouts/pet_see_layout.py assets/datafiles/layouts/PetSeeFrame.layout
import sys
out = []
def w(d, s): out.append('  ' * d + s)
def win(typ, name, a, props=()):
    w(2, '<Window type="%s" name="%s">' % (typ, name))
    w(3, '<Property name="Area" value="{{0,%d},{0,%d},{0,%d},{0,%d}}"/>' % a)
    for k, v in props:
        w(3, '<Property name="%s" value="%s"/>' % (k, v))
    w(2, '</Window>')
TEXT = [("FrameEnabled", "false"), ("BackgroundEnabled", "false")]
def text(name, a, t=""): win("GameLook/StaticText", name, a, TEXT + [("Text", t)])
def image(name, a, hidden=False): win("GameLook/StaticImage", name, a, [("Visible", "false")] if hidden else [])

w(0, '<?xml version="1.0" encoding="UTF-8"?>')
w(0, '<GUILayout version="4">')
w(1, '<Window type="GameLook/FrameWindow" name="PetSeeFrame">')
w(2, '<Property name="Area" value="{{0,155},{0,55},{0,645},{0,545}}"/>')
w(2, '<Property name="Visible" value="false"/>')
w(2, '<Property name="Text" value="宠物查看"/>')
win("GameLook/Button", "CloseButton", (450, 4, 474, 28), [("Text", "X")])
image("Icon", (10, 34, 150, 174))
for i, name in enumerate(["IconDesc", "IconDesc1", "IconDesc2"]):
    image(name, (10 + i * 34, 178, 42 + i * 34, 198), hidden=i > 0)
image("IconDesc3", (112, 178, 150, 198))
image("IconDesc4", (112, 200, 150, 220), hidden=True)
middle = [("NameColon", "名字", "Name"), ("LvColon1", "等级", "Lv"), ("LvColon2", "品质", "Lv2"),
          ("RUTColon", "携带", "Lv1"), ("PopularityColon", "忠诚", "Popularity"), ("IDColon", "经验", "PointCount"),
          ("HPColon", "生命", "HP"), ("MPColon", "法力", "MP"), ("AttackColon", "物攻", "Attack"),
          ("DefenseColon", "物防", "Defense"), ("MagicAttackColon", "魔攻", "MagicAttack"),
          ("MagicDefenseColon", "魔防", "MagicDefense"), ("SpeedColon", "速度", "Speed"),
          ("HitRateColon", "命中", "HitRate"), ("DodgeColon", "闪避", "Dodge")]
for row, (label, caption, value) in enumerate(middle):
    y = 34 + row * 20
    text(label, (156, y, 208, y + 20), caption)
    text(value, (210, y, 300, y + 20))
right = [("StrengthColon", "力量", "Strength", None), ("AgilityColon", "敏捷", "Agility", None),
         ("ConstitutionColon", "体质", "Constitution", None), ("IntellectColon", "智力", "Intellect", None),
         ("HealthColon", "耐力", "Health", None), ("RaceLabel", "种族", "LivingPointCount", None),
         ("HpLabel", "生命资质", "HpBarText", "Img1"), ("AttackLabel", "物攻资质", "AttackBarText", "Img2"),
         ("DefenseLabel", "物防资质", "DefenseBarText", "Img3"), ("MagicAttackLabel", "魔攻资质", "MagicAttackBarText", "Img4"),
         ("MagicDefenseLabel", "魔防资质", "MagicDefenseBarText", "Img5"), ("SpeedLabel", "速度资质", "SpeedBarText", "Img6"),
         ("GrowthLabel", "成长", "GrowthBarText", "Img7"), ("SavvyLabel", "悟性", "LivingDodge", "Img8")]
for row, (label, caption, value, img) in enumerate(right):
    y = 34 + row * 20
    text(label, (306, y, 378, y + 20), caption)
    text(value, (380, y, 440, y + 20))
    if img:
        image(img, (444, y + 2, 460, y + 18))
image("Img0", (462, 154, 474, 166))
y = 34 + len(right) * 20
text("ExpLabel", (306, y, 346, y + 20), "经验")
win("GameLook/ProgressBar", "Experience", (348, y + 3, 420, y + 17))
text("ExperienceDesc", (422, y, 474, y + 20))
for k in range(1, 7):
    x = 10 + (k - 1) * 50
    image("FreeImg%d" % k, (x, 340, x + 16, 356))
    text("FreeImg%dText" % k, (x + 18, 338, x + 48, 358))
for k in range(3):
    image("MK1ItemSlot%d%d" % (k, k), (10 + k * 36, 364, 42 + k * 36, 396))
for n in range(8):
    x = 126 + n * 36
    image("Slot%02d" % n, (x, 364, x + 32, 396))
    image("LockImg%d" % (n + 1), (x + 22, 364, x + 32, 374), hidden=True)
win("GameLook/RichEdit", "PetDesc", (10, 400, 470, 438))
w(1, '</Window>')
w(0, '</GUILayout>')
open(sys.argv[1], "w").write("\n".join(out) + "\n")
