-- Screen-building library: every screen script is written against these
-- constants and functions, on top of the window functions of the script
-- window host. Runs once, last, when the host is built.

LUA_PATH = "?;../?;../../?"

kHAlignLeft = 0
kHAlignCenter = 1
kHAlignRight = 2
kVAlignTop = 0
kVAlignCenter = 4
kVAlignBottom = 8
kPush = 0
kToggle = 1
kRadio = 2
kAllLayers = -1
kCenter = 80000
kMax = 160000
kDefault = 128
kPushButtonAlignment = kHAlignCenter + kVAlignCenter
kRadioButtonAlignment = kHAlignLeft + kVAlignCenter
kToggleButtonAlignment = kHAlignCenter + kVAlignCenter

kGeneric = 0
kCloseWindow = 1
kDefaultAction = 2
kButtonPress = 3
kPressAnyKey = 4
kQuitNow = 5
kModalClosed = 6
kTextEditChanged = 7
kCommandOnly = 8
kSliderValChanged = 9
kSliderMouseUp = 10
kSliderPageUp = 11
kSliderPageDown = 12
kUserMessageBase = 1000

kCmdLine = "cmdline"
kLevel = "level"
kSubLevel = "sublevel"
kPause = "pause"
kMute = "mute"
kBreakNow = "breaknow"
kScore = "score"
kGameMode = "gamemode"
kGameOver = "gameover"

gReturnValue = nil

kCheatMode = "cheatmode"
kComputerId = "computerid"
kInstallKey = "installkey"
kGameName = "gamename"
kGameVersion = "version"
kEncryptionKey = "encryptionkey"
kHiscoreLocalOnly = "hiscorelocal"
kHiscoreAnonymous = "hiscoreanon"

idtable = {}
gParent = {}
gCurrentDefaultStyle = {}
gCurID = 100
gBeginGroup = 0

-- Colours: components 0 to 255 (Color) or 0 to 1 (FColor); alpha defaults
-- to opaque.
function Color(r, g, b, a)
  if not a then a = 255 end
  return { r / 255, g / 255, b / 255, a / 255 }
end

function FColor(r, g, b, a)
  if not a then a = 1 end
  return { r, g, b, a }
end

function Push(window)
  table.insert(gParent, 1, window)
end

function Pop()
  table.remove(gParent, 1)
end

-- Creates the window of the table under the current window, then its
-- children from the table's commands.
function DoWindow(window)
  window.beginGroup = gBeginGroup
  gBeginGroup = 0
  GenericCreate(window)
  MakeDialog(window)
  PopWindow()
end

function DoDialogCommand(i, cmd)
  cmd()
end

-- Style switches made by the commands last until the end of this list.
function MakeDialog(t)
  local style = gCurrentDefaultStyle
  if t.name and t.name ~= "" then
    SetWindowName(t.name)
  end
  table.foreachi(t, DoDialogCommand)
  typename = t.typename
  SetDefaultStyle(style)
  if typename then
    PostCreate(t, typename)
  end
end

function Creating(type, table)
end

function SetBeginGroup(style)
  gBeginGroup = 1
end

function BeginGroup()
  return function() SetBeginGroup() end
end

-- The table's own tag, else the default style and its chain of parents;
-- the first table's own parent is not followed.
function GetTag(tab, tag, ...)
  local value = tab[tag]
  if value ~= nil and value ~= false then
    return value
  end
  if arg.n == 0 then
    return GetTag(gCurrentDefaultStyle, tag, true)
  end
  if tab.parent then
    return GetTag(tab.parent, tag, true)
  end
  return nil
end

function SetDefaultStyle(style)
  gCurrentDefaultStyle = style
end

function SetStyle(style)
  return function() SetDefaultStyle(style) end
end

function AppendStyle(style)
  return function()
    style.parent = gCurrentDefaultStyle
    SetDefaultStyle(style)
  end
end

function SetFocus(name)
  RealSetFocus(name)
end

function SetDefault(default)
  return function() end
end

-- n positions spread evenly over an extent.
local function Distribute(n, extent)
  local positions = {}
  for i = 1, n do
    positions[i] = i / (n + 1) * extent
  end
  return positions
end

function DistributeX(n)
  return Distribute(n, gDialogWidth)
end

function DistributeY(n)
  return Distribute(n, gDialogHeight)
end

gClosedWindows = {}

-- A command or a dialog runs as a coroutine of its own, so that an error in
-- it ends only it, not the screen script waiting for messages: a broken
-- dialog must not leave the game without its screens. Whatever the routine
-- yields (it waits for a message) is yielded on to the host, and what the
-- host resumes with is handed back to it.
local function Drive(routine, ok, ...)
  if ok and coroutine.status(routine) == "suspended" then
    return Drive(routine, coroutine.resume(routine, coroutine.yield(unpack(arg))))
  end
  return ok, arg[1]
end

-- true and the function's first result, or false and the error. The
-- function may be one of the engine's (a coroutine starts on Lua only).
local function RunProtected(f)
  local routine = coroutine.create(function() return f() end)
  return Drive(routine, coroutine.resume(routine))
end

-- The error is logged, and kept in gCommandError for the host, which reports
-- the failure of a command it handed over.
local function RunCommand(command)
  local ok, result = RunProtected(command)
  if ok then
    return result
  end
  gCommandError = tostring(result)
  _ALERT(gCommandError)
  return nil
end

-- A dialog whose script or wait fails takes its modal window with it, so
-- that nothing empty stays over the screen, and the error goes on.
local function RunModal(id, body)
  local ok, message = RunProtected(body)
  if not ok then
    PopModal(id)
    error(message, 0)
  end
end

function WaitForCloseMessage(id)
  while true do
    local message = WaitForMessage()
    if message then
      gLastMessage = message
      if message.type == kModalClosed then
        if message.name == id then
          return
        end
        gClosedWindows[message.name] = true
      end
    end
    if gClosedWindows[id] then
      gClosedWindows[id] = nil
      return
    end
  end
end

function DoModal(file)
  local id = PushModal(file)
  RunModal(id, function()
    ReadFile(file)
    DoFitToChildren()
    WaitForCloseMessage(id)
  end)
  local value = gReturnValue
  gReturnValue = nil
  return value
end

function DoMainWindow(file)
  local id = PushModal(file)
  local depth = GetWindowDepth()
  RunModal(id, function()
    ReadFile(file)
    DoFitToChildren()
    while true do
      local message = WaitForMessage()
      if message then
        gLastMessage = message
        if GetWindowDepth() < depth then
          return
        end
      end
    end
  end)
end

function ModalReturn(value)
  gReturnValue = value
end

-- A movie, or a still image, shown until its time is up, the movie ends,
-- the splash modal closes or (unless disabled) a key is pressed.
function DisplaySplash(movie, graphic, time)
  local id = PushModal("DisplaySplash")
  local translate = GetTag({}, "translate") or false
  local allowInput = GetTag({}, "allowInput") or false
  local disableAbort = GetTag({}, "disableAbort") or false
  inMovie = StartMovie(movie, translate, allowInput)
  local endTime = GetTimer() + (time or 0)
  if not inMovie then
    local overlay = GetTag({}, "splashoverlay") or Group({})
    if not graphic then
      -- Nothing to show: leave the modal stack as it was.
      PopModal(id)
      return
    end
    MakeDialog({ Bitmap({ name = "splashimage", image = graphic, autoscale = true, overlay }) })
    UpdateWindow()
    Pause(50)
    UpdateWindow()
    Pause(50)
  end
  if inMovie or ImageLoaded("splashimage") then
    while true do
      local message = WaitForMessage(1)
      if not inMovie and endTime < GetTimer() then
        break
      end
      if message then
        if message.type == kCloseWindow then
          break
        end
        if message.type == kModalClosed then
          if message.name == id then
            break
          end
          gClosedWindows[message.name] = true
        end
        if not disableAbort and message.type == kPressAnyKey then
          break
        end
      end
      if inMovie and not IsMoviePlaying() then
        break
      end
    end
  end
  if inMovie then
    StopMovie()
  end
  PopModal(id)
end

gCommandQueue = {}
gMessageQueue = {}

function FlushMessages()
  while HandleGetMessage(1) do
  end
  gCommandQueue = {}
  gMessageQueue = {}
end

-- Queued messages come back newest first; else waits for the host (a nil
-- delay returns at the host task's next run).
function WaitForMessage(delay, deferQueue)
  local n = table.getn(gMessageQueue)
  if not deferQueue and n > 0 then
    local message = gMessageQueue[n]
    table.remove(gMessageQueue, n)
    return message
  end
  local message, command = HandleGetMessage(delay)
  if command then
    gYieldResult = RunCommand(command)
  elseif table.getn(gCommandQueue) > 0 then
    local last = table.getn(gCommandQueue)
    local queued = gCommandQueue[last]
    table.remove(gCommandQueue, last)
    gYieldResult = RunCommand(queued)
  end
  return message
end

function Yield()
  return coroutine.yield()
end

function ReadFile(file)
  return dofile("assets/" .. file)
end

function CloseWindow(param)
  PostMessage(CreateCloseMessage())
  if param then
    ModalReturn(param)
  end
end

function CustomCreator(s)
end

function GetString(id, p1, p2, p3, p4, p5)
  return _GetString(id, p1 or "", p2 or "", p3 or "", p4 or "", p5 or "")
end

function SetBitmap(name, image, scale)
  if scale == nil then scale = 1 end
  _SetBitmap(name, image, scale)
end

function PopModal(r)
  DoPopModal(r)
end

function SwapToModal(name)
  ClearModalChildren()
  ReadFile(name)
  DoFitToChildren()
end

gDialogTable = {}

function DisplayDialog(t)
  local script = t[1]
  if not script or script == "" then
    DebugOut("DisplayDialog called with empty script; aborting")
    return
  end
  local id = PushModal(script)
  gDialogTable = t
  RunModal(id, function()
    ReadFile(script)
    WaitForCloseMessage(id)
  end)
  local value = gReturnValue
  gReturnValue = nil
  return value
end

function SelectLayer(layer)
  return function() DoSelectLayer(layer) end
end

function Group(t)
  return function() MakeDialog(t) end
end

function FitToChildren()
  return function() DoFitToChildren() end
end

function Pause(time, waitForKey)
  local endTime = GetTimer() + time
  while GetTimer() < endTime do
    local message = WaitForMessage(endTime - GetTimer(), true)
    if message then
      if waitForKey and message.type == kPressAnyKey then
        return
      end
      table.insert(gMessageQueue, message)
    end
  end
end

function SetState(key, value)
  if value == true then
    value = 1
  elseif value == false then
    value = 0
  end
  _SetState(key, tostring(value))
end

function RegisterHotkey(hotkey, buttonName)
  if hotkey and buttonName then
    _RegisterHotkey(hotkey, buttonName)
  end
end
