"""Writing templates as the repository lays out JSON, and checking that committed ones are current; shared by
the scripts in tools/ that produce templates."""
import json
import sys
from pathlib import Path

TEMPLATES = Path(__file__).resolve().parent.parent / "assets" / "templates"
WIDTH = 120


def number(v):
    # 7.5 stays 7.5, 10.0 is written 10, and sums such as 5 + 2.5 * i lose their binary tails.
    if isinstance(v, float):
        v = round(v, 6)
        return int(v) if v == int(v) else v
    return v


def clean(v):
    if isinstance(v, list):
        return [clean(x) for x in v]
    if isinstance(v, dict):
        return {k: clean(x) for k, x in v.items()}
    return number(v)


def layout(v, indent=0, prefix=0):
    """A value on one line when it fits in the width, else one item a line."""
    flat = json.dumps(v, ensure_ascii=False)
    if len(flat) + indent + prefix <= WIDTH or not isinstance(v, (dict, list)) or not v:
        return flat
    pad = " " * (indent + 2)
    if isinstance(v, list):
        return "[\n" + ",\n".join(pad + layout(x, indent + 2, 1) for x in v) + "\n" + " " * indent + "]"
    items = [pad + json.dumps(k) + ": " + layout(x, indent + 2, len(json.dumps(k)) + 3) for k, x in v.items()]
    return "{\n" + ",\n".join(items) + "\n" + " " * indent + "}"


def write_or_check(templates, script, folder=TEMPLATES):
    """Writes {name: entry} as NAME.json in the folder (assets/templates unless told); with --check only
    compares. The exit code."""
    check = sys.argv[1:] == ["--check"]
    stale = []
    for name, entry in templates.items():
        path = folder / (name + ".json")
        text = layout(clean(entry)) + "\n"
        if check:
            if not path.exists() or path.read_text(encoding="utf-8") != text:
                stale.append(path.name)
        else:
            path.write_text(text, encoding="utf-8")
    if stale:
        print(f"out of date (run python3 tools/{script}): " + ", ".join(stale))
        return 1
    return 0
