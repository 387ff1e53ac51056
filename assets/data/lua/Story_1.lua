-- A short story scene: the screen darkens, letterbox bands close in, an old man speaks, and the
-- interface comes back when everything has ended. Times are milliseconds on the script clock.
BeginScriptScene()
StartScreenFade(500, 300, 500, 0)
StartScreenEffect(0, 4000, 60, 60)
-- ShowScriptText(backdrop w, h, backdrop, text left, top, text, font, dwell, new page,
--                hero speaks, speaker, colour, portrait, portrait left, top, panel, due)
ShowScriptText(800, 600, "", 40, 480, "年轻人，/s，欢迎来到这片土地。\n先去村口找铁匠吧。", "ChatFontLarge",
               600, 1, 0, "老村长", -1, "", 20, 300, "", 1500)
ShowFormatText2("我明白了。", 5000)
SortScriptLists()
