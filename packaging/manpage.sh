#!/usr/bin/env bash
# Writes the manual page of the game from its own --help and --version texts, so that the
# page never drifts from the options the program takes.
# Usage: manpage.sh MIRROWEN OUT.6
set -euo pipefail
game=$1
out=$2
version=$("$game" --version | awk '{print $2}')
{
  echo ".TH MIRROWEN 6 \"\" \"mirrowen $version\" \"Games\""
  echo ".SH NAME"
  echo "mirrowen \\- block-placement puzzle with jewel pieces"
  echo ".SH SYNOPSIS"
  echo ".B mirrowen"
  echo "[\\fIoptions\\fR]"
  echo ".SH DESCRIPTION"
  echo "Drag pieces from a tray of three onto the board; every full row and column clears"
  echo "and scores, and the game ends when no piece fits. Escape opens the settings, F11 or"
  echo "Alt+Enter switches fullscreen."
  echo ".SH OPTIONS"
  "$game" --help | sed -n 's/^  \(--[^ ]*\)\( [A-Z=a-z]*\)\{0,1\}  *\(.*\)$/\1\2\t\3/p' |
    while IFS=$'\t' read -r flag text; do
      name=${flag%% *}
      arg=${flag#"$name"}
      echo ".TP"
      echo "\\fB${name//-/\\-}\\fR${arg:+ \\fI${arg# }\\fR}"
      echo "${text//-/\\-}"
    done
  echo ".SH FILES"
  echo ".TP"
  echo "\\fI\$XDG_DATA_HOME/mirrowen\\fR"
  echo "saved games, best scores, settings and the window's placement"
  echo ".TP"
  echo "\\fI\$XDG_CACHE_HOME/mirrowen\\fR"
  echo "temporary files"
} >"$out"
