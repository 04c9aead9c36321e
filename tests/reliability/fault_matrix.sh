#!/usr/bin/env bash
# The fault matrix on the real game: for each file it reads, the file
# missing, empty, cut to half its size, and replaced by random bytes of the
# same size; a game folder where the log cannot be written, and that with no
# state folder either; no audio device; a picture whose header claims
# 16383 x 43690 pixels (hugeheader: it must take no more memory at its peak
# than a normal run) and a folder in a picture's place (folder: the reader
# never runs, and the font ends the game with its one error line).
# Each case expects one outcome:
#   early=N <pattern>  the game ends by itself before its full-screen question
#                    with exit code N, the logged reason matching <pattern>,
#                    a status line after it saying what to do, and the
#                    terminating line;
#   quit=N <pattern> the same after the question;
#   runs  <pattern>  the game plays on (window up, Escape ends it with code
#                    0) with an error line matching <pattern> in its log;
#   clean            the game plays on with no error line at all;
#   noted <pattern>  the same, with one status line matching <pattern>;
#   moved <pattern>  the game plays on with no error line, its log in the
#                    state folder and <pattern> on standard error;
#   nolog=N <pattern> no log can be written: the game stops before any window
#                    with exit code N and <pattern> on standard error.
# Never a crash, a hang or a sanitizer report. docs/fault-matrix.md lists the
# same cases.
# Usage: fault_matrix.sh <vornaSDL.bin> [filter]: a filter that is a file of
# the table runs that file's rows; any other runs the cases whose name
# (file-fault) holds it. A filter that selects no case fails.
set -uo pipefail
export LC_ALL=C  # the random map's field is raw bytes; let patterns match them
exe=$(realpath "$1") filter=${2:-}
here=$(cd "$(dirname "$0")" && pwd)
peak_slack_mb=32  # a normal run peaks about 10 MB above what it holds while playing

# file | fault | outcome | pattern
cases=$(cat <<'TABLE'
map.txt|missing|early=2|MSG : map file : map.txt not found IN : \[LoadMap\]
map.txt|empty|clean|
map.txt|half|clean|
map.txt|random|early=2|MSG : '.*' is not a valid integer value IN : \[LoadMap\]
map.txt|pipe|early=2|MSG : map file : map.txt not found: it is a named pipe, not a regular file IN : \[LoadMap\]
map.txt|longline|clean|
map.txt|oversize|early=2|MSG : map file : map.txt is larger than 1 MiB, more than a world of 256 x 256 cells takes IN : \[LoadMap\]
world.tga|missing|runs|MSG : Load image for file world.tga failed. IN : KEBMaterial.LoadGLTexture
world.tga|empty|runs|MSG : Load image for file world.tga failed. IN : KEBMaterial.LoadGLTexture
world.tga|half|runs|MSG : Load TGA for file world.tga failed. IN : LoadTGA
world.tga|random|runs|MSG : Load image for file world.tga failed. IN : KEBMaterial.LoadGLTexture
groundwhite.tga|half|runs|MSG : Load TGA for file groundwhite.tga failed. IN : LoadTGA
groundwhite.tga|random|runs|MSG : Load image for file groundwhite.tga failed. IN : KEBMaterial.LoadGLTexture
treewhite.tga|missing|runs|MSG : Load image for file treewhite.tga failed. IN : KEBMaterial.LoadGLTexture
treewhite.tga|half|runs|MSG : Load TGA for file treewhite.tga failed. IN : LoadTGA
watert.tga|empty|runs|MSG : Load image for file watert.tga failed. IN : KEBMaterial.LoadGLTexture
watert.tga|random|runs|MSG : Load image for file watert.tga failed. IN : KEBMaterial.LoadGLTexture
sky1.tga|missing|runs|MSG : Load image for file sky1.tga failed. IN : KEBMaterial.LoadGLTexture
sky1.tga|empty|runs|MSG : Load image for file sky1.tga failed. IN : KEBMaterial.LoadGLTexture
sky1.tga|half|runs|MSG : Load TGA for file sky1.tga failed. IN : LoadTGA
sky1.tga|random|runs|MSG : Load image for file sky1.tga failed. IN : KEBMaterial.LoadGLTexture
sun.tga|missing|runs|MSG : Load image for file sun.tga failed. IN : KEBMaterial.LoadGLTexture
sun.tga|random|runs|MSG : Load image for file sun.tga failed. IN : KEBMaterial.LoadGLTexture
compass1.tga|missing|runs|MSG : Load image for file compass1.tga failed. IN : KEBMaterial.LoadGLTexture
compass1.tga|half|runs|MSG : Load TGA for file compass1.tga failed. IN : LoadTGA
compass4.tga|empty|runs|MSG : Load image for file compass4.tga failed. IN : KEBMaterial.LoadGLTexture
heart1.tga|missing|runs|MSG : Load image for file heart1.tga failed. IN : KEBMaterial.LoadGLTexture
heart1.tga|random|runs|MSG : Load image for file heart1.tga failed. IN : KEBMaterial.LoadGLTexture
lightmap1.tga|half|runs|MSG : Load TGA for file lightmap1.tga failed. IN : LoadTGA
font.tga|missing|quit=2|MSG : GL Font init failed: .* IN : WinMain
font.tga|empty|quit=2|MSG : GL Font init failed: .* IN : WinMain
font.tga|half|quit=2|MSG : GL Font init failed: .* IN : WinMain
font.tga|random|quit=2|MSG : GL Font init failed: .* IN : WinMain
font.tga|hugeheader|quit=2|MSG : GL Font init failed: .* IN : WinMain
font.tga|folder|quit=2|MSG : GL Font init failed: .* IN : WinMain
world.tga|hugeheader|runs|MSG : Load TGA for file world.tga failed. IN : LoadTGA
sky1.tga|folder|runs|MSG : Image file: sky1.tga does not exists. IN : LoadImage
themesong1.mp3|missing|runs|MSG : Couldn't initialize SDL : themesong1.mp3: No such file or directory IN : \[MyInitalize\]
themesong1.mp3|empty|runs|MSG : Couldn't initialize SDL : themesong1.mp3: no MPEG audio.* IN : \[MyInitalize\]
themesong1.mp3|half|clean|
themesong1.mp3|random|runs|MSG : Couldn't initialize SDL : themesong1.mp3: no MPEG audio.* IN : \[MyInitalize\]
themesong1.mp3|bodies|clean|
themesong1.mp3|onehead|runs|MSG : Couldn't initialize SDL : themesong1.mp3: no MPEG audio.* IN : \[MyInitalize\]
themesong1.mp3|pipe|runs|MSG : Couldn't initialize SDL : themesong1.mp3: not a regular file IN : \[MyInitalize\]
log|readonly|moved|Cannot create the log file .*/vornaSDL.log; the log is .*/state/vorna/vornaSDL.log
log|nowhere|nolog=1|Cannot create the log file .*/vornaSDL.log nor .*/state/vorna/vornaSDL.log
audio|none|noted|STATUS INFO .* MSG : no sound: No available audio device; the game plays on without its music IN : \[MyInitalize\]
audio|nocard|noted|STATUS INFO .* MSG : no sound: No available audio device; the game plays on without its music IN : \[MyInitalize\]
TABLE
)

# apply_fault <folder> <file> <fault>
apply_fault() {
  local dir=$1 file=$2 fault=$3 size
  case $fault in
    missing) rm -f "$dir/$file" ;;
    empty) : >"$dir/$file" ;;
    half) size=$(stat -c %s "$dir/$file"); truncate -s $((size / 2)) "$dir/$file" ;;
    random)  # the same bytes every run, from a seed made of the file name
      size=$(stat -c %s "$dir/$file")
      perl -e 'srand(unpack("%32C*", $ARGV[0])); print map { chr(int(rand(256))) } 1 .. $ARGV[1]' \
        "$file" "$size" >"$dir/$file" ;;
    pipe) rm -f "$dir/$file"; mkfifo "$dir/$file" ;;
    longline)  # 255 values, then 600 KB of ignored text on the same line
      { printf '5,%.0s' $(seq 255); head -c 600000 /dev/zero | tr '\0' x; echo; cat "$dir/$file"; } \
        >"$dir/$file.new" && mv "$dir/$file.new" "$dir/$file" ;;
    oversize) truncate -s 2G "$dir/$file" ;;  # sparse: the map, then NUL bytes
    hugeheader)  # the width and height fields of the TGA header
      printf '\xff\x3f\xaa\xaa' | dd of="$dir/$file" bs=1 seek=12 conv=notrunc status=none ;;
    folder) rm -f "$dir/$file"; mkdir "$dir/$file" ;;
    readonly)  # root writes anywhere: a folder in the log's place stops it too
      mkdir "$dir/vornaSDL.log"; chmod a-w "$dir" ;;
    nowhere)  # and a file where the state folder would be made
      : >"$XDG_STATE_HOME"; mkdir "$dir/vornaSDL.log"; chmod a-w "$dir" ;;
    none) export SDL_AUDIODRIVER=no-such-driver ;;
    nocard) export SDL_AUDIODRIVER=alsa AUDIODEV=hw:9,0 ;;  # no such card: ALSA complains
    bodies)  # every MPEG 1 layer III frame keeps its header, its body is random
      perl -e 'srand(7); local $/; open(F, "<", $ARGV[0]); binmode F; my $d = <F>; close F;
        my @kbit = (0, 32, 40, 48, 56, 64, 80, 96, 112, 128, 160, 192, 224, 256, 320);
        my ($at, @rate) = (0, 44100, 48000, 32000);
        while ($at + 4 <= length $d) {
          my @h = unpack("C4", substr($d, $at, 4));
          last unless $h[0] == 0xFF && ($h[1] & 0xFE) == 0xFA && $kbit[$h[2] >> 4] && ($h[2] & 0x0C) != 0x0C;
          my $len = int(144000 * $kbit[$h[2] >> 4] / $rate[($h[2] >> 2) & 3]) + (($h[2] >> 1) & 1);
          my $body = ($at + $len <= length $d ? $len : length($d) - $at) - 4;
          substr($d, $at + 4, $body) = join("", map { chr(int(rand(256))) } 1 .. $body);
          $at += $len;
        }
        open(F, ">", $ARGV[0]); binmode F; print F $d;' "$dir/$file" ;;
    onehead)  # one valid frame header and 400 random bytes
      perl -e 'srand(7); print "\xFF\xFB\x90\x44", map { chr(int(rand(256))) } 1 .. 400' >"$dir/$file" ;;
  esac
}

# run_case <file> <fault> <outcome> <pattern>: runs in a subshell of its own.
run_case() {
  local file=$1 fault=$2 outcome=${3%%=*} pattern=$4 want=0
  [[ $3 == *=* ]] && want=${3#*=}
  exe=$exe answer_timeout=60  # a loaded machine starts the game slowly
  source "$here/../support/game_driver.sh"
  export SDL_AUDIODRIVER=dummy
  export XDG_STATE_HOME="$work/state"  # never the real user's
  apply_fault "$work" "$file" "$fault"
  [ "$outcome" = moved ] && log="$XDG_STATE_HOME/vorna/vornaSDL.log"
  start_game
  if [ "$outcome" = nolog ]; then
    wait_exit 20
    [ "$code" -eq "$want" ] || fail "exit code $code, expected $want"
    grep -aq -- "$pattern" "$work/stderr.txt" || fail "no '$pattern' on standard error"
    ! xdotool search --onlyvisible --name "Confirm" >/dev/null 2>&1 || fail "a window opened"
    return 0
  fi
  if [ "$outcome" = early ]; then
    wait_exit 30  # a question would wait for its answer until killed
  elif ! answer_question; then
    fail "no full-screen question"
  elif [ "$outcome" = quit ]; then
    wait_exit 30
  else
    find_window || fail "no game window: the game ended"
    xdotool mousemove --window "$id" 512 384
    hold Up 1
    tap Tab 1
    tap Tab 1
    kill -0 "$pid" 2>/dev/null || fail "the game ended during play"
    [ "$fault" != hugeheader ] || check_peak_memory
    quit_game 30
  fi
  [ "$code" -eq "$want" ] || fail "exit code $code, expected $want"
  grep -aq -i "sanitizer\|runtime error" "$work/stderr.txt" && fail "sanitizer report: $(cat "$work/stderr.txt")"
  head -1 "$log" | grep -aq 'MSG : Starting Application IN : Initialization' || fail "no starting line"
  tail -1 "$log" | grep -aq 'MSG : Terminating Application IN : Finalization' || fail "no terminating line"
  if [ "$fault" = nocard ] && grep -aq "ALSA" "$work/stderr.txt"; then
    fail "the sound library's complaints reached standard error: $(cat "$work/stderr.txt")"
  fi
  case $outcome in
    clean) ! grep -aq '^\*\*\* ERROR' "$log" || fail "error lines in the log" ;;
    noted)
      ! grep -aq '^\*\*\* ERROR' "$log" || fail "error lines in the log"
      [ "$(grep -ac -- "$pattern" "$log")" -eq 1 ] || fail "not one line matching '$pattern'" ;;
    early | quit)  # the reason, then what to do about it
      grep -aA1 -- "$pattern" "$log" | sed -n 2p | grep -aq '^STATUS INFO' ||
        fail "no line matching '$pattern' followed by a status line" ;;
    moved)
      ! grep -aq '^\*\*\* ERROR' "$log" || fail "error lines in the log"
      grep -aq -- "$pattern" "$work/stderr.txt" || fail "no '$pattern' on standard error" ;;
    *) grep -aq -- "$pattern" "$log" || fail "no line matching '$pattern'" ;;
  esac
  if [ "$fault" = folder ]; then  # a folder is no file: the reader never runs on it
    ! grep -aq 'IN : LoadTGA' "$log" || fail "the reader ran on a folder"
    [ "$outcome" != quit ] || [ "$(grep -ac '^\*\*\* ERROR' "$log")" -eq 1 ] || fail "not one error line"
  fi
  return 0
}

# check_peak_memory: the game's peak resident memory is within a few MB of
# what it holds while playing; a picture it allocated for and then refused
# would show as a peak far above.
check_peak_memory() {
  local peak now
  peak=$(awk '/^VmHWM/ {print $2}' "/proc/$pid/status" 2>/dev/null || echo 0)
  now=$(rss_kb)
  [ $((peak - now)) -lt $((peak_slack_mb * 1024)) ] || fail "peak memory ${peak} kB, ${now} kB while playing"
}

by_file=""
awk -F'|' -v f="$filter" '$1 == f { found = 1 } END { exit !found }' <<<"$cases" && by_file=$filter
failed=0 count=0
while IFS='|' read -r file fault outcome pattern; do
  name="$file-$fault"
  if [ -n "$by_file" ]; then
    [ "$file" = "$by_file" ] || continue
  else
    [ -z "$filter" ] || [[ $name == *"$filter"* ]] || continue
  fi
  count=$((count + 1))
  out=$(run_case "$file" "$fault" "$outcome" "$pattern" 2>&1 </dev/null)
  result=$?
  if [ "$result" -eq 0 ]; then
    printf '%-24s %-8s ok\n' "$name" "$outcome"
  else
    printf '%-24s %-8s FAILED\n%s\n' "$name" "$outcome" "$out"
    failed=$((failed + 1))
  fi
done <<<"$cases"
echo "fault matrix: $((count - failed)) of $count cases pass"
[ "$count" -gt 0 ] || { echo "no case matches '$filter'"; exit 1; }
[ "$failed" -eq 0 ]
