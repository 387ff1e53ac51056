-- Training 1, step 1: point the new player at the bag button.
-- StartGuide(key, step, frame, left, top, width, height, tip, kind, item type, particle, target window)
StartGuide(1, 1, "FuncBar2Frame", 52, 6, 40, 34, "点击这里打开背包", 0, 0, 0, "BagButton")
