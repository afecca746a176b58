#!/usr/bin/env python3
"""Writes the start scene (assets/scenes/Start.json), the menu scene (assets/scenes/Menu.json) and the looks the
wardrobe's items give the player's figure in the dealership (assets/templates/WardrobeLooks.json).

Run from anywhere: python3 tools/front_end_scenes.py (--check: exit 1 when a committed scene differs). Layout is on the 1920x1080 reference canvas, y down;
every visible label carries its texts in the nine languages (tools/front_end_texts.py)."""

import json
import os
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from front_end_texts import LANGUAGES, TEXTS  # noqa: E402
from template_json import write_or_check  # noqa: E402
from pathlib import Path  # noqa: E402

ROOT = os.path.dirname(os.path.dirname(os.path.abspath(__file__)))
SCENES = os.path.join(ROOT, "assets", "scenes")
# The label translator comes with the settings panel; until it is in the tree the labels show English.
HAS_LANGUAGE_HELPER = os.path.exists(os.path.join(ROOT, "game", "frontend", "LanguageHelper.h"))
# The wheel, daily reward and settings pages come as templates; the menu opens those that exist.
PANELS = [name for name in ("SpinWheelPanel", "DailyRewardPanel", "SettingsPanel")
          if os.path.exists(os.path.join(ROOT, "assets", "templates", name + ".json"))]

WHITE = [1, 1, 1, 1]
GOLD = [1, 0.8, 0.2, 1]
PANEL = [0.04, 0.06, 0.11, 0.94]
STRIP = [0.02, 0.03, 0.06, 0.9]
DIM = [0, 0, 0, 0.6]
GREEN = [0.05, 0.42, 0.12, 0.95]
BLUE = [0.08, 0.26, 0.55, 0.95]
GREY = [0.2, 0.2, 0.22, 0.95]
RED = [0.6, 0.1, 0.08, 0.95]
PURPLE = [0.36, 0.14, 0.5, 0.95]
INVISIBLE = [1, 1, 1, 0]


# Widgets -----------------------------------------------------------------------------------------------

def rect(x, y, w, h, anchor=(0, 0), pivot=(0, 0)):
    return {"type": "RectTransform", "anchorMin": list(anchor), "anchorMax": list(anchor), "pivot": list(pivot),
            "anchoredPosition": [x, y], "sizeDelta": [w, h]}


def stretch():
    return {"type": "RectTransform", "anchorMin": [0, 0], "anchorMax": [1, 1], "anchoredPosition": [0, 0],
            "sizeDelta": [0, 0]}


def texts_of(key):
    if isinstance(key, list):
        return key
    return TEXTS[key]


def text_components(key, size, color=WHITE):
    words = texts_of(key)
    components = [{"type": "Text", "text": words[0], "fontSize": size, "color": color, "raycastTarget": False}]
    if HAS_LANGUAGE_HELPER:
        helper = {"type": "LanguageHelper"}
        helper.update({language: words[i] for i, language in enumerate(LANGUAGES)})
        components.append(helper)
    return components


def obj(name, components=None, children=None, active=True):
    o = {"name": name}
    if not active:
        o["active"] = False
    o["components"] = components or []
    if children:
        o["children"] = children
    return o


def label(name, key, x, y, w, h, size, color=WHITE, active=True):
    return obj(name, [rect(x, y, w, h)] + text_components(key, size, color), active=active)


def value_label(name, x, y, w, h, size, color=WHITE, text=""):
    """A label the code writes (a balance, a countdown): numbers, not words."""
    return obj(name, [rect(x, y, w, h), {"type": "Text", "text": text, "fontSize": size, "color": color,
                                         "raycastTarget": False}])


def image(name, x, y, w, h, color, children=None, active=True, extra=None):
    components = [rect(x, y, w, h), {"type": "Image", "color": color}]
    if extra:
        components[1].update(extra)
    return obj(name, components, children, active)


def disc(name, x, y, d, color):
    return image(name, x, y, d, d, color, extra={"fillMethod": "Radial360", "fillAmount": 1})


def click(calls):
    return [{"target": t, "call": c, **({"arg": a} if a is not None else {})} for t, c, a in calls]


def button(name, key, x, y, w, h, color, calls, size=40, children=None, active=True, extra_components=None):
    """A button with its caption; every button plays the menu's click first."""
    caption = obj("Label", [stretch()] + text_components(key, size)) if key else None
    kids = ([caption] if caption else []) + (children or [])
    components = [rect(x, y, w, h), {"type": "Image", "color": color},
                  {"type": "Button", "onClick": click(calls)}] + (extra_components or [])
    return obj(name, components, kids, active)


def show(path, shown=True):
    return (path, "SetActive", shown)


def notice(name, path, key, y=-150, seconds=2.5, h=110, w=1200):
    """A short message over the bottom of the screen that goes by itself."""
    return obj(name, [rect(0, y, w, h, anchor=(0.5, 1), pivot=(0.5, 1)), {"type": "Image", "color": STRIP},
                      {"type": "AutoDisable", "delay": seconds, "onDisable": click([show(path, False)])}],
               [obj("Message", [stretch()] + text_components(key, 38))], active=False)


def store_notice():
    """Where the store and the wallet tell the player what did not happen (StoreNotices writes the message)."""
    path = UI + "/StoreNotice"
    return obj("StoreNotice", [rect(0, -150, 1700, 130, anchor=(0.5, 1), pivot=(0.5, 1)), {"type": "Image", "color": STRIP},
                               {"type": "AutoDisable", "delay": 6, "onDisable": click([show(path, False)])}],
               [obj("Message", [stretch(), {"type": "Text", "text": "", "fontSize": 34, "color": WHITE,
                                            "raycastTarget": False}])], active=False)


def dialog(name, w, h, children, active=False):
    """A dimmed screen with a panel in the middle; the dim catches presses meant for what lies under it."""
    return obj(name, [stretch(), {"type": "Image", "color": DIM}],
               [obj("Panel", [rect(0, 0, w, h, anchor=(0.5, 0.5), pivot=(0.5, 0.5)),
                              {"type": "Image", "color": PANEL}], children)], active=active)


def lock_icon(name, x, y, s=44):
    """A padlock: a body and a shackle."""
    return obj(name, [rect(x, y, s, s)], [
        image("Shackle", s * 0.22, 0, s * 0.56, s * 0.5, [0.85, 0.85, 0.88, 1]),
        image("Hole", s * 0.34, s * 0.12, s * 0.32, s * 0.38, [0.12, 0.12, 0.14, 1]),
        image("Body", 0, s * 0.4, s, s * 0.6, [0.85, 0.85, 0.88, 1]),
        image("Keyhole", s * 0.44, s * 0.55, s * 0.12, s * 0.25, [0.12, 0.12, 0.14, 1]),
    ])


# 3D pieces ---------------------------------------------------------------------------------------------

def mesh(name, shape, size, color, position=(0, 0, 0), rotation=None, active=True, children=None):
    o = {"name": name}
    if not active:
        o["active"] = False
    o["position"] = list(position)
    if rotation:
        o["rotation"] = list(rotation)
    o["components"] = [{"type": "MeshRenderer", "shape": shape, "size": list(size), "material": {"color": color}}]
    if children:
        o["children"] = children
    return o


def group(name, position=(0, 0, 0), rotation=None, children=None, active=True, components=None):
    o = {"name": name}
    if not active:
        o["active"] = False
    o["position"] = list(position)
    if rotation:
        o["rotation"] = list(rotation)
    o["components"] = components or []
    o["children"] = children or []
    return o


def figure(name, position, rotation_y, shirt, bones=None, components=None, active=True):
    """A person posed by the shared person animator; bones given here carry extra pieces."""
    comps = [{"type": "Animator", "controllerAsset": "Person"}, {"type": "PersonFigure", "shirtColor": shirt}]
    o = group(name, position, [0, rotation_y, 0], bones or [], active, comps + (components or []))
    return o


def turntable(name, position):
    return group(name, position, children=[
        mesh("Base", "Cylinder", (1.7, 0.08, 1.7), [0.3, 0.3, 0.33, 1], (0, 0.04, 0)),
        mesh("Top", "Cylinder", (1.5, 0.06, 1.5), [0.75, 0.75, 0.78, 1], (0, 0.11, 0))])


def podium(name, position):
    return group(name, position, children=[
        mesh("Block", "Box", (2.0, 0.26, 1.1), [0.7, 0.12, 0.1, 1], (0, 0.13, 0)),
        mesh("Edge", "Box", (2.04, 0.04, 1.14), [0.85, 0.85, 0.88, 1], (0, 0.27, 0))])


def plinth(name, position):
    return group(name, position, children=[
        mesh("Block", "Box", (2.0, 0.14, 1.0), [0.35, 0.36, 0.42, 1], (0, 0.07, 0))])


def from_template(name, template, position, rotation=None):
    o = {"name": name, "template": template, "position": list(position)}
    if rotation:
        o["rotation"] = list(rotation)
    return o


def stage(floor_color, wall_color):
    return [
        {"name": "Sun", "rotation": [50, -30, 0], "components": [{"type": "Light", "intensity": 1.1}]},
        mesh("Floor", "Box", (30, 0.1, 30), floor_color, (0, -0.05, 4)),
        mesh("BackWall", "Box", (30, 8, 0.2), wall_color, (0, 4, 6)),
    ]


def camera(position, rotation, color):
    return {"name": "Camera", "position": list(position), "rotation": list(rotation),
            "components": [{"type": "Camera", "priority": 1, "backgroundColor": color}]}


# Start scene -------------------------------------------------------------------------------------------

# The ad manager lives from the start scene on; the menu places it too, for a run started there (a second
# one removes itself).
AD_MANAGER = {"name": "AdManager", "template": "AdManager"}


def start_scene():
    shots = [
        group("Shot0", children=[
            turntable("Turntable", (-1.6, 0, 1.2)),
            from_template("Sport", "BikeFrame_Sport", (-1.6, 0.14, 1.2), (0, 60, 0)),
            podium("Podium", (1.7, 0, 1.6)),
            from_template("Tourer", "BikeFrame_Tourer", (1.7, 0.29, 1.6), (0, -50, 0)),
        ], active=False),
        group("Shot1", children=[
            plinth("Stand", (0.9, 0, 1.2)),
            from_template("Commuter", "BikeFrame_Commuter", (0.9, 0.14, 1.2), (0, 70, 0)),
            figure("Customer", (-0.7, 0, 0.9), 100, [0.55, 0.35, 0.62, 1]),
            mesh("Offer", "Sphere", (0.22, 0.22, 0.22), [0.55, 0.9, 0.3, 1], (-0.7, 2.2, 0.9)),
        ], active=False),
        group("Shot2", children=[
            plinth("Stand", (0.2, 0, 1.6)),
            from_template("Sport", "BikeFrame_Sport", (0.2, 0.14, 1.6), (0, 100, 0)),
            figure("Thief", (1.5, 0, 1.0), -110, [0.1, 0.1, 0.1, 1]),
            mesh("Alarm", "Sphere", (0.22, 0.22, 0.22), [0.95, 0.3, 0.25, 1], (1.5, 2.0, 1.0)),
            figure("Guard", (-1.6, 0, 0.6), 80, [0.12, 0.14, 0.32, 1]),
        ], active=False),
        group("Shot3", children=[
            (turntable if i % 2 else podium)("Stand%d" % i, (-2.7 + i * 1.8, 0, 2.4)) for i in range(4)
        ] + [
            from_template("Bike%d" % i, frame, (-2.7 + i * 1.8, 0.29 if i % 2 == 0 else 0.14, 2.4), (0, 120, 0))
            for i, frame in enumerate(["BikeFrame_Sport", "BikeFrame_Tourer", "BikeFrame_Commuter", "BikeFrame_Sport"])
        ] + [figure("Player", (0, 0, 0.2), 180, [0.16, 0.42, 0.72, 1])], active=False),
    ]
    captions = ["caption_stands", "caption_offers", "caption_guard", "caption_grow"]
    for shot, key in zip(shots, captions):
        # Each picture brings its caption, so the caption is in the player's language.
        shot["children"].append(obj("Caption", [rect(0, -110, 1840, 110, anchor=(0.5, 1), pivot=(0.5, 1))] +
                                    text_components(key, 36)))

    loading = obj("Loading", [stretch()], [
        label("Title", ["Moto Mall"] * 9, 0, 40, 1920, 150, 120, GOLD),
        image("Strip", 0, -230, 1920, 230, STRIP, extra=None),
        obj("Pictures", [], shots),
        image("BarBack", 360, 980, 1200, 36, [0.1, 0.1, 0.12, 1]),
        image("Bar", 360, 980, 1200, 36, GOLD, extra={"fillMethod": "Horizontal", "fillAmount": 0}),
        label("LoadingLabel", "loading", 360, 1020, 1200, 50, 32),
        obj("Loader", [{"type": "FirstTimeLoading", "privacyPolicyCanvas": "StartUI/Consent",
                        "screenshots": ["StartUI/Loading/Pictures/Shot%d" % i for i in range(4)],
                        "loadingBar": "StartUI/Loading/Bar", "loadingTime": 10}]),
    ])
    # The strip sits at the bottom of the screen.
    loading["children"][1]["components"][0] = rect(0, 0, 1920, 230, anchor=(0.5, 1), pivot=(0.5, 1))

    c = "StartUI/Consent"
    ad = c + "/AdPanel/Panel"
    choice_w = 470
    consent_panel = dialog("AdPanel", 1160, 820, [
        label("Title", "consent_title", 40, 30, 1080, 90, 60, GOLD),
        label("Body", "consent_body", 60, 130, 1040, 190, 34),
        image("PersonlisedMark", 66, 344, choice_w + 28, 128, GOLD, active=False),
        image("UnpersonlisedMark", 626, 344, choice_w + 28, 128, GOLD),
        button("Personalised", "personalised", 80, 358, choice_w, 100, BLUE,
               [(c, "AdsPersonlize.PersonalisedadsSet", None)], size=36),
        button("Unpersonalised", "unpersonalised", 640, 358, choice_w, 100, BLUE,
               [(c, "AdsPersonlize.UnPersonalisedadsSet", None)], size=36),
        label("AcceptText", "accept_text", 60, 500, 1040, 70, 34, active=False),
        label("DeclineText", "decline_text", 60, 500, 1040, 70, 34),
        button("PrivacyPolicy", "privacy_policy", 330, 590, 500, 80, GREY,
               [(c, "AdsPersonlize.OnClickPrivacyPolicy", None)], size=34),
        button("Continue", "continue_consent", 330, 700, 500, 96, [0.8, 0.0, 0.0, 1],
               [(c, "AdsPersonlize.Continue", None)], size=44),
    ])
    rate = c + "/RateUsPanel/Panel"
    stars = []
    for i in range(5):
        stars.append(button("Star%d" % (i + 1), None, 190 + i * 150, 250, 120, 120, [0.45, 0.45, 0.5, 1],
                            [(c, "AdsPersonlize.RateUsPanel", i + 1)],
                            children=[value_label("Star", 0, 0, 120, 120, 80, [0.1, 0.1, 0.12, 1], "\u2605")],
                            extra_components=None))
    rate_panel = dialog("RateUsPanel", 1100, 560, [
        label("Title", "rate_title", 40, 40, 1020, 90, 60, GOLD),
        label("Body", "rate_body", 40, 140, 1020, 70, 36),
    ] + stars + [label("Thanks", "thanks", 40, 420, 1020, 80, 44, GOLD, active=False)])

    consent = obj("Consent", [stretch(), {
        "type": "AdsPersonlize",
        "rateUsPanel": c + "/RateUsPanel",
        "rateUsSTarBtnz": [rate + "/Star%d" % (i + 1) for i in range(5)],
        "thankxForFeedBackText": rate + "/Thanks",
        "yellowStarSprite": [1, 0.8, 0.1, 1],
        "gameTitle": "MotoMall",
        "IsThisNorvel": False,
        "AdPanel": c + "/AdPanel",
        "Personlisedbar": ad + "/PersonlisedMark",
        "Unpersonlisedbar": ad + "/UnpersonlisedMark",
        "AcceptText": ad + "/AcceptText",
        "DeclineText": ad + "/DeclineText",
        "continueBg": ad + "/Continue",
        "continueBgGenuineClr": [0.05, 0.5, 0.15, 1],
        "loadingBar": c + "/LoadingBar",
    }], [
        consent_panel,
        rate_panel,
        obj("LoadingBar", [rect(0, 0, 1920, 120, anchor=(0.5, 1), pivot=(0.5, 1)),
                           {"type": "Image", "color": STRIP}],
            [obj("Label", [stretch()] + text_components("loading", 44))], active=False),
    ], active=False)

    scene = {"objects": [AD_MANAGER] + stage([0.35, 0.36, 0.4, 1], [0.55, 0.6, 0.7, 1]) +
             [camera((0, 1.5, -4.2), (12, 0, 0), [0.05, 0.07, 0.12, 1])] +
             [obj("StartUI", [{"type": "Canvas", "sortOrder": 2}], [loading, consent])]}
    return scene


# Menu scene --------------------------------------------------------------------------------------------

UI = "MenuUI"
MENU = (UI, None)
PAGES = ["MainPage", "WardrobePage", "LevelPage", "ShopPage", "BalloonPage"]
SLOTS = 8
CHAPTER_LEVELS = (6, 4)
LEVEL_PRICES = [0, 100, 200, 300, 400, 500, 600, 700]
CHARACTER_AT = (-1.8, 0, 0)
TAP_AREA = (300, 250, 360, 640)

HAIRS = [("Brown", [0.3, 0.18, 0.08, 1], 0), ("Blonde", [0.95, 0.8, 0.35, 1], 100),
         ("Mohawk", [0.85, 0.15, 0.1, 1], 250), ("Cap", [0.1, 0.3, 0.8, 1], 400)]
CLOTHS = [("Tee", [0.16, 0.42, 0.72, 1], 0), ("Hoodie", [0.75, 0.12, 0.12, 1], 150),
          ("Jacket", [0.08, 0.08, 0.09, 1], 300), ("Vest", [0.95, 0.75, 0.1, 1], 450)]
EYES = [("Brown", [0.25, 0.14, 0.05, 1], 0), ("Blue", [0.15, 0.45, 0.95, 1], 80),
        ("Green", [0.15, 0.7, 0.3, 1], 160), ("Shades", [0.02, 0.02, 0.02, 1], 350)]
# What each hair, cloth and eyes item above makes of the player's figure in the dealership (PersonFigure's
# fields), by item name.
HAIR_LOOKS = {
    "Brown": {"hairStyle": "Short", "hairColor": HAIRS[0][1]},
    "Blonde": {"hairStyle": "Long", "hairColor": HAIRS[1][1]},
    "Mohawk": {"hairStyle": "Mohawk", "hairColor": HAIRS[2][1]},
    "Cap": {"hairStyle": "Short", "hairColor": HAIRS[0][1], "headwear": "Cap", "headwearColor": HAIRS[3][1]},
}
CLOTH_LOOKS = {"Tee": {}, "Hoodie": {"longSleeves": True}, "Jacket": {"longSleeves": True}, "Vest": {}}
SHADES = [0.02, 0.02, 0.02, 1]


def wardrobe_looks():
    """The template a figure's child takes to be dressed in the stored choices."""
    eyes = [{"eyeColor": color} if name != "Shades" else {"eyeColor": color, "glassesColor": SHADES}
            for name, color, _ in EYES]
    look = {"type": "WardrobeLook",
            "hairs": [dict(HAIR_LOOKS[name], headwear=HAIR_LOOKS[name].get("headwear", "None")) for name, _, _ in HAIRS],
            "cloths": [dict(CLOTH_LOOKS[name], shirtColor=color) for name, color, _ in CLOTHS],
            "eyes": eyes}
    return {"name": "WardrobeLooks", "components": [look]}


DIPERS = [("White", [0.96, 0.96, 0.94, 1], 50), ("Sky", [0.55, 0.78, 0.98, 1], 120),
          ("Pink", [0.98, 0.6, 0.75, 1], 200)]


def call_menu(op, arg=None):
    return (UI, "MainMenu." + op, arg)


def go_to(page, extra=()):
    """Switches pages: the one named shows, the others hide; the wardrobe character shows with its page."""
    calls = [show(UI + "/" + p, p == page) for p in PAGES]
    calls.append(show("Baby", page == "WardrobePage"))
    calls.append(show("MainStage", page == "MainPage"))
    return list(extra) + calls


def back_button():
    return button("Back", "back", 40, 960, 240, 90, GREY, go_to("MainPage"), size=40)


def hair_pieces():
    return [mesh("Hair0", "Box", (0.25, 0.07, 0.25), HAIRS[0][1], (0, 0.11, -0.01)),
            mesh("Hair1", "Sphere", (0.27, 0.17, 0.27), HAIRS[1][1], (0, 0.08, -0.02), active=False),
            mesh("Hair2", "Box", (0.06, 0.16, 0.24), HAIRS[2][1], (0, 0.16, -0.01), active=False),
            group("Hair3", (0, 0.11, 0), children=[
                mesh("Crown", "Cylinder", (0.25, 0.05, 0.25), HAIRS[3][1]),
                mesh("Brim", "Box", (0.2, 0.02, 0.13), HAIRS[3][1], (0, -0.02, 0.14))], active=False)]


def eye_pieces():
    pieces = []
    for i, (name, color, _) in enumerate(EYES):
        if name == "Shades":
            pieces.append(mesh("Eyes%d" % i, "Box", (0.2, 0.05, 0.03), color, (0, 0.02, 0.105), active=False))
        else:
            pieces.append(group("Eyes%d" % i, (0, 0.02, 0.1), active=i == 0, children=[
                mesh("Left", "Sphere", (0.045, 0.045, 0.03), color, (-0.045, 0, 0)),
                mesh("Right", "Sphere", (0.045, 0.045, 0.03), color, (0.045, 0, 0))]))
    return pieces


def cloth_pieces():
    pieces = []
    for i, (name, color, _) in enumerate(CLOTHS):
        kids = []
        if name == "Jacket":
            kids.append(mesh("Zip", "Box", (0.03, 0.46, 0.01), [0.7, 0.7, 0.72, 1], (0, 0, 0.125)))
        if name == "Hoodie":
            kids.append(mesh("Hood", "Box", (0.3, 0.1, 0.08), color, (0, 0.24, -0.1)))
        pieces.append(mesh("Cloth%d" % i, "Box", (0.42, 0.48, 0.245), color, (0, 0.08, 0), active=i == 0,
                           children=kids))
    return pieces


def diper_pieces():
    return [mesh("Diper%d" % i, "Box", (0.37, 0.23, 0.23), color, (0, 0.0, 0), active=False)
            for i, (_, color, _) in enumerate(DIPERS)]


def wardrobe_character():
    bones = [group("Hips", (0, 0.95, 0), children=diper_pieces() + [
        group("Spine", (0, 0.25, 0), children=cloth_pieces() + [
            group("Head", (0, 0.45, 0), children=hair_pieces() + eye_pieces())])])]
    character = figure("Baby", CHARACTER_AT, 180, [0.16, 0.42, 0.72, 1], bones,
                       [{"type": "AudioSource", "volume": 0.8}, {"type": "MusicAndSoundVolume", "isMusic": False},
                        {"type": "MenuPlayer", "normalSound": None, "clickSound": "Cry"}], active=False)
    return character


def main_character():
    # The main page's character, shown by the stage whenever the main page comes back.
    character = figure("MainBaby", CHARACTER_AT, 180, [0.16, 0.42, 0.72, 1], [],
                       [{"type": "AudioSource", "volume": 0.8}, {"type": "MusicAndSoundVolume", "isMusic": False},
                        {"type": "MenuPlayer", "normalSound": None, "clickSound": "Cry"}])
    return group("MainStage", components=[{"type": "ActiveSelectedPlayer", "players": ["MainStage/MainBaby"],
                                           "currentPlayer": "MainStage/MainBaby"}], children=[character])


def balance(name, key, x, w):
    return obj(name, [rect(x, 14, w, 84), {"type": "Image", "color": [0.08, 0.1, 0.16, 0.95]}], [
        label("Caption", key, 0, 2, w, 34, 26, [0.75, 0.8, 0.9, 1]),
        value_label("Value", 0, 34, w, 48, 40, GOLD, "0"),
    ])


def top_bar():
    return obj("TopBar", [rect(0, 0, 1920, 112), {"type": "Image", "color": STRIP}], [
        balance("Cash", "cash", 30, 380),
        balance("Gold", "gold", 430, 240),
        balance("Coins", "coins", 690, 240),
        balance("Spins", "spins", 950, 200),
        balance("NextSpin", "next_spin", 1170, 360),
    ])


def character_tap(path, character):
    return button("CharacterTap", None, *TAP_AREA, INVISIBLE, [(character, "MenuPlayer.Tap", None)])


def main_page():
    p = UI + "/MainPage"
    x, w = 1000, 840
    return obj("MainPage", [stretch()], [
        label("Title", ["Moto Mall"] * 9, x, 140, w, 140, 110, GOLD),
        label("Subtitle", "subtitle", x, 280, w, 90, 36),
        button("Play", "play", x, 390, w, 120, GREEN, go_to("WardrobePage", [call_menu("Play")]), size=60),
        button("Continue", "continue", x, 530, w, 110, BLUE, [call_menu("Continue")], size=50),
        button("GoldShop", "gold_shop", x, 660, 410, 96, PURPLE, go_to("ShopPage"), size=38),
        button("Balloons", "balloon_games", x + 430, 660, 410, 96, PURPLE, go_to("BalloonPage"), size=38),
        button("RateUs", "rate_us", x, 776, 270, 84, GREY, [call_menu("RateUs")], size=34),
        button("MoreGames", "more_games", x + 285, 776, 270, 84, GREY, [call_menu("MoreGames")], size=34),
        button("Privacy", "privacy_policy", x + 570, 776, 270, 84, GREY, [call_menu("PrivacyPolicy")], size=30),
        button("Quit", "quit", x + 570, 975, 270, 84, RED, [show(UI + "/QuitPanel")], size=40),
    ] + panel_buttons(x) + [
        label("TapHint", "tap_character", 260, 900, 440, 60, 32, [0.8, 0.85, 0.95, 1]),
        character_tap(p, "MainStage/MainBaby"),
    ])


def panel_buttons(x):
    """The row that opens the wheel, the daily reward and the settings, for the pages the build has."""
    row = {"SpinWheelPanel": ("Wheel", "wheel"), "DailyRewardPanel": ("DailyReward", "daily"),
           "SettingsPanel": ("Settings", "settings")}
    buttons = []
    for i, panel in enumerate(PANELS):
        name, key = row[panel]
        b = button(name, key, x + i * 285, 876, 270, 84, [0.75, 0.45, 0.08, 0.95], [show(UI + "/" + panel)], size=34)
        if panel == "DailyRewardPanel":
            # Pulses while today's reward waits; the menu stills it and turns it white once it is claimed, so
            # its caption is dark to read on both.
            b["components"].append({"type": "Animator", "controllerAsset": "Attention"})
            b["children"][0]["components"][1]["color"] = [0.08, 0.08, 0.12, 1]
        buttons.append(b)
    return buttons


def item_button(category, i, color, price, lock_first):
    """An item of the wardrobe: its colour, its price and, while it is not owned, a padlock."""
    # The swatch hides the middle of the button's picture; the padlock keeps the corner above it.
    lock = lock_icon("Lock", 88, 2, 40)
    swatch = image("Swatch", 14, 44, 102, 66, color)
    price_label = value_label("Price", 0, 112, 130, 40, 28, GOLD, str(price))
    children = [lock, swatch] if lock_first else [swatch, lock]
    children.append(price_label)
    b = button("%s%d" % (category, i), None, 0, 0, 130, 150, [1, 1, 1, 1],
               [call_menu("Select" + category, i)], children=children)
    return b


def wardrobe_page():
    p = UI + "/WardrobePage"
    rows = [("Hair", "hair", HAIRS, False), ("Cloth", "cloth", CLOTHS, False), ("Eyes", "eyes", EYES, True),
            ("Diper", "diper", DIPERS, True)]
    children = [label("Title", "wardrobe", 860, 124, 1000, 80, 56, GOLD)]
    for r, (category, key, items, lock_first) in enumerate(rows):
        y = 214 + r * 168
        row = obj(category + "Row", [rect(860, y, 1040, 150)], [label("Caption", key, 0, 0, 200, 150, 38)])
        for i, (_, color, price) in enumerate(items):
            b = item_button(category, i, color, price, lock_first)
            b["components"][0] = rect(210 + i * 146, 0, 130, 150)
            if category != "Diper":
                b["components"][1]["picture"] = "wardrobe/locked"
            else:
                b["components"][1]["color"] = [0.3, 0.32, 0.38, 1]
            row["children"].append(b)
        buy_name = {"Hair": "BuyHair", "Cloth": "BuyCloth", "Eyes": "BuyEyes", "Diper": "BuyDiper"}[category]
        row["children"].append(button(buy_name, "buy", 800, 25, 200, 100, GREEN, [call_menu(buy_name)],
                                      active=False))
        children.append(row)
    children += [
        label("ViewCaption", "view", 860, 890, 420, 50, 30),
        button("FirstPerson", "first_person", 860, 944, 300, 80, BLUE,
               [call_menu("SelectPlayer", 0), show(p + "/FirstPerson/Mark"), show(p + "/ThirdPerson/Mark", False)],
               size=32, children=[image("Mark", 0, 72, 300, 8, GOLD)]),
        button("ThirdPerson", "third_person", 1176, 944, 300, 80, BLUE,
               [call_menu("SelectPlayer", 1), show(p + "/ThirdPerson/Mark"), show(p + "/FirstPerson/Mark", False)],
               size=32, children=[image("Mark", 0, 72, 300, 8, GOLD, active=False)]),
        button("WatchAdCoins", "watch_ad_coins", 300, 960, 520, 90, PURPLE, [call_menu("WatchAdToGetCoins")], size=32),
        button("Next", "next", 1600, 944, 280, 100, GREEN,
               go_to("LevelPage", [call_menu("NextPlayerSelection"), call_menu("SelectChpater", 1),
                                   show(UI + "/LevelPage/Chapter1/Mark"), show(UI + "/LevelPage/Chapter2/Mark", False)]),
               size=44),
        back_button(),
        label("TapHint", "tap_character", 260, 890, 440, 60, 32, [0.8, 0.85, 0.95, 1]),
        character_tap(p, "Baby"),
        dialog("NotEnoughPanel", 1000, 440, [
            label("Message", "not_enough_coins", 40, 30, 920, 200, 38),
            button("WatchAd", "watch_ad_coins", 200, 240, 600, 90, PURPLE, [call_menu("WatchAdToGetCoins")], size=34),
            button("Close", "close", 350, 340, 300, 80, GREY, [show(p + "/NotEnoughPanel", False), show("Baby")],
                   size=36),
        ]),
    ]
    return obj("WardrobePage", [stretch()], children, active=False)


def level_page():
    p = UI + "/LevelPage"
    children = [label("Title", "levels", 460, 124, 1000, 80, 56, GOLD)]
    for n, key in ((1, "chapter1"), (2, "chapter2")):
        children.append(button("Chapter%d" % n, key, 520 + (n - 1) * 460, 220, 420, 90, BLUE,
                               [call_menu("SelectChpater", n), show(p + "/Chapter%d/Mark" % n),
                                show(p + "/Chapter%d/Mark" % (3 - n), False)],
                               size=40, children=[image("Mark", 0, 82, 420, 8, GOLD, active=n == 1)]))
    shines = []
    slots = []
    for i in range(SLOTS):
        x = 230 + (i % 4) * 380
        y = 350 + (i // 4) * 250
        shines.append(image("Shine%d" % i, x - 12, y - 12, 344, 224, GOLD, active=False))
        words = ["%s %d" % (w, i + 1) for w in TEXTS["level"]]
        price = ["%d %s" % (LEVEL_PRICES[i], w) for w in TEXTS["coins_price"]] if LEVEL_PRICES[i] else TEXTS["open"]
        slots.append(button("Level%d" % i, None, x, y, 320, 200, [0.12, 0.2, 0.34, 1], [call_menu("SelectLevel", i)],
                            children=[lock_icon("Lock", 262, 12, 46),
                                      label("Name", words, 0, 40, 320, 70, 44),
                                      label("Price", price, 0, 120, 320, 50, 30, GOLD)]))
    children += shines + slots
    children += [
        button("PlayLevel", "play_level", 710, 870, 500, 110, GREEN, [call_menu("OnPlay")], size=46),
        back_button(),
        dialog("LockedLevelPanel", 1000, 470, [
            label("Title", "level_locked", 40, 30, 920, 80, 50, GOLD),
            value_label("Price", 40, 120, 920, 100, 38),
            button("Unlock", "unlock", 100, 250, 370, 90, GREEN,
                   [show(p + "/LockedLevelPanel", False), call_menu("UnlockLevelYes")], size=38),
            button("WatchAd", "watch_ad_unlock", 530, 250, 370, 90, PURPLE, [call_menu("WatchAdToUnlockLevel")], size=30),
            button("Close", "close", 350, 360, 300, 80, GREY, [show(p + "/LockedLevelPanel", False)], size=36),
        ]),
        dialog("NotEnoughPanelLevel", 1000, 440, [
            label("Message", "not_enough_coins", 40, 30, 920, 200, 38),
            button("WatchAd", "watch_ad_coins", 200, 240, 600, 90, PURPLE, [call_menu("WatchAdToGetCoins")], size=34),
            button("Close", "close", 350, 340, 300, 80, GREY, [show(p + "/NotEnoughPanelLevel", False)], size=36),
        ]),
        notice("Coming", p + "/Coming", "coming"),
    ]
    return obj("LevelPage", [stretch()], children, active=False)


def shop_page(packs, gold_packs):
    """Gold traded for cash above, gold bought in the sandbox store below, six tiles a row, each pack with its
    picture (the i-th pack of either row shows the i-th heap of gold)."""
    p = UI + "/ShopPage"
    tile_w, gap = 290, 20
    left = (1920 - 6 * tile_w - 5 * gap) // 2

    def x_of(i):
        return left + i * (tile_w + gap)

    def picture(i):
        return image("Icon", (tile_w - 80) // 2, 8, 80, 80, WHITE,
                     extra={"picture": "gold_pack_%d" % (i + 1), "raycastTarget": False})

    children = [label("Title", "gold_shop", 460, 124, 1000, 70, 50, GOLD)]
    for i, pack in enumerate(packs):
        gold = ["%d %s" % (pack["PriceInGold"], w) for w in TEXTS["gold"]]
        cash = ["+{:,} {}".format(pack["CashToBuy"], w) for w in TEXTS["cash"]]
        children.append(button("Pack%d" % i, None, x_of(i), 204, tile_w, 220, [0.16, 0.12, 0.3, 1],
                               [call_menu("BuyCash", i)],
                               children=[picture(i),
                                         label("Name", PACK_NAMES[pack["packName"]], 0, 92, tile_w, 44, 30, GOLD),
                                         label("Price", gold, 0, 138, tile_w, 36, 28),
                                         label("Cash", cash, 0, 176, tile_w, 40, 30, [0.5, 0.95, 0.5, 1])]))
    children += [label("BuyGold", "buy_gold", 460, 440, 1000, 60, 46, GOLD),
                 label("SandboxNote", "sandbox_store", 360, 502, 1200, 40, 26, [0.75, 0.8, 0.9, 1])]
    for i, (product, amount) in enumerate(gold_packs):
        name = "GoldPack%d" % (i + 1)
        words = ["%d %s" % (amount, w) for w in TEXTS["gold"]]
        children.append(button(name, None, x_of(i), 552, tile_w, 216, [0.3, 0.2, 0.05, 1], [],
                               children=[picture(i), label("Name", words, 0, 94, tile_w, 56, 42, GOLD),
                                         value_label("Price", 0, 156, tile_w, 50, 38, [1, 0.9, 0.5, 1])],
                               extra_components=[{"type": "IAPButton", "productId": product, "listener": UI,
                                                  "priceLabel": p + "/%s/Price" % name}]))
    children += [
        # Up while the store is reached; the store's own sheet follows.
        obj("StoreConnecting", [rect(460, 786, 1000, 76), {"type": "Image", "color": BLUE, "raycastTarget": False}],
            [obj("Label", [stretch()] + text_components("connecting_store", 34))], active=False),
        # Why the last purchase failed, by the store's name for it.
        value_label("PurchaseReason", 460, 876, 1000, 50, 32, [1, 0.5, 0.45, 1]),
        back_button(), notice("NotEnoughGold", p + "/NotEnoughGold", "not_enough_gold")]
    return obj("ShopPage", [stretch()], children, active=False)


# The sandbox store's gold packs and the gold each grants (the purchase handler's table).
GOLD_PACKS = [("velquor_gold_pack%d" % (i + 1), gold) for i, gold in enumerate([5, 20, 50, 80, 100, 150])]


PACK_NAMES = {
    "Pocket of Gold": ["Pocket of Gold", "一袋金子", "जेब भर सोना", "Sekantong emas", "ポケットのゴールド", "Карман золота", "Bolsillo de oro", "Bir cep altın", "Túi vàng nhỏ"],
    "Pouch of Gold": ["Pouch of Gold", "一包金子", "सोने की थैली", "Kantong emas", "ゴールドの小袋", "Мешочек золота", "Bolsa de oro", "Bir kese altın", "Túi vàng"],
    "Sack of Gold": ["Sack of Gold", "一麻袋金子", "सोने की बोरी", "Karung emas", "ゴールドの大袋", "Мешок золота", "Saco de oro", "Bir çuval altın", "Bao vàng"],
    "Chest of Gold": ["Chest of Gold", "一箱金子", "सोने का संदूक", "Peti emas", "ゴールドの宝箱", "Сундук золота", "Cofre de oro", "Bir sandık altın", "Rương vàng"],
    "Vault of Gold": ["Vault of Gold", "一库金子", "सोने का खज़ाना", "Brankas emas", "ゴールドの金庫", "Хранилище золота", "Cámara de oro", "Bir kasa altın", "Kho vàng"],
    "Mountain of Gold": ["Mountain of Gold", "金山", "सोने का पहाड़", "Gunung emas", "ゴールドの山", "Гора золота", "Montaña de oro", "Bir dağ altın", "Núi vàng"],
}


def balloon_page():
    modes = [("Numbers", "balloon_123", "PlayBalloon123"), ("Letters", "balloon_abc", "PlayBalloonABC"),
             ("Challenge", "balloon_challenge", "PlayBalloonChallenge"), ("Free", "balloon_free", "PlayBalloonFree"),
             ("Archer", "balloon_archer", "PlayBalloonArcher")]
    children = [label("Title", "balloon_games", 460, 124, 1000, 80, 56, GOLD)]
    for i, (name, key, op) in enumerate(modes):
        x = 240 + (i % 3) * 500 if i < 3 else 490 + (i - 3) * 500
        y = 300 if i < 3 else 520
        children.append(button(name, key, x, y, 440, 160, [0.55, 0.2, 0.35, 0.95], [call_menu(op)], size=42))
    children.append(back_button())
    return obj("BalloonPage", [stretch()], children, active=False)


def menu_scene():
    settings = json.load(open(os.path.join(ROOT, "assets", "settings", "GameSettings.json"), encoding="utf-8"))
    level = UI + "/LevelPage"
    ward = UI + "/WardrobePage"
    categories = {"Hair": HAIRS, "Cloth": CLOTHS, "Eyes": EYES, "Diper": DIPERS}

    def buttons(category):
        return [ward + "/%sRow/%s%d" % (category, category, i) for i in range(len(categories[category]))]

    def models(category, bone):
        return ["Baby/%s/%s%d" % (bone, category, i) for i in range(len(categories[category]))]

    menu = {
        "type": "MainMenu",
        "GameMode1Levels": CHAPTER_LEVELS[0],
        "GameMode2Levels": CHAPTER_LEVELS[1],
        "levelButtons": [level + "/Level%d" % i for i in range(SLOTS)],
        "levelPrices": LEVEL_PRICES,
        "shines": [level + "/Shine%d" % i for i in range(SLOTS)],
        "lockedlevelPanel": level + "/LockedLevelPanel",
        "levelPriceText": level + "/LockedLevelPanel/Panel/Price",
        "notEnoughPanelLevel": level + "/NotEnoughPanelLevel",
        "coming": level + "/Coming",
        "coinsText": UI + "/TopBar/Cash/Value",
        "goldText": UI + "/TopBar/Gold/Value",
        "spinText": UI + "/TopBar/Spins/Value",
        "timeLeft": UI + "/TopBar/NextSpin/Value",
        "coinsBalanceText": UI + "/TopBar/Coins/Value",
        "notEnoghGold": UI + "/ShopPage/NotEnoughGold",
        **({"dailyReward": UI + "/DailyRewardPanel", "rewardBtn": UI + "/MainPage/DailyReward",
            "rewardSystem": UI + "/DailyRewardPanel"} if "DailyRewardPanel" in PANELS else {}),
        "clickAudioSource": UI,
        "playBtn": UI + "/MainPage/Play",
        "loading": UI + "/Loading",
        "notLoadedNotice": UI + "/NotLoaded",
        "hairButtons": buttons("Hair"),
        "clothButtons": buttons("Cloth"),
        "eyesButtons": buttons("Eyes"),
        "diperButtons": buttons("Diper"),
        "hairs": models("Hair", "Hips/Spine/Head"),
        "cloths": models("Cloth", "Hips/Spine"),
        "eyes": models("Eyes", "Hips/Spine/Head"),
        "dipers": models("Diper", "Hips"),
        "hairPrices": [p for _, _, p in HAIRS],
        "clothPrices": [p for _, _, p in CLOTHS],
        "eyesPrices": [p for _, _, p in EYES],
        "dipersPrices": [p for _, _, p in DIPERS],
        "buyHairsButton": ward + "/HairRow/BuyHair",
        "buyclothButton": ward + "/ClothRow/BuyCloth",
        "buyEyesButton": ward + "/EyesRow/BuyEyes",
        "buyDiperButton": ward + "/DiperRow/BuyDiper",
        "nextButton": ward + "/Next",
        "lockedSprite": "wardrobe/locked",
        "unlockedSprite": "wardrobe/owned",
        "notEnoughPanel": ward + "/NotEnoughPanel",
        "Baby": "Baby",
        "mainBaby": "MainStage/MainBaby",
    }
    loading = obj("Loading", [stretch(), {"type": "Image", "color": [0.03, 0.05, 0.1, 1]},
                              {"type": "LoadingSync", "enabled": False, "sceneName": "Gameplay",
                               "fillerAsync": UI + "/Loading/Bar", "notLoadedNotice": UI + "/NotLoaded"}], [
        label("Title", ["Moto Mall"] * 9, 0, 300, 1920, 150, 110, GOLD),
        label("Label", "loading", 460, 560, 1000, 80, 50),
        image("BarBack", 460, 680, 1000, 36, [0.1, 0.1, 0.12, 1]),
        image("Bar", 460, 680, 1000, 36, GOLD, extra={"fillMethod": "Horizontal", "fillAmount": 0}),
    ], active=False)
    quit_panel = dialog("QuitPanel", 900, 360, [
        label("Question", "quit_question", 40, 40, 820, 100, 54),
        button("Yes", "yes", 120, 200, 300, 100, RED, [call_menu("ExitYes")], size=44),
        button("No", "no", 480, 200, 300, 100, GREY, [call_menu("ExitNo"), show(UI + "/QuitPanel", False)], size=44),
    ])
    # The purchase handler lives on the menu itself, so purchases an earlier run never granted come in at once.
    purchases = {"type": "IapPurchaseScript", "connectingPanel": UI + "/ShopPage/StoreConnecting",
                 "isGamePlay": False, "reasonText": UI + "/ShopPage/PurchaseReason"}
    ui = obj(UI, [{"type": "Canvas"}, menu, {"type": "AudioSource", "clip": "Click", "volume": 0.6},
                  {"type": "MusicAndSoundVolume", "isMusic": False}, purchases,
                  {"type": "StoreNotices", "notice": UI + "/StoreNotice", "noticeText": UI + "/StoreNotice/Message"}], [
        top_bar(), main_page(), wardrobe_page(), level_page(), shop_page(settings["Shop"], GOLD_PACKS), balloon_page(),
    ] + [{"name": panel, "template": panel, "active": False} for panel in PANELS] + [
        quit_panel, notice("NotLoaded", UI + "/NotLoaded", "not_loaded", seconds=3.5), store_notice(), loading,
    ])
    # Every button clicks.
    add_click(ui)
    music = {"name": "Music", "components": [{"type": "AudioSource", "clip": "MenuMusic", "loop": True},
                                              {"type": "MusicAndSoundVolume", "isMusic": True},
                                              {"type": "SceneMusic"}]}
    scene = {"objects": [AD_MANAGER] + stage([0.3, 0.32, 0.38, 1], [0.18, 0.22, 0.32, 1]) +
             [camera((0, 0.95, -3.6), (0, 0, 0), [0.05, 0.07, 0.12, 1]), music, main_character(),
              wardrobe_character(), ui]}
    return scene


def add_click(node):
    for component in node.get("components", []):
        if component.get("type") == "Button":
            component["onClick"].insert(0, {"target": UI, "call": "MainMenu.ClickSound"})
    for child in node.get("children", []):
        add_click(child)


if __name__ == "__main__":
    scenes = write_or_check({"Start": start_scene(), "Menu": menu_scene()}, "front_end_scenes.py", Path(SCENES))
    sys.exit(write_or_check({"WardrobeLooks": wardrobe_looks()}, "front_end_scenes.py") or scenes)
