"""Synthesized sound effects and music loops (16-bit mono WAV, 22050 Hz).

Sounds are written for every key of data/sound.json (at the file it names; a name
ending in .mp3 or .ogg gets its WAV beside it under the same stem, which the desktop
audio backend finds) and, as sfx/<key>.wav, for every key the game plays (so the
table can name "sfx/<key>.mp3" for any of them)."""
import math
import os
import random
import struct
import wave

from . import catalogue

RATE = 22050

GAME_KEYS = (["button_click", "music_menu", "music_ingame", "music_bonustime", "failed", "success",
              "sounds_star_award", "sounds_spin", "sounds_target_complete", "swap", "find_tip"]
             + ["combo%d" % i for i in range(1, 5)] + ["jewel_bonus_%d" % i for i in range(1, 14)])
SFX_FILES = ["sfx/button_click", "sfx/sound_booster_unlock", "sfx/sound_buycomplete",
             "sfx/sounds_spin_win", "sfx/sounds_spin_out"]

PENTA = [0, 2, 4, 7, 9]


def _note(semi_from_a4):
    return 440.0 * 2 ** (semi_from_a4 / 12.0)


def _env(t, dur, attack=0.005, release=None):
    release = release if release is not None else dur * 0.6
    if t < attack:
        return t / attack
    if t > dur - release:
        return max(0.0, (dur - t) / release)
    return 1.0


def _tone(buf, start, dur, freq, vol, kind="sine", attack=0.005, release=None, slide=0.0):
    i0 = int(start * RATE)
    n = int(dur * RATE)
    phase = 0.0
    for i in range(n):
        if i0 + i >= len(buf):
            break
        t = i / RATE
        f = freq * (1.0 + slide * t / dur)
        phase += 2 * math.pi * f / RATE
        if kind == "square":
            v = 1.0 if math.sin(phase) >= 0 else -1.0
            v *= 0.5
        elif kind == "tri":
            v = 2.0 / math.pi * math.asin(math.sin(phase))
        else:
            v = math.sin(phase) + 0.3 * math.sin(2 * phase)
        buf[i0 + i] += v * vol * _env(t, dur, attack, release)


def _noise(buf, start, dur, vol, seed=1, lowpass=0.3):
    rnd = random.Random(seed)
    i0 = int(start * RATE)
    y = 0.0
    for i in range(int(dur * RATE)):
        if i0 + i >= len(buf):
            break
        y += (rnd.uniform(-1, 1) - y) * lowpass
        buf[i0 + i] += y * vol * _env(i / RATE, dur, 0.01, dur * 0.8)


def _write(path, buf):
    os.makedirs(os.path.dirname(path), exist_ok=True)
    peak = max(1e-6, max(abs(v) for v in buf))
    scale = min(1.0, 0.9 / peak) * 32767
    with wave.open(path, "wb") as w:
        w.setnchannels(1)
        w.setsampwidth(2)
        w.setframerate(RATE)
        w.writeframes(b"".join(struct.pack("<h", int(v * scale)) for v in buf))


def _music(bpm, root, bars, melody_seed, bright):
    beat = 60.0 / bpm
    dur = bars * 4 * beat
    buf = [0.0] * int(dur * RATE)
    chords = [[0, 4, 7], [-3, 0, 4], [-7, -3, 0], [-5, -1, 2]]  # I vi IV V
    rnd = random.Random(melody_seed)
    for b in range(bars):
        ch = chords[b % 4]
        t0 = b * 4 * beat
        for k in range(4):  # bass on every beat
            _tone(buf, t0 + k * beat, beat * 0.9, _note(root + ch[0] - 24), 0.35, "tri", 0.01, beat * 0.5)
        for s in ch:  # soft pad
            _tone(buf, t0, 4 * beat, _note(root + s - 12), 0.08, "sine", 0.2, beat)
        for k in range(8):  # melody in eighth notes from the pentatonic scale
            if rnd.random() < 0.75:
                deg = PENTA[rnd.randrange(5)] + (12 if bright and rnd.random() < 0.3 else 0)
                _tone(buf, t0 + k * beat / 2, beat * 0.45, _note(root + deg), 0.16, "square" if bright else "tri", 0.005, beat * 0.3)
        if bright:
            for k in range(8):
                _noise(buf, t0 + k * beat / 2, 0.04, 0.08, seed=b * 8 + k, lowpass=0.9)
    return buf


def synth(key):
    """The sound for a key (or a file stem); unknown names get a short blip."""
    k = os.path.basename(key)
    if k.startswith("music_"):
        if "menu" in k:
            return _music(96, -5, 8, 11, False)
        if "bonus" in k:
            return _music(150, 0, 8, 23, True)
        return _music(116, -2, 8, 17, True)
    buf = [0.0] * int(RATE * 1.6)
    if "click" in k:
        buf = [0.0] * int(RATE * 0.08)
        _tone(buf, 0, 0.06, 1400, 0.6, "sine", 0.001, 0.05)
        return buf
    if k.startswith("jewel_bonus_"):
        n = int(k.rsplit("_", 1)[1] or 1)
        buf = [0.0] * int(RATE * 0.35)
        semi = PENTA[(n - 1) % 5] + 12 * ((n - 1) // 5)
        _tone(buf, 0, 0.3, _note(semi + 3), 0.5, "sine", 0.002, 0.25)
        _tone(buf, 0, 0.3, _note(semi + 15), 0.15, "sine", 0.002, 0.25)
        return buf
    if k.startswith("combo"):
        n = int(k[5:] or 1)
        buf = [0.0] * int(RATE * 0.7)
        for i, s in enumerate((0, 4, 7, 12)[:n + 1]):
            _tone(buf, i * 0.08, 0.4, _note(s + 3 + 2 * n), 0.35, "square", 0.003, 0.3)
        return buf
    if k == "swap":
        buf = [0.0] * int(RATE * 0.25)
        _tone(buf, 0, 0.22, 500, 0.4, "sine", 0.01, 0.15, slide=1.2)
        _noise(buf, 0, 0.2, 0.15, lowpass=0.2)
        return buf
    if k == "find_tip":
        buf = [0.0] * int(RATE * 0.6)
        _tone(buf, 0, 0.3, _note(7), 0.35, "sine")
        _tone(buf, 0.15, 0.4, _note(14), 0.3, "sine")
        return buf
    if k == "failed":
        for i, s in enumerate((0, -1, -2)):
            _tone(buf, i * 0.3, 0.35, _note(s - 5), 0.4, "tri", 0.01, 0.1)
        _tone(buf, 0.9, 0.7, _note(-8), 0.4, "tri", 0.01, 0.5, slide=-0.05)
        return buf
    if k in ("success", "sounds_target_complete", "sound_buycomplete", "sound_booster_unlock", "sounds_spin_win"):
        notes = {"success": (0, 4, 7, 12, 16), "sounds_target_complete": (0, 7, 12),
                 "sound_buycomplete": (7, 12, 19), "sound_booster_unlock": (0, 5, 9, 12),
                 "sounds_spin_win": (0, 4, 7, 12, 7, 12, 16)}[k]
        for i, s in enumerate(notes):
            _tone(buf, i * 0.11, 0.4, _note(s + 3), 0.35, "square", 0.003, 0.3)
        return buf
    if k == "sounds_star_award":
        buf = [0.0] * int(RATE * 0.8)
        for i in range(6):
            _tone(buf, i * 0.05, 0.3, _note(24 + PENTA[i % 5]), 0.25, "sine", 0.002, 0.25)
        return buf
    if k == "sounds_spin":
        buf = [0.0] * int(RATE * 1.5)
        for i in range(24):
            _noise(buf, i * 0.06, 0.025, 0.5, seed=i, lowpass=0.8)
            _tone(buf, i * 0.06, 0.02, 900, 0.2, "sine", 0.001, 0.015)
        return buf
    if k == "sounds_spin_out":
        _tone(buf, 0, 0.5, _note(0), 0.4, "tri", 0.01, 0.3, slide=-0.3)
        return buf
    buf = [0.0] * int(RATE * 0.15)
    _tone(buf, 0, 0.12, 880, 0.4)
    return buf


def _wav_path(resources, rel):
    stem, ext = os.path.splitext(rel)
    return os.path.join(resources, (stem if ext.lower() in (".mp3", ".ogg", ".wav", "") else rel) + ".wav")


def make_sounds(resources):
    done = set()
    targets = [(key, "sfx/%s.wav" % key) for key in GAME_KEYS]
    targets += [(os.path.basename(p), p + ".wav") for p in SFX_FILES]
    targets += sorted(catalogue.sound_table(resources).items())
    for key, rel in targets:
        path = _wav_path(resources, rel)
        if path in done:
            continue
        done.add(path)
        _write(path, synth(key))
