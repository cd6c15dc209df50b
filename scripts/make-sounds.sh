#!/usr/bin/env bash
# Makes every sound clip the content plays, with sox, into content/sounds/ (22050 Hz, mono,
# 16-bit WAV). The game only reads the files; run this again after changing a recipe and
# commit the results.
set -euo pipefail
command -v sox >/dev/null || { echo "make-sounds: sox is not installed (apt-get install sox)" >&2; exit 1; }
cd "$(dirname "$0")/.."
out=content/sounds
mkdir -p "$out/sfx" "$out/music"
tmp=$(mktemp -d)
trap 'rm -rf "$tmp"' EXIT

# -R everywhere: noise and dither from a fixed seed, so a run makes the same files.
fmt=(-r 22050 -c 1 -b 16)

# tone FILE SECONDS TYPE [FREQ] [EFFECT...] : one synthesized wave (noises take no FREQ),
# shaped by the effects, with a short fade each side.
tone() {
    local file=$1 len=$2 wave=("$3")
    shift 3
    if [[ ${wave[0]} != *noise ]]; then
        wave+=("$1")
        shift
    fi
    sox -R -n "${fmt[@]}" "$tmp/raw.wav" synth "$len" "${wave[@]}"
    # Headroom for filters that overshoot; every clip is normalised at the end.
    sox -R "$tmp/raw.wav" "${fmt[@]}" "$file" gain -8 "$@" fade t 0.005 -0 0.02
}
# quiet FILE SECONDS : silence.
quiet() { sox -R -n "${fmt[@]}" "$1" trim 0 "$2"; }
# join OUT IN... : one after another.
join() { local o=$1; shift; sox -R "$@" "${fmt[@]}" "$o"; }
# mix OUT IN... : on top of each other (shorter ones padded with silence; each input at
# 1/n of its level unless -v says otherwise).
mix() { local o=$1; shift; sox -R -m "$@" "${fmt[@]}" "$o"; }
# Every effect is brought to one loudness (RMS over the clip), so that no clip stands out
# of the mix and several together stay well under full scale; a clip whose peaks would
# pass the ceiling at that loudness is held at the ceiling instead. tests/render checks
# the results against these figures.
sfx_rms=-22
sfx_ceiling=-9
# finish IN OUT : at the effects' loudness.
finish() {
    local rms peak gain
    rms=$(sox "$1" -n stats 2>&1 | awk '/^RMS lev dB/ {print $4}')
    peak=$(sox "$1" -n stats 2>&1 | awk '/^Pk lev dB/ {print $4}')
    gain=$(awk -v t="$sfx_rms" -v r="$rms" -v p="$peak" -v c="$sfx_ceiling" \
        'BEGIN { g = t - r; if (p + g > c) g = c - p; printf "%.2f", g }')
    sox -R "$1" "${fmt[@]}" "$2" gain "$gain"
}

# coin: two high blips.
tone "$tmp/c1.wav" 0.07 sine 1568
quiet "$tmp/c2.wav" 0.025
tone "$tmp/c3.wav" 0.16 sine 2093 fade q 0 -0 0.12
join "$tmp/coin.wav" "$tmp/c1.wav" "$tmp/c2.wav" "$tmp/c3.wav"
finish "$tmp/coin.wav" "$out/sfx/coin.wav"

# hit: a thump with a crack of noise.
tone "$tmp/h1.wav" 0.15 sine 160-60 fade q 0 -0 0.13
tone "$tmp/h2.wav" 0.06 whitenoise lowpass 3000
mix "$tmp/hit.wav" "$tmp/h1.wav" "$tmp/h2.wav"
finish "$tmp/hit.wav" "$out/sfx/hit.wav"

# stun: a falling buzzing warble.
tone "$tmp/stun.wav" 0.45 square 900-250 tremolo 18 80 lowpass 2500
finish "$tmp/stun.wav" "$out/sfx/stun.wav"

# ice: a glassy high shimmer.
tone "$tmp/i1.wav" 0.6 sine 2600-3400 tremolo 24 60 fade q 0 -0 0.5
tone "$tmp/i2.wav" 0.4 pinknoise highpass 4000 fade q 0 -0 0.35
mix "$tmp/ice.wav" "$tmp/i1.wav" "$tmp/i2.wav"
finish "$tmp/ice.wav" "$out/sfx/ice.wav"

# heal: a rising major arpeggio.
parts=()
for n in C5 E5 G5 C6; do
    sox -R -n "${fmt[@]}" "$tmp/heal_$n.wav" synth 0.11 triangle "$n" fade t 0.005 0.11 0.04
    parts+=("$tmp/heal_$n.wav")
done
join "$tmp/heal.wav" "${parts[@]}"
finish "$tmp/heal.wav" "$out/sfx/heal.wav"

# meteor: a deep boom that rolls away.
tone "$tmp/m1.wav" 1.4 brownnoise lowpass 400 fade q 0 -0 1.3
tone "$tmp/m2.wav" 0.9 sine 90-30 fade q 0 -0 0.8
mix "$tmp/meteor.wav" "$tmp/m1.wav" "$tmp/m2.wav"
finish "$tmp/meteor.wav" "$out/sfx/meteor.wav"

# bomber: a falling whistle, then a blast.
tone "$tmp/b1.wav" 0.45 sine 1700-500
tone "$tmp/b2.wav" 0.6 brownnoise lowpass 900 fade q 0 -0 0.55
join "$tmp/bomber.wav" "$tmp/b1.wav" "$tmp/b2.wav"
finish "$tmp/bomber.wav" "$out/sfx/bomber.wav"

# start: a short fanfare, three quick notes and a held chord.
parts=()
for n in G4 C5 E5; do
    sox -R -n "${fmt[@]}" "$tmp/start_$n.wav" synth 0.13 sawtooth "$n" lowpass 2500 fade t 0.005 0.13 0.03
    parts+=("$tmp/start_$n.wav")
done
for n in C5 E5 G5; do
    sox -R -n "${fmt[@]}" "$tmp/chord_$n.wav" synth 0.6 sawtooth "$n" lowpass 2500 fade t 0.005 0.6 0.3
done
mix "$tmp/chord.wav" "$tmp/chord_C5.wav" "$tmp/chord_E5.wav" "$tmp/chord_G5.wav"
join "$tmp/start.wav" "${parts[@]}" "$tmp/chord.wav"
finish "$tmp/start.wav" "$out/sfx/start.wav"

# rampage: a growling roar.
tone "$tmp/r1.wav" 1.0 sawtooth 110-70 tremolo 9 70 overdrive 10 lowpass 1200
tone "$tmp/r2.wav" 1.0 brownnoise lowpass 700 tremolo 7 50
mix "$tmp/rampage.wav" "$tmp/r1.wav" "$tmp/r2.wav"
finish "$tmp/rampage.wav" "$out/sfx/rampage.wav"

# mine: a mechanical click, then a small pop.
tone "$tmp/mi1.wav" 0.02 square 2200
quiet "$tmp/mi2.wav" 0.05
tone "$tmp/mi3.wav" 0.12 brownnoise lowpass 1500 fade q 0 -0 0.1
join "$tmp/mine.wav" "$tmp/mi1.wav" "$tmp/mi2.wav" "$tmp/mi3.wav"
finish "$tmp/mine.wav" "$out/sfx/mine.wav"

# click: a soft button tick.
tone "$tmp/click.wav" 0.035 sine 1200 fade q 0 -0 0.03
finish "$tmp/click.wav" "$out/sfx/click.wav"

# bow: a plucked string and a whoosh.
tone "$tmp/bw1.wav" 0.3 pluck A2 fade q 0 -0 0.28
tone "$tmp/bw2.wav" 0.2 pinknoise bandpass 1800 900 fade q 0 -0 0.18
mix "$tmp/bow.wav" "$tmp/bw1.wav" "$tmp/bw2.wav"
finish "$tmp/bow.wav" "$out/sfx/bow.wav"

# catapult: a creak, then a heavy thud.
tone "$tmp/ca1.wav" 0.18 sawtooth 200-120 lowpass 800
tone "$tmp/ca2.wav" 0.3 sine 70-40 fade q 0 -0 0.25
join "$tmp/catapult.wav" "$tmp/ca1.wav" "$tmp/ca2.wav"
finish "$tmp/catapult.wav" "$out/sfx/catapult.wav"

# music/battle: Am F C G, 1.5 s a chord, four times round (24 s); soft pads over a bass
# note and a light beat, quiet so the effects stay on top. Loops seamlessly: every piece
# fades to silence by the end of its bar.
bars=()
chords=("A3 C4 E4 A2" "F3 A3 C4 F2" "C4 E4 G4 C3" "G3 B3 D4 G2")
i=0
for chord in "${chords[@]}"; do
    read -r n1 n2 n3 bass <<<"$chord"
    sox -R -n "${fmt[@]}" "$tmp/p1.wav" synth 1.5 triangle "$n1" fade t 0.08 1.5 0.4
    sox -R -n "${fmt[@]}" "$tmp/p2.wav" synth 1.5 triangle "$n2" fade t 0.08 1.5 0.4
    sox -R -n "${fmt[@]}" "$tmp/p3.wav" synth 1.5 triangle "$n3" fade t 0.08 1.5 0.4
    sox -R -n "${fmt[@]}" "$tmp/bs.wav" synth 1.5 sine "$bass" fade t 0.02 1.5 0.6
    sox -R -n "${fmt[@]}" "$tmp/k.wav" synth 0.12 sine 110-45 fade q 0 -0 0.1
    quiet "$tmp/k0.wav" 0.63
    join "$tmp/beat.wav" "$tmp/k.wav" "$tmp/k0.wav" "$tmp/k.wav" "$tmp/k0.wav"
    mix "$tmp/bar$i.wav" -v 0.25 "$tmp/p1.wav" -v 0.25 "$tmp/p2.wav" -v 0.25 "$tmp/p3.wav" \
        -v 0.35 "$tmp/bs.wav" -v 0.4 "$tmp/beat.wav"
    bars+=("$tmp/bar$i.wav")
    i=$((i + 1))
done
join "$tmp/round.wav" "${bars[@]}"
join "$tmp/battle.wav" "$tmp/round.wav" "$tmp/round.wav" "$tmp/round.wav" "$tmp/round.wav"
sox -R "$tmp/battle.wav" "${fmt[@]}" "$out/music/battle.wav" norm -12 trim 0 24

du -ch "$out"/sfx/*.wav "$out"/music/*.wav | tail -1
