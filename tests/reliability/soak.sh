#!/usr/bin/env bash
# A soak of random play on the real game: arrow keys held and released,
# every switch key, the map view, view distance up and down, for the given
# number of seconds. The resident memory is sampled every ten seconds; the
# game must stay alive with its window, its memory must stay flat after the
# warm-up (the first minute, or the first third of a shorter run: the peak of
# the second half of the samples after it no higher than the peak of the
# first half, give or take the slack), and it must end on Escape within 30 s
# (a hung loop would not) with a clean log. The play starts with a tour of
# what takes memory once (below), so that the warm-up holds it.
# Usage: soak.sh <vornaSDL.bin> <seconds> [samples file]
set -uo pipefail
exe=$1 seconds=$2 samples=${3:-/dev/null}
here=$(cd "$(dirname "$0")" && pwd)
source "$here/../support/game_driver.sh"
export SDL_AUDIODRIVER=${SDL_AUDIODRIVER:-dummy}
# Mesa's software renderer without its code generator: llvmpipe keeps the
# code it builds for each new combination of drawing state (megabytes at a
# time, at random moments of random play), which is the driver's cache, not
# the game's memory; softpipe builds none.
export GALLIUM_DRIVER=softpipe
warmup=$((seconds / 3 < 60 ? seconds / 3 : 60))
slack_kb=8192  # allocator and driver steps; a leak per frame grows past this

start_game
answer_question || fail "no full-screen question"
find_window || fail "no game window"
xdotool mousemove --window "$id" 512 384
sleep 1

arrows=(Up Up Up Down Left Right)
switches=(b c t d f l r w p m)
random_action() {
  case $((RANDOM % 6)) in
    0 | 1 | 2) hold "${arrows[RANDOM % ${#arrows[@]}]}" "0.$((RANDOM % 9 + 1))" ;;
    3) tap "${switches[RANDOM % ${#switches[@]}]}" 0.1 ;;
    4) tap Tab 0.5; hold "${arrows[RANDOM % ${#arrows[@]}]}" 0.4; tap Next 0.1; tap Prior 0.1; tap Tab 0.3 ;;
    5) if ((RANDOM % 2)); then tap x 0.1; else tap z 0.1; fi ;;
  esac
}

# What takes memory once is met before the memory is watched: the sun's
# sector of headings (the flare), a
# Gray code through every on/off combination of wire frame, debug text, fog
# and flare in play (16 taps, back where it began), the map view with and
# without wire frame and debug text, the compass's styles, the music off and on.
tour() {
  for _ in $(seq 12); do tap x 0.1; done
  hold Left 5
  hold Up 1
  for key in w d w f w d w l w d w f w d w l; do tap "$key" 0.4; done
  for key in w d w d; do
    tap Tab 0.5; hold Down 0.5; tap Next 0.2; tap Prior 0.2; tap Tab 0.5
    tap "$key" 0.3
  done
  for key in t t t c c b b; do tap "$key" 0.3; done
  for _ in $(seq 12); do tap z 0.1; done
}

start=$SECONDS next_sample=$SECONDS
after=()  # samples after the warm-up
tour
echo "# seconds rss_kb" >"$samples"
while ((SECONDS - start < seconds)); do
  kill -0 "$pid" 2>/dev/null || fail "the game ended during play (crash?)"
  random_action
  if ((SECONDS >= next_sample)); then
    rss=$(rss_kb) elapsed=$((SECONDS - start))
    echo "$elapsed $rss" | tee -a "$samples"
    xdotool getwindowname "$id" >/dev/null 2>&1 || fail "the game window went away"
    ((elapsed >= warmup)) && after+=("$rss")
    next_sample=$((next_sample + 10))
  fi
done
quit_game 30
[ "$code" -eq 0 ] || fail "exit code $code"
check_log_clean
((${#after[@]} >= 2)) || fail "too few memory samples after the warm-up"
half=$((${#after[@]} / 2)) early=0 late=0
for ((i = 0; i < ${#after[@]}; ++i)); do
  if ((i < half)); then ((after[i] > early)) && early=${after[i]}; else ((after[i] > late)) && late=${after[i]}; fi
done
echo "memory after the warm-up: peak $early kB in the first half, $late kB in the second"
((late - early <= slack_kb)) || fail "memory grew by $((late - early)) kB after the warm-up"
echo "soak: ok ($seconds s)"
