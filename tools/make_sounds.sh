#!/usr/bin/env bash
# Synthesises every sound effect into assets/Sounds/<name>.wav and the two
# music loops into assets/Music/*.ogg, from scratch with sox.
# usage: tools/make_sounds.sh [assets_dir]
set -euo pipefail

ROOT="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
ASSETS="${1:-$ROOT/assets}"
SND="$ASSETS/Sounds"
MUS="$ASSETS/Music"
mkdir -p "$SND" "$MUS"
command -v sox >/dev/null || { echo "sox is required (apt-get install -y sox libsox-fmt-all)" >&2; exit 1; }

R=22050
T="$(mktemp -d)"
trap 'rm -rf "$T"' EXIT
# float intermediates so that mixing never clips before the final normalise
F=(-r "$R" -c 1 -e floating-point -b 32)

calc() { awk "BEGIN{printf \"%.5f\", $*}"; }
# MIDI note number -> Hz
hz() { awk -v n="$1" 'BEGIN{printf "%.3f", 440*2^((n-69)/12)}'; }
tmp() { mktemp -p "$T" --suffix=.wav tXXXXXXXX; }
# only real failures are worth printing
sox() { command sox -R -V1 "$@"; }

# tone OUT WAVE FREQ DUR [GAIN_DB] [START] [ATTACK]
# Percussive tone whose level falls linearly in dB, reaching -40 dB at DUR
# (a natural, exponential-looking decay).
tone() {
  local out=$1 wave=$2 f=$3 d=$4 g=${5:-0} s=${6:-0} a=${7:-0.004} L
  L=$(calc "$d*2.5")
  sox -n "${F[@]}" "$out" synth "$L" "$wave" "$f" fade l "$a" "$L" "$L" \
    trim 0 "$d" fade t 0 "$d" 0.012 gain "$g" pad "$s" 0
}

# sus OUT WAVE FREQ DUR ATTACK RELEASE [GAIN_DB] [START]
# Sustained tone with half-sine swell in and out (pads, whooshes).
sus() {
  local out=$1 wave=$2 f=$3 d=$4 a=$5 r=$6 g=${7:-0} s=${8:-0}
  sox -n "${F[@]}" "$out" synth "$d" "$wave" "$f" fade h "$a" "$d" "$r" gain "$g" pad "$s" 0
}

# bell OUT FREQ DUR [GAIN_DB] [START]
# Soft glassy chime: fundamental plus quieter, faster-dying partials.
bell() {
  local out=$1 f=$2 d=$3 g=${4:-0} s=${5:-0} a b c
  a=$(tmp); b=$(tmp); c=$(tmp)
  tone "$a" sine "$f" "$d" 0 0 0.003
  tone "$b" sine "$(calc "$f*2.0")" "$(calc "$d*0.55")" -9 0 0.002
  tone "$c" sine "$(calc "$f*3.98")" "$(calc "$d*0.25")" -17 0 0.002
  mix "$out" "$a" "$b" "$c"
  sox "$out" "${F[@]}" "$T/b.wav" gain "$g" pad "$s" 0 && mv "$T/b.wav" "$out"
}

# mix OUT IN... : sum at unity gain (inputs may differ in length)
mix() {
  local out=$1; shift
  if [ $# -eq 1 ]; then cp "$1" "$out"; return; fi
  local args=()
  for f in "$@"; do args+=(-v 1 "$f"); done
  sox -m "${args[@]}" "${F[@]}" "$out"
}

# finish IN NAME PEAK_DB [EFFECTS...] : effects, peak-normalise, write 16-bit wav
finish() {
  local in=$1 name=$2 peak=$3; shift 3
  sox "$in" -r "$R" -c 1 -e signed-integer -b 16 "$SND/$name.wav" "$@" highpass 35 gain -n "$peak"
}

# ------------------------------------------------------------------ effects
# Scale used by the chimes: C major pentatonic around C6.
C5=72; D5=74; E5=76; G5=79; A5=81; C6=84; D6=86; E6=88; G6=91; A6=93; C7=96; E7=100; G7=103

# move: soft wooden "tock" of a piece settling
a=$(tmp); b=$(tmp); c=$(tmp); o=$(tmp)
tone "$a" sine 330 0.12 0 0 0.002
sox -n "${F[@]}" "$b" synth 0.35 sine 620/300 fade l 0.001 0.35 0.35 trim 0 0.14 gain -6
sox -n "${F[@]}" "$c" synth 0.05 pinknoise fade l 0.0005 0.05 0.05 trim 0 0.02 bandpass 2200 1.2q gain -10
mix "$o" "$a" "$b" "$c"
finish "$o" move -3 lowpass 3500 pad 0 0.04 reverb 12 60 20 fade t 0 0.2 0.04

# move_bad: muffled thud with a low, slightly sour double bump
a=$(tmp); b=$(tmp); c=$(tmp); d=$(tmp); o=$(tmp)
sox -n "${F[@]}" "$a" synth 0.55 sine 170/70 fade l 0.002 0.55 0.55 trim 0 0.22
sox -n "${F[@]}" "$b" synth 0.3 brownnoise fade l 0.001 0.3 0.3 trim 0 0.12 lowpass 500 gain -4
tone "$c" triangle "$(hz 52)" 0.16 -10 0.0
tone "$d" triangle "$(hz 50)" 0.2 -10 0.09
mix "$o" "$a" "$b" "$c" "$d"
finish "$o" move_bad -3 lowpass 1400 fade t 0 0.3 0.05

# erase: sparkling sweep of quick high chimes over a shimmer of noise
parts=()
i=0
for n in $C6 $E6 $G6 $A6 $C7 $E7; do
  p=$(tmp); bell "$p" "$(hz $n)" 0.35 "$(calc "-2-$i*0.8")" "$(calc "$i*0.035")"; parts+=("$p"); i=$((i + 1))
done
s=$(tmp)
sox -n "${F[@]}" "$s" synth 0.45 whitenoise fade h 0.05 0.45 0.35 highpass 6000 lowpass 9500 tremolo 31 60 gain -16
parts+=("$s")
o=$(tmp); mix "$o" "${parts[@]}"
finish "$o" erase -3 pad 0 0.2 reverb 35 50 50 fade t 0 0.62 0.15

# praise chimes: more notes and more shimmer as the praise rises
praise() {
  local name=$1 step=$2 dur=$3 shimmer=$4; shift 4
  local parts=() i=0 p
  for n in "$@"; do
    p=$(tmp); bell "$p" "$(hz "$n")" "$dur" "$(calc "-$i*0.5")" "$(calc "$i*$step")"; parts+=("$p")
    p=$(tmp); tone "$p" triangle "$(hz $((n - 12)))" "$(calc "$dur*0.8")" -12 "$(calc "$i*$step")"; parts+=("$p")
    i=$((i + 1))
  done
  if [ "$shimmer" != 0 ]; then
    p=$(tmp)
    sox -n "${F[@]}" "$p" synth "$shimmer" whitenoise fade h 0.08 "$shimmer" "$(calc "$shimmer*0.7")" \
      highpass 7000 tremolo 23 70 gain -18 pad "$(calc "$step")" 0
    parts+=("$p")
  fi
  local o; o=$(tmp); mix "$o" "${parts[@]}"
  local total; total=$(calc "$step*($#-1)+$dur+0.15")
  finish "$o" "$name" -2.5 pad 0 0.25 reverb 40 45 55 trim 0 "$total" fade t 0 "$total" 0.12
}
praise sound_good 0.09 0.42 0 $G5 $C6
praise sound_great 0.08 0.45 0 $C6 $E6 $G6
praise sound_amazing 0.075 0.5 0.5 $C6 $E6 $G6 $C7
praise sound_exilent 0.07 0.6 0.8 $C6 $E6 $G6 $A6 $C7 $E7

# whoosh helper: filtered pink noise swelling, with a gentle phaser drift
whoosh() {
  local out=$1 d=$2 lo=$3 hi=$4
  sox -n "${F[@]}" "$out" synth "$d" pinknoise fade h "$(calc "$d*0.45")" "$d" "$(calc "$d*0.5")" \
    highpass "$lo" lowpass "$hi" phaser 0.8 0.74 3 0.4 1.2 -t
}
# Down: board and tray swoop in, settling with a soft low landing
a=$(tmp); b=$(tmp); c=$(tmp); o=$(tmp)
whoosh "$a" 0.45 250 2400
sox -n "${F[@]}" "$b" synth 0.45 sine 420/120 fade h 0.2 0.45 0.25 gain -8
sox -n "${F[@]}" "$c" synth 0.45 sine 110/60 fade l 0.003 0.45 0.45 trim 0 0.18 gain -6 pad 0.36 0
mix "$o" "$a" "$b" "$c"
finish "$o" Down -3 lowpass 3000 fade t 0 0.6 0.06

# Up: the reverse gesture, rising away
a=$(tmp); b=$(tmp); o=$(tmp)
whoosh "$a" 0.5 300 3200
sox -n "${F[@]}" "$b" synth 0.5 sine 140/520 fade h 0.3 0.5 0.18 gain -9
mix "$o" "$a" "$b"
finish "$o" Up -3 lowpass 3600 fade t 0.02 0.55 0.08

# over: gentle descending three-note phrase, a little wistful
parts=()
i=0
for n in $G5 $E5 $C5; do
  p=$(tmp); bell "$p" "$(hz $n)" 0.7 "-$i" "$(calc "$i*0.16")"; parts+=("$p")
  p=$(tmp); tone "$p" triangle "$(hz $((n - 12)))" 0.6 -10 "$(calc "$i*0.16")" 0.01; parts+=("$p")
  i=$((i + 1))
done
o=$(tmp); mix "$o" "${parts[@]}"
finish "$o" over -3 lowpass 5000 pad 0 0.3 reverb 45 55 60 trim 0 1.2 fade t 0 1.2 0.3

# boomActive: a metallic clink as the bomb lands, then the fuse fizzing
a=$(tmp); b=$(tmp); c=$(tmp); o=$(tmp)
bell "$a" 1180 0.18 -4
sox -n "${F[@]}" "$b" synth 0.55 whitenoise fade h 0.04 0.55 0.25 highpass 2500 lowpass 8000 \
  tremolo 47 85 tremolo 13 40 gain -4 pad 0.05 0
tone "$c" sine 190 0.12 -8
mix "$o" "$a" "$b" "$c"
finish "$o" boomActive -3 fade t 0 0.62 0.1

# boomEat: bomb defused: a soft pop and a little upward sparkle
a=$(tmp); o=$(tmp)
sox -n "${F[@]}" "$a" synth 0.22 sine 380/2400 fade l 0.002 0.22 0.22 trim 0 0.09
parts=("$a")
i=0
for n in $E6 $G6 $C7; do
  p=$(tmp); bell "$p" "$(hz $n)" 0.3 "-$(calc "3+$i")" "$(calc "0.06+$i*0.05")"; parts+=("$p"); i=$((i + 1))
done
mix "$o" "${parts[@]}"
finish "$o" boomEat -3 pad 0 0.15 reverb 30 50 40 trim 0 0.55 fade t 0 0.55 0.12

# boomBreak: deep, rounded explosion with a sub thump and a rumbling tail
a=$(tmp); b=$(tmp); c=$(tmp); o=$(tmp)
sox -n "${F[@]}" "$a" synth 2.2 brownnoise fade l 0.003 2.2 2.2 trim 0 1.1 lowpass 900 gain 2
sox -n "${F[@]}" "$b" synth 1.1 sine 95/38 fade l 0.002 1.1 1.1 trim 0 0.5
sox -n "${F[@]}" "$c" synth 0.5 pinknoise fade l 0.001 0.5 0.5 trim 0 0.25 bandpass 1800 0.8q gain -8
mix "$o" "$a" "$b" "$c"
finish "$o" boomBreak -1.5 overdrive 6 30 lowpass 2600 pad 0 0.2 reverb 40 70 70 trim 0 1.2 fade t 0 1.2 0.35

# RocketsFlight: rising whoosh with a soft engine whistle
a=$(tmp); b=$(tmp); o=$(tmp)
sox -n "${F[@]}" "$a" synth 0.7 pinknoise fade h 0.08 0.7 0.45 highpass 600 lowpass 5000 \
  flanger 0 3 0 70 1.2 sine 25 lin gain -2
sox -n "${F[@]}" "$b" synth 0.7 sine 500/1600 fade h 0.12 0.7 0.4 gain -14
mix "$o" "$a" "$b"
finish "$o" RocketsFlight -3 fade t 0 0.72 0.1

# appear: magical bling of the clock jewel (E6, B6, E7)
parts=()
i=0
for n in 88 95 100; do
  p=$(tmp); bell "$p" "$(hz $n)" 0.4 "-$i" "$(calc "$i*0.06")"; parts+=("$p"); i=$((i + 1))
done
s=$(tmp)
sox -n "${F[@]}" "$s" synth 0.35 whitenoise fade h 0.03 0.35 0.3 highpass 6500 tremolo 29 70 gain -17
parts+=("$s")
o=$(tmp); mix "$o" "${parts[@]}"
finish "$o" appear -3 pad 0 0.2 reverb 35 50 45 trim 0 0.6 fade t 0 0.6 0.15

# ReliveCountdown: quiet clock tick
a=$(tmp); b=$(tmp); o=$(tmp)
tone "$a" sine 1900 0.035 0 0 0.0008
sox -n "${F[@]}" "$b" synth 0.04 pinknoise fade l 0.0005 0.04 0.04 trim 0 0.015 bandpass 4000 2q gain -6
mix "$o" "$a" "$b"
finish "$o" ReliveCountdown -4 lowpass 7000 pad 0 0.04 fade t 0 0.08 0.03

# Countdown: the warning tick, a brighter double "tick-tock"
a=$(tmp); b=$(tmp); c=$(tmp); o=$(tmp)
bell "$a" 1320 0.16 0
bell "$b" 990 0.2 -2 0.11
sox -n "${F[@]}" "$c" synth 0.04 pinknoise fade l 0.0005 0.04 0.04 trim 0 0.015 bandpass 3500 2q gain -8
mix "$o" "$a" "$b" "$c"
finish "$o" Countdown -3 lowpass 6000 fade t 0 0.32 0.06

# LowTick: the clock's tick of every other second of the last ten, short and urgent, between
# the quiet tick and the warning tick
a=$(tmp); b=$(tmp); o=$(tmp)
tone "$a" square 1500 0.05 -6 0 0.0006
sox -n "${F[@]}" "$b" synth 0.04 pinknoise fade l 0.0005 0.04 0.04 trim 0 0.012 bandpass 3000 2q gain -7
mix "$o" "$a" "$b"
finish "$o" LowTick -3 lowpass 5500 pad 0 0.03 fade t 0 0.09 0.03

# btn: soft rounded UI click
a=$(tmp); b=$(tmp); o=$(tmp)
sox -n "${F[@]}" "$a" synth 0.15 sine 1250/400 fade l 0.001 0.15 0.15 trim 0 0.06
sox -n "${F[@]}" "$b" synth 0.03 pinknoise fade l 0.0005 0.03 0.03 trim 0 0.012 bandpass 3000 1.5q gain -9
mix "$o" "$a" "$b"
finish "$o" btn -4 lowpass 5000 pad 0 0.02 fade t 0 0.08 0.02

# dialog: a bubbly pop-up and a friendly chime
a=$(tmp); b=$(tmp); c=$(tmp); o=$(tmp)
sox -n "${F[@]}" "$a" synth 0.14 sine 300/900 fade h 0.01 0.14 0.1 gain -3
bell "$b" "$(hz $E6)" 0.35 -3 0.1
bell "$c" "$(hz $A6)" 0.35 -5 0.17
mix "$o" "$a" "$b" "$c"
finish "$o" dialog -3 pad 0 0.1 reverb 25 50 35 trim 0 0.5 fade t 0 0.5 0.1

# score: tiny, soft coin blip (it repeats quickly during count-ups)
a=$(tmp); b=$(tmp); o=$(tmp)
tone "$a" sine "$(hz $E6)" 0.07 0 0 0.001
tone "$b" sine "$(hz $E7)" 0.04 -12 0 0.001
mix "$o" "$a" "$b"
finish "$o" score -5 lowpass 8000 fade t 0 0.08 0.02

# newbest: short fanfare: rising arpeggio into a bright major chord
parts=()
i=0
for n in $C5 $E5 $G5 $C6; do
  p=$(tmp); bell "$p" "$(hz $n)" 0.3 -2 "$(calc "$i*0.09")"; parts+=("$p")
  p=$(tmp); tone "$p" square "$(hz $n)" 0.18 -22 "$(calc "$i*0.09")" 0.004; parts+=("$p")
  i=$((i + 1))
done
for n in $C6 $E6 $G6 $C7; do
  p=$(tmp); bell "$p" "$(hz $n)" 0.9 -4 0.38; parts+=("$p")
  p=$(tmp); sus "$p" triangle "$(hz $((n - 12)))" 0.8 0.02 0.6 -12 0.38; parts+=("$p")
done
s=$(tmp)
sox -n "${F[@]}" "$s" synth 0.8 whitenoise fade h 0.1 0.8 0.6 highpass 7000 tremolo 21 70 gain -18 pad 0.38 0
parts+=("$s")
o=$(tmp); mix "$o" "${parts[@]}"
finish "$o" newbest -2 lowpass 7000 pad 0 0.3 reverb 45 50 60 trim 0 1.4 fade t 0 1.4 0.35

# ------------------------------------------------------------------ music
# loop_wrap IN OUT LEN: fold everything after LEN back onto the start so the
# reverb and note tails continue seamlessly across the loop point.
loop_wrap() {
  local in=$1 out=$2 len=$3 head tail
  head=$(tmp); tail=$(tmp)
  sox "$in" "$head" trim 0 "$len"
  sox "$in" "$tail" trim "$len"
  mix "$out" "$head" "$tail"
  sox "$out" "${F[@]}" "$T/w.wav" trim 0 "$len" && mv "$T/w.wav" "$out"
}

# bg: 16 bars at 84 bpm, Fmaj7 - Em7 - Dm7 - Cmaj7 style progression,
# soft pad, sine bass, plucked eighth-note arpeggio and a sparse bell motif.
BEAT=$(calc "60/84")
BAR=$(calc "$BEAT*4")
LEN=$(calc "$BAR*16")
# chord tones (MIDI) per bar: root for bass, then pad/arpeggio tones
CHORDS=(
  "41 53 57 60 64" "40 52 55 59 62" "38 50 53 57 60" "36 48 52 55 59"
  "41 53 57 60 64" "40 52 55 59 64" "38 50 53 57 62" "43 50 55 59 62"
  "45 52 57 60 64" "41 53 57 60 65" "36 48 52 55 60" "43 50 55 59 62"
  "45 52 57 60 64" "41 53 57 60 64" "38 50 53 57 62" "43 50 55 59 62"
)
ARP=(1 2 3 4 2 3 4 3)          # index into chord tones for each eighth
MELODY=(
  "4:76 6:79" "" "4:74 6:72" "" "0:72 4:76" "" "4:74 5:72 6:71" ""
  "4:76 6:81" "" "4:79 6:76" "" "0:76 4:79" "" "4:74 6:71" ""
)
barfiles=()
for b in $(seq 0 15); do
  read -r -a ch <<<"${CHORDS[$b]}"
  start=$(calc "$b*$BAR")
  parts=()
  # pad: three detuned soft triangle/sine voices per chord tone
  for k in 1 2 3 4; do
    f=$(hz "${ch[$k]}")
    p=$(tmp); sus "$p" sine "$f" "$(calc "$BAR+1.2")" 0.9 1.4 -15 0; parts+=("$p")
    p=$(tmp); sus "$p" triangle "$(calc "$f*1.004")" "$(calc "$BAR+1.2")" 1.1 1.4 -24 0; parts+=("$p")
  done
  # bass: root on beats 1 and 3
  for bt in 0 2; do
    p=$(tmp); tone "$p" sine "$(hz "${ch[0]}")" "$(calc "$BEAT*2.2")" -7 "$(calc "$bt*$BEAT")" 0.02; parts+=("$p")
  done
  # plucked arpeggio, one octave up
  for e in $(seq 0 7); do
    n=$((${ch[${ARP[$e]}]} + 12))
    p=$(tmp)
    sox -n "${F[@]}" "$p" synth "$(calc "$BEAT*1.6")" pluck "$(hz $n)" fade h 0.003 "$(calc "$BEAT*1.6")" "$(calc "$BEAT*1.0")" \
      lowpass 2600 gain "$(calc "-11-($e%2)*2")" pad "$(calc "$e*$BEAT/2")" 0
    parts+=("$p")
  done
  # bell motif on the odd bars
  for m in ${MELODY[$b]}; do
    pos=${m%%:*}; n=${m##*:}
    p=$(tmp); bell "$p" "$(hz "$n")" 1.4 -9 "$(calc "$pos*$BEAT/2")"; parts+=("$p")
  done
  o=$(tmp); mix "$o" "${parts[@]}"
  sox "$o" "${F[@]}" "$T/bar$b.wav" pad "$start" 0
  barfiles+=("$T/bar$b.wav")
done
o=$(tmp); mix "$o" "${barfiles[@]}"
full=$(tmp); sox "$o" "${F[@]}" "$full" lowpass 5000 highpass 30 pad 0 3 reverb 55 60 80 10 0 -3
looped=$(tmp); loop_wrap "$full" "$looped" "$LEN"
sox "$looped" -r "$R" -c 1 -C 2 "$MUS/bg.ogg" gain -n -3
rm -f "$T"/bar*.wav

# saveme: tense 8-bar loop at 120 bpm in A minor: ticking ostinato over a
# low pulse, rising at the end to lead back into itself.
BEAT=0.5
BAR=2
LEN=16
SCH=("45 57 60 64" "41 53 57 60" "38 50 53 57" "40 52 56 59" "45 57 60 64" "41 53 57 60" "38 50 53 57" "40 52 56 59")
OST=(0 2 1 2 0 2 1 3)
barfiles=()
for b in $(seq 0 7); do
  read -r -a ch <<<"${SCH[$b]}"
  parts=()
  for k in 1 2 3; do
    p=$(tmp); sus "$p" sawtooth "$(hz "${ch[$k]}")" 2.6 0.4 1.0 -24; parts+=("$p")
  done
  # heartbeat pulse on each beat
  for bt in 0 1 2 3; do
    p=$(tmp); sox -n "${F[@]}" "$p" synth 0.6 sine "$(calc "$(hz "${ch[0]}")*2")/$(hz "${ch[0]}")" \
      fade l 0.003 0.6 0.6 trim 0 0.25 gain -6 pad "$(calc "$bt*$BEAT")" 0
    parts+=("$p")
  done
  # ticking sixteenth ostinato
  for e in $(seq 0 7); do
    n=$((${ch[$((OST[$e] % 3 + 1))]} + 12))
    p=$(tmp)
    sox -n "${F[@]}" "$p" synth 0.3 pluck "$(hz $n)" fade h 0.002 0.3 0.25 lowpass 3000 \
      gain "$(calc "-12-($e%2)*3")" pad "$(calc "$e*$BEAT/2")" 0
    parts+=("$p")
  done
  # clock-like tick every beat, brighter in the second half
  for bt in 0 1 2 3; do
    p=$(tmp); tone "$p" sine 2100 0.03 "$([ "$b" -ge 4 ] && echo -16 || echo -20)" "$(calc "$bt*$BEAT+0.25")" 0.0008
    parts+=("$p")
  done
  o=$(tmp); mix "$o" "${parts[@]}"
  sox "$o" "${F[@]}" "$T/bar$b.wav" pad "$(calc "$b*$BAR")" 0
  barfiles+=("$T/bar$b.wav")
done
o=$(tmp); mix "$o" "${barfiles[@]}"
full=$(tmp); sox "$o" "${F[@]}" "$full" lowpass 4200 highpass 30 pad 0 2 reverb 35 60 60 10 0 -4
looped=$(tmp); loop_wrap "$full" "$looped" "$LEN"
sox "$looped" -r "$R" -c 1 -C 2 "$MUS/saveme.ogg" gain -n -3

echo "sounds: $(ls "$SND"/*.wav | wc -l) clips in $SND; music: $(ls "$MUS"/*.ogg | wc -l) loops in $MUS"
