#!/usr/bin/env python3
"""Writes the balloon games' scenes: assets/scenes/Bubble.json (balloons rising on the screen) and
assets/scenes/BalloonArhcer.json (the archery range).

Run from anywhere: python3 tools/balloon_scenes.py (--check: exit 1 when a committed scene differs). Widgets are
laid out on the 1920x1080 reference canvas, y down; every label carries its texts in the nine languages
(tools/balloon_texts.py), "{}" where the game writes a value."""

import os
import sys
from pathlib import Path

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from balloon_texts import TEXTS  # noqa: E402
from front_end_texts import LANGUAGES  # noqa: E402
from template_json import write_or_check  # noqa: E402

SCENES = Path(__file__).resolve().parent.parent / "assets" / "scenes"

WHITE = [1, 1, 1, 1]
GOLD = [1, 0.85, 0.25, 1]
PINK = [1, 0.45, 0.5, 1]
MINT = [0.6, 1, 0.6, 1]
BAR = [0.02, 0.03, 0.08, 0.55]
INVISIBLE = [1, 1, 1, 0]


def rect(x, y, w, h, anchor=(0, 0), anchor_max=None, pivot=(0, 0)):
    return {"type": "RectTransform", "anchorMin": list(anchor), "anchorMax": list(anchor_max or anchor),
            "pivot": list(pivot), "anchoredPosition": [x, y], "sizeDelta": [w, h]}


def stretch():
    return rect(0, 0, 0, 0, (0, 0), (1, 1), (0.5, 0.5))


def obj(name, components=None, children=None, active=True, template=None, **fields):
    o = {"name": name}
    if template:
        o["template"] = template
    if not active:
        o["active"] = False
    o.update(fields)
    o["components"] = components or []
    if children:
        o["children"] = children
    return o


def words(key, size=None, color=None):
    """A label's text with its translations: the English text shows until the language is applied."""
    texts = TEXTS[key]
    text = {"type": "Text", "text": texts[0]}
    if size is not None:
        text.update({"fontSize": size, "color": color or WHITE, "raycastTarget": False})
    helper = {"type": "LanguageHelper"}
    helper.update({language: texts[i] for i, language in enumerate(LANGUAGES)})
    return [text, helper]


def label(name, key, placement, size, color=WHITE, active=True):
    return obj(name, [placement] + words(key, size, color), active=active)


def button(name, key, placement, template, target, call):
    return obj(name, [placement, {"type": "Button", "onClick": [{"target": target, "call": call}]}],
               [obj("Label", words(key))], template=template)


def pause_button(ui, game):
    return button("PauseBtn", "pause", rect(-30, 20, 200, 90, (1, 0), pivot=(1, 0)), "UI_ButtonBlue", ui,
                  game + ".Pause")


def panels(ui, game):
    """The pause and results panels both games share."""
    centre = (0.5, 0.5)
    low = (0.5, 0)

    def row(y, w=460):
        return rect(0, y, w, 100, low, pivot=low)

    pause = obj("PausePanel", [rect(0, 0, 700, 560, centre, pivot=centre)], [
        obj("Title", words("paused")),
        button("Resume", "resume", row(140), "UI_ButtonGreen", ui, game + ".Resume"),
        button("EndRound", "end_round", row(270), "UI_ButtonAmber", ui, game + ".EndRound"),
        button("Menu", "menu", row(400), "UI_ButtonRed", ui, game + ".BackToMenu"),
    ], template="UI_Panel")
    results = obj("ResultsPanel", [rect(0, 0, 760, 620, centre, pivot=centre)], [
        obj("Title", words("round_over")),
        label("Score", "result_score", rect(0, 130, 640, 70, low, pivot=low), 54),
        label("NewBest", "new_best", rect(0, 200, 640, 40, low, pivot=low), 34, PINK, active=False),
        label("Best", "result_best", rect(0, 245, 640, 60, low, pivot=low), 44, GOLD),
        label("Coins", "result_coins", rect(0, 315, 640, 60, low, pivot=low), 44, MINT),
        button("Again", "play_again", rect(-175, 460, 320, 100, low, pivot=low), "UI_ButtonGreen", ui,
               game + ".PlayAgain"),
        button("Menu", "menu", rect(175, 460, 320, 100, low, pivot=low), "UI_ButtonRed", ui, game + ".BackToMenu"),
    ], template="UI_Panel")
    return [pause, results]


def result_fields(ui):
    return {"pauseButton": ui + "/TopBar/PauseBtn", "pausePanel": ui + "/PausePanel",
            "resultsPanel": ui + "/ResultsPanel", "resultScoreText": ui + "/ResultsPanel/Score",
            "resultBestText": ui + "/ResultsPanel/Best", "resultCoinsText": ui + "/ResultsPanel/Coins",
            "newBestBadge": ui + "/ResultsPanel/NewBest"}


def music():
    return obj("Music", [{"type": "AudioSource", "clip": "BalloonMusic", "loop": True},
                         {"type": "MusicAndSoundVolume", "isMusic": True}, {"type": "SceneMusic"}])


def sound_components():
    return [{"type": "AudioSource", "volume": 0.9}, {"type": "MusicAndSoundVolume", "isMusic": False}]


# Bubble ------------------------------------------------------------------------------------------------------

def bubble_scene():
    ui = "BubbleUI"
    game = dict({"type": "BubbleGame", "field": ui + "/Field", "modeTitles": ui + "/TopBar/Modes",
                 "scoreText": ui + "/TopBar/Score", "livesText": ui + "/TopBar/Lives",
                 "wantedText": ui + "/TopBar/Wanted", "timerText": ui + "/TopBar/Timer"}, **result_fields(ui))
    title = rect(30, 35, 620, 60)
    right = (1, 0)
    top_bar = obj("TopBar", [rect(0, 0, 0, 130, (0, 0), (1, 0), (0.5, 0)),
                             {"type": "Image", "color": BAR, "raycastTarget": False}], [
        obj("Modes", [rect(0, 0, 0, 0, (0, 0), (1, 1), (0.5, 0.5))], [
            label("123", "mode_123", title, 38, active=False),
            label("ABC", "mode_abc", title, 38, active=False),
            label("Challeng", "mode_challenge", title, 38, active=False),
            label("Free", "mode_free", title, 38, active=False),
        ]),
        label("Wanted", "pop", rect(0, 15, 520, 100, (0.5, 0), pivot=(0.5, 0)), 76),
        label("Score", "score", rect(-260, 12, 340, 56, right, pivot=right), 42, GOLD),
        label("Lives", "lives", rect(-260, 70, 340, 50, right, pivot=right), 36, PINK),
        label("Timer", "seconds", rect(-260, 70, 340, 50, right, pivot=right), 36),
        pause_button(ui, "BubbleGame"),
    ])
    canvas = obj(ui, [{"type": "Canvas"}] + sound_components() + [game], [
        obj("Sky", [stretch(), {"type": "Image", "color": [0.42, 0.68, 0.95, 1], "raycastTarget": False}]),
        obj("Field", [rect(0, 0, 0, 0, (0, 0), (1, 1), (0, 0))]),
        top_bar,
    ] + panels(ui, "BubbleGame"))
    camera = obj("Camera", [{"type": "Camera", "priority": 1, "backgroundColor": [0.45, 0.7, 0.95, 1]}])
    return {"objects": [camera, music(), canvas]}


# The archery range ----------------------------------------------------------------------------------------------

LANES = [12, 20, 30, 42]
GRASS = [0.36, 0.62, 0.3, 1]
STRIPE = [0.9, 0.92, 0.85, 1]
WOOD = [0.5, 0.34, 0.18, 1]
DARK_WOOD = [0.32, 0.2, 0.1, 1]
HEDGE = [0.2, 0.42, 0.2, 1]
RED_CLOTH = [0.9, 0.15, 0.12, 1]


def mesh(shape, color, size=None, center=None, shadows=True):
    m = {"type": "MeshRenderer", "shape": shape, "material": {"color": color}}
    if size:
        m["size"] = size
    if center:
        m["center"] = center
    if not shadows:
        m["castShadows"] = False
    return m


def box_collider(size, center=None):
    c = {"type": "BoxCollider", "size": size}
    if center:
        c["center"] = center
    return c


def lane_marker(distance, side):
    """A white line across the range and a signpost at one end (the side: -1 left, 1 right) saying how far it
    is; the posts take turns, so the far ones do not crowd together."""
    return obj(f"Lane{distance}", [], [
        obj("Line", [mesh("Box", STRIPE, [16, 0.01, 0.12], shadows=False)], position=[0, 0.005, distance]),
        obj("Post", [mesh("Box", WOOD, [0.12, 1.4, 0.12], [0, 0.7, 0]),
                     mesh("Box", [0.96, 0.93, 0.82, 1], [0.9, 0.45, 0.06], [0, 1.35, 0]),
                     {"type": "WorldLabel", "text": f"{distance} m", "fontSize": 30, "offset": [0, 1.35, 0]}],
            position=[8.5 * side, 0, distance]),
    ])


def bow():
    """The bow held before the eye, its string towards the player; "Nocked" is the arrow on the string."""
    return obj("Bow", [], [
        obj("Grip", [mesh("Box", DARK_WOOD, [0.03, 0.1, 0.03])]),
        obj("UpperLimb", [mesh("Box", WOOD, [0.02, 0.3, 0.025], [0, 0.15, 0])], position=[0, 0.045, 0],
            rotation=[-14, 0, 0]),
        obj("LowerLimb", [mesh("Box", WOOD, [0.02, 0.3, 0.025], [0, -0.15, 0])], position=[0, -0.045, 0],
            rotation=[14, 0, 0]),
        obj("String", [mesh("Box", STRING_COLOR, [0.004, 0.64, 0.004], shadows=False)], position=[0, 0, -0.08]),
        obj("Nocked", [mesh("Box", [0.45, 0.3, 0.15, 1], [0.012, 0.012, 0.5], [0, 0, 0.17]),
                       mesh("Box", [0.95, 0.2, 0.2, 1], [0.003, 0.04, 0.08], [0, 0, -0.04])]),
    ], position=[0.2, 1.45, 0.8])


STRING_COLOR = [0.92, 0.92, 0.9, 1]


def flag():
    """A pole beside the range with a pennant whose pivot the game turns downwind."""
    return obj("Flag", [mesh("Cylinder", [0.85, 0.85, 0.88, 1], [0.08, 4.2, 0.08], [0, 2.1, 0])], [
        obj("Pivot", [], [
            obj("Cloth", [mesh("Box", RED_CLOTH, [0.02, 0.55, 1.2], [0, -0.3, 0.6])]),
        ], position=[0, 4.1, 0]),
    ], position=[4.5, 0, 8])


def archer_scene():
    ui = "ArcherUI"
    game = dict({"type": "ArcherGame", "camera": "Camera", "bow": "Bow", "flag": "Flag/Pivot", "range": "Range",
                 "aimArea": ui + "/AimArea", "crosshair": ui + "/Crosshair", "drawBar": ui + "/DrawBar/Fill",
                 "arrowsText": ui + "/TopBar/Arrows", "scoreText": ui + "/TopBar/Score",
                 "windText": ui + "/TopBar/Wind", "laneDistances": LANES, "balloonsPerLane": 2},
                **result_fields(ui))
    right = (1, 0)
    top_bar = obj("TopBar", [rect(0, 0, 0, 130, (0, 0), (1, 0), (0.5, 0)),
                             {"type": "Image", "color": BAR, "raycastTarget": False}], [
        label("Arrows", "arrows", rect(30, 14, 420, 56), 44),
        label("Wind", "wind", rect(30, 72, 420, 46), 34, [0.8, 0.9, 1, 1]),
        label("Hint", "archer_hint", rect(0, 40, 700, 50, (0.5, 0), pivot=(0.5, 0)), 30),
        label("Score", "score", rect(-260, 35, 300, 60, right, pivot=right), 46, GOLD),
        pause_button(ui, "ArcherGame"),
    ])
    draw_bar = obj("DrawBar", [rect(0, -60, 520, 36, (0.5, 1), pivot=(0.5, 1)),
                               {"type": "Image", "color": [0, 0, 0, 0.5], "raycastTarget": False}], [
        obj("Fill", [stretch(), {"type": "Image", "color": [1, 0.75, 0.2, 0.95], "fillMethod": "Horizontal",
                                  "fillAmount": 0, "raycastTarget": False}]),
        label("Label", "draw", rect(0, -44, 520, 40, (0.5, 0), pivot=(0.5, 0)), 28),
    ])
    crosshair = obj("Crosshair", [rect(0, 0, 60, 60, pivot=(0.5, 0.5)),
                                  {"type": "Text", "text": "+", "fontSize": 64, "color": WHITE,
                                   "raycastTarget": False}])
    # The range takes the press first; the buttons over it take their own.
    aim_area = obj("AimArea", [stretch(), {"type": "Image", "color": INVISIBLE}, {"type": "TouchArea"}])
    canvas = obj(ui, [{"type": "Canvas"}] + sound_components() + [game],
                 [aim_area, crosshair, draw_bar, top_bar] + panels(ui, "ArcherGame"))
    ground = obj("Ground", [mesh("Plane", GRASS), box_collider([1, 0.1, 1], [0, -0.05, 0])],
                 position=[0, 0, 50], scale=[60, 1, 130])
    hedge = obj("Hedge", [mesh("Box", HEDGE), box_collider([1, 1, 1])], position=[0, 2, 70], scale=[70, 4, 2])
    stand = obj("Stand", [mesh("Box", [0.55, 0.45, 0.35, 1], [3, 0.2, 1.6], [0, 0.1, 0])], position=[0, 0, 0.3])
    camera = obj("Camera", [{"type": "Camera", "priority": 1, "fieldOfView": 55, "farClipPlane": 300,
                             "backgroundColor": [0.55, 0.78, 0.98, 1]}], position=[0, 1.7, 0], rotation=[-4, 0, 0])
    sun = obj("Sun", [{"type": "Light", "color": [1, 0.97, 0.9, 1], "intensity": 1.1}], rotation=[50, -30, 0])
    return {"objects": [camera, sun, music(), ground, hedge, stand, flag(), bow(), obj("Range")] +
            [lane_marker(d, -1 if i % 2 == 0 else 1) for i, d in enumerate(LANES)] + [canvas]}


if __name__ == "__main__":
    sys.exit(write_or_check({"Bubble": bubble_scene(), "BalloonArhcer": archer_scene()}, "balloon_scenes.py",
                            SCENES))
