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


def place(entry, position, rotation=None, **fields):
    if position != [0, 0, 0]:
        entry["position"] = position
    if rotation is not None:
        entry["rotation"] = rotation
    entry.update(fields)
    return entry


def mesh(size, color, shadows=True, shape=None):
    renderer = {"type": "MeshRenderer"}
    if shape:
        renderer["shape"] = shape
    renderer.update({"size": size, "material": {"color": color}})
    if not shadows:
        renderer["castShadows"] = False
    return renderer


def box(name, position, size, color, shadows=True, shape=None, rotation=None):
    """Seen, not touched: no collider, nothing on the navigation mesh."""
    return place({"name": name, "components": [mesh(size, color, shadows, shape)]}, position, rotation)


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


def build():
    t = {}
    t["Lot_Road"] = group("Road", [0, 0, 0], [
        box("Asphalt", [0, 0.005, -21], [60, 0.01, 6], [0.04, 0.04, 0.045, 1]),
        box("Kerb", [0, 0.06, -17.9], [60, 0.12, 0.2], CONCRETE),
    ] + [box(f"Dash{i}", [-27 + 6 * i, 0.012, -21], [3, 0.01, 0.15], PAINT) for i in range(10)])
    t["Lot_ParkingBays"] = group("Parking", [0, 0, 0], [
        box(f"Line{i}", [5 + 2.5 * i, 0.01, -7], [0.1, 0.02, 4.5], PAINT) for i in range(5)])
    t["Lot_WorkshopShell"] = group("Workshop", [0, 0, 0], [
        box("Floor", [-18, 0.01, -7], [8, 0.02, 8], CONCRETE),
        solid("Back", [-22, 1.75, -7], [0.3, 3.5, 8.3], BRICK),
        solid("Left", [-18, 1.75, -11], [8, 3.5, 0.3], BRICK),
        solid("Right", [-18, 1.75, -3], [8, 3.5, 0.3], BRICK),
        box("Roof", [-18, 3.6, -7], [8.4, 0.2, 8.6], ROOF, shadows=False),
        box("Sign", [-13.9, 3.1, -7], [0.05, 0.6, 3], [0.9, 0.55, 0.05, 1]),
        solid("Bench", [-21.2, 0.45, -9.5], [1.2, 0.9, 2.4], [0.25, 0.27, 0.3, 1]),
    ])
    t["Lot_Tree"] = group("Tree", [0, 0, 0], [
        post("Trunk", [0, 1.1, 0], 0.3, 2.2, TIMBER),
        box("Crown", [0, 2.8, 0], [1.8, 1.8, 1.8], [0.12, 0.35, 0.1, 1], shape="Sphere"),
    ])
    trees = [[-26, 0, -14], [-10, 0, -15], [16, 0, -15], [26, 0, -13], [-26, 0, 6], [26, 0, 8]]
    t["Lot_Trees"] = group("Trees", [0, 0, 0], [instance(f"Tree{i}", "Lot_Tree", p) for i, p in enumerate(trees)])

    t["Showroom_Shell"] = group("Showroom", [0, 0, 0], [
        box("Floor", [0, 0.006, 10], [24, 0.01, 20], FLOOR, shadows=False),
        box("Aisle", [0, 0.012, 9.5], [3.2, 0.01, 17], [0.55, 0.53, 0.5, 1], shadows=False),
        group("Walls", [0, 0, 0], [
            solid("Back", [0, 2.25, 20.15], [24.6, 4.5, 0.3], WALL),
            solid("Left", [-12.15, 2.25, 10], [0.3, 4.5, 20], WALL),
            solid("Right", [12.15, 2.25, 10], [0.3, 4.5, 20], WALL),
            solid("GlassLeft", [-7, 1.6, 0], [10, 3.2, 0.08], GLASS, shadows=False),
            solid("GlassRight", [7, 1.6, 0], [10, 3.2, 0.08], GLASS, shadows=False),
            solid("PillarLeft", [-2.15, 1.6, 0], [0.3, 3.2, 0.3], DARK),
            solid("PillarRight", [2.15, 1.6, 0], [0.3, 3.2, 0.3], DARK),
            solid("CornerLeft", [-12.15, 1.6, 0], [0.3, 3.2, 0.3], DARK),
            solid("CornerRight", [12.15, 1.6, 0], [0.3, 3.2, 0.3], DARK),
            box("Fascia", [0, 3.85, 0], [24.6, 1.3, 0.3], DARK),
        ]),
        box("Roof", [0, 4.6, 10], [24.6, 0.2, 20.6], ROOF, shadows=False),
    ])
    t["Showroom_SideHall"] = group("SideHall", [0, 0, 0], [
        box("Floor", [17.15, 0.006, 10], [9.7, 0.01, 12], FLOOR, shadows=False),
        solid("Back", [17.15, 2.25, 16.15], [10, 4.5, 0.3], WALL),
        solid("Outer", [22.15, 2.25, 10], [0.3, 4.5, 12.6], WALL),
        solid("Glass", [17.15, 1.6, 3.85], [9.7, 3.2, 0.08], GLASS, shadows=False),
        box("Fascia", [17.15, 3.85, 3.85], [10, 1.3, 0.3], DARK),
        box("Roof", [17.15, 4.6, 10], [10.3, 0.2, 12.6], ROOF, shadows=False),
        solid("WallFront", [12.15, 2.25, 2.5], [0.3, 4.5, 5], WALL),
        solid("WallBack", [12.15, 2.25, 17.5], [0.3, 4.5, 5], WALL),
        box("Lintel", [12.15, 4, 10], [0.3, 1, 10], WALL),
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
        solid("Front", [0, 6.5, 0], [24.6, 3.6, 0.3], RAIL_GLASS, shadows=False),
        solid("Back", [0, 6.5, 20.15], [24.6, 3.6, 0.3], WALL, shadows=False),
        solid("Right", [12.15, 6.5, 10], [0.3, 3.6, 20], WALL, shadows=False),
        solid("LeftFront", [-12.15, 6.5, 5.75], [0.3, 3.6, 11.5], WALL, shadows=False),
        solid("LeftBack", [-12.15, 6.5, 16.75], [0.3, 3.6, 6.5], WALL, shadows=False),
        # Over the doorway from the ramp: blocks the head, leaves the floor walkable.
        {"name": "Lintel", "position": [-12.15, 7.75, 12.5], "components": [
            mesh([0.3, 1.1, 2], WALL, shadows=False), {"type": "BoxCollider", "size": [0.3, 1.1, 2]}]},
        box("Roof", [0, 8.4, 10], [24.8, 0.2, 20.8], ROOF, shadows=False),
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
        box("Screen", [0, 1.12, 0.22], [0.84, 0.49, 0.01], [0.25, 0.55, 0.9, 1]),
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
