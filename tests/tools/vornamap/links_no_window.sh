#!/bin/sh
# vornamap is a command-line tool: it must load no SDL and no GL library.
# The game itself must show them, so the pattern is known to match.
tool=$1 game=$2
window='lib(SDL|GL|GLU|OpenGL|GLX)[^ ]*\.so'
libs=$(ldd "$tool") || { echo "ldd failed on $tool"; exit 1; }
echo "$libs" | grep -q 'libc\.so' || { echo "ldd listed nothing for $tool"; exit 1; }
if echo "$libs" | grep -E "$window"; then
  echo "vornamap loads the libraries above"
  exit 1
fi
ldd "$game" | grep -Eq "$window" || { echo "the pattern finds no window library in $game either"; exit 1; }
echo "vornamap loads no SDL or GL library"
