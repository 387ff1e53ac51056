#!/usr/bin/env python3
"""Writes the layouts of the guide map, the NPC search, the direction pad and the template preview.

    python3 tools/layouts/map_layouts.py assets/datafiles/layouts
"""
import os
import sys

HEAD = '<?xml version="1.0" encoding="UTF-8"?>\n<GUILayout version="4">\n'
TAIL = '</GUILayout>\n'


def area(x, y, w, h, rx=0, ry=0):
    return '{{%s,%d},{%s,%d},{%s,%d},{%s,%d}}' % (rx, x, ry, y, rx, x + w, ry, y + h)


def window(kind, name, props, children=(), strings=(), indent=4):
    pad = ' ' * indent
    out = [pad + '<Window type="%s" name="%s">' % (kind, name)]
    for key, value in props:
        out.append(pad + '  <Property name="%s" value="%s"/>' % (key, value))
    for child in children:
        out.append(child)
    for key, value in strings:
        out.append(pad + '  <UserString name="%s" value="%s"/>' % (key, value))
    out.append(pad + '</Window>')
    return '\n'.join(out)


def plain(x, y, w, h):
    return [('Area', area(x, y, w, h)), ('FrameEnabled', 'false'), ('BackgroundEnabled', 'false')]


NO_SLOT = {21, 23, 24, 29, 31, 32, 36, 39, 40, 41}
NO_WEATHER = NO_SLOT | {5, 33}
TOWNS = {1: '青石镇', 2: '落霞村', 3: '白鹭渡'}


def guide_map():
    slots = []
    index = 0
    for n in range(1, 43):
        if n in NO_SLOT:
            continue
        col, row = index % 8, index // 8
        index += 1
        x, y = 20 + col * 92, 60 + row * 120
        text = TOWNS.get(n, '野外%d' % n)
        slots.append(window('GameLook/Button', 'Slot%02d' % n, [('Area', area(x, y, 64, 24)), ('Text', text)],
                            strings=[('RegName', 'GuildMapFrame/Slot%02d' % n)], indent=8))
        if n not in NO_WEATHER:
            slots.append(window('GameLook/StaticImage', 'Weather%02d' % n, plain(x + 68, y + 4, 16, 16),
                                strings=[('RegName', 'GuildMapFrame/Weather%02d' % n)], indent=8))
    view1 = window('GameLook/StaticImage', 'View1', [('Area', area(0, 0, 760, 550)), ('Visible', 'false'),
                                                     ('FrameEnabled', 'true'), ('BackgroundEnabled', 'true')], slots)
    pictures = [
        window('GameLook/StaticImage', 'Map', plain(0, 0, 512, 420), strings=[('RegName', 'GuildMapFrame/Map')],
               indent=8),
        window('GameLook/StaticImage', 'Map1', plain(512, 0, 188, 420), strings=[('RegName', 'GuildMapFrame/Map1')],
               indent=8),
    ]
    view2 = window('GameLook/StaticImage', 'View2', plain(10, 40, 700, 420), pictures)
    backdrop = window('GameLook/StaticImage', 'View2bgbg',
                      [('Area', area(5, 14, 710, 449)), ('FrameEnabled', 'true'), ('BackgroundEnabled', 'true')])
    mbg = window('GameLook/StaticImage', 'Mbg', plain(10, 40, 700, 420))
    kinds = []
    for i, text in enumerate(['商', '功', '任', '其']):
        kinds.append(window('GameLook/Checkbox', 'Radio%d' % (i + 1), [('Area', area(14 + 45 * i, 19, 45, 25)),
                                                                         ('Text', text)]))
    buttons = [
        window('GameLook/Button', 'FindButton', [('Area', '{{1,-125},{0,19},{1,-80},{0,44}}'), ('Text', '查找')]),
        window('GameLook/Button', 'SwitchButton', [('Area', '{{1,-80},{0,19},{1,-35},{0,44}}'), ('Text', '世界')]),
        window('GameLook/Button', 'CloseButton', [('Area', '{{1,-30},{0,22},{1,-10},{0,42}}'), ('Text', 'X')]),
    ]
    root = window('GameLook/StaticImage', 'GuideMapFrame',
                  [('Area', '{{0.5,-360},{0.5,-230},{0.5,360},{0.5,230}}'), ('Visible', 'false'),
                   ('FrameEnabled', 'true'), ('BackgroundEnabled', 'true')],
                  [backdrop, mbg, view2, view1] + kinds + buttons, strings=[('RegPrefix', 'GuildMapFrame')], indent=2)
    return root


def npc_search():
    children = [
        window('GameLook/StaticText', 'Tit1', plain(12, 8, 200, 22) + [('Text', 'NPC查询')]),
        window('GameLook/Button', 'CloseButton', [('Area', '{{1,-30},{0,8},{1,-10},{0,28}}'), ('Text', 'X')]),
        window('GameLook/RadioButton', 'Check1', [('Area', area(12, 36, 80, 22)), ('Text', 'NPC')]),
        window('GameLook/RadioButton', 'Check2', [('Area', area(100, 36, 80, 22)), ('Text', '物品')]),
        window('GameLook/StaticText', 'Tit2', plain(12, 64, 90, 24) + [('Text', '输入npc名')]),
        window('GameLook/Editbox', 'KeyTxt', [('Area', area(104, 64, 200, 24)), ('MaxTextLength', '20')]),
        window('GameLook/Button', 'SearchBtn', [('Area', area(312, 64, 60, 24)), ('Text', '搜索')]),
        window('GameLook/MultiColumnList', 'ScripList', [('Area', area(12, 96, 390, 200))]),
        window('GameLook/Button', 'PrePageBtn', [('Area', area(12, 306, 60, 24)), ('Text', '上页'), ('Visible', 'false')]),
        window('GameLook/StaticText', 'CurPageLab', plain(80, 306, 60, 24) + [('Text', '1/1'), ('Visible', 'false')]),
        window('GameLook/Button', 'NextPageBtn', [('Area', area(148, 306, 60, 24)), ('Text', '下页'), ('Visible', 'false')]),
        window('GameLook/Button', 'GotoBtn', [('Area', area(322, 306, 80, 24)), ('Text', '前往')]),
    ]
    return window('GameLook/StaticImage', 'NpcSearchFrame',
                  [('Area', '{{0.5,-207},{0.5,-170},{0.5,207},{0.5,170}}'), ('Visible', 'false'),
                   ('FrameEnabled', 'true'), ('BackgroundEnabled', 'true')], children, indent=2)


def direction():
    children = [
        window('GameLook/Button', 'UpButton', [('Area', area(60, 8, 40, 30)), ('Text', '上')]),
        window('GameLook/Button', 'LeftButton', [('Area', area(14, 44, 40, 30)), ('Text', '左')]),
        window('GameLook/Button', 'RightButton', [('Area', area(106, 44, 40, 30)), ('Text', '右')]),
        window('GameLook/Button', 'DownButton', [('Area', area(60, 80, 40, 30)), ('Text', '下')]),
        window('GameLook/Button', 'UseButton', [('Area', area(6, 118, 84, 24)), ('Text', '使用套装')]),
        window('GameLook/Button', 'CancelButton', [('Area', area(96, 118, 58, 24)), ('Text', '取消')]),
    ]
    return window('GameLook/StaticImage', 'DirectionFrame',
                  [('Area', '{{1,-180},{1,-300},{1,-20},{1,-150}}'), ('Visible', 'false'),
                   ('FrameEnabled', 'true'), ('BackgroundEnabled', 'true')], children, indent=2)


def temp_preview():
    children = [
        window('GameLook/RichEdit', 'Text', [('Area', area(10, 10, 250, 60))]),
        window('GameLook/Button', 'OKButton', [('Area', area(16, 80, 70, 24)), ('Text', '使用')]),
        window('GameLook/Button', 'PreviewButton', [('Area', area(100, 80, 70, 24)), ('Text', '预览')]),
        window('GameLook/Button', 'CancelButton', [('Area', area(184, 80, 70, 24)), ('Text', '取消')]),
    ]
    return window('GameLook/StaticImage', 'TempPreviewFrame',
                  [('Area', '{{0,300},{0,240},{0,570},{0,354}}'), ('Visible', 'false'),
                   ('FrameEnabled', 'true'), ('BackgroundEnabled', 'true')], children, indent=2)


def main():
    out = sys.argv[1]
    for name, build in (('GuideMapFrame', guide_map), ('NpcSearchFrame', npc_search), ('DirectionFrame', direction),
                        ('TempPreviewFrame', temp_preview)):
        with open(os.path.join(out, name + '.layout'), 'w', encoding='utf-8') as f:
            f.write(HEAD + build() + '\n' + TAIL)


if __name__ == '__main__':
    main()
