local base = { w = 640, h = 480 }
configurations = { window = { width = base.w * 2, height = base.h * 2, title = string and "x" or "y" } }
for i = 1, 4 do configurations["s" .. i] = { index = i, even = i % 2 == 0 } end
