"""Particle effects in the particle-designer plist format, and their small textures."""

import plistlib

from .draw import WHITE, Canvas
from .registry import asset

# Every key the format defines, with a neutral value; each effect overrides what it needs.
BASE = {
    "absolutePosition": 0.0, "angle": 90.0, "angleVariance": 0.0,
    "blendFuncSource": 770.0, "blendFuncDestination": 771.0,  # src alpha, one minus src alpha
    "duration": -1.0, "emitterType": 0.0,
    "finishColorRed": 1.0, "finishColorGreen": 1.0, "finishColorBlue": 1.0, "finishColorAlpha": 0.0,
    "finishColorVarianceRed": 0.0, "finishColorVarianceGreen": 0.0, "finishColorVarianceBlue": 0.0,
    "finishColorVarianceAlpha": 0.0,
    "finishParticleSize": 8.0, "finishParticleSizeVariance": 0.0,
    "gravityx": 0.0, "gravityy": 0.0, "maxParticles": 50.0,
    "maxRadius": 0.0, "maxRadiusVariance": 0.0, "minRadius": 0.0, "minRadiusVariance": 0.0,
    "particleLifespan": 1.0, "particleLifespanVariance": 0.0, "positionType": 0.0,
    "radialAcceleration": 0.0, "radialAccelVariance": 0.0,
    "rotatePerSecond": 0.0, "rotatePerSecondVariance": 0.0,
    "rotationStart": 0.0, "rotationStartVariance": 0.0, "rotationEnd": 0.0, "rotationEndVariance": 0.0,
    "sourcePositionVariancex": 0.0, "sourcePositionVariancey": 0.0, "sourcePositionx": 0.0, "sourcePositiony": 0.0,
    "speed": 0.0, "speedVariance": 0.0,
    "startColorRed": 1.0, "startColorGreen": 1.0, "startColorBlue": 1.0, "startColorAlpha": 1.0,
    "startColorVarianceRed": 0.0, "startColorVarianceGreen": 0.0, "startColorVarianceBlue": 0.0,
    "startColorVarianceAlpha": 0.0,
    "startParticleSize": 16.0, "startParticleSizeVariance": 0.0,
    "tangentialAcceleration": 0.0, "tangentialAccelVariance": 0.0,
    "textureImageData": "", "yCoordFlipped": 1.0,
}


def rgba(prefix, r, g, b, a):
    return {prefix + "Red": r, prefix + "Green": g, prefix + "Blue": b, prefix + "Alpha": a}


EFFECTS = {
    # a short burst of golden stars when a score star fills
    "scoreStar": dict(texture="star.png", maxParticles=30, duration=0.3, angleVariance=180, speed=120,
                      speedVariance=40, particleLifespan=0.6, particleLifespanVariance=0.2, startParticleSize=26,
                      startParticleSizeVariance=8, finishParticleSize=6, gravityy=-160, rotationEnd=180,
                      rotationEndVariance=90, **rgba("startColor", 1.0, 0.85, 0.3, 1.0),
                      **rgba("finishColor", 1.0, 0.95, 0.6, 0.0)),
    # brown dust kicked up behind the running dog, for as long as it runs
    "dust": dict(texture="puff.png", maxParticles=40, angle=160, angleVariance=20, speed=60, speedVariance=20,
                 particleLifespan=0.5, particleLifespanVariance=0.15, startParticleSize=30,
                 startParticleSizeVariance=10, finishParticleSize=50, sourcePositionVariancex=12,
                 sourcePositionVariancey=4, gravityy=40, **rgba("startColor", 0.78, 0.64, 0.48, 0.7),
                 **rgba("finishColor", 0.85, 0.76, 0.64, 0.0)),
    "thiefDust": dict(texture="puff.png", maxParticles=30, angle=165, angleVariance=20, speed=50, speedVariance=15,
                      particleLifespan=0.45, particleLifespanVariance=0.1, startParticleSize=24,
                      startParticleSizeVariance=8, finishParticleSize=40, sourcePositionVariancex=10,
                      sourcePositionVariancey=3, gravityy=30, **rgba("startColor", 0.7, 0.7, 0.74, 0.6),
                      **rgba("finishColor", 0.8, 0.8, 0.84, 0.0)),
    # red sparks flying off the energy bar when it drops
    "progressLost": dict(texture="spark.png", maxParticles=40, duration=0.2, angleVariance=180, speed=90,
                         speedVariance=30, particleLifespan=0.5, particleLifespanVariance=0.15,
                         startParticleSize=18, startParticleSizeVariance=6, finishParticleSize=4, gravityy=-120,
                         **rgba("startColor", 1.0, 0.3, 0.2, 1.0), **rgba("finishColor", 1.0, 0.6, 0.2, 0.0)),
    # sparks flying ahead of the dog's nose during a speed burst: the emitter sits just in front of
    # the face, so they fly forward and away from it, small and blended normally (an additive
    # cloud drifting back over the face read as a white blob)
    "dogBurn": dict(texture="spark.png", maxParticles=30, angle=0, angleVariance=28, speed=170,
                    speedVariance=40, particleLifespan=0.3, particleLifespanVariance=0.08, startParticleSize=16,
                    startParticleSizeVariance=4, finishParticleSize=4, sourcePositionVariancey=8,
                    **rgba("startColor", 1.0, 0.6, 0.15, 0.95), **rgba("finishColor", 0.95, 0.3, 0.1, 0.0)),
    # twinkles circling a freshly placed decoration (radius emitter)
    "starBlink": dict(texture="star.png", emitterType=1.0, maxParticles=24, duration=0.5, angleVariance=180,
                      particleLifespan=0.7, particleLifespanVariance=0.2, startParticleSize=22,
                      startParticleSizeVariance=8, finishParticleSize=4, maxRadius=60, maxRadiusVariance=10,
                      minRadius=10, rotatePerSecond=180, rotatePerSecondVariance=40,
                      **rgba("startColor", 1.0, 1.0, 0.8, 1.0), **rgba("finishColor", 1.0, 0.9, 0.5, 0.0)),
    # one burst of coloured sparks falling under gravity
    "firework": dict(texture="spark.png", maxParticles=80, duration=0.12, angleVariance=180, speed=220,
                     speedVariance=40, particleLifespan=1.0, particleLifespanVariance=0.3, startParticleSize=20,
                     startParticleSizeVariance=6, finishParticleSize=6, gravityy=-200,
                     blendFuncDestination=1.0, **rgba("startColor", 1.0, 0.7, 0.4, 1.0),
                     startColorVarianceRed=0.2, startColorVarianceGreen=0.4, startColorVarianceBlue=0.5,
                     **rgba("finishColor", 1.0, 1.0, 1.0, 0.0)),
}


@asset(r"Particle/(\w+)\.plist")
def effect(name):
    tuning = dict(EFFECTS[name])
    desc = dict(BASE)
    desc["configName"] = name
    # a bare file name: found beside the plist and through the "Particle" search path alike
    desc["textureFileName"] = tuning.pop("texture")
    for k, v in tuning.items():
        if k not in BASE:
            raise KeyError(f"{name}: {k} is not a particle key")
        desc[k] = float(v)
    return plistlib.dumps(desc, fmt=plistlib.FMT_XML, sort_keys=True)


@asset(r"Particle/(spark|star|puff)\.png")
def texture(w, h, kind):
    c = Canvas(w, h)
    if kind == "star":
        c.glow(w / 2, h / 2, w * 0.3, WHITE, 120)
        c.star(w / 2, h / 2, w * 0.46, w * 0.2, WHITE, None)
    elif kind == "spark":
        c.glow(w / 2, h / 2, w * 0.36, WHITE, 255, blur=w * 0.12)
    else:
        c.glow(w / 2, h / 2, w * 0.34, WHITE, 200, blur=w * 0.16)
    return c.finish()
