#!/usr/bin/env python3
"""Writes the bikes' templates from the tables below: for each frame a body (BikeBody_FRAME: the frame with its
painted parts, its grips and footpegs, the rider's seat and the display component) and a ride (BikeRide_FRAME: the body with the controller, the collider,
the chase camera and the seat to get on by), and for each bike of the catalogues its display model
(BikeModel_NAME) and its ride (BikeRide_NAME), which keep only the bike's size and paint; and the workshop's
tyre sets (BikeTyres_SET), each a whole wheel of unit diameter and width (tread, sidewall, rim, spokes, hub)
that the frames scale to their wheels.

    python3 tools/bike_templates.py           write the templates
    python3 tools/bike_templates.py --check   exit 1 when a committed template differs from what this writes
"""
import math
import sys

from template_json import write_or_check

# Per frame: its painted parts (position, size, rotation or None), the first ones in the body colour and the
# last in the trim colour, the ride's collider (size, centre) and its engine's sound.
FRAMES = {
    "Commuter": {
        "parts": [("Tank", [0, 0.8, 0.18], [0.3, 0.18, 0.42], None),
                  ("SideCover", [0, 0.6, -0.3], [0.28, 0.16, 0.3], None),
                  ("RearFender", [0, 0.78, -0.66], [0.16, 0.05, 0.42], None)],
        "collider": ([0.5, 1, 1.75], [0, 0.5, 0]),
        "engine": "EngineCommuter",
        "rider": {"at": [0, 0.495, -0.14], "animator": "Rider", "bar": "Handlebar", "grip": 0.29,
                  "peg": [0.21, 0.36, -0.08], "knee": [0.36, 0.85, 0.34], "elbow": [0.5, 1.2, 0.0]},
    },
    "Tourer": {
        "parts": [("Fairing", [0, 0.8, 0.46], [0.56, 0.4, 0.3], None),
                  ("Tank", [0, 0.9, 0.14], [0.4, 0.18, 0.46], None),
                  ("TankStripe", [0, 0.995, 0.14], [0.12, 0.01, 0.44], None)],
        "collider": ([0.8, 1.2, 2.1], [0, 0.6, 0]),
        "engine": "EngineTourer",
        "rider": {"at": [0, 0.535, -0.1], "animator": "Rider", "bar": "Handlebar", "grip": 0.33,
                  "peg": [0.27, 0.38, -0.05], "knee": [0.4, 0.9, 0.36], "elbow": [0.55, 1.25, 0.05]},
    },
    "Sport": {
        "parts": [("Fairing", [0, 0.6, 0.36], [0.42, 0.46, 0.56], None),
                  ("Tank", [0, 0.85, 0.1], [0.34, 0.16, 0.42], None),
                  ("Tail", [0, 0.88, -0.52], [0.22, 0.14, 0.5], [-8, 0, 0])],
        "collider": ([0.55, 1.05, 1.95], [0, 0.52, 0]),
        "engine": "EngineSport",
        "rider": {"at": [0, 0.48, -0.13], "animator": "RiderSport", "bar": "ClipOns", "grip": 0.25,
                  "peg": [0.19, 0.42, -0.16], "knee": [0.34, 0.85, 0.3], "elbow": [0.5, 1.15, 0.0]},
    },
}
UNPAINTED = ([0.5, 0.5, 0.5, 1], [0.1, 0.1, 0.1, 1])
GRIP = [0.05, 0.05, 0.055, 1]
# Where the rider's wrist and ankle go, from a grip (in the bar's space) and from a peg: a little behind and
# above, so the hand closes round the grip and the sole rests on the peg.
WRIST_FROM_GRIP = [0, 0.03, -0.05]
ANKLE_FROM_PEG = [0, 0.1, -0.06]

# The catalogues' bikes: name, frame, size (a scale of the frame), body colour, trim colour.
BIKES = [
    ("Sedan1", "Commuter", 0.94, [0.028, 0.159, 0.631, 1], [0.687, 0.687, 0.687, 1]),
    ("Sedan2", "Commuter", 0.97, [0.644, 0.042, 0.023, 1], [0.014, 0.014, 0.014, 1]),
    ("Sedan3", "Commuter", 1, [0.888, 0.474, 0.002, 1], [0.03, 0.03, 0.03, 1]),
    ("Sedan4", "Commuter", 1.03, [0.014, 0.254, 0.072, 1], [0.791, 0.791, 0.791, 1]),
    ("Sedan5", "Commuter", 1.06, [0.102, 0.026, 0.223, 1], [0.584, 0.361, 0.02, 1]),
    ("LuxurySedan1", "Tourer", 0.96, [0.262, 0.012, 0.007, 1], [0.658, 0.429, 0.038, 1]),
    ("LuxurySedan2", "Tourer", 0.98, [0.011, 0.023, 0.068, 1], [0.527, 0.527, 0.527, 1]),
    ("LuxurySedan3", "Tourer", 1, [0.807, 0.776, 0.701, 1], [0.254, 0.153, 0.044, 1]),
    ("LuxurySedan4", "Tourer", 1.02, [0.07, 0.087, 0.014, 1], [0.888, 0.888, 0.888, 1]),
    ("LuxurySedan5", "Tourer", 1.04, [0.024, 0.024, 0.024, 1], [0.479, 0.171, 0.033, 1]),
    ("Super1", "Sport", 0.96, [1, 0.144, 0, 1], [0.006, 0.006, 0.006, 1]),
    ("Super2", "Sport", 0.98, [0.003, 0.063, 0.397, 1], [0.913, 0.913, 0.913, 1]),
    ("Super3", "Sport", 1, [0, 0.366, 0.366, 1], [0.01, 0.01, 0.01, 1]),
    ("Super4", "Sport", 1.02, [0.578, 0.005, 0.027, 1], [1, 1, 1, 1]),
    ("Super5", "Sport", 1.04, [0.007, 0.007, 0.007, 1], [0.041, 1, 0.007, 1]),
    ("Used1", "Commuter", 0.94, [0.195, 0.107, 0.06, 1], [0.102, 0.102, 0.102, 1]),
    ("Used2", "Commuter", 0.97, [0.147, 0.198, 0.156, 1], [0.068, 0.05, 0.036, 1]),
    ("Used3", "Commuter", 1, [0.254, 0.275, 0.319, 1], [0.047, 0.047, 0.047, 1]),
    ("Used4", "Tourer", 0.96, [0.156, 0.07, 0.042, 1], [0.262, 0.262, 0.262, 1]),
    ("Used5", "Sport", 0.98, [0.323, 0.198, 0.028, 1], [0.027, 0.027, 0.027, 1]),
]


# Paint shines: the sun's highlight and the sky show on it.
PAINT_GLOSS = 0.75

RUBBER = [0.035, 0.035, 0.04, 1]
CHROME = [0.8, 0.8, 0.83, 1]
RIM_WELL = [0.1, 0.1, 0.11, 1]

# The workshop's tyre sets, in the order of its buttons: the road set on cast five-spoke chrome wheels, the
# gum-wall set with a block tread on wire-spoked brass rims. Sizes are shares of the wheel's diameter (x, z)
# and of the tread's width (y).
TYRE_SETS = {
    "Road": {"sidewall": [0.08, 0.08, 0.085, 1], "lip": CHROME, "spokes": ("cast", 5), "blocks": 0},
    "GumWall": {"sidewall": [0.55, 0.35, 0.18, 1], "lip": [0.72, 0.55, 0.2, 1], "spokes": ("wire", 10),
                "blocks": 20},
}


def paint(color):
    return [{"type": "MeshRenderer", "material": {"color": color, "gloss": PAINT_GLOSS}}]


def painted_parts(frame, body, trim):
    parts = FRAMES[frame]["parts"]
    return [(name, body if i < len(parts) - 1 else trim) for i, (name, *_rest) in enumerate(parts)]


def mirrored(name, position, side):
    """The left (side -1) or right (side 1) one of a pair, given the right one's position."""
    return name + ("Left" if side < 0 else "Right"), [position[0] * side, *position[1:]]


def rider_seat(frame):
    """The grips on the bars, the footpegs, the points the rider's knees and elbows bend towards, and the rider
    sat on the seat with its hands and feet on them."""
    r = FRAMES[frame]["rider"]
    grips, pegs, hints, limbs = [], [], [], []
    for side, hand, foot in ((-1, "LeftHand", "LeftFoot"), (1, "RightHand", "RightFoot")):
        grip, at = mirrored("Grip", [r["grip"], 0, 0], side)
        grips.append({"name": grip, "position": at, "components": [
            {"type": "MeshRenderer", "size": [0.11, 0.045, 0.045], "material": {"color": GRIP}}],
            "children": [{"name": "Wrist", "position": WRIST_FROM_GRIP}]})
        peg, at = mirrored("Peg", r["peg"], side)
        pegs.append({"name": peg, "position": at, "components": [
            {"type": "MeshRenderer", "size": [0.09, 0.03, 0.03], "material": {"color": CHROME, "gloss": 0.9}}],
            "children": [{"name": "Ankle", "position": ANKLE_FROM_PEG}]})
        elbow, at = mirrored("Elbow", r["elbow"], side)
        knee, knee_at = mirrored("Knee", r["knee"], side)
        hints += [{"name": elbow, "position": at}, {"name": knee, "position": knee_at}]
        limbs.append((hand, "#/Model/Steering/%s/%s/Wrist" % (r["bar"], grip), "#/Model/" + elbow))
        limbs.append((foot, "#/Model/%s/Ankle" % peg, "#/Model/" + knee))
    # In the order of the rider's own SetIK components: left hand, right hand, left foot, right foot.
    order = ["LeftHand", "RightHand", "LeftFoot", "RightFoot"]
    limbs.sort(key=lambda limb: order.index(limb[0]))
    rider = {"name": "Rider", "position": r["at"], "components": [{"type": "Animator", "controllerAsset": r["animator"]}]
             + [{"type": "SetIK", "goalTarget": goal, "hintTarget": hint} for _, goal, hint in limbs]}
    steering = {"name": "Steering", "children": [{"name": r["bar"], "children": grips}]}
    return [steering] + pegs + hints + [rider]


def body(frame):
    parts = []
    for name, color in painted_parts(frame, *UNPAINTED):
        _, position, size, rotation = next(p for p in FRAMES[frame]["parts"] if p[0] == name)
        part = {"name": name, "position": position}
        if rotation:
            part["rotation"] = rotation
        part["components"] = [{"type": "MeshRenderer", "size": size, "material": {"color": color, "gloss": PAINT_GLOSS}}]
        parts.append(part)
    return {
        "name": "BikeBody_" + frame,
        "components": [{
            "type": "CarModel",
            "tyres1": ["#/Model/RearWheel/Tyre1", "#/Model/Steering/FrontWheel/Tyre1"],
            "tyres2": ["#/Model/RearWheel/Tyre2", "#/Model/Steering/FrontWheel/Tyre2"],
        }],
        "children": [{"name": "Model", "template": "BikeFrame_" + frame, "children": parts + rider_seat(frame)}],
    }


def ride(frame):
    size, center = FRAMES[frame]["collider"]
    return {
        "name": "BikeRide_" + frame,
        "template": "BikeBody_" + frame,
        "components": [
            {"type": "BoxCollider", "size": size, "center": center},
            {"type": "CharacterMover", "stepOffset": 0.2},
            {"type": "AudioSource", "clip": FRAMES[frame]["engine"], "loop": True},
            {"type": "MusicAndSoundVolume", "isMusic": False},
            {"type": "BikeController", "canControl": False, "rider": "#/Model/Rider", "chaseCamera": "#/ChaseCamera",
             "model": "#/Model", "steering": "#/Model/Steering", "engineSound": "#"},
        ],
        "children": [{"name": "ChaseCamera", "template": "BikeChaseCamera"},
                     {"name": "Entry", "template": "BikeEntry"}],
    }


def bike(name, base, frame, scale, body_color, trim_color):
    """Only what this bike has of its own: its size and its paint."""
    size = [scale, scale, scale]
    children = [{"name": "Model", "scale": size}]
    children += [{"name": "Model/" + part, "components": paint(color)}
                 for part, color in painted_parts(frame, body_color, trim_color)]
    return {"name": name, "template": base, "components": [{"type": "CarModel", "carSize": size}],
            "children": children}


def disc(name, diameter, width, color, gloss=None):
    material = {"color": color}
    if gloss is not None:
        material["gloss"] = gloss
    return {"name": name, "components": [{"type": "MeshRenderer", "shape": "Cylinder",
                                          "size": [diameter, width, diameter], "material": material}]}


def around(i, count, radius):
    """The place and turn of the i-th of count parts spaced round the axle (y) at radius."""
    angle = 360 * i / count
    rad = math.radians(angle)
    return [radius * math.sin(rad), 0, radius * math.cos(rad)], [0, angle, 0]


def tyre_set(name):
    """One wheel, axle along y: each layer a little wider than the one outside it, so from the side the tread's
    edge, the sidewall, the rim's lip and its well show as rings, with the spokes and the hub over them."""
    look = TYRE_SETS[name]
    parts = [disc("Tread", 1, 1, RUBBER, 0.1), disc("Sidewall", 0.9, 1.08, look["sidewall"], 0.2),
             disc("Lip", 0.68, 1.16, look["lip"], 0.95), disc("Well", 0.6, 1.2, RIM_WELL, 0.5)]
    for i in range(look["blocks"]):
        position, rotation = around(i, look["blocks"], 0.5)
        parts.append({"name": f"Block{i}", "position": position, "rotation": rotation, "components": [
            {"type": "MeshRenderer", "size": [0.08, 0.78, 0.05], "material": {"color": RUBBER, "gloss": 0.1}}]})
    kind, count = look["spokes"]
    for i in range(count):
        if kind == "cast":
            position, rotation = around(i, count, 0.16)
            size = [0.075, 1.24, 0.3]
        else:
            # Wire spokes cross the hub from lip to lip.
            position, rotation = [0, 0, 0], [0, 180 * i / count, 0]
            size = [0.014, 1.22, 0.6]
        parts.append({"name": f"Spoke{i}", "position": position, "rotation": rotation, "components": [
            {"type": "MeshRenderer", "size": size, "material": {"color": CHROME, "gloss": 0.9}}]})
    parts.append(disc("Hub", 0.17, 1.3, CHROME, 0.95))
    return {"name": "BikeTyres_" + name, "children": parts}


def build():
    t = {}
    for name in TYRE_SETS:
        t["BikeTyres_" + name] = tyre_set(name)
    for frame in FRAMES:
        t["BikeBody_" + frame] = body(frame)
        t["BikeRide_" + frame] = ride(frame)
    for name, frame, scale, body_color, trim_color in BIKES:
        t["BikeModel_" + name] = bike("BikeModel_" + name, "BikeBody_" + frame, frame, scale, body_color, trim_color)
        t["BikeRide_" + name] = bike("BikeRide_" + name, "BikeRide_" + frame, frame, scale, body_color, trim_color)
    return t


def main():
    return write_or_check(build(), "bike_templates.py")


if __name__ == "__main__":
    sys.exit(main())
