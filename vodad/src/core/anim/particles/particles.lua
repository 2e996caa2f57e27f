-- The particle language. Expressions over particle members and values build
-- trees of value tables {cmd = op, params = operands}; the members' Init and
-- Anim methods hand such trees to the particle system, which compiles them
-- into the init stream (run once per new particle) or the anim stream (run
-- for every live particle on every update).

kBlendNormal = 0
kBlendOpaque = 1
kBlendAdditiveAlpha = 2
kBlendSubtractive = 3
kBlendMultiplicative = 4
kBlendMode = "blendmode"

ValueMT = {}

function CreateValue(name, args)
  t = { cmd = name, params = args }
  setmetatable(t, ValueMT)
  return t
end

local function operator(name)
  return function(...)
    return CreateValue(name, arg)
  end
end

-- Unary minus has one operand, whatever the metamethod is handed.
local function negate(a)
  return CreateValue("unm", { a })
end

local function addOperators(mt)
  mt.__add = operator("add")
  mt.__sub = operator("sub")
  mt.__mul = operator("mul")
  mt.__div = operator("div")
  mt.__unm = negate
  mt.__lt = operator("lt")
  mt.__le = operator("le")
end

addOperators(ValueMT)
ValueMT.__index = function(value, key)
  if type(key) == "number" then
    return CreateValue("vindex", { value, key })
  end
  return ValueMT[key]
end

addOperators(ParticleMemberMT)
ParticleMemberMT.__index = function(member, key)
  if type(key) == "number" then
    base, size = GetParticleMemberParts(member)
    return CreateValue("index", { base, key })
  end
  return ParticleMemberMT[key]
end

function ParticleMemberMT.Init(member, p)
  base, size = GetParticleMemberParts(member)
  CompileParameters({ CreateValue("assign", { p, base, size }) })
  AccumulateInitStream()
end

function ParticleMemberMT.Anim(member, p)
  base, size = GetParticleMemberParts(member)
  CompileParameters({ CreateValue("assign", { p, base, size }) })
  AccumulateAnimStream()
end

function Init(statement)
  CompileParameters({ statement })
  AccumulateInitStream()
end

function Anim(statement)
  CompileParameters({ statement })
  AccumulateAnimStream()
end

function CompileParameters(list)
  sizes = {}
  local widths = sizes
  table.foreachi(list, function(i, element)
    widths[i] = CompileParam(element)
  end)
  return widths
end

function fGreater(a, b)
  return fLess(b, a)
end

function fGreaterEqual(a, b)
  return fLessEqual(b, a)
end

function Spawn(n)
  CreateParticles(n)
  if type(Create) == "function" then
    Create()
  end
end

function Value(x)
  local v = { x }
  setmetatable(v, ValueMT)
  return v
end

function Vec2(x, y)
  local v = { x, y }
  setmetatable(v, ValueMT)
  return v
end

function Vec3(x, y, z)
  local v = { x, y, z }
  setmetatable(v, ValueMT)
  return v
end

function Color(r, g, b, a)
  local v = { r, g, b, a }
  setmetatable(v, ValueMT)
  return v
end

function SetBlendMode(mode)
  SetRendererOption1(kBlendMode, mode)
end

-- A rate function: called with (particles per second, milliseconds) it
-- returns how many particles are due now, carrying the remainder over.
function NewParticleGenerator()
  local accumulator = 0
  local generator = function(particlesPerSecond, ms)
    if particlesPerSecond <= 0 then
      return 0
    end
    accumulator = accumulator + ms
    local n = math.floor(accumulator / 1000 * particlesPerSecond)
    accumulator = accumulator - math.floor(n * 1000 / particlesPerSecond)
    return n
  end
  ParticlesPerSecond = generator
  return generator
end

-- A function that answers true once the given seconds have passed.
function NewTimeout(seconds)
  local remaining = seconds
  return function(dt)
    if remaining < 0 then
      return true
    end
    remaining = remaining - dt
    return false
  end
end

function SetTexture(name)
  _SetTexture(name)
end

function RequireVelocity()
  if not pVelocity then
    pVelocity = Allocate(2)
  end
end

function SetUpGravity(accel)
  RequireVelocity()
  pVelocity:Anim(pVelocity + fTimeScale(Vec2(0, accel)))
end

function Update()
end

function GUI_Slider(default)
  return default
end

function GUI_Texture(default)
  return default
end

function GUI_Select(default)
  return default
end

function GUI_PickTexture(default)
  return default
end

function GUI_ColorPick(r, g, b, a)
  return r, g, b, a
end
