#!/bin/sh
# Regenerates the packed sound effects of the sound-effects player (the clips of the template
# "Prefabs/Common/AudioControl", the clip arrays and the main theme). The files are committed,
# so neither the build nor the tests need these tools; run this only to change a sound.
# Needs the Debian packages sox and libsox-fmt-all.
set -eu

cd "$(dirname "$0")"

effect() { # name seconds synth-arguments...
    name=$1
    seconds=$2
    shift 2
    sox -n -r 44100 -c 1 "$name.ogg" synth "$seconds" "$@" fade 0.005 "$seconds" 0.05 gain -8
}

effect buttonClickDown 0.05 sine 1200
effect buttonClickUp 0.05 sine 900
effect successClip 0.4 sine 600-1200
effect failureClip 0.4 sine 400-200
effect lessonFinishedClip 1.0 pluck C5 pluck E5 pluck G5
effect lessonSuccessLoop 2.0 sine 523 sine 659 tremolo 4 30
effect slideDown 0.25 sine 900-300
effect slideUp 0.25 sine 300-900
effect letterSuccess 0.15 sine 880-1320
effect letterFailure 0.15 sine 300-220
effect penScratch 0.3 pinknoise
effect scratchingClip 0.3 pinknoise tremolo 12 60
effect dragSound 0.2 brownnoise
effect submarineSound 0.8 sine 120-80
effect bubbleApear 0.15 sine 400-1600
effect magicMallet 0.5 pluck A5
effect toggling 0.08 square 700
effect taskReady 0.5 pluck C6
effect pshshsh_sound_2 0.6 brownnoise highpass 600 fade 0 0.6 0.5
effect beep8c 0.12 sine 1046

i=0
for note in C5 D5 E5 F5 G5 A5 B5 C6; do
    effect "xylophone_$i" 0.4 pluck "$note"
    i=$((i + 1))
done
i=0
for note in E6 G6 C7; do
    effect "bell_$i" 0.8 sine "$note" sine "$note" tremolo 6 20
    i=$((i + 1))
done
for i in 0 1 2; do
    effect "swipe_$i" 0.2 whitenoise
done
for i in 0 1 2 3; do
    effect "pageFlip_$i" 0.15 pinknoise
done

sox -n -r 44100 -c 2 mainTheme.ogg synth 4 pluck C4 pluck G4 tremolo 2 40 fade 0.05 4 0.3 gain -10
