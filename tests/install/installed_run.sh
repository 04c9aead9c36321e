# Sourced by the install tests: checks an installed tree and starts the game
# from its desktop entry, as a desktop would, as a user who cannot write the
# installed folders.

die() { echo "FAIL: $*"; exit 1; }

# Temporary folders the caller and the game's run leave behind.
scratch=()
locked=()
cleanup_all() {
  declare -F cleanup_game >/dev/null && cleanup_game
  [ ${#locked[@]} -eq 0 ] || chmod u+w "${locked[@]}" 2>/dev/null
  [ ${#scratch[@]} -eq 0 ] || rm -rf "${scratch[@]}"
}
trap cleanup_all EXIT

# make_scratch <variable> <name>: a new temporary folder in the variable,
# readable by every user (the game may run as another), removed at exit.
make_scratch() {
  local folder
  folder=$(mktemp -d "/tmp/vorna-$2-XXXXXX") || die "no temporary folder"
  chmod 755 "$folder"
  scratch+=("$folder")
  printf -v "$1" %s "$folder"
}

# png_size <file>: "width height" from the PNG header.
png_size() {
  [ "$(head -c 8 "$1" | od -An -tx1 | tr -d ' \n')" = 89504e470d0a1a0a ] || return 1
  od -An -tu1 -j16 -N8 "$1" | awk '{print $1*16777216+$2*65536+$3*256+$4, $5*16777216+$6*65536+$7*256+$8}'
}

# installed_files <tree>: every file and link below the tree, relative to it.
installed_files() { (cd "$1" && find . ! -type d | sed 's|^\./||' | sort); }

# Only these belong to an installed game: never a test or a benchmark.
metainfo=share/metainfo/org.example.vorna.metainfo.xml
allowed='^(games/(vornaSDL\.bin|vornamap)|share/games/vorna/.+\.(tga|txt|mp3|bmp)|share/games/vorna/tiled/vorna-world\.js|share/applications/vorna\.desktop|share/icons/hicolor/(48x48|256x256)/apps/vorna\.png|share/man/man6/(vornaSDL\.bin|vornamap)\.6\.gz|share/doc/vorna/(copyright|changelog\.gz)|share/metainfo/org\.example\.vorna\.metainfo\.xml)$'
required=(games/vornaSDL.bin share/applications/vorna.desktop
  share/icons/hicolor/48x48/apps/vorna.png share/icons/hicolor/256x256/apps/vorna.png
  share/man/man6/vornaSDL.bin.6.gz share/doc/vorna/copyright share/doc/vorna/changelog.gz "$metainfo"
  share/games/vorna/map.txt share/games/vorna/world.tga share/games/vorna/font.tga
  share/games/vorna/themesong1.mp3 share/games/vorna/Images/24P_Copperplate_Blue.bmp)

# check_files <list of relative paths on stdin>: the required files are there
# and nothing else. It runs at the end of a pipe, in a subshell: the caller
# must exit when it fails.
check_files() {
  local listed
  listed=$(cat)
  for f in "${required[@]}"; do grep -qx "$f" <<<"$listed" || die "missing $f"; done
  local stray
  stray=$(grep -Ev "$allowed" <<<"$listed")
  [ -z "$stray" ] || die "files that do not belong to the game: $stray"
}

# entry_key <desktop file> <key>: the value, without the quotes Exec may have.
entry_key() { sed -n "s/^$2=//p" "$1" | sed 's/^"\(.*\)"$/\1/'; }

# check_tree <tree> <prefix the entry must name>: layout, entry and icons.
check_tree() {
  local tree=$1 prefix=$2 entry="$1/share/applications/vorna.desktop"
  installed_files "$tree" | check_files || exit 1
  [ -x "$tree/games/vornaSDL.bin" ] || die "the game is not executable"
  desktop-file-validate "$entry" || die "desktop-file-validate refuses the entry"
  [ "$(entry_key "$entry" Exec)" = "$prefix/games/vornaSDL.bin" ] || die "Exec: $(entry_key "$entry" Exec)"
  [ "$(entry_key "$entry" Path)" = "$prefix/share/games/vorna" ] || die "Path: $(entry_key "$entry" Path)"
  [ "$(entry_key "$entry" Icon)" = vorna ] || die "Icon: $(entry_key "$entry" Icon)"
  [ "$(entry_key "$entry" Categories)" = "Game;AdventureGame;" ] || die "Categories: $(entry_key "$entry" Categories)"
  for size in 48 256; do
    [ "$(png_size "$tree/share/icons/hicolor/${size}x$size/apps/vorna.png")" = "$size $size" ] ||
      die "the $size icon is not a $size x $size PNG"
  done
  if [ -x "$tree/games/vornamap" ]; then check_tiled_extension "$tree"; fi
}

# check_tiled_extension <tree>: the installed vornamap gives a fresh user
# Tiled's extension from the installed tree.
check_tiled_extension() {
  local tree=$1 home said shipped="$1/share/games/vorna/tiled/vorna-world.js"
  [ -s "$shipped" ] || die "no Tiled extension in $shipped"
  make_scratch home tiled-home
  said=$(env -u XDG_CONFIG_HOME HOME="$home" "$tree/games/vornamap" install-tiled-extension 2>&1) ||
    die "vornamap install-tiled-extension: $said"
  # The copy is the shipped file with the installing vornamap's own path
  # written into its one line left for it.
  local program
  program=$(readlink -f "$tree/games/vornamap")
  sed "s|var installedBy = \"\";|var installedBy = \"$program\";|" "$shipped" |
    cmp -s "$home/.config/tiled/extensions/vorna-world.js" - ||
    die "install-tiled-extension did not copy $shipped with its own path $program written in: $said"
}

# play_from_entry <root> <desktop file>: starts the game from the entry's
# Exec in its Path (both taken below <root>) with a fresh HOME and no
# XDG_STATE_HOME, answers the question, sees the window, quits with Escape,
# and checks the log landed in that user's state folder. As root it runs as
# nobody (the tree must be readable by all); otherwise the installed folders
# are made read-only first.
play_from_entry() {
  local root=$1 entry=$2 here
  here=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)
  exe="$root$(entry_key "$entry" Exec)"
  data="$root$(entry_key "$entry" Path)"
  make_scratch home home
  as_user=""
  if [ "$(id -u)" -eq 0 ]; then
    chown nobody:nogroup "$home"
    as_user="setpriv --reuid=nobody --regid=nogroup --clear-groups"
  else
    locked=("$(dirname "$exe")" "$data")
    chmod a-w "${locked[@]}"
  fi
  answer_timeout=60  # a loaded machine starts the game slowly
  source "$here/support/game_driver.sh"
  trap cleanup_all EXIT
  log="$home/.local/state/vorna/vornaSDL.log"
  # A fresh user's settings, but the same X server and its key.
  export XAUTHORITY="${XAUTHORITY:-$HOME/.Xauthority}"
  start_game() {
    (cd "$data" && exec $as_user env -u XDG_STATE_HOME -u XDG_CACHE_HOME -u XDG_CONFIG_HOME \
      HOME="$home" "$exe") >"$work/stderr.txt" 2>&1 &
    pid=$!
  }
  start_game
  answer_question || fail "no full-screen question"
  find_window || fail "no game window"
  # The frame count in the caption shows the main loop is running and will
  # read the keys; a slow start (a sanitized build) may take a while.
  for _ in $(seq $((answer_timeout * 10))); do
    main_loop_running && break
    kill -0 "$pid" 2>/dev/null || fail "the game ended before its main loop"
    sleep 0.1
  done
  main_loop_running || fail "caption: $(xdotool getwindowname "$id" 2>&1)"
  xdotool mousemove --window "$id" 512 384
  quit_game 30
  [ "$code" -eq 0 ] || fail "exit code $code"
  check_log_clean
  grep -q "the log is $log" "$work/stderr.txt" || fail "standard error does not say where the log went"
  [ ! -e "$(dirname "$exe")/vornaSDL.log" ] || fail "a log beside the installed game"
}
