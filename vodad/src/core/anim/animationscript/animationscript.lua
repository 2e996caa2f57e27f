-- Animation commands of animated sprites. The sprite registers the host
-- functions (SetCurrentFrame, WaitLuaNextFrame, SetAlpha, ...) in the same
-- state; an animation script built on these shows frames, waits between them
-- and fades the sprite.

local framedelay = 16
alpha = 1
alphadelta = 0
alphacount = 0

function delay(ms)
  framedelay = ms
end

function pause(ms)
  WaitLuaNextFrame(ms)
end

function showFrame()
  WaitLuaNextFrame(framedelay)
end

function fadeout(n)
  alphadelta = -alpha / n
  alphacount = n
end

function fadein(n)
  alphadelta = (1 - alpha) / n
  alphacount = n
end

function setAlpha(a)
  alpha = a
  SetAlpha(a)
end

-- Frame numbers are 1-based here and 0-based in the sprite.
function frames(list)
  count = table.getn(list)
  for i = 1, count do
    frame = list[i]
    if alphacount ~= 0 then
      alpha = alpha + alphadelta
      SetAlpha(alpha)
      alphacount = alphacount - 1
      if alphacount == 0 then
        alphadelta = 0
      end
    end
    SetCurrentFrame(frame - 1)
    WaitLuaNextFrame(framedelay)
  end
end

function loop(times, list)
  for i = 1, times do
    frames(list)
  end
end

-- Switches to another animation and starts its function inside this coroutine.
function run(t)
  local file = t[1]
  local image = t.image or ""
  local mask = t.mask or ""
  local anim = t.anim or "DoAnim"
  if Load(file, image, mask) then
    local chunk = loadstring(GetScript() .. "; " .. anim .. "()")
    if chunk then
      chunk()
    end
  end
end

function die()
  Die()
end

function halt()
  Pause(true, -1)
end

function stop(depth)
  Pause(true, depth or -1)
end

function isPlaying(depth)
  return IsPlaying(depth or -1)
end

function random(min, max)
  return Random(min, max)
end

function endReferences()
end
