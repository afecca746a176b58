#!/usr/bin/env python3
"""Writes the dealership's buildings, road and furniture as templates (assets/templates/Lot_*.json and
Showroom_*.json) from the tables below, where each solid part is one line instead of three components that
repeat its size. The dealership scene places these templates and adds what it wires up (doors, trigger areas,
cameras).

    python3 tools/world_templates.py           write the templates
    python3 tools/world_templates.py --check   exit 1 when a committed template differs from what this writes
"""
import sys

from template_json import write_or_check

WALL = [0.78, 0.76, 0.72, 1]
GLASS = [0.55, 0.75, 0.95, 0.25]
DARK = [0.08, 0.09, 0.12, 1]
ROOF = [0.3, 0.3, 0.32, 1]
FLOOR = [0.7, 0.68, 0.64, 1]
CONCRETE = [0.32, 0.32, 0.33, 1]
PAINT = [0.85, 0.85, 0.8, 1]
TIMBER = [0.36, 0.22, 0.12, 1]
BRICK = [0.55, 0.35, 0.2, 1]
STEEL = [0.55, 0.56, 0.6, 1]
RAIL_GLASS = [0.6, 0.8, 0.95, 0.35]
UPHOLSTERY = [0.2, 0.24, 0.32, 1]
GROUT = [0.46, 0.45, 0.43, 1]
CEILING = [0.86, 0.86, 0.84, 1]
LAMP = [1, 0.97, 0.9, 1]
WINDOW = [0.35, 0.5, 0.62, 0.45]
FRAME = [0.16, 0.17, 0.19, 1]
PAVING = [0.2, 0.2, 0.21, 1]
KERB = [0.62, 0.62, 0.6, 1]
GRASS = [0.16, 0.3, 0.1, 1]
# Lamplight behind a window at night; unseen (clear) until the day's light shows it.
NIGHT_WINDOW = [1, 0.8, 0.48, 0]


def place(entry, position, rotation=None, **fields):
    if position != [0, 0, 0]:
        entry["position"] = position
    if rotation is not None:
        entry["rotation"] = rotation
    entry.update(fields)
    return entry


def mesh(size, color, shadows=True, shape=None, glow=0):
    renderer = {"type": "MeshRenderer"}
    if shape:
        renderer["shape"] = shape
    material = {"color": color}
    if glow:
        material["emission"] = glow
    renderer.update({"size": size, "material": material})
    if not shadows:
        renderer["castShadows"] = False
    return renderer


def box(name, position, size, color, shadows=True, shape=None, rotation=None, glow=0):
    """Seen, not touched: no collider, nothing on the navigation mesh."""
    return place({"name": name, "components": [mesh(size, color, shadows, shape, glow)]}, position, rotation)


def lamp(name, position, size, shape=None):
    """A light fitting: glows with its own colour, casts nothing."""
    return box(name, position, size, LAMP, shadows=False, shape=shape, glow=1)


def blocker(name, position, size):
    """Collides and is cut out of the navigation mesh, drawn by the pieces beside it."""
    return place({"name": name, "components": [{"type": "BoxCollider", "size": size},
                                              {"type": "NavMeshSurface", "walkable": False, "size": size}]},
                 position)


def solid(name, position, size, color, shadows=True, rotation=None, walkable=False):
    """Seen, collides, and cut out of (or, walkable, part of) the navigation mesh."""
    components = [
        mesh(size, color, shadows),
        {"type": "BoxCollider", "size": size},
        {"type": "NavMeshSurface", "walkable": walkable, "size": size},
    ]
    return place({"name": name, "components": components}, position, rotation)


def walkway(name, position, size, color, rotation=None):
    return solid(name, position, size, color, rotation=rotation, walkable=True)


def post(name, position, diameter, height, color):
    size = [diameter, height, diameter]
    components = [
        mesh(size, color, shape="Cylinder"),
        {"type": "CapsuleCollider", "radius": diameter / 2, "height": height},
        {"type": "NavMeshSurface", "walkable": False, "size": size},
    ]
    return place({"name": name, "components": components}, position)


def group(name, position, children, rotation=None, **fields):
    return place({"name": name, "children": children}, position, rotation, **fields)


def instance(name, template, position, rotation=None):
    return place({"name": name, "template": template}, position, rotation)


def rail(name, position, length, rotation=None, across=False):
    """A glass balustrade with a steel top rail, along z (or across, along x)."""
    panel = [length, 1, 0.06] if across else [0.06, 1, length]
    top = [length, 0.06, 0.08] if across else [0.08, 0.06, length]
    return group(name, position, [solid("Panel", [0, 0, 0], panel, RAIL_GLASS, shadows=False),
                                  box("Top", [0, 0.5, 0], top, STEEL)], rotation)


def seat(name, position, width, rotation=None):
    return group(name, position, [solid("Seat", [0, 0.22, 0], [width, 0.44, 0.85], UPHOLSTERY),
                                  solid("Back", [0, 0.65, 0.34], [width, 0.5, 0.18], UPHOLSTERY)], rotation)


def windowed_wall(name, position, length, along_x=False, height=4.5, sill=0.9, head=3.0, panes=4):
    """A wall with a band of windows: one collider for the whole wall, drawn as a plinth, a lintel, the glass
    and its mullions."""
    def sized(thickness, tall, span):
        return [span, tall, thickness] if along_x else [thickness, tall, span]

    def at(offset, y):
        return [offset, y, 0] if along_x else [0, y, offset]

    parts = [
        blocker("Body", [0, height / 2, 0], sized(0.3, height, length)),
        box("Plinth", [0, sill / 2, 0], sized(0.3, sill, length), WALL),
        box("Lintel", [0, (head + height) / 2, 0], sized(0.3, height - head, length), WALL),
        box("Glass", [0, (sill + head) / 2, 0], sized(0.04, head - sill, length), WINDOW, shadows=False),
        box("Sill", [0, sill, 0], sized(0.36, 0.05, length), FRAME),
    ]
    parts += [box(f"Mullion{i}", at(-length / 2 + length * i / panes, (sill + head) / 2), sized(0.34, head - sill, 0.08),
                  FRAME) for i in range(1, panes)]
    return group(name, position, parts)


def tile_lines(name, origin, width, depth, spacing, y, color=GROUT, planks=False):
    """Grout lines over a floor of width (x) by depth (z) whose near left corner is origin; planks run along z
    only."""
    x0, z0 = origin
    lines = [box(f"X{i}", [x0 + spacing * i, y, z0 + depth / 2], [0.03, 0.006, depth], color, shadows=False)
             for i in range(1, int(round(width / spacing)))]
    if not planks:
        lines += [box(f"Z{i}", [x0 + width / 2, y, z0 + spacing * i], [width, 0.006, 0.03], color, shadows=False)
                  for i in range(1, int(round(depth / spacing)))]
    return group(name, [0, 0, 0], lines)


def poster(name, position, color, accent):
    """A framed poster of a bike on a wall facing -z."""
    return group(name, position, [
        box("Frame", [0, 0, 0], [1.5, 2, 0.03], FRAME, shadows=False),
        box("Paper", [0, 0, -0.02], [1.36, 1.86, 0.01], color, shadows=False),
        box("Band", [0, 0.62, -0.03], [1.36, 0.3, 0.01], accent, shadows=False),
        box("RearWheel", [-0.36, -0.35, -0.03], [0.46, 0.01, 0.46], DARK, shape="Cylinder", rotation=[90, 0, 0]),
        box("FrontWheel", [0.36, -0.35, -0.03], [0.46, 0.01, 0.46], DARK, shape="Cylinder", rotation=[90, 0, 0]),
        box("Body", [0, -0.12, -0.035], [0.62, 0.2, 0.01], accent, shadows=False, rotation=[0, 0, -8]),
        box("Seat", [-0.16, 0.02, -0.035], [0.32, 0.06, 0.01], DARK, shadows=False),
    ])


def room_wall(name, position, size, color=WALL):
    return solid(name, position, size, color)


def room_light(name, position, size, intensity=0.5):
    """The ceiling lamps' light over a room's box: what is inside is lit, the sun is kept out where there are
    no shadows."""
    return place({"name": name, "components": [{"type": "RoomLight", "size": size, "intensity": intensity}]},
                 position)


def neighbour(name, x, width, height, color, shop):
    """A building across the street, its front on the far pavement."""
    front = -28.5
    depth = 9
    parts = [box("Body", [0, height / 2, -depth / 2], [width, height, depth], color),
             box("Parapet", [0, height + 0.15, -depth / 2], [width + 0.2, 0.3, depth + 0.2], ROOF),
             box("ShopWindow", [0, 1.4, 0.03], [width - 2.4, 2.2, 0.05], WINDOW, shadows=False),
             box("Awning", [0, 2.75, 0.5], [width - 2, 0.12, 1], shop, rotation=[-10, 0, 0])]
    columns = max(2, int(width / 2.6))
    # Panes of lamplight over the shop window and some of the upper windows, unseen by day: the sun's
    # DaylightCycle shows them as dusk falls.
    lights = [box("ShopWindow", [0, 1.4, 0.07], [width - 2.5, 2.1, 0.02], NIGHT_WINDOW, shadows=False, glow=1)]
    for floor in range(1, int((height - 1) / 3)):
        for c in range(columns):
            x_at = -width / 2 + width * (c + 0.5) / columns
            parts.append(box(f"Window{floor}_{c}", [x_at, floor * 3 + 1.5, 0.03], [1.1, 1.4, 0.05],
                             [0.2, 0.28, 0.36, 1], shadows=False))
            if (floor * 7 + c * 3 + len(name)) % 3 != 0:
                lights.append(box(f"Window{floor}_{c}", [x_at, floor * 3 + 1.5, 0.07], [1.0, 1.3, 0.02],
                                  NIGHT_WINDOW, shadows=False, glow=1))
    parts.append(group("NightLights", [0, 0, 0], lights))
    return group(name, [x, 0, front], parts)


def build():
    t = {}
    t["Lot_Road"] = group("Road", [0, 0, 0], [
        box("Asphalt", [0, 0.005, -21], [160, 0.01, 6], [0.04, 0.04, 0.045, 1]),
        box("Kerb", [0, 0.06, -17.9], [160, 0.12, 0.2], KERB),
        box("FarKerb", [0, 0.06, -24.1], [160, 0.12, 0.2], KERB),
        box("EdgeNear", [0, 0.012, -18.3], [160, 0.01, 0.12], PAINT),
        box("EdgeFar", [0, 0.012, -23.7], [160, 0.01, 0.12], PAINT),
    ] + [box(f"Dash{i}", [-75 + 6 * i, 0.012, -21], [3, 0.01, 0.15], PAINT) for i in range(26)])
    t["Lot_Surroundings"] = group("Surroundings", [0, 0, 0], [
        box("FarGround", [0, -0.02, 0], [240, 0.02, 240], GRASS, shadows=False),
        box("Forecourt", [0, 0.003, -8.9], [46, 0.006, 17.8], PAVING, shadows=False),
        box("Pavement", [0, 0.004, -26], [160, 0.008, 4], PAVING, shadows=False),
        tile_lines("PavingSlabs", (-80, -28), 160, 4, 2, 0.009),
        box("Apron", [0, 0.005, -2], [24.6, 0.01, 4], [0.42, 0.4, 0.37, 1], shadows=False),
        tile_lines("ApronSlabs", (-12.3, -4), 24.6, 4, 1, 0.011),
        group("Buildings", [0, 0, 0], [
            neighbour("Cafe", -34, 12, 7, [0.62, 0.42, 0.3, 1], [0.1, 0.4, 0.2, 1]),
            neighbour("Offices", -20, 12, 13, [0.66, 0.64, 0.6, 1], [0.2, 0.25, 0.5, 1]),
            neighbour("Bakery", -6, 10, 7, [0.8, 0.7, 0.5, 1], [0.7, 0.15, 0.1, 1]),
            neighbour("Flats", 7, 12, 10, [0.5, 0.34, 0.24, 1], [0.15, 0.15, 0.18, 1]),
            neighbour("Tower", 21, 12, 16, [0.55, 0.6, 0.66, 1], [0.1, 0.3, 0.55, 1]),
            neighbour("Garage", 35, 12, 6, [0.72, 0.72, 0.7, 1], [0.85, 0.5, 0.05, 1]),
        ]),
        group("StreetLamps", [0, 0, 0], [
            group(f"Lamp{i}", [x, 0, -27.3], [
                box("Post", [0, 2.5, 0], [0.14, 5, 0.14], FRAME, shape="Cylinder"),
                box("Arm", [0, 4.95, 0.5], [0.1, 0.1, 1.1], FRAME),
                lamp("Head", [0, 4.85, 1], [0.35, 0.12, 0.5]),
            ]) for i, x in enumerate([-28, -14, 0, 14, 28])]),
    ])
    t["Lot_ParkingBays"] = group("Parking", [0, 0, 0], [
        box(f"Line{i}", [5 + 2.5 * i, 0.01, -7], [0.1, 0.02, 4.5], PAINT) for i in range(5)])
    t["Lot_WorkshopShell"] = group("Workshop", [0, 0, 0], [
        box("Floor", [-18, 0.01, -7], [8, 0.02, 8], CONCRETE),
        solid("Back", [-22, 1.75, -7], [0.3, 3.5, 8.3], BRICK),
        solid("Left", [-18, 1.75, -11], [8, 3.5, 0.3], BRICK),
        solid("Right", [-18, 1.75, -3], [8, 3.5, 0.3], BRICK),
        box("Roof", [-18, 3.6, -7], [8.4, 0.2, 8.6], ROOF),
        box("Sign", [-13.9, 3.1, -7], [0.05, 0.6, 3], [0.9, 0.55, 0.05, 1]),
        solid("Bench", [-21.2, 0.45, -9.5], [1.2, 0.9, 2.4], [0.25, 0.27, 0.3, 1]),
        box("Vice", [-20.9, 1, -9.9], [0.2, 0.16, 0.3], STEEL),
        # A two-post lift beside the bay: the bike rides in along x between its posts.
        group("Lift", [-18.5, 0, -7], [
            box("Platform", [0, 0.04, 0], [2.6, 0.08, 0.9], [0.7, 0.12, 0.08, 1], shadows=False),
            box("PostNear", [0, 1.5, 1.3], [0.25, 3, 0.3], [0.15, 0.3, 0.6, 1]),
            box("PostFar", [0, 1.5, -1.3], [0.25, 3, 0.3], [0.15, 0.3, 0.6, 1]),
            box("Beam", [0, 3.05, 0], [0.2, 0.15, 2.9], [0.15, 0.3, 0.6, 1]),
        ]),
        group("ToolWall", [-21.83, 0, -5.5], [
            box("Board", [0, 1.7, 0], [0.03, 1.2, 3], [0.62, 0.5, 0.34, 1], shadows=False),
        ] + [box(f"Spanner{i}", [0.04, 1.7 + 0.03 * i, -1.2 + 0.22 * i], [0.03, 0.2 + 0.04 * i, 0.05], STEEL)
             for i in range(6)] + [
            box("Hammer", [0.04, 1.65, 0.6], [0.04, 0.5, 0.05], TIMBER),
            box("HammerHead", [0.05, 1.9, 0.6], [0.06, 0.08, 0.2], DARK),
            box("Saw", [0.04, 1.6, 1.05], [0.03, 0.25, 0.5], STEEL),
        ]),
        group("Toolbox", [-21.4, 0, -3.9], [
            solid("Cabinet", [0, 0.5, 0], [0.7, 1, 1.1], [0.75, 0.08, 0.05, 1]),
        ] + [box(f"Drawer{i}", [0.36, 0.2 + 0.2 * i, 0], [0.02, 0.03, 0.9], STEEL) for i in range(4)]),
        group("Tyres", [-15, 0, -10.2], [
            box(f"Tyre{i}", [0, 0.1 + 0.2 * i, 0], [0.62, 0.1, 0.62], [0.03, 0.03, 0.03, 1], shape="Cylinder")
            for i in range(4)]),
        room_light("RoomLight", [-18, 1.75, -7], [7.8, 3.5, 7.8], 0.45),
        lamp("LampNear", [-18, 3.45, -5.5], [1.6, 0.05, 0.3]),
        lamp("LampFar", [-18, 3.45, -8.5], [1.6, 0.05, 0.3]),
    ])
    t["Lot_Tree"] = group("Tree", [0, 0, 0], [
        post("Trunk", [0, 1.1, 0], 0.3, 2.2, TIMBER),
        box("Crown", [0, 2.8, 0], [1.8, 1.8, 1.8], [0.12, 0.35, 0.1, 1], shape="Sphere"),
    ])
    trees = [[-26, 0, -14], [-10, 0, -15], [16, 0, -15], [26, 0, -13], [-26, 0, 6], [26, 0, 8]]
    t["Lot_Trees"] = group("Trees", [0, 0, 0], [instance(f"Tree{i}", "Lot_Tree", p) for i, p in enumerate(trees)])

    t["Showroom_Shell"] = group("Showroom", [0, 0, 0], [
        box("Floor", [0, 0.006, 10], [24, 0.01, 20], FLOOR, shadows=False),
        tile_lines("Tiles", (-12, 0), 24, 20, 1.5, 0.013),
        box("Aisle", [0, 0.02, 9.5], [3.2, 0.01, 17], [0.3, 0.06, 0.07, 1], shadows=False),
        group("Walls", [0, 0, 0], [
            solid("Back", [0, 2.25, 20.15], [24.6, 4.5, 0.3], WALL),
            windowed_wall("Left", [-12.15, 0, 10], 20),
            windowed_wall("Right", [12.15, 0, 10], 20),
            solid("GlassLeft", [-7, 1.6, 0], [10, 3.2, 0.08], GLASS, shadows=False),
            solid("GlassRight", [7, 1.6, 0], [10, 3.2, 0.08], GLASS, shadows=False),
            solid("PillarLeft", [-2.15, 1.6, 0], [0.3, 3.2, 0.3], DARK),
            solid("PillarRight", [2.15, 1.6, 0], [0.3, 3.2, 0.3], DARK),
            solid("CornerLeft", [-12.15, 1.6, 0], [0.3, 3.2, 0.3], DARK),
            solid("CornerRight", [12.15, 1.6, 0], [0.3, 3.2, 0.3], DARK),
            box("Fascia", [0, 3.85, 0], [24.6, 1.3, 0.3], DARK),
        ]),
        box("Roof", [0, 4.6, 10], [24.6, 0.2, 20.6], ROOF),
        # Lit from below by the lamps: it gives off some light of its own.
        box("Ceiling", [0, 4.47, 10], [24, 0.04, 20], CEILING, glow=0.45),
        room_light("RoomLight", [0, 2.25, 10], [24.2, 4.5, 20.2]),
        group("Lamps", [0, 0, 0], [lamp(f"Lamp{i}_{j}", [x, 4.44, z], [1.8, 0.03, 0.45])
                                   for i, x in enumerate([-7.5, -2.5, 2.5, 7.5])
                                   for j, z in enumerate([3, 6.5, 10, 13.5])]),
        group("Posters", [0, 0, 19.98], [
            poster("Sport", [-3.6, 2.3, 0], [0.9, 0.88, 0.84, 1], [0.8, 0.1, 0.05, 1]),
            poster("Touring", [0, 2.3, 0], [0.12, 0.16, 0.24, 1], [0.85, 0.6, 0.1, 1]),
            poster("Commuter", [3.6, 2.3, 0], [0.9, 0.88, 0.84, 1], [0.1, 0.35, 0.7, 1]),
        ]),
        # The office behind glass in the right back corner, the back room for the bed in the left one; both open
        # onto the sales floor by a doorway on the corner nearest the middle.
        group("Office", [0, 0, 0], [
            solid("GlassFront", [9.8, 1.2, 15.6], [4.4, 2.4, 0.06], GLASS, shadows=False),
            solid("GlassSide", [6, 1.2, 17.8], [0.06, 2.4, 4.4], GLASS, shadows=False),
            box("BandFront", [9, 3.45, 15.6], [6, 2.1, 0.12], WALL, shadows=False),
            box("BandSide", [6, 3.45, 17.8], [0.12, 2.1, 4.4], WALL, shadows=False),
            box("Kick", [9.8, 0.05, 15.6], [4.4, 0.1, 0.1], FRAME),
            box("PostDoor", [7.6, 1.2, 15.6], [0.08, 2.4, 0.1], FRAME),
            box("PostMiddle", [9.8, 1.2, 15.6], [0.08, 2.4, 0.1], FRAME),
            box("PostCorner", [6, 1.2, 15.6], [0.1, 2.4, 0.1], FRAME),
            box("PostSide", [6, 1.2, 17.8], [0.1, 2.4, 0.08], FRAME),
            box("Carpet", [9, 0.02, 17.8], [5.9, 0.01, 4.3], [0.16, 0.2, 0.28, 1], shadows=False),
            solid("Cabinet", [11.6, 0.6, 16.3], [0.7, 1.2, 1.2], [0.55, 0.56, 0.58, 1]),
            instance("Plant", "Showroom_Plant", [11.4, 0, 19.4]),
        ]),
        group("BackRoom", [0, 0, 0], [
            room_wall("Front", [-9.8, 2.25, 15.6], [4.4, 4.5, 0.16]),
            room_wall("Side", [-6, 2.25, 17.8], [0.16, 4.5, 4.4]),
            box("OverDoor", [-6.8, 3.4, 15.6], [1.6, 2.2, 0.16], WALL, shadows=False),
            box("DoorFrameLeft", [-7.6, 1.15, 15.6], [0.1, 2.3, 0.2], TIMBER),
            box("DoorFrameTop", [-6.8, 2.3, 15.6], [1.7, 0.1, 0.2], TIMBER),
            box("Rug", [-9.5, 0.02, 17.3], [2.6, 0.01, 1.6], [0.45, 0.38, 0.24, 1], shadows=False),
            solid("Nightstand", [-11.5, 0.3, 19.4], [0.5, 0.6, 0.5], TIMBER),
            lamp("BedsideLamp", [-11.5, 0.78, 19.4], [0.25, 0.3, 0.25], shape="Cylinder"),
            solid("Wardrobe", [-11.6, 1.1, 16.4], [0.7, 2.2, 1.4], [0.3, 0.2, 0.14, 1]),
        ]),
        instance("PlantFrontLeft", "Showroom_Plant", [-11.3, 0, 0.9]),
        instance("PlantFrontRight", "Showroom_Plant", [11.3, 0, 0.9]),
        instance("PlantBackLeft", "Showroom_Plant", [-5.4, 0, 19.3]),
        instance("PlantBackRight", "Showroom_Plant", [5.4, 0, 19.3]),
    ])
    t["Showroom_SideHall"] = group("SideHall", [0, 0, 0], [
        box("Floor", [17.15, 0.006, 10], [9.7, 0.01, 12], FLOOR, shadows=False),
        solid("Back", [17.15, 2.25, 16.15], [10, 4.5, 0.3], WALL),
        solid("Outer", [22.15, 2.25, 10], [0.3, 4.5, 12.6], WALL),
        solid("Glass", [17.15, 1.6, 3.85], [9.7, 3.2, 0.08], GLASS, shadows=False),
        box("Fascia", [17.15, 3.85, 3.85], [10, 1.3, 0.3], DARK),
        box("Roof", [17.15, 4.6, 10], [10.3, 0.2, 12.6], ROOF),
        solid("WallFront", [12.15, 2.25, 2.5], [0.3, 4.5, 5], WALL),
        solid("WallBack", [12.15, 2.25, 17.5], [0.3, 4.5, 5], WALL),
        box("Lintel", [12.15, 4, 10], [0.3, 1, 10], WALL),
        room_light("RoomLight", [17.15, 2.25, 10], [9.8, 4.5, 12.2]),
    ], active=False)
    t["Showroom_Plant"] = group("Plant", [0, 0, 0], [
        post("Pot", [0, 0.3, 0], 0.5, 0.6, [0.5, 0.3, 0.2, 1]),
        box("Leaves", [0, 1, 0], [0.9, 0.9, 0.9], [0.15, 0.45, 0.15, 1], shape="Sphere"),
    ])
    # The ramp rises 4.7 m over 10.5 m along the left wall, the slope tilted to meet both ends.
    slope = 11.5039
    pitch = [-24.1142, 0, 0]
    t["Showroom_UpperFloor"] = group("UpperFloor", [0, 0, 0], [
        {"name": "Slab", "layer": 14, "position": [0, 4.6, 10], "components": [
            {"type": "BoxCollider", "size": [24.6, 0.2, 20.6]},
            {"type": "NavMeshSurface", "walkable": True, "size": [24.6, 0.2, 20.6]}]},
        box("Floor", [0, 4.706, 10], [24, 0.01, 20], [0.45, 0.35, 0.27, 1], shadows=False),
        tile_lines("Planks", (-12, 0), 24, 20, 0.6, 4.713, [0.3, 0.22, 0.16, 1], planks=True),
        solid("Front", [0, 6.5, 0], [24.6, 3.6, 0.3], RAIL_GLASS, shadows=False),
        solid("Back", [0, 6.5, 20.15], [24.6, 3.6, 0.3], WALL),
        solid("Right", [12.15, 6.5, 10], [0.3, 3.6, 20], WALL),
        solid("LeftFront", [-12.15, 6.5, 5.75], [0.3, 3.6, 11.5], WALL),
        solid("LeftBack", [-12.15, 6.5, 16.75], [0.3, 3.6, 6.5], WALL),
        # Over the doorway from the ramp: blocks the head, leaves the floor walkable.
        {"name": "Lintel", "position": [-12.15, 7.75, 12.5], "components": [
            mesh([0.3, 1.1, 2], WALL, shadows=False), {"type": "BoxCollider", "size": [0.3, 1.1, 2]}]},
        box("Roof", [0, 8.4, 10], [24.8, 0.2, 20.8], ROOF),
        box("Ceiling", [0, 8.27, 10], [24, 0.04, 20], CEILING, glow=0.45),
        group("Lamps", [0, 0, 0], [lamp(f"Lamp{i}_{j}", [x, 8.24, z], [1.8, 0.03, 0.45])
                                   for i, x in enumerate([-6, 0, 6]) for j, z in enumerate([4, 10, 16])]),
        room_light("RoomLight", [0, 6.5, 10], [24.2, 3.7, 20.2]),
        box("Band", [0, 4.75, -0.05], [24.8, 0.3, 0.4], DARK, shadows=False),
        group("Ramp", [-13.45, 0, 0], [
            walkway("Slope", [0, 2.2131, 5.8113], [2.3, 0.3, slope], CONCRETE, rotation=pitch),
            walkway("Landing", [0, 4.55, 12.5], [2.3, 0.3, 3], CONCRETE),
            rail("Rail", [-1.1, 2.8064, 5.5457], slope, rotation=pitch),
            rail("LandingRail", [-1.1, 5.2, 12.5], 3),
            rail("LandingEnd", [0, 5.2, 13.95], 2.3, across=True),
            {"name": "Sign", "position": [1.12, 2.5, 1.1], "components": [
                mesh([0.04, 0.6, 1.6], [0.9, 0.72, 0.1, 1]),
                {"type": "WorldLabel", "text": "Upper floor lounge", "fontSize": 26, "color": [0.1, 0.06, 0, 1]}]},
            post("Post0", [-1, 0.619, 4], 0.2, 1.238, STEEL),
            post("Post1", [-1, 1.4023, 7.5], 0.2, 2.8047, STEEL),
            post("Post2", [-1, 2.2, 11], 0.2, 4.4, STEEL),
            post("Post3", [-1, 2.2, 13.9], 0.2, 4.4, STEEL),
        ]),
        group("Lounge", [0, 0, 0], [
            box("Rug", [7, 4.712, 3.8], [6, 0.01, 4.4], [0.2, 0.3, 0.45, 1], shadows=False),
            seat("Sofa", [7, 4.7, 5.5], 3),
            seat("ChairLeft", [4.3, 4.7, 3.5], 1, rotation=[0, -90, 0]),
            seat("ChairRight", [9.7, 4.7, 3.5], 1, rotation=[0, 90, 0]),
            solid("Table", [7, 4.9, 3.5], [1.6, 0.4, 0.8], TIMBER),
            group("CoffeeBar", [10.9, 4.7, 16.5], [
                solid("Counter", [0, 0.5, 0], [1.2, 1, 3], TIMBER),
                box("Machine", [0.2, 1.25, 0.6], [0.5, 0.5, 0.4], [0.15, 0.15, 0.17, 1]),
            ]),
            instance("PlantFront", "Showroom_Plant", [11.2, 4.7, 1]),
            instance("PlantBack", "Showroom_Plant", [11.2, 4.7, 19]),
            instance("PlantCorner", "Showroom_Plant", [-11.2, 4.7, 19]),
        ]),
    ], active=False)
    t["Showroom_ComputerDesk"] = group("ComputerDesk", [0, 0, 0], [
        solid("Desk", [0, 0.4, 0], [2.4, 0.8, 1], TIMBER),
        box("Monitor", [0, 1.12, 0.25], [0.9, 0.55, 0.05], [0.05, 0.05, 0.06, 1]),
        box("Screen", [0, 1.12, 0.22], [0.84, 0.49, 0.01], [0.25, 0.55, 0.9, 1], glow=0.8),
        box("Keyboard", [0, 0.81, -0.15], [0.5, 0.02, 0.16], [0.15, 0.15, 0.16, 1]),
        box("Chair", [0, 0.5, -0.9], [0.55, 0.1, 0.55], [0.1, 0.1, 0.12, 1]),
    ])
    t["Showroom_Bed"] = group("Bed", [0, 0, 0], [
        solid("Frame", [0, 0.25, 0], [2.2, 0.5, 1.4], TIMBER),
        box("Mattress", [0, 0.58, 0], [2.1, 0.16, 1.3], [0.85, 0.85, 0.9, 1]),
        box("Pillow", [-0.8, 0.72, 0], [0.4, 0.12, 1], [0.95, 0.95, 1, 1]),
    ])
    return t


def main():
    return write_or_check(build(), "world_templates.py")


if __name__ == "__main__":
    sys.exit(main())
