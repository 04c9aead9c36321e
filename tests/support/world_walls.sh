# Sourced by the tests of the game and another program on one world, after
# game_driver.sh: the shipped world kept aside, a row of brick walls the other
# side paints into Tiled's copy, and the map view's band where that row shows.
# The caller sets `mapcell` and `pictures` (the folder of the pictures the
# checks read, emptied here and kept for a look). The game plays no sound.
export SDL_AUDIODRIVER=${SDL_AUDIODRIVER:-dummy}
map="$work/map.txt"
rm -rf "$pictures"
mkdir -p "$pictures"
cp "$map" "$work/shipped.txt"
lines=$(wc -l <"$map")
wall=18                            # a brick wall
row=9                              # the walls' row, north of the hero at (116, 5)

cell_is() { [ "$("$mapcell" "$1" "$2" "$3" 2>/dev/null)" = "$4" ]; }
follows() { grep -ac "The world changed on disk: showing $map" "$log"; }
follows_more_than() { [ "$(follows)" -gt "$1" ]; }

# paint_walls <tmx> [<code> <x> <z>]: the walls from x 100 to 133 on the row,
# and <code> on (x, z) when given, written into the TMX's tile layer as a
# Tiled save writes it.
paint_walls() {
  local tmx=$1
  awk -v top=$((lines - row)) -v heroTop=$((lines - ${4:-0})) -v wall=$((wall + 1)) \
    -v hero="${2:+$(($2 + 1))}" -v hx="${3:-0}" '
    /<data encoding="csv">/ { inside = 1; r = -1; print; next }
    /<\/data>/ { inside = 0 }
    inside { r++; n = split($0, f, ",")
      if (r == top) for (x = 100; x <= 133; x++) f[x + 1] = wall
      if (r == heroTop && hero != "") f[hx + 1] = hero
      line = f[1]; for (i = 2; i <= n; i++) line = line "," f[i]; print line; next }
    { print }' "$tmx" >"$tmx.new" && mv "$tmx.new" "$tmx"
}

# The map view's band where the wall row lies, four cells north of the hero
# (the panel's message line above it): the walls change about half of it, a
# monster walking through a twentieth.
view="1024x60+0+75"
shot() { window_shot "$pictures/$1.png" 1024x768 || fail "no screenshot $1"; }
changed() { above "$(differing_share "$pictures/$1.png" "$pictures/$2.png" "$view")" 0.3; }
