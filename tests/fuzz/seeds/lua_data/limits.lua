local t = {}
local i = 0
while i < 100 do i = i + 1; t[i] = tostring and i or "n" end
configurations = { list = t, text = ("ab"):rep(8) }
