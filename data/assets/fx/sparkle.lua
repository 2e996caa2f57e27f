-- Sparkle, the effect of the game's particle emitters: glints appear around
-- the emitter's place (its data source dLocus, which follows the emitter when
-- it moves), drift upwards, swell and fade, and are gone after 900 ms. It
-- sparkles for as long as the emitter lives.
pAge = Allocate(1)
SetNumParticles(48)
SetTexture("sparkle.png")
SetBlendMode(kBlendAdditiveAlpha)

pPosition:Init(dLocus + Vec2(fRange(-14, 14), fRange(-14, 14)))
pVelocity = Allocate(2)
pVelocity:Init(Vec2(fRange(-6, 6), fRange(-30, -15)))
pPosition:Anim(pPosition + pVelocity * fTimeScale(1))

pAge:Anim(pAge + fAge())
pScale:Anim(fFade(pAge, 0.4, 900, 1.2))
pColor:Anim(fAlpha(Vec3(1, 0.95, 0.8), fFade(pAge, 1, 900, 0)))
Anim(fExpire(fGreater(pAge, 900)))

local generator = NewParticleGenerator()

function Update(seconds)
  Spawn(generator(24, seconds * 1000))
end
