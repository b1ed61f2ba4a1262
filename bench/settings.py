"""The shipped CORVANE.INI with keys set, for benchmark settings directories.

    text = shipped_settings({("InitialConnection", "FetchAttributes"): "0"})

A key is replaced where its section holds it, else added as the first line
of its section; a missing section is added at the end. Sections and keys
compare without regard to case, as the program reads them; comments and
every other line stay as shipped.
"""

import os
import re

SHIPPED = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "resources",
                       "CORVANE.INI")

SECTION = re.compile(r"^\[([^\]\r\n]*)\][ \t]*$")


def shipped_text():
    with open(SHIPPED, newline="") as f:
        return f.read()


def set_keys(text, values):
    """`text` (INI lines) with every (section, key) of `values` set."""
    eol = "\r\n" if "\r\n" in text else "\n"
    lines = text.splitlines()
    pending = {(s.lower(), k.lower()): (s, k, v) for (s, k), v in values.items()}
    out, section, header_at = [], None, {}
    for line in lines:
        if m := SECTION.match(line):
            section = m.group(1).strip().lower()
            out.append(line)
            header_at.setdefault(section, len(out))
            continue
        key = line.split("=", 1)[0].strip().lower() if "=" in line and not line.startswith(";") \
            else None
        if section is not None and key is not None and (section, key) in pending:
            _, name, value = pending.pop((section, key))
            out.append(f"{name}={value}")
            continue
        out.append(line)
    # Keys their sections lack go right after the section's line, in order.
    missing = {}
    for section, name, value in pending.values():
        missing.setdefault(section.lower(), (section, []))[1].append(f"{name}={value}")
    for section in sorted(missing, key=lambda s: -header_at.get(s, -1)):
        name, added = missing[section]
        if section in header_at:
            out[header_at[section]:header_at[section]] = added
        else:
            out += [f"[{name}]"] + added
    return eol.join(out) + eol


def shipped_settings(values=None):
    return set_keys(shipped_text(), values or {})


def write_settings(home, values=None):
    with open(os.path.join(home, "CORVANE.INI"), "w", newline="") as f:
        f.write(shipped_settings(values))
