-- Sparks: thrown upwards from the emitter, pulled down by gravity, fading
-- from yellow to transparent red and removed once older than 1.5 seconds.

-- Velocity first, so that each step moves by the velocity it ends with.
SetUpGravity(400)
pAge = Allocate(1)
SetNumParticles(256)
SetTexture("spark.png")
SetBlendMode(kBlendAdditiveAlpha)

pVelocity:Init({ fRange(-40, 40), -120 })
pPosition:Anim(pPosition + pVelocity * fTimeScale(1))

pAge:Anim(pAge + fAge())
pColor:Anim(fAlpha(fFade(pAge, Vec3(1, 1, 0.2), 1500, Vec3(1, 0.2, 0)), fFade(pAge, 1, 1500, 0)))
Anim(fExpire(fGreater(pAge, 1500)))

local generator = NewParticleGenerator()

function Create()
end

function Update(seconds)
  Spawn(generator(60, seconds * 1000))
end
