local t = {&4 &2; 1, 2}
for i = 1, 3 do if i == 2 then continue end t[i] = i << 2 end
return t[1] ^ 0xff, L"w\x20AC" .. 1
