#!/usr/bin/env python3
"""Synthesises the game's sound clips into assets/sounds/.

Every "sounds/*.wav" (or .ogg) name found in the scene and template JSON gets a clip:
short effects built from tones and seeded noise, and a gentle looping tune for the
background. Output is 16-bit mono WAV at 22050 Hz, the same bytes on every run. A name
ending .ogg is written as a .wav of the same stem (the scene should name the .wav).

  python3 tools/make_sounds.py           write the clips, print each file
  python3 tools/make_sounds.py --check   regenerate into a temp dir, exit 1 if a committed file differs
"""

import math
import struct
import sys
import wave

import asset_tool

ASSETS = asset_tool.ASSETS
referenced_names = asset_tool.referenced_names
RATE = 22050
TAU = 2.0 * math.pi


# ---------------------------------------------------------------- building blocks

class Noise:
    """xorshift32: the same noise on every machine and Python version."""

    def __init__(self, seed):
        self.state = (seed * 2654435761) & 0xFFFFFFFF or 1

    def next(self):
        s = self.state
        s ^= (s << 13) & 0xFFFFFFFF
        s ^= s >> 17
        s ^= (s << 5) & 0xFFFFFFFF
        self.state = s
        return s / 2147483648.0 - 1.0


def samples(seconds):
    return [0.0] * int(seconds * RATE)


def envelope(t, attack, length, curve=3.0):
    """Fast attack, smooth exponential-ish decay to zero at `length`."""
    if t < 0.0 or t >= length:
        return 0.0
    if t < attack:
        return t / attack
    return (1.0 - (t - attack) / (length - attack)) ** curve


def add_tone(buf, start, length, freq, gain, attack=0.005, curve=3.0, glide=0.0, harmonics=(1.0,)):
    """A pitched note; `glide` bends the frequency by that many octaves over the note."""
    phase = 0.0
    i0 = int(start * RATE)
    for n in range(int(length * RATE)):
        i = i0 + n
        if i >= len(buf):
            break
        t = n / RATE
        f = freq * 2.0 ** (glide * t / length)
        phase += TAU * f / RATE
        v = sum(h * math.sin(phase * (k + 1)) for k, h in enumerate(harmonics))
        buf[i] += gain * envelope(t, attack, length, curve) * v


def add_noise(buf, start, length, gain, seed, cutoff_from, cutoff_to, attack=0.01, curve=2.0):
    """Noise through a one-pole low-pass swept from cutoff_from to cutoff_to (Hz)."""
    rng = Noise(seed)
    low = 0.0
    i0 = int(start * RATE)
    for n in range(int(length * RATE)):
        i = i0 + n
        if i >= len(buf):
            break
        t = n / RATE
        cutoff = cutoff_from + (cutoff_to - cutoff_from) * (t / length)
        k = 1.0 - math.exp(-TAU * cutoff / RATE)
        low += k * (rng.next() - low)
        buf[i] += gain * envelope(t, attack, length, curve) * low


def add_bubbles(buf, start, count, spread, seed, gain):
    """Little rising blips, the sound of water closing over something."""
    rng = Noise(seed)
    for _ in range(count):
        at = start + abs(rng.next()) * spread
        freq = 500.0 + abs(rng.next()) * 900.0
        add_tone(buf, at, 0.05 + abs(rng.next()) * 0.05, freq, gain, attack=0.002, glide=0.8)


def normalise(buf, peak=0.8):
    top = max((abs(v) for v in buf), default=0.0)
    if top <= 0.0:
        return buf
    return [v * peak / top for v in buf]


def fade_edges(buf, seconds=0.004):
    n = min(len(buf) // 2, int(seconds * RATE))
    for i in range(n):
        k = i / n
        buf[i] *= k
        buf[-1 - i] *= k
    return buf


# ---------------------------------------------------------------- effects

def se_throw():
    buf = samples(0.45)
    add_noise(buf, 0.0, 0.45, 1.0, 11, 400.0, 2600.0, attack=0.18, curve=2.0)
    return buf


def splash(seed, length, body_gain=1.0):
    buf = samples(length)
    add_noise(buf, 0.0, length * 0.9, body_gain, seed, 5000.0, 700.0, attack=0.004, curve=2.5)
    add_noise(buf, 0.0, 0.12, 0.6, seed + 1, 200.0, 120.0, attack=0.002, curve=2.0)
    add_bubbles(buf, 0.08, 10, length * 0.6, seed + 2, 0.25)
    return buf


def se_food():
    # Three crunchy bites, then a low gulp.
    buf = samples(0.6)
    for k, at in enumerate((0.0, 0.11, 0.22)):
        add_noise(buf, at, 0.08, 1.0, 31 + k, 3500.0, 1500.0, attack=0.001, curve=3.0)
    add_tone(buf, 0.34, 0.2, 180.0, 0.9, attack=0.01, glide=-0.7, harmonics=(1.0, 0.3))
    return buf


def se_gulp():
    # The jaw shutting on the fish: a wet snap, a low swallow that drops, a bubble after.
    buf = samples(0.42)
    add_noise(buf, 0.0, 0.05, 0.8, 35, 4200.0, 1800.0, attack=0.001, curve=3.0)
    add_tone(buf, 0.03, 0.22, 240.0, 1.0, attack=0.008, curve=2.0, glide=-1.0, harmonics=(1.0, 0.45, 0.15))
    add_noise(buf, 0.03, 0.2, 0.35, 36, 700.0, 250.0, attack=0.01, curve=2.0)
    add_tone(buf, 0.27, 0.09, 520.0, 0.35, attack=0.002, glide=0.9)
    return buf


def se_touch():
    # A sparkly major arpeggio with a shimmer on top.
    buf = samples(0.9)
    for k, note in enumerate((1318.5, 1568.0, 2093.0, 2637.0)):
        add_tone(buf, k * 0.06, 0.7 - k * 0.08, note, 0.5, attack=0.002, curve=2.5, harmonics=(1.0, 0.2, 0.08))
    add_noise(buf, 0.0, 0.5, 0.12, 41, 9000.0, 6000.0, attack=0.01)
    return buf


def se_swim():
    buf = samples(0.5)
    add_noise(buf, 0.0, 0.5, 1.0, 51, 900.0, 300.0, attack=0.12, curve=2.0)
    add_noise(buf, 0.05, 0.35, 0.4, 52, 2500.0, 1200.0, attack=0.1, curve=2.0)
    return buf


def se_wave():
    buf = samples(1.6)
    add_noise(buf, 0.0, 1.6, 1.0, 61, 300.0, 3200.0, attack=0.7, curve=1.6)
    add_noise(buf, 0.5, 1.1, 0.5, 62, 6000.0, 1500.0, attack=0.3, curve=2.0)
    return buf


def se_button():
    buf = samples(0.12)
    add_tone(buf, 0.0, 0.09, 1100.0, 0.9, attack=0.001, curve=4.0, glide=-0.3, harmonics=(1.0, 0.25))
    add_noise(buf, 0.0, 0.015, 0.4, 71, 7000.0, 5000.0, attack=0.001)
    return buf


def se_success():
    # A bright rising chime, C6 E6 G6 C7, bell-like partials ringing over each other.
    buf = samples(1.0)
    for k, note in enumerate((1046.5, 1318.5, 1568.0, 2093.0)):
        add_tone(buf, k * 0.07, 0.85 - k * 0.1, note, 0.45, attack=0.002, curve=2.2,
                 harmonics=(1.0, 0.0, 0.25, 0.0, 0.1))
    add_noise(buf, 0.0, 0.35, 0.08, 81, 10000.0, 7000.0, attack=0.005)
    return buf


def se_whistle():
    # Two bright blown notes, the second sliding up, with a little breath and trill.
    buf = samples(0.75)
    add_tone(buf, 0.0, 0.22, 2100.0, 0.7, attack=0.01, curve=1.5, harmonics=(1.0, 0.12))
    add_tone(buf, 0.26, 0.45, 2000.0, 0.75, attack=0.01, curve=1.8, glide=0.25, harmonics=(1.0, 0.12))
    add_noise(buf, 0.0, 0.7, 0.12, 91, 6000.0, 3000.0, attack=0.01)
    return buf


def se_shutter():
    # A camera's shutter: a sharp bright click as it opens, a duller one as it shuts, with a
    # short whirr of the blades between them.
    buf = samples(0.22)
    add_noise(buf, 0.0, 0.025, 1.0, 101, 9000.0, 4000.0, attack=0.0005, curve=3.0)
    add_tone(buf, 0.0, 0.02, 2400.0, 0.35, attack=0.0005, curve=4.0, harmonics=(1.0, 0.3))
    add_noise(buf, 0.02, 0.05, 0.25, 102, 3000.0, 2000.0, attack=0.01, curve=1.5)
    add_noise(buf, 0.075, 0.04, 0.8, 103, 5000.0, 1800.0, attack=0.0005, curve=3.0)
    add_tone(buf, 0.075, 0.06, 320.0, 0.5, attack=0.001, curve=3.0, glide=-0.4)
    return buf


def generic(name):
    # A soft two-note blip: audible, unmistakably a placeholder.
    buf = samples(0.3)
    add_tone(buf, 0.0, 0.15, 660.0, 0.6)
    add_tone(buf, 0.12, 0.18, 880.0, 0.6)
    return buf


EFFECTS = {
    "se_throw": se_throw,
    "se_fish_water": lambda: splash(21, 0.7),
    "se_toy_water": lambda: splash(24, 0.8, body_gain=1.2),
    "se_food": se_food,
    "se_gulp": se_gulp,
    "se_touch": se_touch,
    "se_swim": se_swim,
    "se_swim_end": lambda: splash(27, 0.6, body_gain=0.7),
    "se_swimjump": lambda: splash(29, 1.0, body_gain=1.4),
    "se_wave": se_wave,
    "se_button": se_button,
    "se_success": se_success,
    "se_whistle": se_whistle,
    "se_shutter": se_shutter,
}


# ---------------------------------------------------------------- background tune

def midi(note):
    return 440.0 * 2.0 ** ((note - 69) / 12.0)


def add_note_looped(buf, start, length, freq, gain, attack, curve, harmonics, vibrato=0.0):
    """Like add_tone, but wraps past the end of the buffer so the clip loops without a seam."""
    n_total = len(buf)
    i0 = int(round(start * RATE))
    phase = 0.0
    for n in range(int(length * RATE)):
        t = n / RATE
        f = freq * (1.0 + vibrato * math.sin(TAU * 5.0 * t))
        phase += TAU * f / RATE
        v = sum(h * math.sin(phase * (k + 1)) for k, h in enumerate(harmonics))
        buf[(i0 + n) % n_total] += gain * envelope(t, attack, length, curve) * v


def bgm():
    beat = 0.5                       # 120 bpm
    bar = 4 * beat
    buf = samples(8 * bar)           # 16 s, exactly eight bars
    # C major pentatonic over C - Am - F - G, twice.
    chords = [(48, 55, 64), (45, 52, 60), (41, 48, 57), (43, 50, 59)] * 2
    for k, chord in enumerate(chords):
        for note in chord:
            add_note_looped(buf, k * bar, bar + 0.6, midi(note), 0.07, attack=0.5, curve=1.2,
                            harmonics=(1.0, 0.35, 0.12), vibrato=0.002)
        add_note_looped(buf, k * bar, beat * 1.8, midi(chord[0] - 12), 0.12, attack=0.02, curve=2.0,
                        harmonics=(1.0, 0.2))
        add_note_looped(buf, k * bar + 2 * beat, beat * 1.8, midi(chord[0] - 12), 0.09, attack=0.02,
                        curve=2.0, harmonics=(1.0, 0.2))
    # Melody: (beat offset, length in beats, midi note); pentatonic C D E G A only.
    phrase_a = [(0, 1, 76), (1, 0.5, 79), (1.5, 0.5, 76), (2, 1, 74), (3, 1, 72),
                (4, 1.5, 69), (5.5, 0.5, 72), (6, 2, 74),
                (8, 1, 72), (9, 1, 74), (10, 1, 76), (11, 1, 79),
                (12, 1.5, 81), (13.5, 0.5, 79), (14, 2, 76)]
    phrase_b = [(0, 1, 79), (1, 1, 81), (2, 1, 79), (3, 1, 76),
                (4, 1, 74), (5, 0.5, 76), (5.5, 0.5, 74), (6, 2, 72),
                (8, 1, 69), (9, 1, 72), (10, 1, 74), (11, 1, 76),
                (12, 1, 74), (13, 1, 72), (14, 2, 72)]
    for offset, phrase in ((0, phrase_a), (16, phrase_b)):
        for at, length, note in phrase:
            add_note_looped(buf, (offset + at) * beat, length * beat + 0.35, midi(note), 0.16,
                            attack=0.01, curve=2.2, harmonics=(1.0, 0.3, 0.1, 0.04), vibrato=0.003)
    # A soft circular echo: it wraps too, so the loop point stays clean.
    delay = int(0.375 * RATE)
    wet = [0.0] * len(buf)
    for _ in range(2):  # the second pass lets echoes of the tail fold onto the start
        for i in range(len(buf)):
            wet[i] = buf[i] + 0.3 * wet[(i - delay) % len(buf)]
    return normalise(wet, 0.6)


# ---------------------------------------------------------------- main

def render(stem):
    if stem == "bgm":
        return bgm()  # a loop: no edge fades, it is seamless by construction
    make = EFFECTS.get(stem, lambda: generic(stem))
    return fade_edges(normalise(make()))


def wav_bytes(buf):
    frames = b"".join(struct.pack("<h", max(-32767, min(32767, int(round(v * 32767.0))))) for v in buf)
    return frames


def generate(out_dir):
    """Writes every referenced clip into out_dir; returns [(path, bytes)]."""
    out_dir.mkdir(parents=True, exist_ok=True)
    written = []
    done = set()
    for ref in referenced_names("sounds/", (".wav", ".ogg")):
        stem = ref[len("sounds/"):].rsplit(".", 1)[0]
        if stem in done:
            continue
        done.add(stem)
        path = out_dir / (stem + ".wav")
        path.parent.mkdir(parents=True, exist_ok=True)
        with wave.open(str(path), "wb") as w:
            w.setnchannels(1)
            w.setsampwidth(2)
            w.setframerate(RATE)
            w.writeframes(wav_bytes(render(stem)))
        written.append((path, path.stat().st_size))
    return written


def main(argv):
    return asset_tool.run(argv, "sounds", "clips", generate)


if __name__ == "__main__":
    sys.exit(main(sys.argv))
