#!/usr/bin/env python3
"""Writes the front end's panel templates (reward wheel, daily reward, settings) into assets/templates/.

Every visible caption carries a LanguageHelper with its text in the nine languages, taken from TEXTS below;
edit the layout or a text here and run:

    python3 tools/frontend_panels.py           write the templates
    python3 tools/frontend_panels.py --check   exit 1 when a committed template differs from what this writes
"""

import os
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from front_end_texts import LANGUAGES, TEXTS as MENU_TEXTS  # noqa: E402
from template_json import write_or_check  # noqa: E402

# key: the text in each of LANGUAGES, in that order; the words the menu also shows come from its table.
PANEL_TEXTS = {
    "ok": ["OK", "好的", "ठीक है", "OK", "OK", "ОК", "Vale", "Tamam", "OK"],
    "double": ["Double it (ad)", "看广告翻倍", "विज्ञापन देखें, दोगुना पाएँ", "Gandakan (iklan)", "広告で2倍",
               "Удвоить (реклама)", "Duplicar (anuncio)", "İkiye katla (reklam)", "Nhân đôi (quảng cáo)"],
    "spin": ["SPIN", "转动", "घुमाएँ", "PUTAR", "回す", "КРУТИТЬ", "GIRAR", "ÇEVİR", "QUAY"],
    "no_spins": ["No spins left", "没有转动次数了", "कोई स्पिन नहीं बचा", "Putaran habis", "スピンがありません",
                 "Вращений не осталось", "No te quedan giros", "Çevirme hakkın kalmadı", "Hết lượt quay"],
    "ad_spin": ["Watch an ad for a spin", "看广告得一次转动", "स्पिन के लिए विज्ञापन देखें",
                "Tonton iklan untuk putaran", "広告を見てスピン", "Реклама за вращение", "Mira un anuncio y gira",
                "Reklam izle, çevir", "Xem quảng cáo để quay"],
    "you_won": ["YOU WON", "你赢得了", "आपने जीते", "KAMU MENANG", "獲得", "ВЫ ВЫИГРАЛИ", "HAS GANADO",
                "KAZANDIN", "BẠN THẮNG"],
    "daily_hint": ["A new reward every day", "每天都有新奖励", "हर दिन नया इनाम", "Hadiah baru setiap hari",
                   "毎日新しいボーナス", "Новая награда каждый день", "Un premio nuevo cada día",
                   "Her gün yeni ödül", "Phần thưởng mới mỗi ngày"],
    "claim": ["CLAIM", "领取", "प्राप्त करें", "KLAIM", "受け取る", "ЗАБРАТЬ", "RECLAMAR", "AL", "NHẬN"],
    "you_got": ["You got", "你获得了", "आपको मिले", "Kamu mendapat", "獲得しました", "Вы получили",
                "Has recibido", "Kazandığın", "Bạn nhận được"],
    "graphics": ["Graphics", "画质", "ग्राफ़िक्स", "Grafis", "画質", "Графика", "Gráficos", "Grafik", "Đồ họa"],
    "low": ["Low", "低", "कम", "Rendah", "低", "Низкое", "Baja", "Düşük", "Thấp"],
    "medium": ["Medium", "中", "मध्यम", "Sedang", "中", "Среднее", "Media", "Orta", "Vừa"],
    "high": ["High", "高", "उच्च", "Tinggi", "高", "Высокое", "Alta", "Yüksek", "Cao"],
    "music": ["Music", "音乐", "संगीत", "Musik", "音楽", "Музыка", "Música", "Müzik", "Âm nhạc"],
    "sound": ["Sound", "音效", "ध्वनि", "Suara", "効果音", "Звуки", "Sonido", "Ses", "Âm thanh"],
    "language": ["Language", "语言", "भाषा", "Bahasa", "言語", "Язык", "Idioma", "Dil", "Ngôn ngữ"],
}
TEXTS = {**MENU_TEXTS, **PANEL_TEXTS}

# "Day N" in each language.
DAY_FORMS = ["Day {}", "第{}天", "दिन {}", "Hari {}", "{}日目", "День {}", "Día {}", "{}. Gün", "Ngày {}"]

# Each language under its own name, as the chooser's buttons show it whatever language is chosen.
ENDONYMS = ["English", "中文", "हिन्दी", "Bahasa Indonesia", "日本語", "Русский", "Español", "Türkçe", "Tiếng Việt"]

WHITE = [1, 1, 1, 1]
DARK_TEXT = [0.02, 0.03, 0.08, 1]
AMBER = [1, 0.8, 0.2, 1]
BACKDROP = [0.02, 0.025, 0.04, 1]
CARD = [0.07, 0.09, 0.14, 0.95]
# The card of a message over a dimmed page: solid, so nothing of the page shows through.
MODAL_CARD = [0.1, 0.13, 0.2, 1]
GREEN = [0.05, 0.42, 0.12, 0.95]
BLUE = [0.08, 0.22, 0.5, 0.95]
DIM = [0, 0, 0, 0.65]

# Wheel segments: coin amounts clockwise from the top, each segment named with its amount.
WHEEL_AMOUNTS = [50, 100, 150, 200, 250, 300, 400, 500]
SEGMENT_COLORS = [[0.55, 0.1, 0.1, 1], [0.05, 0.3, 0.6, 1], [0.55, 0.35, 0.02, 1], [0.1, 0.4, 0.15, 1],
                  [0.4, 0.1, 0.45, 1], [0.02, 0.4, 0.4, 1], [0.6, 0.2, 0.02, 1], [0.15, 0.15, 0.5, 1]]

# Daily cash along the seven days.
DAILY_CASH = [500, 1000, 1500, 2000, 3000, 4000, 10000]
CLAIMED_SWATCH = "#3CB371"
CONGRATS_SWATCHES = ["#B8860B", "#C28F12", "#CC9A1A", "#D6A624", "#E0B12E", "#EABD38", "#FFD23F"]
TILE_COLOR = [0.3, 0.45, 0.9, 1]

# Quality buttons: the lit one amber, the others pale.
QUALITY_LIT = "#FFB300"
QUALITY_PLAIN = "#B8C4D6"
QUALITY_SIDE = 128  # the pictures' natural size, which the panel gives its buttons


def rect(x, y, w, h):
    """A rectangle at (x, y) from the parent's top left, in reference pixels."""
    return {"type": "RectTransform", "anchorMin": [0, 0], "anchorMax": [0, 0], "pivot": [0, 0],
            "anchoredPosition": [x, y], "sizeDelta": [w, h]}


def centred(x, y, w, h):
    """Like rect, but turning and scaling about its centre (the attention pulse grows it evenly)."""
    return {"type": "RectTransform", "anchorMin": [0, 0], "anchorMax": [0, 0], "pivot": [0.5, 0.5],
            "anchoredPosition": [x + w / 2, y + h / 2], "sizeDelta": [w, h]}


def fill():
    return {"type": "RectTransform", "anchorMin": [0, 0], "anchorMax": [1, 1], "anchoredPosition": [0, 0],
            "sizeDelta": [0, 0]}


def translated(key):
    return {"type": "LanguageHelper", **dict(zip(LANGUAGES, TEXTS[key]))}


def label(name, key, x, y, w, h, size, color=WHITE):
    return {"name": name, "components": [
        rect(x, y, w, h),
        {"type": "Text", "text": TEXTS[key][0], "fontSize": size, "color": color, "raycastTarget": False},
        translated(key)]}


def number(name, text, x, y, w, h, size, color=WHITE):
    """A label the code fills with a number (coins, a countdown): the same in every language."""
    return {"name": name, "components": [
        rect(x, y, w, h),
        {"type": "Text", "text": text, "fontSize": size, "color": color, "raycastTarget": False}]}


def image(name, x, y, w, h, color, children=(), extra=()):
    return {"name": name, "components": [rect(x, y, w, h), {"type": "Image", "color": color}, *extra],
            "children": list(children)}


def button(name, x, y, w, h, color, on_click, key=None, size=44, text_color=WHITE, extra=(), place=rect):
    children = []
    if key:
        children.append(label("Label", key, 0, 0, w, h, size, text_color))
    return {"name": name, "components": [place(x, y, w, h), {"type": "Image", "color": color},
                                         {"type": "Button", "onClick": on_click}, *extra],
            "children": children}


def close(target="#"):
    return [{"target": target, "call": "SetActive", "arg": False}]



# Every button of a panel plays the menu's click first: the menu's source stays active when a panel closes.
CLICK = {"target": "MenuUI", "call": "MainMenu.ClickSound"}


def add_click(node):
    for component in node.get("components", []):
        if component.get("type") == "Button":
            component["onClick"].insert(0, CLICK)
    for child in node.get("children", []):
        add_click(child)


def panel(name, components, children):
    """A page of the menu: covers the screen and keeps taps off the menu under it. Closed until opened."""
    page = {"name": name, "active": False,
            "components": [fill(), {"type": "Image", "color": BACKDROP}, *components],
            "children": children}
    add_click(page)
    return page


def back_button():
    return button("Back", 40, 30, 260, 100, BLUE, close(), "back", 44)


def wheel_panel():
    centre = (700, 600)
    segments = []
    for i, amount in enumerate(WHEEL_AMOUNTS):
        segments.append({
            "name": str(amount), "rotation": [0, 0, i * 360 / len(WHEEL_AMOUNTS)],
            "components": [rect(0, 0, 170, 120), {"type": "Image", "color": SEGMENT_COLORS[i]}],
            "children": [number("Amount", str(amount), 0, 0, 170, 120, 52)]})
    wheel = {"name": "Wheel", "components": [rect(centre[0] - 350, centre[1] - 350, 700, 700),
                                              {"type": "RadialLayout", "radius": 255}],
             "children": segments}
    spin_button = button("SpinButton", centre[0] - 130, centre[1] - 70, 260, 140, GREEN,
                         [{"target": "#", "call": "SpinWheel.SpinWheelClick"}], "spin", 56)
    # A bar reaching down into the top segment: the segment it touches is the one paid.
    pointer = {"name": "Pointer", "components": [rect(centre[0] - 14, centre[1] - 350, 28, 60),
                                                  {"type": "Image", "color": AMBER, "raycastTarget": False},
                                                  {"type": "SpinArrow"}]}
    coins = image("CoinsBox", 1440, 40, 440, 100, CARD, [
        label("Caption", "coins", 20, 0, 220, 100, 40),
        number("Value", "0", 240, 0, 180, 100, 48, AMBER)])
    spins = image("SpinsBox", 1150, 200, 700, 110, CARD, [
        label("Caption", "spins", 20, 0, 440, 110, 44),
        number("Value", "0", 480, 0, 200, 110, 60, AMBER)])
    waiting = {"name": "Waiting", "active": False, "components": [rect(1150, 340, 700, 170)], "children": [
        label("Caption", "next_spin", 0, 0, 700, 70, 38),
        number("TimeLeft", "", 0, 70, 700, 100, 72, AMBER)]}
    no_spins = {"name": "NoSpins", "active": False, "components": [rect(1150, 540, 700, 260)], "children": [
        label("Caption", "no_spins", 0, 0, 700, 80, 40),
        button("WatchAd", 50, 100, 600, 120, BLUE, [{"target": "#", "call": "SpinWheel.WatchAdsSpin"}],
               "ad_spin", 38)]}
    win = {"name": "WinPanel", "active": False, "components": [fill(), {"type": "Image", "color": DIM}],
           "children": [image("Card", 560, 220, 800, 640, MODAL_CARD, [
               label("Title", "you_won", 0, 40, 800, 100, 64, AMBER),
               number("Amount", "0", 0, 160, 800, 160, 130),
               label("Unit", "coins", 0, 320, 800, 70, 44),
               button("Double", 60, 460, 440, 130, GREEN, [{"target": "#", "call": "SpinWheel.DoubleCoins"}],
                      "double", 38),
               button("Close", 540, 460, 200, 130, BLUE, close("#/WinPanel"), "ok", 48)])]}
    return panel("SpinWheelPanel", [
        # The turning sound: the wheel ticks it once for each segment passing the pointer.
        {"type": "AudioSource", "clip": "WheelTick"},
        {"type": "MusicAndSoundVolume", "isMusic": False},
        {"type": "SpinWheel", "spin": "#/Wheel", "arrow": "#/Pointer", "congratePanel": "#/WinPanel",
         "congrateMsg": "#/WinPanel/Card/Amount", "timeLeft": "#/Waiting/TimeLeft", "timeMainText": "#/Waiting",
         "spinAmounText": "#/SpinsBox/Value", "spinButton": "#/SpinButton", "otherPanel": "#/NoSpins",
         "coinsText": "#/CoinsBox/Value", "congrateSound": "WheelWin", "backButton": "#/Back",
         "getCoinsButton": "#/WinPanel/Card/Double"}],
        [label("Title", "wheel", 560, 30, 800, 110, 64, AMBER), back_button(), coins,
         image("Plate", centre[0] - 350, centre[1] - 350, 700, 700, CARD), wheel, spin_button, pointer,
         spins, waiting, no_spins, win])


def daily_panel():
    tiles = []
    width, gap = 230, 20
    left = (1920 - 7 * width - 6 * gap) // 2
    for day, cash in enumerate(DAILY_CASH):
        day_texts = {lang: form.format(day + 1) for lang, form in zip(LANGUAGES, DAY_FORMS)}
        tiles.append({
            "name": "Day{}".format(day + 1),
            "components": [centred(left + day * (width + gap), 260, width, 300),
                           {"type": "Image", "color": TILE_COLOR},
                           {"type": "Animator", "controllerAsset": "Attention"}],
            # The second child is the caption the reward writes "CLAIMED" into.
            "children": [
                {"name": "Day", "components": [
                    rect(0, 20, width, 70),
                    {"type": "Text", "text": day_texts["English"], "fontSize": 40, "color": DARK_TEXT,
                     "raycastTarget": False},
                    {"type": "LanguageHelper", **day_texts}]},
                number("Caption", str(cash), 10, 110, width - 20, 90, 44, DARK_TEXT),
                label("Unit", "cash", 0, 210, width, 60, 34, DARK_TEXT)]})
    cash_box = image("CashBox", 1440, 40, 440, 100, CARD, [
        label("Caption", "cash", 20, 0, 200, 100, 40),
        number("Value", "", 220, 0, 200, 100, 44, AMBER)])
    claim = button("Claim", 610, 640, 700, 140, GREEN, [{"target": "#", "call": "RewardSystem.Claim"}],
                   "claim", 60, extra=[{"type": "Animator", "controllerAsset": "Attention"}], place=centred)
    # The card comes up with a chime, at the effects volume.
    congrats = {"name": "Congrats", "active": False,
                "components": [fill(), {"type": "Image", "color": DIM},
                               {"type": "AudioSource", "clip": "Chime", "playOnActivate": True},
                               {"type": "MusicAndSoundVolume", "isMusic": False}],
                "children": [image("Card", 560, 220, 800, 640, MODAL_CARD, [
                    label("Title", "you_got", 0, 30, 800, 90, 56, AMBER),
                    image("Badge", 150, 140, 500, 190, WHITE, [number("Amount", "0", 0, 0, 500, 190, 110,
                                                                       DARK_TEXT)]),
                    label("Unit", "cash", 0, 340, 800, 70, 44),
                    button("Double", 60, 460, 440, 130, GREEN,
                           [{"target": "#", "call": "RewardSystem.WatchAdToDoubleCoins"}], "double", 38),
                    button("Close", 540, 460, 200, 130, BLUE, close("#/Congrats"), "ok", 48)])]}
    return panel("DailyRewardPanel", [
        {"type": "RewardSystem", "rewardPoints": DAILY_CASH,
         "rewardImage": ["#/Day{}".format(d + 1) for d in range(7)], "congratesPanel": "#/Congrats",
         "congratsImage": "#/Congrats/Card/Badge", "congratesText": "#/Congrats/Card/Badge/Amount",
         "claimButton": "#/Claim", "x2Button": "#/Congrats/Card/Double", "highlightSprite": CLAIMED_SWATCH,
         "rewards": CONGRATS_SWATCHES, "coinsText": "#/CashBox/Value"}],
        [label("Title", "daily", 460, 30, 1000, 110, 64, AMBER),
         label("Hint", "daily_hint", 460, 150, 1000, 70, 38), back_button(), cash_box, *tiles, claim, congrats])


def settings_panel():
    card = image("Card", 200, 170, 1520, 870, CARD)
    quality = []
    for i, (name, key, call) in enumerate([("Low", "low", "LowQuality"), ("Medium", "medium", "MediumQuality"),
                                           ("High", "high", "HighQuality")]):
        quality.append(button(name, 760 + i * 180, 200, QUALITY_SIDE, QUALITY_SIDE, WHITE,
                              [{"target": "#", "call": "Settings." + call}], key, 28, DARK_TEXT))
    sliders = []
    for row, (name, key, call) in enumerate([("Music", "music", "UpdateMusicVolume"),
                                             ("Sound", "sound", "UpdateVolume")]):
        y = 390 + row * 110
        sliders.append(label(name + "Caption", key, 260, y, 460, 80, 44))
        sliders.append({"name": name, "components": [
            rect(760, y + 15, 800, 50),
            {"type": "Slider", "minValue": 0, "maxValue": 1, "value": 1,
             "onValueChanged": [{"target": "#", "call": "Settings." + call}]}]})
    languages = []
    for i, (stored, shown) in enumerate(zip(LANGUAGES, ENDONYMS)):
        row, column = divmod(i, 3)
        languages.append({"name": stored, "components": [
            rect(760 + column * 320, 620 + row * 115, 300, 95), {"type": "Image", "color": BLUE},
            {"type": "Button", "onClick": [{"target": "#", "call": "LanguageChooser.SetLanguage", "arg": stored}]}],
            "children": [number("Label", shown, 0, 0, 300, 95, 36)]})
    return panel("SettingsPanel", [
        {"type": "Settings", "musicSlider": "#/Music", "soundSlider": "#/Sound", "lowQualityText": "#/Low",
         "mediumQualityText": "#/Medium", "highQualityText": "#/High", "lowHiglight": QUALITY_LIT,
         "mediumHilight": QUALITY_LIT, "highHilight": QUALITY_LIT, "lowSimple": QUALITY_PLAIN,
         "mediumSimple": QUALITY_PLAIN, "highSimple": QUALITY_PLAIN},
        {"type": "LanguageChooser", "buttons": ["#/" + name for name in LANGUAGES],
         "chosenColor": [0.62, 0.4, 0.02, 1], "normalColor": BLUE}],
        [label("Title", "settings", 560, 30, 800, 110, 64, AMBER), back_button(), card,
         label("GraphicsCaption", "graphics", 260, 200, 460, QUALITY_SIDE, 44), *quality, *sliders,
         label("LanguageCaption", "language", 260, 620, 460, 95, 44), *languages])


def main():
    panels = (wheel_panel(), daily_panel(), settings_panel())
    return write_or_check({panel["name"]: panel for panel in panels}, "frontend_panels.py")


if __name__ == "__main__":
    sys.exit(main())
