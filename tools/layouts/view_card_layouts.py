#!/usr/bin/env python3
"""Writes the player view, magic card and card item layouts into assets/datafiles/layouts/."""
import os
import sys

OUT = os.path.join(os.path.dirname(os.path.abspath(__file__)), '..', '..', 'assets', 'datafiles', 'layouts')
T, I, S, B = 'GameLook/StaticText', 'GameLook/StaticImage', 'GameLook/ItemSlot', 'GameLook/Button'


class Layout:
    def __init__(self, frame):
        self.frame, self.out = frame, []

    def w(self, ind, typ, name, a, props=(), children=None, text=None, reg=True):
        sp = '  ' * ind
        area = '{{0,0},{0,0},{1,0},{1,0}}' if a is None else '{{0,%d},{0,%d},{0,%d},{0,%d}}' % a
        self.out.append('%s<Window type="%s" name="%s">' % (sp, typ, name))
        self.out.append('%s  <Property name="Area" value="%s"/>' % (sp, area))
        if typ == T:
            self.out.append('%s  <Property name="FrameEnabled" value="false"/>' % sp)
            self.out.append('%s  <Property name="BackgroundEnabled" value="false"/>' % sp)
        for k, v in props:
            self.out.append('%s  <Property name="%s" value="%s"/>' % (sp, k, v))
        if text is not None:
            self.out.append('%s  <Property name="Text" value="%s"/>' % (sp, text))
        if children:
            children(ind + 1)
        if reg:
            self.out.append('%s  <UserString name="RegName" value="%s/%s"/>' % (sp, self.frame, name))
        self.out.append('%s</Window>' % sp)

    def write(self, root_type, size, body, root_name=None):
        lines = ['<?xml version="1.0" encoding="UTF-8"?>', '<GUILayout version="4">',
                 '  <Window type="%s" name="%s">' % (root_type, root_name or self.frame),
                 '    <Property name="Area" value="{{0,0},{0,0},{0,%d},{0,%d}}"/>' % size,
                 '    <Property name="Visible" value="false"/>']
        body(2)
        lines += self.out + ['  </Window>', '</GUILayout>']
        with open(os.path.join(OUT, (root_name or self.frame) + '.layout'), 'w', encoding='utf-8') as f:
            f.write('\n'.join(lines) + '\n')


def see_info():
    L = Layout('SeeInfoFrame')
    w = L.w

    def equip(ind):
        for k in range(6):
            y = 4 + 46 * k
            w(ind, I, 'FreeImg%d' % (k + 1), (6, y + 10, 28, y + 32))
            w(ind, T, 'FreeImg%dText' % (k + 1), (30, y + 10, 84, y + 32), text='')
        left = ['SlotFeet', 'SlotBelt', 'SlotBody', 'SlotHead', 'SlotHander1', 'SlotNeck']
        right = ['SlotHander2', 'SlotWeapon', 'SlotFinger2', 'SlotFinger1', 'SlotTool1', 'Car']
        for k, n in enumerate(left):
            w(ind, S, n, (90, 4 + 46 * k, 134, 48 + 46 * k))
        w(ind, I, 'Preview', (140, 4, 330, 240))
        for k, n in enumerate(right):
            w(ind, S, n, (336, 4 + 46 * k, 380, 48 + 46 * k))
        for k in range(3):
            w(ind, S, 'Consume%d' % k, (150 + 60 * k, 248, 190 + 60 * k, 288))

    def master(ind):
        rows = [('昵称', 'MasterName'), ('年龄', 'MasterAge'), ('性别', 'MasterSex'), ('省份', 'MasterProvince'),
                ('城市', 'MasterCity'), ('星座', 'Horoscope'), ('生肖', 'ChineseSize')]
        for k, (lab, n) in enumerate(rows):
            y = 4 + 26 * k
            w(ind, T, 'Label%d' % k, (6, y, 50, y + 22), text=lab)
            w(ind, T, n, (54, y, 250, y + 22), text='')
        w(ind, T, 'SignLabel', (6, 188, 80, 210), text='个人签名')
        w(ind, 'GameLook/MultiLineEditbox', 'MasterSign', (6, 212, 250, 288), text='')
        w(ind, I, 'Slot0', (260, 4, 324, 68))
        for k, n in enumerate(['PetID', 'PetName', 'PetSex']):
            w(ind, T, n, (330, 4 + 22 * k, 510, 24 + 22 * k), text='')
        for k, (lab, y, n) in enumerate([('技能', 76, 'PetLv'), ('等级', 124, 'PetLV1'), ('帮会', 148, 'GuildName'),
                                          ('生日', 172, 'PetBirth')]):
            w(ind, T, 'LabelB%d' % k, (260, y, 300, y + 22), text=lab)
            w(ind, T, n, (304, y, 510, y + 22), text='')
        w(ind, I, 'JZSkill_0', (260, 100, 282, 122))
        w(ind, T, 'JZBagImageText0', (286, 100, 384, 122), text='')
        w(ind, I, 'JZSkill_1', (390, 100, 412, 122))
        w(ind, T, 'JZBagImageText1', (416, 100, 510, 122), text='')
        w(ind, I, 'AmityImg1', (260, 196, 282, 218))
        w(ind, T, 'AmityDegree', (286, 196, 384, 218), text='')
        w(ind, 'GameLook/Checkbox', 'PKBtn', (390, 196, 470, 218), text='PK')
        w(ind, T, 'LabelB4', (260, 222, 300, 244), text='婚姻')
        w(ind, T, 'Marry', (304, 222, 510, 244), text='')
        w(ind, T, 'LabelB5', (260, 246, 300, 268), text='会员')
        w(ind, T, 'Price', (304, 246, 510, 268), text='')

    def tabs(ind):
        w(ind, 'DefaultWindow', 'EquipView', None, children=equip, text='装备')
        w(ind, 'DefaultWindow', 'MasterView', None, children=master, text='资料')
        w(ind, 'DefaultWindow', 'PetView', None, text='宠物')

    def root(ind):
        w(ind, T, 'TitleText', (14, 8, 134, 32), text='查看信息')
        w(ind, B, 'CloseButton', (506, 8, 530, 32), text='X')
        w(ind, 'GameLook/TabControl', 'TabCtrl', (10, 36, 530, 356), props=[('TabHeight', '{0,26}')], children=tabs)
        for n in range(1, 16):
            x = 10 + 30 * (n - 1)
            w(ind, I, 'Button%d' % n, (x, 362, x + 24, 386))
        for n, t, x0, x1 in [('Application', '申请入会', 10, 92), ('GiftBtn', '送礼', 98, 158), ('TalkBtn', '聊天', 164, 224),
                             ('TeamBtn', '组队', 230, 290), ('FriendBtn', '加好友', 296, 372), ('VedioBtn', '视频', 378, 438)]:
            w(ind, B, n, (x0, 404, x1, 432), text=t)

    L.write('GameLook/StaticImage', (540, 444), root)


def card_item():
    L = Layout('MagicCardItemFrame')

    def root(ind):
        L.w(ind, I, 'Frame', (0, 0, 44, 52), props=[('ID', '2')], reg=False)
        L.w(ind, I, 'Pic', (6, 6, 38, 38), props=[('ID', '1')], reg=False)

    L.write('GameLook/StaticImage', (44, 52), root)


def magic_card():
    L = Layout('MagicCardFrame')
    w = L.w
    RE = 'GameLook/RichEdit'

    def buff(ind):
        for k in range(5):
            x = 2 + 86 * k
            w(ind, B, 'HeadButton_%d' % (k + 1), (x, 2, x + 80, 24), text='套装%d' % (k + 1))
            for j in range(3):
                n = k * 3 + j + 1
                w(ind, I, 'Button%d' % n, (x + 2 + 26 * j, 28, x + 26 + 26 * j, 52))

    def info1(ind):
        w(ind, I, '1Icon1', (10, 10, 140, 150))
        for k in range(5):
            w(ind, I, 'HeadIcon%d' % (k + 1), (150 + 26 * k, 10, 172 + 26 * k, 32))
        w(ind, T, 'Pet1Name1', (150, 36, 440, 58), text='')
        w(ind, T, 'IllustratedBookDesc', (150, 62, 440, 84), text='')
        w(ind, RE, 'Icon', (150, 88, 440, 150))
        w(ind, RE, 'CardDesc', (10, 156, 440, 220))
        for lab, n, x, y in [('消耗体力', 'CostStamina', 10, 226), ('当前体力', 'NowStamina', 160, 226),
                             ('消耗金币', 'CurCoin', 10, 252), ('当前金币', 'NowCoin1', 160, 252)]:
            w(ind, T, 'Label' + n, (x, y, x + 70, y + 22), text=lab)
            w(ind, T, n, (x + 74, y, x + 146, y + 22), text='')
        w(ind, T, 'Text0_5', (10, 290, 54, 312), text='材料')
        w(ind, I, 'Slot1BG', (60, 280, 104, 324), children=lambda i: w(i, I, 'Icon1', (2, 2, 42, 42)))
        w(ind, I, 'Slot2BG', (110, 280, 154, 324), children=lambda i: w(i, I, 'Icon2', (2, 2, 42, 42)))
        w(ind, RE, 'CardDesc1', (160, 280, 440, 324))
        w(ind, B, 'MK1DecButton1', (10, 334, 34, 358), text='-')
        w(ind, 'GameLook/Editbox', 'MK1Edit01', (38, 334, 98, 358), text='0')
        w(ind, B, 'MK1IncButton1', (102, 334, 126, 358), text='+')
        w(ind, B, 'MK1Btn00', (132, 334, 184, 358), text='最大')
        w(ind, B, 'ChangeBtn', (190, 334, 260, 358), text='制作')
        w(ind, I, 'Img1', (300, 334, 440, 358))
        w(ind, I, 'BuffFrame', (10, 364, 440, 420), children=buff)

    def info2(ind):
        w(ind, T, 'Info2Text', (10, 10, 300, 32), text='卡片的样子')

    def tabs(names):
        def body(ind):
            for name, text in names:
                w(ind, 'DefaultWindow', name, None, text=text)
        return body

    def root(ind):
        w(ind, T, 'TitleText', (14, 8, 134, 32), text='魔卡')
        w(ind, B, 'CloseButton', (726, 8, 750, 32), text='X')
        w(ind, 'GameLook/TabControl', 'TabCtrl', (10, 36, 290, 66), props=[('TabHeight', '{0,26}')],
          children=tabs([('Category0', '初级'), ('Category1', '中级'), ('Category2', '高级')]))
        w(ind, 'GameLook/ScrollablePane', 'ScrollablePane1', (10, 70, 290, 400))
        w(ind, 'GameLook/TabControl', 'TabCtrl1', (10, 404, 290, 432), props=[('TabHeight', '{0,26}')],
          children=tabs([('Page0', '第一页'), ('Page1', '第二页')]))
        w(ind, 'GameLook/Checkbox', 'check0', (10, 436, 160, 458), text='只显示已收集')
        w(ind, B, 'Close', (10, 470, 70, 496), text='关闭')
        w(ind, 'GameLook/TabControl', 'Tab', (300, 36, 750, 66), props=[('TabHeight', '{0,26}')],
          children=tabs([('InfoTab0', '图鉴'), ('InfoTab1', '卡片')]))
        w(ind, I, 'InfoPage1BG', (300, 70, 750, 500), children=info1)
        w(ind, I, 'InfoPage2BG', (300, 70, 750, 500), props=[('Visible', 'false')], children=info2)

    L.write('GameLook/StaticImage', (760, 510), root)


if __name__ == '__main__':
    see_info()
    card_item()
    magic_card()
    sys.exit(0)
