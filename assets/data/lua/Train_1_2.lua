-- Training 1, step 2: then at the skill button.
StartGuide(1, 2, "FuncBar2Frame", 98, 6, 40, 34, "点击这里查看技能", 0, 0, 0, "SkillButton")
