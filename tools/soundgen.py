#!/usr/bin/env python3
"""Synthesises the game's short sound effects into data/Sounds/ as 16-bit mono 44.1 kHz WAV files.

    python3 tools/soundgen.py            # rewrite data/Sounds
    python3 tools/soundgen.py --check    # exit 1 when the files on disk differ from what this script makes

Every sound is a few sine or triangle voices with a pitch glide and an exponential decay, plus a touch
of seeded noise for the clicks and thuds; nothing is random from run to run, so the files only change
when this script does. The library names the game plays ("button", "win", …) are registered on the
AudioController of Templates/Scene/ScriptHolder.json with the resource paths printed by --list.
"""

import argparse
import io
import math
import os
import struct
import sys
import wave

ROOT = os.path.dirname(os.path.dirname(os.path.abspath(__file__)))
RATE = 44100
PEAK = 0.70  # of full scale: loud enough on a phone speaker, with headroom for several at once
EDGE = 0.003  # seconds of fade-in, so no sound starts with a click
RELEASE = 0.06  # longest fade-out of a voice or a whole sound (a quarter of it when shorter)


def note(name):
    """Frequency of a note name such as "C5" or "F#4" (A4 = 440 Hz)."""
    steps = {"C": -9, "D": -7, "E": -5, "F": -4, "G": -2, "A": 0, "B": 2}
    semis = steps[name[0]]
    rest = name[1:]
    if rest.startswith("#"):
        semis += 1
        rest = rest[1:]
    elif rest.startswith("b"):
        semis -= 1
        rest = rest[1:]
    return 440.0 * 2.0 ** ((semis + 12 * (int(rest) - 4)) / 12.0)


class Noise:
    """A small linear congruential generator: the same white noise on every machine and Python version."""

    def __init__(self, seed):
        self.state = seed & 0xFFFFFFFF

    def next(self):
        self.state = (self.state * 1664525 + 1013904223) & 0xFFFFFFFF
        return self.state / 2147483648.0 - 1.0


def blank(seconds):
    return [0.0] * int(round(seconds * RATE))


def add_voice(out, start, length, freq_from, freq_to, decay, gain, shape="sine", partials=((1.0, 1.0),),
              attack=0.004):
    """Mixes one voice into `out`: a tone gliding exponentially from freq_from to freq_to over `length`
    seconds, with a short linear attack and an exponential decay (time constant `decay` seconds).
    `partials` are (frequency ratio, amplitude) pairs of the tone; higher partials decay faster."""
    first = int(round(start * RATE))
    count = int(round(length * RATE))
    release = max(1, int(min(RELEASE, length * 0.25) * RATE))
    phases = [0.0] * len(partials)
    for i in range(count):
        index = first + i
        if index >= len(out):
            break
        t = i / RATE
        f = freq_from * (freq_to / freq_from) ** (t / length)
        # A voice cut off while still ringing would click: its last moments fade out.
        env = min(1.0, t / attack, (count - 1 - i) / release) * math.exp(-t / decay)
        value = 0.0
        for p, (ratio, amp) in enumerate(partials):
            phases[p] += 2.0 * math.pi * f * ratio / RATE
            if shape == "triangle":
                wave_value = 2.0 / math.pi * math.asin(math.sin(phases[p]))
            else:
                wave_value = math.sin(phases[p])
            value += amp * wave_value * math.exp(-t * (ratio - 1.0) * 6.0)
        out[index] += gain * env * value


def add_noise(out, start, length, decay, gain, smooth, seed):
    """Mixes a burst of low-passed noise; `smooth` 0..1, higher is duller (one-pole filter)."""
    noise = Noise(seed)
    first = int(round(start * RATE))
    low = 0.0
    for i in range(int(round(length * RATE))):
        index = first + i
        if index >= len(out):
            break
        t = i / RATE
        low = low * smooth + noise.next() * (1.0 - smooth)
        out[index] += gain * low * math.exp(-t / decay)


def finish(samples):
    """Normalises to PEAK and fades both ends."""
    top = max(abs(s) for s in samples) or 1.0
    n = len(samples)
    edge = int(EDGE * RATE)
    release = max(1, int(min(RELEASE, n / RATE * 0.25) * RATE))
    out = []
    for i, s in enumerate(samples):
        fade = min(1.0, i / edge, (n - 1 - i) / release)
        out.append(s / top * PEAK * fade)
    return out


# --- The sounds. Each returns float samples in -1..1 before normalising.

def button():
    """A soft click: a short high blip on a breath of noise, over in 70 ms."""
    out = blank(0.07)
    add_voice(out, 0.0, 0.07, 1400.0, 900.0, 0.012, 1.0)
    add_noise(out, 0.0, 0.03, 0.004, 0.5, 0.6, seed=11)
    return out


def win():
    """A short rising arpeggio: C major up to the octave, bell-like notes whose tails overlap."""
    out = blank(0.58)
    bell = ((1.0, 1.0), (2.0, 0.25), (3.0, 0.08))
    for i, name in enumerate(("C5", "E5", "G5", "C6")):
        start = i * 0.085
        last = i == 3
        add_voice(out, start, 0.58 - start, note(name), note(name), 0.22 if last else 0.09,
                  1.0 if last else 0.8, partials=bell)
    return out


def lose():
    """A falling two-tone: a soft triangle G4 sagging to E4, then D4 sliding down to C4."""
    out = blank(0.55)
    add_voice(out, 0.0, 0.24, note("G4"), note("E4") * 1.03, 0.14, 1.0, shape="triangle")
    add_voice(out, 0.22, 0.33, note("D4"), note("C4"), 0.16, 1.0, shape="triangle")
    return out


def bounce():
    """A soft pop when a prop is swallowed; the game plays it 1.8 times higher, so it is pitched low."""
    out = blank(0.12)
    add_voice(out, 0.0, 0.12, 520.0, 200.0, 0.03, 1.0, partials=((1.0, 1.0), (2.0, 0.15)), attack=0.002)
    add_noise(out, 0.0, 0.01, 0.002, 0.25, 0.3, seed=23)
    return out


def bounce_spawn():
    """A thud when a prop lands in a cart: a low falling body with a dull knock; each landing on a
    customer is played 2 % higher than the one before."""
    out = blank(0.22)
    add_voice(out, 0.0, 0.22, 170.0, 70.0, 0.06, 1.0, partials=((1.0, 1.0), (1.5, 0.3)), attack=0.002)
    add_noise(out, 0.0, 0.05, 0.012, 0.6, 0.85, seed=37)
    return out


def coin():
    """A bright tick for each currency icon landing: two quick high notes, B6 then E7."""
    out = blank(0.2)
    add_voice(out, 0.0, 0.06, note("B6"), note("B6"), 0.025, 0.7, attack=0.001)
    add_voice(out, 0.045, 0.155, note("E7"), note("E7"), 0.05, 1.0, partials=((1.0, 1.0), (2.0, 0.1)),
              attack=0.001)
    return out


def upgrade():
    """A chime for a bought upgrade: an inharmonic bell on A5 with a fifth above joining it."""
    out = blank(0.56)
    bell = ((1.0, 1.0), (2.76, 0.35), (5.4, 0.12))
    add_voice(out, 0.0, 0.56, note("A5"), note("A5"), 0.2, 1.0, partials=bell, attack=0.002)
    add_voice(out, 0.07, 0.49, note("E6"), note("E6"), 0.16, 0.7, partials=bell, attack=0.002)
    return out


def sounds():
    """Every sound: library name -> (resource path below data/, without extension, synthesiser)."""
    return {
        "button": ("Sounds/Button", button),
        "win": ("Sounds/Win", win),
        "lose": ("Sounds/Lose", lose),
        "Bounce": ("Sounds/Bounce", bounce),
        "BounceSpawn": ("Sounds/BounceSpawn", bounce_spawn),
        "coin": ("Sounds/Coin", coin),
        "upgrade": ("Sounds/Upgrade", upgrade),
    }


def wav_bytes(samples):
    """A 16-bit mono PCM WAV file of float samples in -1..1, written by the wave module."""
    frames = b"".join(struct.pack("<h", max(-32767, min(32767, int(round(s * 32767.0))))) for s in samples)
    buffer = io.BytesIO()
    with wave.open(buffer, "wb") as out:
        out.setnchannels(1)
        out.setsampwidth(2)
        out.setframerate(RATE)
        out.writeframes(frames)
    return buffer.getvalue()


def write_or_check(files, check):
    """Writes files (path below data/ -> bytes) atomically, or with `check` only compares them with the
    files on disk; returns the exit code: 1 when a checked file is stale."""
    stale = []
    for path, data in files.items():
        file = os.path.join(ROOT, "data", path)
        if check:
            try:
                with open(file, "rb") as f:
                    if f.read() == data:
                        continue
            except OSError:
                pass
            stale.append(path)
            continue
        os.makedirs(os.path.dirname(file), exist_ok=True)
        temp = file + ".tmp"
        with open(temp, "wb") as f:
            f.write(data)
        os.replace(temp, file)
        print("%-40s %7d bytes" % (path, len(data)))
    for path in stale:
        print("stale: " + path, file=sys.stderr)
    if not check:
        print("%-40s %7d bytes" % ("total", sum(len(data) for data in files.values())))
    return 1 if stale else 0


def main():
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("--check", action="store_true", help="only compare with the files on disk")
    parser.add_argument("--list", action="store_true", help="print the library as the AudioController's field")
    args = parser.parse_args()
    library = sounds()
    if args.list:
        print('"sounds": {' + ", ".join('"%s": "%s"' % (name, path) for name, (path, _) in library.items()) + "}")
        return 0
    files = {path + ".wav": wav_bytes(finish(synth())) for path, synth in library.values()}
    return write_or_check(files, args.check)


if __name__ == "__main__":
    sys.exit(main())
